// Serves the browser build's folder on 127.0.0.1 (never beyond this machine).
//   node web/serve.mjs DIR [--port N]      (port 8613 by default; 0 picks a free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.log': 'text/plain; charset=utf-8',
};

// Pictures are compressed already.
const NO_GZIP = new Set(['.png', '.jpg', '.jpeg', '.webp']);
// The gzip'd files, each kept until it changes.
const zipped = new Map();
function gzipped(file, st) {
  const kept = zipped.get(file);
  if (kept && kept.mtimeMs === st.mtimeMs && kept.size === st.size) return kept.body;
  const body = gzipSync(readFileSync(file), { level: 6 });
  zipped.set(file, { mtimeMs: st.mtimeMs, size: st.size, body });
  return body;
}

export function serve(dir, port = 8613) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    // Only files inside the folder: the path is normalised and must stay under it.
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    let st;
    try {
      st = statSync(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    // Validators, as any static server sends: the service worker's check of a file the page has
    // just loaded is then a short "not modified". The gzip'd form has a tag of its own.
    const zip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !NO_GZIP.has(extname(file));
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${zip ? '-gz' : ''}"`;
    const common = { ETag: etag, 'Last-Modified': st.mtime.toUTCString(), 'Cache-Control': 'no-cache',
                     Vary: 'Accept-Encoding' };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, common).end();
      return;
    }
    const type = TYPES[extname(file)] || 'application/octet-stream';
    // gzip'd, as a web server would send the page: what goes over the wire is what a player
    // waits for (the first load's size is counted the same way, scripts/web-pack.py).
    if (zip) {
      const body = gzipped(file, st);
      res.writeHead(200, { ...common, 'Content-Type': type, 'Content-Encoding': 'gzip',
                           'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    res.writeHead(200, { ...common, 'Content-Type': type, 'Content-Length': st.size });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port');
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args[at + 1]) : 8613;
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs DIR [--port N]');
    process.exit(2);
  }
  const server = await serve(dir, port);
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
