// Finishes the browser build's folder after the game is linked: the page with its texts, the
// manifest and icons, and the service worker that keeps every file of the build for offline play.
//   node web/page_build.mjs OUT_DIR STRINGS_TSV ICONS_DIR
//   node web/page_build.mjs --worker OUT_DIR      the worker alone (after files written later)
// The worker's list is read from OUT_DIR itself, so whatever the build puts there is cached; its
// version is a hash of those files, so a new build is a new worker with a cache of its own.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const LANGUAGES = ['English', 'Hindi', 'Gujarati'];
// Files the worker never lists: itself (the browser checks it for updates on its own).
const UNCACHED = new Set(['sw.js']);

// The page's texts (rows whose key starts with "web.") in each language.
export function pageTexts(tsvText) {
  const texts = Object.fromEntries(LANGUAGES.map((l) => [l, {}]));
  tsvText.split('\n').forEach((line, i) => {
    if (!line.startsWith('web.')) return;
    const cells = line.replace(/\r$/, '').split('\t');
    if (cells.length !== 1 + LANGUAGES.length || cells.some((c) => c.trim() === ''))
      throw new Error(`strings.tsv:${i + 1}: ${cells[0]} needs a text in each of ${LANGUAGES.join(', ')}`);
    LANGUAGES.forEach((l, k) => { texts[l][cells[0].slice(4)] = cells[k + 1].replace(/\\n/g, '\n'); });
  });
  return texts;
}

function walk(dir, root = dir, out = []) {
  for (const name of readdirSync(dir).sort()) {
    if (name.startsWith('.')) continue;
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path, root, out);
    else out.push(relative(root, path).split(sep).join('/'));
  }
  return out;
}

function writeIfChanged(path, text) {
  if (existsSync(path) && readFileSync(path, 'utf8') === text) return;
  writeFileSync(path, text);
}

// sw.js for the files now in `outDir`. Returns the version it names.
export function writeServiceWorker(outDir) {
  const files = walk(outDir).filter((f) => !UNCACHED.has(f));
  const hash = createHash('sha256');
  for (const f of files) hash.update(f + '\0').update(readFileSync(join(outDir, f))).update('\0');
  const version = hash.digest('hex').slice(0, 16);
  const worker = readFileSync(join(here, 'sw.js'), 'utf8')
    .replace("'@VERSION@'", JSON.stringify(version))
    .replace("['@FILES@']", JSON.stringify(files));
  writeIfChanged(join(outDir, 'sw.js'), worker);
  return version;
}

export function buildPage(outDir, stringsTsv, iconsDir) {
  const texts = pageTexts(readFileSync(stringsTsv, 'utf8'));
  const page = readFileSync(join(here, 'index.html'), 'utf8')
    .replace('/*@TEXTS@*/null', JSON.stringify(texts));
  writeIfChanged(join(outDir, 'index.html'), page);
  writeIfChanged(join(outDir, 'manifest.webmanifest'), readFileSync(join(here, 'manifest.webmanifest'), 'utf8'));
  for (const n of [256, 512]) {
    const from = join(iconsDir, 'hicolor', `${n}x${n}`, 'apps');
    const png = readdirSync(from).find((f) => f.endsWith('.png'));
    const to = join(outDir, `icon-${n}.png`);
    if (!existsSync(to) || !readFileSync(to).equals(readFileSync(join(from, png)))) copyFileSync(join(from, png), to);
  }
  return writeServiceWorker(outDir);
}

if (import.meta.url === `file://${process.argv[1]}` && process.argv[2] === '--worker') {
  // The worker alone, again, for files written after the page (the build's list of its loads).
  console.log(`page: service worker version ${writeServiceWorker(process.argv[3])}`);
} else if (import.meta.url === `file://${process.argv[1]}`) {
  const [outDir, stringsTsv, iconsDir] = process.argv.slice(2);
  if (!outDir || !stringsTsv || !iconsDir) {
    console.error('usage: node web/page_build.mjs OUT_DIR STRINGS_TSV ICONS_DIR');
    process.exit(2);
  }
  try {
    console.log(`page: service worker version ${buildPage(outDir, stringsTsv, iconsDir)}`);
  } catch (e) {
    console.error(`page: ${e.message}`);
    process.exit(1);
  }
}
