// Keeps one whole build of the game for visits without the network. This file is written for each build with
// its version and the digest of every file (scripts/web-package), so that:
// - a build is kept only whole: each file is fetched past the HTTP cache and checked against its digest, and
//   any miss leaves the build before it in place;
// - the pages of one build are served from that build's files alone: a new build takes over at the next start
//   (once no page of the old one is open), and the old build's files go then.
'use strict';
const build = '@BUILD@';
const files = @FILES@;
const cacheName = 'numberfall-' + build;
const scope = new URL(self.registration.scope);

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return Promise.all(Object.keys(files).map(function (name) {
      return fetch(new Request(name, {cache: 'no-cache', integrity: files[name]})).then(function (response) {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return cache.put(name, response);
      });
    }));
  }).catch(function (error) {
    return caches.delete(cacheName).then(function () { throw error; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('numberfall-') && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's own files, whatever the query (the page's parameters are the game's command line).
self.addEventListener('fetch', function (event) {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!(name in files)) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(name);
  }).then(function (kept) {
    return kept || fetch(event.request);
  }));
});
