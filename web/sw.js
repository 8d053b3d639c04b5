// Keeps one build's files for offline play. The packaging step writes this build's version
// and file list below; the page itself is asked of the network first (a new build shows as
// soon as it is there) and comes from the cache when the network is away.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `ragyard-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./', ...FILES]))
    .then(() => self.skipWaiting()));
});

// Older builds' caches go once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('ragyard-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isPage(request) {
  const url = new URL(request.url);
  return request.mode === 'navigate' || url.pathname.endsWith('/') ||
    url.pathname.endsWith('/index.html');
}

async function pageFirstFromNetwork(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put('./', response.clone());
    return response;
  } catch (err) {
    const kept = await cache.match('./');
    if (kept) return kept;
    throw err;
  }
}

// A file named by its content never changes: the kept copy is the file.
async function keptFirst(request) {
  const kept = await caches.match(request, { ignoreSearch: true });
  return kept || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(isPage(request) ? pageFirstFromNetwork(request) : keptFirst(request));
});
