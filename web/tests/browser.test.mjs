// The browser build in a real browser: Debian's chromium driven by playwright-core, the page
// served on 127.0.0.1. Run by web/tests/run.sh (after scripts/web.sh --build-only):
//   RUMMY_WEB_DIR=build/web/web RUMMY_NATIVE_BUILD=build/default node --test web/tests/
// Screenshots go to $RUMMY_WEB_SHOTS (default /tmp/shots/web).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../serve.mjs';
import { gameResult, replayResult } from './game_log.mjs';

// playwright-core lives outside the checkout (web/tests/run.sh installs it there).
const require = createRequire(join(process.env.RUMMY_WEB_NODE_MODULES || 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

const webDir = resolve(process.env.RUMMY_WEB_DIR || 'build/web/web');
const nativeBuild = resolve(process.env.RUMMY_NATIVE_BUILD || 'build/default');
const shots = process.env.RUMMY_WEB_SHOTS || '/tmp/shots/web';
mkdirSync(shots, { recursive: true });

let server, base, browser;
const pageErrors = [];

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        execFileSync('test', ['-x', join(dir, name)]);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

before(async () => {
  server = await serve(webDir, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    // This machine's network is closed: no background connections, no GPU (WebGL in software).
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The game's web settings all point at this page's own server: nothing leaves the machine.
// (No server listens on the page's own /none; a test that serves one names its own address.)
function localWeb(query) {
  return ['PROBE_HTTPS', 'PROBE_HTTP', 'CATALOGUE', 'RECORDS']
    .filter((n) => !query.includes(`env.RUMMY_${n}_URL=`))
    .map((n) => `env.RUMMY_${n}_URL=` + encodeURIComponent(`${base}none`)).join('&');
}

// A page of the game in `context`, with every page error kept.
async function openGame(context, query) {
  const page = await context.newPage();
  const log = [];
  page.on('pageerror', (e) => pageErrors.push(`${query}: ${e.message}`));
  page.on('console', (m) => log.push(m.text()));
  page.log = log;
  await page.goto(`${base}?${query}&${localWeb(query)}`);
  await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true,
                             null, { timeout: 120000 });
  return page;
}

async function find(page, path) {
  const r = await page.evaluate((p) => Module.ccall('rummy_find', 'string', ['string'], [p]), path);
  if (!r) return null;
  const [x, y, shown] = r.split(' ');
  return { x: Number(x), y: Number(y), shown: shown === '1' };
}

async function waitShown(page, path, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const n = await find(page, path);
    if (n && n.shown) return n;
    if (Date.now() > end) {
      const file = 'failed_' + path.replace(/\W+/g, '_') + '.png';
      await page.screenshot({ path: join(shots, file) }).catch(() => {});
      throw new Error(`${path} not shown after ${seconds} s (the page: ${join(shots, file)})`);
    }
    await page.waitForTimeout(100);
  }
}

async function waitHidden(page, path, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const n = await find(page, path);
    if (!n || !n.shown) return;
    if (Date.now() > end) throw new Error(`${path} still shown after ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

// A real click on the canvas, where the object is drawn, a moment after it shows (as a
// player's would be: panels slide and fade in).
async function tap(page, path, seconds = 10) {
  await waitShown(page, path, seconds);
  await page.waitForTimeout(400);
  const n = await waitShown(page, path, 1);
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + (n.x / 1280) * box.width, box.y + (n.y / 720) * box.height);
}

async function pref(page, key) {
  return page.evaluate((k) => Module.ccall('rummy_pref', 'string', ['string'], [k]), key);
}

// Until every write of the store has reached IndexedDB.
async function saved(page) {
  await page.evaluate(() => Module.rummySaveFiles());
  await page.waitForFunction(() => !Module.rummySaving(), null, { timeout: 10000 });
}

// An advertisement shown over the game is closed as a player would, once it lets them.
async function closeAdvert(page, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const ad = await find(page, 'Advertising/FullScreen');
    if (ad && ad.shown) {
      await tap(page, 'Advertising/FullScreen/Close', 10);
      await waitHidden(page, 'Advertising/FullScreen', 5);
      return true;
    }
    await page.waitForTimeout(200);
  }
  return false;
}

async function shot(page, name) {
  await page.screenshot({ path: join(shots, name) });
}

test('the page loads, a first start taps through to a table, the autopilot plays it to the score board, and a reload keeps the language and purse', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, 'scene=Loading&autopilot&seed=3&speed=6');
  // The first start: the splash advertisement over the menu, then the language.
  await tap(page, 'Advertising/FullScreen/Close', 60);
  await waitHidden(page, 'Advertising/FullScreen', 5);
  await tap(page, 'MainMenu/Language/Panel/Hindi', 10);
  // The daily reward opens by itself on a first start: claimed, it pays into the purse.
  await waitShown(page, 'MainMenu/Calendar/Panel/Claim', 20);
  await page.waitForTimeout(500);
  await shot(page, 'calendar_hindi.png');
  const first = Number(await pref(page, 'coin'));
  await tap(page, 'MainMenu/Calendar/Panel/Claim');
  await tap(page, 'MainMenu/Calendar/Prize/Panel/OK', 5);
  await waitShown(page, 'MainMenu/Chooser/Row2/Play', 20);
  await page.waitForTimeout(1500);
  assert.equal(await pref(page, 'language'), 'Hindi');
  await shot(page, 'menu_hindi.png');
  const purse = Number(await pref(page, 'coin'));
  assert.equal(purse, first + 500);

  await tap(page, 'MainMenu/Chooser/Row2/Play');
  await waitShown(page, 'Game/Buttons/DrawStock', 60);
  await page.waitForTimeout(3000);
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
  await page.waitForTimeout(1500);
  await shot(page, 'score_board_hindi.png');
  assert.equal(await pref(page, 'games_played'), '1');
  const after = Number(await pref(page, 'coin'));
  assert.notEqual(after, purse, 'the score board settled the coins');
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
  const again = await openGame(context, 'scene=Loading');
  await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
  await closeAdvert(again, 5);
  assert.equal(await pref(again, 'language'), 'Hindi');
  assert.equal(Number(await pref(again, 'coin')), after);
  assert.equal(await pref(again, 'games_played'), '1');
  const language = await find(again, 'MainMenu/Language');
  assert.ok(!language || !language.shown, 'the language is not asked again');
  await again.waitForTimeout(1000);
  await shot(again, 'menu_hindi_reloaded.png');
  await context.close();
  assert.deepEqual(pageErrors, []);
});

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

  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.route('**/replay/desktop.log', (r) => r.fulfill({ body: text, contentType: 'text/plain' }));
  const page = await openGame(context, 'replay-url=replay/desktop.log&speed=8&verbose');
  await waitShown(page, 'Game/Replay/Badge', 60);
  const deadline = Date.now() + 600000;
  let result = null;
  while (!result && Date.now() < deadline) {
    result = page.log.map(replayResult).find((r) => r);
    if (!result) await page.waitForTimeout(250);
  }
  assert.ok(result, 'the replay settled');
  assert.deepEqual(result, desktop);
  assert.deepEqual(page.log.filter((l) => /Replay (differs|parted)/.test(l)), []);
  await page.waitForTimeout(2000);
  await shot(page, 'replay_board.png');
  await context.close();
  assert.deepEqual(pageErrors, []);
});

test('every screen text language in the browser: the menu, settings, table, rules, score board and warning', async () => {
  const script = readFileSync(resolve('tests/scripts/languages.txt'), 'utf8');
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.route('**/scripts/languages.txt', (r) => r.fulfill({ body: script, contentType: 'text/plain' }));
  const page = await openGame(context, 'script-url=scripts/languages.txt&autopilot&scene=MainMenu' +
    '&seed=4&speed=4&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0');
  const deadline = Date.now() + 900000;
  let ended = null;
  while (!ended && Date.now() < deadline) {
    ended = page.log.find((l) => /^rummy: ended with status/.test(l));
    if (!ended) await page.waitForTimeout(500);
  }
  const said = page.log.filter((l) => !/GL Driver|ScriptProcessorNode|Failed to load resource/.test(l));
  assert.equal(ended, 'rummy: ended with status 0', said.slice(-5).join('\n'));
  // The pictures the script took, drawn by the browser's renderer.
  const pictures = await page.evaluate(() => FS.readdir('/tmp/shots').filter((f) => f.endsWith('.png'))
    .map((f) => [f, Array.from(FS.readFile('/tmp/shots/' + f))]));
  assert.ok(pictures.length >= 18, `${pictures.length} pictures`);
  for (const [name, bytes] of pictures) writeFileSync(join(shots, name), Buffer.from(bytes));
  await context.close();
  assert.deepEqual(pageErrors, []);
});

test('a page closed in the middle of an action keeps all of it or none', async () => {
  // The daily reward's claim is one transaction of three entries: the day, the purse and the
  // prize. The page is closed at once or soon after the tap, then opened again.
  for (const delay of [0, 40, 400]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await openGame(context, 'scene=Loading&seed=5');
    await tap(page, 'Advertising/FullScreen/Close', 60);
    await waitHidden(page, 'Advertising/FullScreen', 5);
    await tap(page, 'MainMenu/Language/Panel/English', 10);
    await waitShown(page, 'MainMenu/Calendar/Panel/Claim', 20);
    await saved(page);
    const before = Number(await pref(page, 'coin'));
    await tap(page, 'MainMenu/Calendar/Panel/Claim');
    if (delay) await page.waitForTimeout(delay);
    await page.close();

    const again = await openGame(context, 'scene=Loading&seed=5');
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
  }
  assert.deepEqual(pageErrors, []);
});

test("the profile's picture comes from the browser's file picker and is kept", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const quiet = 'scene=MainMenu&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0';
  const page = await openGame(context, quiet);
  await tap(page, 'MainMenu/Language/Panel/English', 30);
  await waitHidden(page, 'MainMenu/Language', 10);
  await tap(page, 'MainMenu/Top/Avatar', 20);
  const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
  await tap(page, 'MainMenu/Profile/Panel/Avatars/AddPicture', 10);
  await (await chooser).setFiles(join(nativeBuild, 'assets', 'icon.png'));
  const end = Date.now() + 20000;
  while ((await pref(page, 'DP')) !== '4' && Date.now() < end) await page.waitForTimeout(200);
  assert.equal(await pref(page, 'DP'), '4');
  const copy = await pref(page, 'userCustomAvatar');
  assert.match(copy, /avatar_custom_/);
  await page.waitForTimeout(1000);
  await shot(page, 'profile_picture.png');
  await saved(page);
  await page.close();

  const again = await openGame(context, quiet);
  await waitShown(again, 'MainMenu/Chooser/Row2/Play', 60);
  assert.equal(await pref(again, 'userCustomAvatar'), copy);
  assert.ok(await again.evaluate((p) => FS.analyzePath(p).exists, copy), 'the copy is kept');
  await context.close();
  assert.deepEqual(pageErrors, []);
});

test("the exit's more-apps popup lists the catalogue and its icons, fetched by the browser", async () => {
  // The desktop tests' server, on its own port: the page reaches it across origins, so every
  // answer is handed over with the header that lets the page read it.
  // A port of the range the desktop samples use (the browser refuses some others outright).
  const port = 21900 + (process.pid % 90);
  const { spawn } = await import('node:child_process');
  const server = spawn(join(nativeBuild, 'tools', 'test_server', 'rummy-test-server'),
                       ['--port', String(port), '--mode', 'catalogue'], { stdio: 'ignore' });
  try {
    const real = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 50; i++) {
      try { await fetch(real + '/exec'); break; } catch { await new Promise((r) => setTimeout(r, 100)); }
    }
    const origin = real;
    const script = readFileSync(resolve('tests/scripts/more_games.txt'), 'utf8');
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await context.route('**/scripts/more_games.txt', (r) => r.fulfill({ body: script, contentType: 'text/plain' }));
    await context.route(`${origin}/**`, async (r) => {
      const answer = await r.fetch();
      await r.fulfill({ response: answer, headers: { ...answer.headers(), 'access-control-allow-origin': '*' } });
    });
    const page = await openGame(context, 'script-url=scripts/more_games.txt&seed=3&verbose' +
      '&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0' +
      `&env.RUMMY_CATALOGUE_URL=${encodeURIComponent(origin + '/exec')}` +
      `&env.RUMMY_PROBE_HTTP_URL=${encodeURIComponent(origin + '/exec')}`);
    const deadline = Date.now() + 120000;
    let ended = null;
    while (!ended && Date.now() < deadline) {
      ended = page.log.find((l) => /^rummy: ended with status/.test(l));
      if (!ended) await page.waitForTimeout(250);
    }
    const said = page.log.filter((l) => !/GL Driver|ScriptProcessorNode/.test(l));
    assert.equal(ended, 'rummy: ended with status 0', said.slice(-8).join('\n'));
    const pictures = await page.evaluate(() => FS.readdir('/tmp/shots').filter((f) => f.endsWith('.png'))
      .map((f) => [f, Array.from(FS.readFile('/tmp/shots/' + f))]));
    for (const [name, bytes] of pictures) writeFileSync(join(shots, name), Buffer.from(bytes));
    await context.close();
  } finally {
    server.kill();
  }
  assert.deepEqual(pageErrors, []);
});
