// Keeps the whole game for play without a network. web/page_build.mjs fills in the build's
// version and its files; each version has a cache of its own, filled completely before the
// version is used, so a new build never mixes with the old one's files.
const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const PREFIX = 'rummy-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // 'no-cache' asks the server every time, so nothing stale from the browser's own cache gets
  // in, yet a file the page has just loaded comes back as a short "not modified".
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page asks for the waiting version once the player agrees to restart.
self.addEventListener('message', (event) => {
  if (event.data === 'rummy-update') self.skipWaiting();
  if (event.data === 'rummy-version' && event.source)
    event.source.postMessage({ version: VERSION });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  // The page itself, whatever its query (the game's options ride on it).
  const isPage = request.mode === 'navigate' &&
                 (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  const path = url.pathname.slice(scope.pathname.length);
  if (!isPage && !FILES.includes(path)) return;  // not the game's: straight to the network
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(isPage ? 'index.html' : path);
    return hit || fetch(request);
  })());
});
