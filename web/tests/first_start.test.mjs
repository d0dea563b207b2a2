// A first start in a desktop-sized window, tapped through with real clicks, a game the autopilot
// plays to the score board, its log replayed by the desktop build, and a reload that keeps it all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { closeAdvert, find, nativeBuild, pref, prefUntil, saved, setUp, shot, tap, tapPoint, waitShown } from './harness.mjs';

const h = setUp();

test('the page loads, a first start taps through to a table, the autopilot plays it to the score board, and a reload keeps the language and purse', async () => {
  const context = await h.context();
  const page = await h.open(context, 'scene=Loading&autopilot&seed=3&speed=6');
  // The first start: the splash advertisement over the menu, then the language.
  await closeAdvert(page, 60);
  await tap(page, 'MainMenu/Language/Panel/Hindi', 10);
  // The daily reward opens by itself on a first start: claimed, it pays into the purse.
  await waitShown(page, 'MainMenu/Calendar/Panel/Claim', 20);
  const first = Number(await pref(page, 'coin'));
  await tapPoint(page, 'MainMenu/Calendar/Panel/Claim');
  await shot(page, 'calendar_hindi.png');
  await tap(page, 'MainMenu/Calendar/Panel/Claim');
  await tap(page, 'MainMenu/Calendar/Prize/Panel/OK', 5);
  await tapPoint(page, 'MainMenu/Chooser/Row2/Play', 20);
  await shot(page, 'menu_hindi.png');
  await tap(page, 'MainMenu/Chooser/Row2/Play');
  assert.equal(await pref(page, 'language'), 'Hindi');
  assert.equal(Number(await pref(page, 'coin')), first + 500);
  const purse = first + 500;

  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  await shot(page, 'table_hindi.png');
  // A frame's time at the table, in the browser's own clock.
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [];
    let last = performance.now();
    function tick(now) {
      times.push(now - last);
      last = now;
      if (times.length < 120) requestAnimationFrame(tick); else done(times);
    }
    requestAnimationFrame(tick);
  }));
  frames.sort((a, b) => a - b);
  const heap = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  const wasm = await page.evaluate(() => Module.HEAP8 ? Module.HEAP8.length : (wasmMemory ? wasmMemory.buffer.byteLength : 0));
  console.log(`# table frame time median ${frames[60].toFixed(1)} ms, 90th ${frames[108].toFixed(1)} ms; ` +
              `JS heap ${(heap / 1048576).toFixed(1)} MiB, wasm memory ${(wasm / 1048576).toFixed(0)} MiB`);

  await waitShown(page, 'Game/ScoreBoard', 600);
  await closeAdvert(page, 5);
  await prefUntil(page, 'games_played', (v) => v === '1');
  const after = Number(await pref(page, 'coin'));
  assert.notEqual(after, purse, 'the score board settled the coins');
  await shot(page, 'score_board_hindi.png');
  await saved(page);

  // The browser's log of that game plays back on the desktop build to the same chips.
  const logs = await page.evaluate(() => {
    const out = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else if (/\/games\/.*\.log$/.test(path)) out.push(FS.readFile(path, { encoding: 'utf8' }));
      }
    };
    walk('/libsdl');
    return out;
  });
  assert.equal(logs.length, 1, 'one game log in the browser');
  const logFile = join(mkdtempSync(join(tmpdir(), 'rummy-web-')), 'browser.log');
  writeFileSync(logFile, logs[0]);
  execFileSync(join(nativeBuild, 'tools', 'rummy-tool'), ['replay', logFile], { stdio: 'pipe' });

  // Reloaded: no language panel this time, and the same language and purse.
  await page.close();
  const again = await h.open(context, 'scene=Loading');
  await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
  await closeAdvert(again, 10);
  assert.equal(await pref(again, 'language'), 'Hindi');
  assert.equal(Number(await pref(again, 'coin')), after);
  assert.equal(await pref(again, 'games_played'), '1');
  const language = await find(again, 'MainMenu/Language');
  assert.ok(!language || !language.shown, 'the language is not asked again');
  await shot(again, 'menu_hindi_reloaded.png');
  await context.close();
  h.noErrors();
});
