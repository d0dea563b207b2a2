// The page's two loads (scripts/web-pack.py, web/pre.js): the first is all the loading screen
// and the menu need, and within its size; the table waits for the later one with its progress.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { find, setUp, shot, tap, waitHidden, waitShown, webDir } from './harness.mjs';

const h = setUp();
const quiet = 'scene=Loading&seed=3&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0';

test('the first load is all the menu needs: with the later load held back the menu plays, a table waits on its loading screen, and comes once the cards are in', async () => {
  const list = JSON.parse(readFileSync(join(webDir, 'load.json'), 'utf8'));
  assert.ok(list.firstGzip <= list.firstLimit, `first load ${list.firstGzip} > ${list.firstLimit}`);
  const first = new Set(list.first.map((e) => e.url));
  const later = new Set(list.later.map((e) => e.url));
  for (const f of ['index.html', 'rummy.js', 'rummy.wasm', 'rummy.data']) assert.ok(first.has(f), f);
  assert.ok(later.has('rummy-later.data'));

  const context = await h.context();
  let release;
  const held = new Promise((r) => { release = r; });
  await context.route('**/rummy-later.data', async (route) => {
    await held;
    await route.continue();
  });
  const asked = [];
  context.on('request', (r) => asked.push(new URL(r.url()).pathname.slice(1)));
  const page = await h.open(context, quiet);
  await tap(page, 'MainMenu/Language/Panel/English', 60);
  await waitHidden(page, 'SceneController/LoadingScreen', 10);
  await waitShown(page, 'MainMenu/Chooser/Row2/Play', 10);
  assert.equal(await page.evaluate(() => Module.rummyLater.done), false);
  // Everything the page asked for up to the menu is in the first load's list (but the page's
  // own address, the list itself, the later load's index and the game's web settings).
  const extra = asked.filter((p) => p && p !== 'load.json' && p !== 'none' && !first.has(p) && !later.has(p));
  assert.deepEqual(extra, []);
  await shot(page, 'loads_menu_before_the_cards.png');

  await tap(page, 'MainMenu/Chooser/Row2/Play');
  await page.waitForTimeout(4000);  // the overlay's own 1.5 s and more
  assert.equal(await find(page, 'Game/Buttons/DrawStock'), null, 'the table waits for its cards');
  assert.ok((await find(page, 'SceneController/LoadingScreen')).shown);
  await shot(page, 'loads_table_waiting.png');

  release();
  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  assert.equal(await page.evaluate(() => Module.rummyLater.done), true);
  await page.waitForTimeout(1500);
  await shot(page, 'loads_table.png');
  await context.close();
  h.noErrors();
});
