// What the game reaches beyond its page: the browser's file picker for the profile's picture,
// and the catalogue with its icons over the browser's fetch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { copyShots, logLine, nativeBuild, pref, prefUntil, saved, setUp, shot, tap, waitHidden, waitShown } from './harness.mjs';

const h = setUp();

test("the profile's picture comes from the browser's file picker and is kept", async () => {
  const context = await h.context();
  const quiet = 'scene=MainMenu&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0';
  const page = await h.open(context, quiet);
  await tap(page, 'MainMenu/Language/Panel/English', 30);
  await waitHidden(page, 'MainMenu/Language', 10);
  await tap(page, 'MainMenu/Top/Avatar', 20);
  const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
  await tap(page, 'MainMenu/Profile/Panel/Avatars/AddPicture', 10);
  await (await chooser).setFiles(join(nativeBuild, 'assets', 'icon.png'));
  await prefUntil(page, 'DP', (v) => v === '4', 20);
  const copy = await pref(page, 'userCustomAvatar');
  assert.match(copy, /avatar_custom_/);
  await shot(page, 'profile_picture.png');
  await saved(page);
  await page.close();

  const again = await h.open(context, quiet);
  await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
  assert.equal(await pref(again, 'userCustomAvatar'), copy);
  assert.ok(await again.evaluate((p) => FS.analyzePath(p).exists, copy), 'the copy is kept');
  await context.close();
  h.noErrors();
});

test("the exit's more-apps popup lists the catalogue and its icons, fetched by the browser", async () => {
  // The desktop tests' server, on its own port: the page reaches it across origins, so every
  // answer is handed over with the header that lets the page read it.
  // A port of the range the desktop samples use (the browser refuses some others outright).
  const port = 21900 + (process.pid % 90);
  const server = spawn(join(nativeBuild, 'tools', 'test_server', 'rummy-test-server'),
                       ['--port', String(port), '--mode', 'catalogue'], { stdio: 'ignore' });
  try {
    const origin = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 100; i++) {
      try { await fetch(origin + '/exec'); break; } catch { await new Promise((r) => setTimeout(r, 50)); }
    }
    const script = readFileSync(resolve('tests/scripts/more_games.txt'), 'utf8');
    const context = await h.context();
    await context.route('**/scripts/more_games.txt', (r) => r.fulfill({ body: script, contentType: 'text/plain' }));
    await context.route(`${origin}/**`, async (r) => {
      const answer = await r.fetch();
      await r.fulfill({ response: answer, headers: { ...answer.headers(), 'access-control-allow-origin': '*' } });
    });
    const page = await h.open(context, 'script-url=scripts/more_games.txt&seed=3&verbose' +
      '&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0' +
      `&env.RUMMY_CATALOGUE_URL=${encodeURIComponent(origin + '/exec')}` +
      `&env.RUMMY_PROBE_HTTP_URL=${encodeURIComponent(origin + '/exec')}`);
    assert.equal(await logLine(page, /^rummy: ended with status/, 120), 'rummy: ended with status 0');
    await copyShots(page);
    await context.close();
  } finally {
    server.kill();
  }
  h.noErrors();
});

test('the player-record client registers, looks up and updates over the browser fetch', async () => {
  const port = 21900 + ((process.pid + 45) % 90);
  const server = spawn(join(nativeBuild, 'tools', 'test_server', 'rummy-test-server'),
                       ['--port', String(port), '--mode', 'records'], { stdio: 'ignore' });
  try {
    const origin = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 100; i++) {
      try { await fetch(origin + '/'); break; } catch { await new Promise((r) => setTimeout(r, 50)); }
    }
    const context = await h.context();
    const sent = [];
    // Another origin: the answers are handed over with the headers that let the page send JSON
    // there and read what comes back.
    const cors = { 'access-control-allow-origin': '*', 'access-control-allow-headers': 'content-type',
                   'access-control-allow-methods': 'POST' };
    await context.route(`${origin}/**`, async (r) => {
      if (r.request().method() === 'OPTIONS') return r.fulfill({ status: 204, headers: cors });
      sent.push([new URL(r.request().url()).pathname, r.request().postData()]);
      const answer = await r.fetch();
      await r.fulfill({ response: answer, headers: { ...answer.headers(), ...cors } });
    });
    const page = await h.open(context, 'scene=MainMenu&verbose&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0' +
      `&env.RUMMY_RECORDS_URL=${encodeURIComponent(origin + '/pebblemixv1')}`);
    const records = (op, id = '') => page.evaluate(([o, i]) =>
      Module.ccall('rummy_records', null, ['string', 'string'], [o, i]), [op, id]);
    await records('add');
    await logLine(page, /^User Registered$/, 20);
    assert.ok(page.log.includes('Result: Done'));
    await records('get', 'fb-7');
    await logLine(page, /^\[\{"GAME":"Marvique"\}\]$/, 20);
    await records('update');
    await logLine(page, /^Result: Updated$/, 20);
    assert.deepEqual(sent.map(([path]) => path),
      ['/pebblemixv1/gameaddplayer', '/pebblemixv1/gamegetplayer', '/pebblemixv1/gameupdateplayer']);
    assert.equal(JSON.parse(sent[0][1]).GAME, 'Marvique');
    assert.deepEqual(JSON.parse(sent[1][1]), { FBID: 'fb-7' });
    await context.close();
  } finally {
    server.kill();
  }
  h.noErrors();
});
