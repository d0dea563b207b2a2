// The store in the browser: a page closed in the middle of an action keeps all of it or none,
// and a page closed or reloaded at a table ends the game as the desktop's stop does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { closeAdvert, logLine, pref, saved, setUp, tap, waitHidden, waitShown } from './harness.mjs';

const h = setUp();

test('a page closed in the middle of an action keeps all of it or none', async () => {
  // The daily reward's claim is one transaction of three entries: the day, the purse and the
  // prize. The page is closed at once or soon after the tap, then opened again. Each close has
  // a browser profile of its own, so the three run side by side.
  await Promise.all([0, 40, 400].map(async (delay) => {
    const context = await h.context();
    const page = await h.open(context, 'scene=Loading&seed=5');
    await closeAdvert(page, 60);
    await tap(page, 'MainMenu/Language/Panel/English', 10);
    await waitShown(page, 'MainMenu/Calendar/Panel/Claim', 20);
    await saved(page);
    const before = Number(await pref(page, 'coin'));
    await tap(page, 'MainMenu/Calendar/Panel/Claim');
    if (delay) await page.waitForTimeout(delay);
    await page.close();  // as a killed tab: no beforeunload

    const again = await h.open(context, 'scene=Loading&seed=5');
    await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
    const day = await pref(again, 'LastReward');
    const coin = Number(await pref(again, 'coin'));
    const prize = await pref(again, 'MY_REWARD_KEY');
    if (day === '1') {
      assert.deepEqual([coin, prize], [before + 500, '500'], `closed ${delay} ms after the tap`);
    } else {
      assert.equal(coin, before, `closed ${delay} ms after the tap: day ${day}, prize ${prize}`);
      assert.ok(prize === '' || prize === '0', `prize ${prize}`);
    }
    console.log(`# closed ${delay} ms after the claim: ${day === '1' ? 'all of it kept' : 'none of it kept'}`);
    await context.close();
  }));
  h.noErrors();
});

test('a page closed at a table leaves the game as a stop does: the leave is paid and kept', async () => {
  const context = await h.context();
  const quiet = 'env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0&verbose';
  const page = await h.open(context, `scene=Game&players=2&seed=11&${quiet}`);
  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  await saved(page);
  const before = Number(await pref(page, 'coin'));
  // The window's close as the browser does it: beforeunload, then the page goes.
  await page.close({ runBeforeUnload: true });
  await page.waitForEvent('close', { timeout: 10000 }).catch(() => {});
  const line = await logLine(page, /Left the table on a stop, paying \d+/, 1);
  const cost = Number(/paying (\d+)/.exec(line)[1]);
  assert.ok(cost > 0, line);
  assert.ok(page.log.includes('rummy: ended with status 0'), 'the run ended');

  const again = await h.open(context, `scene=MainMenu&${quiet}`);
  await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
  assert.equal(Number(await pref(again, 'coin')), before - cost);
  await context.close();
  h.noErrors();
});
