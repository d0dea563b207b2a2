// tests/scripts/languages.txt in the page: every screen text language, drawn by the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { copyShots, logLine, setUp } from './harness.mjs';

const h = setUp();

test('every screen text language in the browser: the menu, settings, table, rules, score board and warning', async () => {
  const script = readFileSync(resolve('tests/scripts/languages.txt'), 'utf8');
  const context = await h.context();
  await context.route('**/scripts/languages.txt', (r) => r.fulfill({ body: script, contentType: 'text/plain' }));
  const page = await h.open(context, 'script-url=scripts/languages.txt&autopilot&scene=MainMenu' +
    '&seed=4&speed=4&env.RUMMY_ADS_ENABLED=0&env.RUMMY_CALENDAR_OPENS=0');
  assert.equal(await logLine(page, /^rummy: ended with status/, 900), 'rummy: ended with status 0');
  const pictures = await copyShots(page);
  assert.ok(pictures >= 18, `${pictures} pictures`);
  await context.close();
  h.noErrors();
});
