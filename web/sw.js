// Offline play: every file of the site is kept in a cache as it is fetched. The network comes
// first, so a new build is taken as soon as it is there; the cache answers when there is none.
'use strict';

const CACHE = 'starbreak';
const SITE = ['./', 'index.html', 'page.js', 'starbreak.js', 'starbreak.wasm', 'starbreak.data',
              'manifest.webmanifest', 'icon-32.png', 'icon-256.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  // A test's script is read fresh every time, and never kept.
  if (url.searchParams.has('script') || request.cache === 'no-store') return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
