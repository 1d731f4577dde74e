// Kemet's service worker: every file of this build kept in one cache on the first visit, so the game
// starts again without a network. A new build has a new id here, so the browser installs its files
// afresh and the old cache goes. Requests to anything else (the score server) go to the network as
// they are: offline, the boards say so.
'use strict';
const BUILD = '@KEMET_BUILD_ID@';
const CACHE = 'kemet-' + BUILD;
const FILES = @KEMET_BUILD_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('kemet-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const scope = new URL(self.registration.scope);
const kept = new Set(FILES.map((f) => new URL(f, scope).href));
kept.add(scope.href);  // the folder itself is the page (index.html)

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === scope.href ? new URL('index.html', scope).href : url.href;
  if (!kept.has(url.href)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request))));
});
