// The page offline: every file of the page is kept on the first visit; the network is
// asked first (so that a new build is seen at once), the kept copy answers without one.
// The first visit's files are taken from the browser's HTTP cache, where the page has just
// put them, so that no file is downloaded twice; a file kept already is left to the fetch
// below, which keeps each file anew as it comes.
var CacheName = 'zirk-page';
var PageFiles = ['zirk.html', 'zirk.js', 'zirk.wasm', 'icon.svg', 'zirk.webmanifest'];

// address: where to fetch file from (the page's own address, with its query, for the page).
function keepMissing(cache, file, address) {
  return cache.match(file).then(function (kept) {
    if (kept) return null;
    return fetch(new Request(address, { cache: 'force-cache' })).then(function (response) {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return cache.put(file, response);
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all([caches.open(CacheName), self.clients.matchAll({ type: 'window', includeUncontrolled: true })])
    .then(function (opened) {
      var cache = opened[0];
      // The page as it was loaded is in the HTTP cache under its whole address.
      var pages = opened[1].map(function (client) { return client.url; }).filter(function (url) {
        return new URL(url).pathname.split('/').pop() === 'zirk.html';
      });
      return Promise.all(PageFiles.map(function (file) {
        return keepMissing(cache, file, file === 'zirk.html' && pages.length > 0 ? pages[0].split('#')[0] : file);
      }));
    }).then(function () { return self.skipWaiting(); }));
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
