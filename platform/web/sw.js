// The page offline: every file of the page is kept on the first visit; the network is
// asked first (so that a new build is seen at once), the kept copy answers without one.
var CacheName = 'zirk-page';
var PageFiles = ['zirk.html', 'zirk.js', 'zirk.wasm', 'icon.svg', 'zirk.webmanifest'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) { return cache.addAll(PageFiles); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  // A board's answers (the page served by zirk-board) are never kept: rankings change.
  if (event.request.method !== 'GET' || new URL(event.request.url).pathname.indexOf('/api/') >= 0) return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CacheName).then(function (cache) { cache.put(event.request.url.split('?')[0].split('#')[0], copy); });
    }
    return response;
  }).catch(function () {
    // Offline: the kept file, whatever the address's query (?seed=, ?replay=).
    return caches.match(event.request, { ignoreSearch: true }).then(function (kept) {
      return kept || (event.request.mode === 'navigate' ? caches.match('zirk.html') : kept);
    });
  }));
});
