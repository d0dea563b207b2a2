// What the browser tests share: the page served on 127.0.0.1, Debian's chromium through
// playwright-core, and ways to ask the running game where its objects are and to tap them.
// Each test file starts its own server and browser, so web/tests/run.sh runs files side by side.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../serve.mjs';

// playwright-core lives outside the checkout (web/tests/run.sh installs it there).
const require = createRequire(join(process.env.RUMMY_WEB_NODE_MODULES || 'node_modules', 'x.js'));
export const { chromium, devices } = require('playwright-core');

export const webDir = resolve(process.env.RUMMY_WEB_DIR || 'build/web/web');
export const nativeBuild = resolve(process.env.RUMMY_NATIVE_BUILD || 'build/default');
export const shots = process.env.RUMMY_WEB_SHOTS || '/tmp/shots/web';
mkdirSync(shots, { recursive: true });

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

// This machine's network is closed: no background connections, no GPU (WebGL in software).
// `autoplay` lets sound start without a tap (the desktop-sized tests); a phone needs the tap.
export function launch({ autoplay = true } = {}) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'user-gesture-required'}`],
  });
}

// A server of `dir` and a browser for the file's tests, closed after them. Page errors are
// kept and checked at the end of each test (noErrors).
export function setUp(options = {}) {
  const h = { pageErrors: [] };
  before(async () => {
    h.server = await serve(options.dir || webDir, 0);
    h.base = `http://127.0.0.1:${h.server.address().port}/`;
    h.browser = await launch(options);
  });
  after(async () => {
    await h.browser?.close();
    h.server?.close();
  });
  h.noErrors = () => assert.deepEqual(h.pageErrors, []);
  // A context as a desktop window of 1280x720, without the page's offline worker unless asked.
  h.context = async (o = {}) => {
    const c = await h.browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block', ...o });
    c.touch = !!o.hasTouch;
    return c;
  };
  // The game's web settings all point at this page's own server: nothing leaves the machine.
  // (No server listens on the page's own /none; a test that serves one names its own address.)
  h.localWeb = (query) => ['PROBE_HTTPS', 'PROBE_HTTP', 'CATALOGUE', 'RECORDS']
    .filter((n) => !query.includes(`env.RUMMY_${n}_URL=`))
    .map((n) => `env.RUMMY_${n}_URL=` + encodeURIComponent(`${h.base}none`)).join('&');
  // A page of the game in `context`, once the game runs, with its console kept in page.log.
  h.open = async (context, query, base = h.base) => {
    const page = await context.newPage();
    const log = [];
    page.on('pageerror', (e) => h.pageErrors.push(`${query}: ${e.message}`));
    page.on('console', (m) => log.push(m.text()));
    page.log = log;
    await page.goto(`${base}?${query}&${h.localWeb(query)}`);
    await running(page);
    return page;
  };
  return h;
}

export async function running(page) {
  await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true,
                             null, { timeout: 120000 });
}

export async function find(page, path) {
  const r = await page.evaluate((p) => Module.ccall('rummy_find', 'string', ['string'], [p]), path);
  if (!r) return null;
  const [x, y, shown, tappable, ...under] = r.split(' ');
  return { x: Number(x), y: Number(y), shown: shown === '1', tappable: tappable === '1', under: under.join(' ') };
}

async function failed(page, what) {
  const file = 'failed_' + what.replace(/\W+/g, '_') + '.png';
  await page.screenshot({ path: join(shots, file) }).catch(() => {});
  return new Error(`${what} (the page: ${join(shots, file)})`);
}

// Polls the game until `ok(found)`; the game's own state decides, not a clock.
async function until(page, path, seconds, ok, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const n = await find(page, path);
    if (ok(n)) return n;
    if (Date.now() > end) throw await failed(page, `${path} ${what} after ${seconds} s`);
    await page.waitForTimeout(50);
  }
}

export const waitShown = (page, path, seconds) =>
  until(page, path, seconds, (n) => n && n.shown, 'not shown');
export const waitHidden = (page, path, seconds) =>
  until(page, path, seconds, (n) => !n || !n.shown, 'still shown');

// Where a player's tap on `path` would go, once it would reach it and it has stopped moving
// (panels slide and fade in): page coordinates.
export async function tapPoint(page, path, seconds = 10) {
  let last = null;
  const n = await until(page, path, seconds, (m) => {
    const still = m && m.tappable && last && last.x === m.x && last.y === m.y;
    last = m;
    return still;
  }, 'not tappable').catch((e) => {
    throw new Error(`${e.message}; a tap there reaches ${last && last.under}`);
  });
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (n.x / 1280) * box.width, y: box.y + (n.y / 720) * box.height };
}

// A real click (or, in a touch context, a tap of a finger) on the canvas where `path` is drawn.
export async function tap(page, path, seconds = 10) {
  const p = await tapPoint(page, path, seconds);
  if (page.context().touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

export async function pref(page, key) {
  return page.evaluate((k) => Module.ccall('rummy_pref', 'string', ['string'], [k]), key);
}

// Until `pref(key)` satisfies `ok` (the store is written by the game in its own time).
export async function prefUntil(page, key, ok, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await pref(page, key);
    if (ok(v)) return v;
    if (Date.now() > end) throw await failed(page, `pref ${key} is still ${v} after ${seconds} s`);
    await page.waitForTimeout(50);
  }
}

// Until every write of the store has reached IndexedDB.
export async function saved(page) {
  await page.evaluate(() => Module.rummySaveFiles());
  await page.waitForFunction(() => !Module.rummySaving(), null, { timeout: 10000 });
}

// An advertisement shown over the game is closed as a player would, once it lets them.
export async function closeAdvert(page, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const ad = await find(page, 'Advertising/FullScreen');
    if (ad && ad.shown) {
      // Its close control may show before the advert takes a tap on it: tapped again until
      // the advert goes.
      for (;;) {
        await tap(page, 'Advertising/FullScreen/Close', 10);
        try {
          await waitHidden(page, 'Advertising/FullScreen', Date.now() + 1000 < end ? 1 : 5);
          return true;
        } catch (e) {
          if (Date.now() > end) throw e;
        }
      }
    }
    await page.waitForTimeout(100);
  }
  return false;
}

// Until the game's console says `pattern`; the line.
export async function logLine(page, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const line = page.log.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) {
      const said = page.log.filter((l) => !/GL Driver|ScriptProcessorNode|Failed to load resource/.test(l));
      throw await failed(page, `no ${pattern} after ${seconds} s; last said:\n${said.slice(-8).join('\n')}`);
    }
    await page.waitForTimeout(100);
  }
}

// The pictures a script took in the page's file system, copied out to `shots`; their count.
export async function copyShots(page) {
  const { writeFileSync } = await import('node:fs');
  const pictures = await page.evaluate(() => (FS.analyzePath('/tmp/shots').exists ? FS.readdir('/tmp/shots') : [])
    .filter((f) => f.endsWith('.png')).map((f) => [f, Array.from(FS.readFile('/tmp/shots/' + f))]));
  for (const [name, bytes] of pictures) writeFileSync(join(shots, name), Buffer.from(bytes));
  return pictures.length;
}

// One frame drawn after the game has settled: a picture for a person to look at.
export async function shot(page, name) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.screenshot({ path: join(shots, name) });
}

// The buttons a tap reaches now, smallest first: their size on the game's 1280x720 screen and
// their shorter side in CSS pixels of the page (on a phone, about a 160th of an inch each).
export async function targets(page) {
  const text = await page.evaluate(() => Module.ccall('rummy_targets', 'string', [], []));
  const box = await page.locator('#canvas').boundingBox();
  const k = box.width / 1280;
  return text.split('\n').filter(Boolean).map((line) => {
    const parts = line.split(' ');
    const h = Number(parts.pop()), w = Number(parts.pop());
    return { path: parts.join(' '), w, h, css: Math.min(w, h) * k };
  }).sort((a, b) => a.css - b.css);
}

// A line for the test's output: the smallest button on this screen.
export async function reportSmallest(page, screen) {
  const t = await targets(page);
  if (!t.length) return null;
  const s = t[0];
  console.log(`# smallest touch target on the ${screen}: ${s.path.replace(/^World\/(Scene|DontDestroyOnLoad)\//, '')} ` +
              `${Math.round(s.w)}x${Math.round(s.h)} of 1280x720, ${s.css.toFixed(0)} CSS px ` +
              `(${(s.css * 25.4 / 160).toFixed(1)} mm), a finger's reach ${(s.css + 2 * 24 * s.css / Math.min(s.w, s.h)).toFixed(0)} CSS px ` +
              `(${((s.css + 2 * 24 * s.css / Math.min(s.w, s.h)) * 25.4 / 160).toFixed(1)} mm); ${t.length} buttons`);
  return s;
}
