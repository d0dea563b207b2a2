// The browser build's first load on a throttled connection: the bytes over the wire before the
// menu and after it, the time to the game's first frame and to the main menu, and the time until
// the later load is in. Each run is a fresh browser profile (nothing cached), the page served
// gzip'd on 127.0.0.1 (web/serve.mjs) and throttled by Chromium's own network emulation.
// Run by scripts/web-bench.sh (after scripts/web.sh --build-only):
//   RUMMY_WEB_DIR=build/web/web node bench/web_load.mjs [--runs N] [--profile NAME]
// Prints one line per run and the medians per profile.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { serve } from '../web/serve.mjs';

const require = createRequire(join(process.env.RUMMY_WEB_NODE_MODULES || 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

// Throughputs in bytes a second, latency in ms (Chromium's DevTools profiles).
const PROFILES = {
  // "Fast 4G" as DevTools has it: 9 Mbit/s down, 1.5 up, 60 ms RTT (×2.75 for the packet queue).
  '4g': { downloadThroughput: (9e6 * 0.9) / 8, uploadThroughput: (1.5e6 * 0.9) / 8, latency: 165 },
  // "Slow 4G" (also Lighthouse's mobile profile): 1.6 Mbit/s down, 750 kbit/s up, 150 ms RTT.
  'slow4g': { downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (750e3 * 0.9) / 8, latency: 562.5 },
  none: null,
};

const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : dflt;
};
const runs = Number(opt('--runs', 5));
const profiles = opt('--profile', '4g,slow4g').split(',');
const webDir = resolve(process.env.RUMMY_WEB_DIR || 'build/web/web');

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function shown(page, path) {
  return page.evaluate((p) => {
    if (typeof Module !== 'object' || !Module.calledRun) return false;
    const r = Module.ccall('rummy_find', 'string', ['string'], [p]);
    return !!r && r.split(' ')[2] === '1';
  }, path);
}

async function oneRun(browser, base, profileName) {
  // The page's own loads: its offline worker (registered once they are in) is left out.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const p = PROFILES[profileName];
  if (p) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...p });
  let wire = 0;
  const phase = { menu: false };
  let beforeMenu = 0;
  cdp.on('Network.loadingFinished', (e) => {
    wire += e.encodedDataLength;
    if (!phase.menu) beforeMenu += e.encodedDataLength;
  });
  const none = encodeURIComponent(`${base}none`);
  const query = ['scene=Loading', 'seed=3', 'env.RUMMY_ADS_ENABLED=0', 'env.RUMMY_CALENDAR_OPENS=0',
                 ...['PROBE_HTTPS', 'PROBE_HTTP', 'CATALOGUE', 'RECORDS'].map((n) => `env.RUMMY_${n}_URL=${none}`)]
    .join('&');
  const t0 = Date.now();
  await page.goto(`${base}?${query}`, { waitUntil: 'commit' });
  await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true, null,
                             { timeout: 300000, polling: 20 });
  const firstFrame = (Date.now() - t0) / 1000;
  const firstBytes = beforeMenu;
  // The first start asks for the language over the menu: the menu is up when that shows.
  for (;;) {
    if (await shown(page, 'MainMenu/Language/Panel/English')) break;
    if (Date.now() - t0 > 300000) throw new Error('no menu after 300 s');
    await page.waitForTimeout(20);
  }
  const menu = (Date.now() - t0) / 1000;
  phase.menu = true;
  await page.waitForFunction(() => !Module.rummyLater || Module.rummyLater.done, null,
                             { timeout: 300000, polling: 50 });
  const later = (Date.now() - t0) / 1000;
  // Let the last loadingFinished event arrive.
  await page.waitForTimeout(200);
  await context.close();
  return { firstFrame, menu, later, firstBytes, beforeMenu, wire };
}

const server = await serve(webDir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  for (const profileName of profiles) {
    if (!(profileName in PROFILES)) throw new Error(`no profile ${profileName}`);
    const rs = [];
    for (let i = 0; i < runs; i++) {
      const r = await oneRun(browser, base, profileName);
      rs.push(r);
      console.log(`${profileName} run ${i + 1}: first frame ${r.firstFrame.toFixed(2)} s, ` +
                  `menu ${r.menu.toFixed(2)} s, later load in ${r.later.toFixed(2)} s; ` +
                  `${(r.firstBytes / 1e6).toFixed(2)} MB over the wire to the first frame, ` +
                  `${(r.beforeMenu / 1e6).toFixed(2)} MB before the menu, ` +
                  `${(r.wire / 1e6).toFixed(2)} MB in all`);
    }
    console.log(`${profileName} median of ${runs}: first frame ${median(rs.map((r) => r.firstFrame)).toFixed(2)} s, ` +
                `menu ${median(rs.map((r) => r.menu)).toFixed(2)} s, ` +
                `later load in ${median(rs.map((r) => r.later)).toFixed(2)} s; ` +
                `${(median(rs.map((r) => r.firstBytes)) / 1e6).toFixed(2)} MB to the first frame, ` +
                `${(median(rs.map((r) => r.beforeMenu)) / 1e6).toFixed(2)} MB before the menu, ` +
                `${(median(rs.map((r) => r.wire)) / 1e6).toFixed(2)} MB in all`);
  }
} finally {
  await browser.close();
  server.close();
}
