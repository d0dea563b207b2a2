// The game on a phone: a touch screen in a phone's shape (playwright's device profiles), a
// browser that starts sound only after a touch, the back key, the keyboard, the tab put away,
// the upright phone, and the offline copy kept by the service worker and its update.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writeServiceWorker } from '../page_build.mjs';
import { serve } from '../serve.mjs';
import {
  closeAdvert, devices, find, pref, prefUntil, reportSmallest, running, setUp, shot, shots, tap, tapPoint, waitHidden,
  waitShown, webDir,
} from './harness.mjs';

const h = setUp({ autoplay: false });
// 19.5:9, the shape of most phones sold now.
const phone = devices['Galaxy S24 landscape'];
const quiet = 'env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0';

// A finger held on `path` for `ms`, then lifted; or moved to `to` (a path) on the way.
async function touch(page, path, { ms = 0, to = null } = {}) {
  const cdp = page.cdp || (page.cdp = await page.context().newCDPSession(page));
  const a = await tapPoint(page, path);
  const b = to ? await tapPoint(page, to) : a;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
  if (ms) await page.waitForTimeout(ms);  // the hold itself
  for (let i = 1; to && i <= 12; i++) {
    const x = a.x + ((b.x - a.x) * i) / 12, y = a.y + ((b.y - a.y) * i) / 12;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
  ? Module.SDL2.audioContext.state : 'none');

test('a first start on a phone by touch: sound after the first tap, the back key, the keyboard, the tab put away, and a game to the score board', async () => {
  const context = await h.context({ ...phone });
  const page = await h.open(context, 'scene=Loading&autopilot&seed=3&speed=6');
  // A phone's browser holds sound back until the player touches the page; the first tap
  // starts it. (This headless browser lets it start at once, so it is held back here as a
  // phone would, before any touch.)
  await waitShown(page, 'Advertising/FullScreen/Close', 60);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(page), 'suspended');
  await closeAdvert(page, 5);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });

  await tap(page, 'MainMenu/Language/Panel/English', 10);
  await tap(page, 'MainMenu/Calendar/Panel/Claim', 20);
  await tap(page, 'MainMenu/Calendar/Prize/Panel/OK', 5);
  await shot(page, 'phone_menu_english.png');
  await reportSmallest(page, 'menu');

  // The stake's + by touch: a tap is one step, a finger held on it repeats.
  const stake = async () => Number(await pref(page, 'point2p')) || 10;
  const start = await stake();
  await tap(page, 'MainMenu/Chooser/Row2/Plus');
  const step = (await prefUntil(page, 'point2p', (v) => Number(v) > start)) - start;
  await touch(page, 'MainMenu/Chooser/Row2/Plus', { ms: 1500 });
  assert.ok((await stake()) >= start + 3 * step, `held: ${start} -> ${await stake()} by ${step}`);
  await touch(page, 'MainMenu/Chooser/Row2/Minus', { ms: 1500 });
  assert.ok((await stake()) < start + 3 * step, 'the - repeats too');

  // The profile: its name field brings up the keyboard (the page's hidden field takes the
  // focus) and what is typed there reaches the game.
  await tap(page, 'MainMenu/Top/Avatar', 20);
  await tapPoint(page, 'MainMenu/Profile/Panel/Edit', 10);
  await reportSmallest(page, 'profile panel');
  await tap(page, 'MainMenu/Profile/Panel/Edit', 10);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing',
                             null, { timeout: 5000 });
  const name = await pref(page, 'name');
  // A phone's keyboard takes the lower part of the screen: the game shrinks into what is left,
  // and the field is inside it.
  await page.setViewportSize({ width: phone.viewport.width, height: 150 });
  await page.waitForFunction(() => document.getElementById('canvas').getBoundingClientRect().bottom <= 150);
  const field = await tapPoint(page, 'MainMenu/Profile/Panel/NameInput');
  assert.ok(field.y > 0 && field.y < 150, `the field at ${field.y}, the keyboard above 150`);
  await shot(page, 'phone_keyboard_english.png');
  for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
  await page.keyboard.insertText('Asha');
  await page.keyboard.press('Enter');
  await page.setViewportSize(phone.viewport);
  const typed = Array.from(name).slice(0, -3).join('') + 'Asha';
  await prefUntil(page, 'name', (v) => v === typed);
  await shot(page, 'phone_profile_english.png');
  // The phone's back key (the browser's back) closes the panel and stays on the page.
  const address = page.url();
  await page.goBack();
  await waitHidden(page, 'MainMenu/Profile', 5);
  assert.equal(page.url(), address);
  // Another back at the menu only warns; the page stays.
  await page.goBack();
  assert.equal(page.url(), address);

  // The tab put away and brought back: the game goes to the background and returns.
  const visibility = (hidden) => page.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { value: hide, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hide ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const away = () => page.evaluate(() => Module.ccall('rummy_in_background', 'number', [], []));
  await visibility(true);
  await page.waitForFunction(() => Module.ccall('rummy_in_background', 'number', [], []) === 1);
  await visibility(false);
  await page.waitForFunction(() => Module.ccall('rummy_in_background', 'number', [], []) === 0);
  assert.equal(await away(), 0);

  // A game, the autopilot playing the player's cards, to the score board.
  await tap(page, 'MainMenu/Chooser/Row2/Play', 20);
  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  await shot(page, 'phone_table_english.png');
  await reportSmallest(page, 'table');
  await waitShown(page, 'Game/ScoreBoard', 600);
  await prefUntil(page, 'games_played', (v) => v === '1');
  await shot(page, 'phone_score_board_english.png');
  await reportSmallest(page, 'score board');
  await context.close();
  h.noErrors();
});

test('a phone in Hindi and Gujarati: the menu, a panel, a table and its score board by touch', async () => {
  await Promise.all(['Hindi', 'Gujarati'].map(async (language) => {
    const name = language.toLowerCase();
    const context = await h.context({ ...phone });
    const page = await h.open(context, `scene=MainMenu&autopilot&seed=7&speed=8&${quiet}`);
    await tap(page, `MainMenu/Language/Panel/${language}`, 60);
    await tapPoint(page, 'MainMenu/Chooser/Row2/Play', 20);
    await shot(page, `phone_menu_${name}.png`);
    await tap(page, 'MainMenu/Top/Avatar', 20);
    await tapPoint(page, 'MainMenu/Profile/Panel/Edit', 10);
    await shot(page, `phone_profile_${name}.png`);
    // A finger landing beside the panel's small close button, off its drawing, still takes it.
    const close = await tapPoint(page, 'MainMenu/Profile/Panel/Close');
    const k = (await page.locator('#canvas').boundingBox()).width / 1280;
    await page.touchscreen.tap(close.x - (22 + 14) * k, close.y);
    await waitHidden(page, 'MainMenu/Profile', 5);
    await tap(page, 'MainMenu/Chooser/Row2/Play', 20);
    await waitShown(page, 'Game/Buttons/DrawStock', 60);
    await shot(page, `phone_table_${name}.png`);
    await waitShown(page, 'Game/ScoreBoard', 600);
    await prefUntil(page, 'games_played', (v) => v === '1');
    await shot(page, `phone_score_board_${name}.png`);
    assert.equal(await pref(page, 'language'), language);
    await context.close();
  }));
  h.noErrors();
});

test('cards by touch: dragged from one group to another and onto the discard area', async () => {
  const context = await h.context({ ...phone });
  // Dealt and sorted by suit: Group1 2C 3C 4C 7C, Group2 7D, Group3 5H 7H, Group4 8S..KS.
  const hand = encodeURIComponent('2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS AS 6D');
  const page = await h.open(context, `scene=Game&players=2&seed=11&hand=${hand}&${quiet}`);
  const cards = 'Game/HandCards/handCard';
  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  await waitShown(page, `${cards}/Group3/cards/5H/tap`, 10);
  // The five of hearts onto the clubs.
  await touch(page, `${cards}/Group3/cards/5H/tap`, { to: `${cards}/Group1/cards/3C/tap` });
  await waitShown(page, `${cards}/Group1/cards/5H/tap`, 5);
  // Drawn, then one card dragged onto the discard area: it leaves the hand.
  await tap(page, 'Game/Buttons/DrawStock');
  await waitShown(page, 'Game/Buttons/Discard', 5);
  await touch(page, `${cards}/Group1/cards/5H/tap`, { to: 'Game/DiscardArea' });
  await until(async () => !(await find(page, `${cards}/Group1/cards/5H/tap`)));
  await shot(page, 'phone_table_dragged.png');
  await context.close();
  h.noErrors();
});

async function until(ok, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  while (!(await ok())) {
    if (Date.now() > end) throw new Error(`not so after ${seconds} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('phone screens: 19.5:9, 20:9, 16:9 and 4:3 show the whole picture, bordered one way; upright asks to turn the phone', async () => {
  const context = await h.context({ ...phone });
  const page = await h.open(context, `scene=MainMenu&${quiet}`);
  await waitShown(page, 'MainMenu/Language/Panel/English', 60);
  for (const [name, width, height] of [['19.5x9', 780, 360], ['20x9', 800, 360], ['16x9', 640, 360],
                                       ['4x3', 768, 576]]) {
    await page.setViewportSize({ width, height });
    const box = await page.waitForFunction(([w, h]) => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return innerWidth === w && innerHeight === h && Math.abs(Math.min(w, h * 16 / 9) - b.width) < 1 &&
             Math.abs(b.x - (w - b.width) / 2) < 1 && b.toJSON();
    }, [width, height]).then((r) => r.jsonValue());
    // 16:9, as large as fits, centred: the border is at the sides or above and below, never both.
    assert.ok(Math.abs(box.width / box.height - 16 / 9) < 0.01, `${name}: ${box.width}x${box.height}`);
    assert.ok(Math.abs(box.x - (width - box.width) / 2) < 1 && Math.abs(box.y - (height - box.height) / 2) < 1,
              `${name}: ${JSON.stringify(box)} in ${width}x${height}`);
    assert.ok(box.x < 1 || box.y < 1, `${name}: bordered one way`);
    await shot(page, `phone_screen_${name}.png`);
  }
  // Upright: the page asks to turn the phone, in the language the game last used.
  const turn = () => page.evaluate(() => {
    const t = document.getElementById('turn');
    return getComputedStyle(t).display !== 'none' ? document.getElementById('turn-text').textContent : '';
  });
  await page.setViewportSize({ width: 360, height: 780 });
  await until(async () => (await turn()) !== '');
  const texts = JSON.parse(/var PAGE_TEXTS = (.*);/.exec(readFileSync(join(webDir, 'index.html'), 'utf8'))[1]);
  assert.equal(await turn(), texts.English.turn_phone);
  await shot(page, 'phone_upright_english.png');
  // The game's language chosen: the page follows it.
  await page.setViewportSize(phone.viewport);
  await tap(page, 'MainMenu/Language/Panel/Hindi', 10);
  await page.setViewportSize({ width: 360, height: 780 });
  await until(async () => (await turn()) === texts.Hindi.turn_phone);
  await shot(page, 'phone_upright_hindi.png');
  await page.evaluate(() => { localStorage.setItem('rummy.language', 'Gujarati'); showTexts(); });
  assert.equal(await turn(), texts.Gujarati.turn_phone);
  await shot(page, 'phone_upright_gujarati.png');
  await page.setViewportSize(phone.viewport);
  await until(async () => (await turn()) === '');
  await context.close();
  h.noErrors();
});

test('offline: the second visit plays without a network, and a new build replaces the cached one when the player agrees', async () => {
  // A copy of the build, so a newer one can be made of it.
  const dir = mkdtempSync(join(tmpdir(), 'rummy-web-sw-'));
  cpSync(webDir, dir, { recursive: true });
  const server = await serve(dir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const context = await h.context({ ...phone, serviceWorkers: 'allow' });
    const page = await h.open(context, `scene=MainMenu&${quiet}`, base);
    const cached = () => page.evaluate(async () => {
      const keys = (await caches.keys()).filter((k) => k.startsWith('rummy-'));
      const sizes = await Promise.all(keys.map(async (k) => (await (await caches.open(k)).keys()).length));
      return { keys, sizes, controlled: !!navigator.serviceWorker.controller };
    });
    const files = JSON.parse(/const FILES = (.*);/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1]);
    await until(async () => { const c = await cached(); return c.controlled && c.sizes[0] === files.length; }, 60);
    const first = (await cached()).keys;
    assert.equal(first.length, 1);
    // Installable: the browser finds nothing missing (manifest, icons, worker, secure page).
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // (The test's browser profile is a private one, which alone keeps it from installing.)
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);

    // No network: the page, the game and its files all come from the cache.
    await context.setOffline(true);
    await page.reload();
    await running(page);
    await waitShown(page, 'MainMenu/Language/Panel/English', 60);
    await tap(page, 'MainMenu/Language/Panel/English');
    await shot(page, 'phone_offline.png');
    await context.setOffline(false);

    // A new build on the server: the page hears of it, fetches it whole and offers a restart.
    writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
      .replace('<title>', '<meta name="build" content="next"><title>'));
    const version = writeServiceWorker(dir);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForSelector('#update:not([hidden])', { timeout: 60000 });
    await shot(page, 'phone_update_offered.png');
    const build = () => page.evaluate(() => document.querySelector('meta[name=build]')?.content || 'first');
    assert.equal(await build(), 'first', 'the old build plays until the player agrees');
    const reloaded = page.waitForEvent('load');
    await page.tap('#update-button');
    await reloaded;
    await running(page);
    assert.equal(await build(), 'next', 'the new build runs');
    await until(async () => { const c = await cached(); return c.keys.length === 1 && c.keys[0] === `rummy-${version}`; }, 30);
    // The player's progress is the same across builds.
    await waitShown(page, 'MainMenu/Chooser/Row2/Play', 60);
    assert.equal(await pref(page, 'language'), 'English');
    await context.close();
  } finally {
    server.close();
  }
  h.noErrors();
});
