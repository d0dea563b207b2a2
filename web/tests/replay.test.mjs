// A game the desktop build logged, played back in the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gameResult, replayResult } from './game_log.mjs';
import { nativeBuild, setUp, shot, waitShown } from './harness.mjs';

const h = setUp();

test('a game the desktop build logged plays back in the browser to the same points and chips', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'rummy-web-'));
  const script = join(dir, 'play.txt');
  writeFileSync(script, 'set-pref coin 10000\nwait-until Game/ScoreBoard shown 900\nwait 1\nquit\n');
  execFileSync(join(nativeBuild, 'rummy'), ['--headless', '--scene', 'Game', '--autopilot', '--seed', '11',
    '--players', '3', '--data-dir', join(dir, 'data'), '--script', script],
    { stdio: 'pipe', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy',
      RUMMY_ADS_ENABLED: '0', RUMMY_CALENDAR_OPENS: '0' } });
  const games = join(dir, 'data', 'games');
  const name = readdirSync(games).find((f) => f.endsWith('.log'));
  assert.ok(name, 'the desktop game left its log');
  const text = readFileSync(join(games, name), 'utf8');
  const desktop = gameResult(text);

  const context = await h.context();
  await context.route('**/replay/desktop.log', (r) => r.fulfill({ body: text, contentType: 'text/plain' }));
  const page = await h.open(context, 'replay-url=replay/desktop.log&speed=8&verbose');
  await waitShown(page, 'Game/Replay/Badge', 60);
  const deadline = Date.now() + 600000;
  let result = null;
  while (!result && Date.now() < deadline) {
    result = page.log.map(replayResult).find((r) => r);
    if (!result) await page.waitForTimeout(100);
  }
  assert.ok(result, 'the replay settled');
  assert.deepEqual(result, desktop);
  assert.deepEqual(page.log.filter((l) => /Replay (differs|parted)/.test(l)), []);
  await waitShown(page, 'Game/ScoreBoard', 30);
  await shot(page, 'replay_board.png');
  await context.close();
  h.noErrors();
});
