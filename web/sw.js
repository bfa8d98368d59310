// The site's service worker: the whole site in one cache, named for this build, so that the
// page starts without a network once it was visited; a new build's worker caches the new
// files and deletes the older caches. Answers from the cache, else from the network.
"use strict";
const cacheName = "@CACHE@";
const files = @FILES@;

self.addEventListener("install", e => {
  e.waitUntil(caches.open(cacheName).then(cache => cache.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", e => {
  e.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n !== cacheName).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});
self.addEventListener("fetch", e => {
  if (e.request.method !== "GET") return;
  e.respondWith(caches.open(cacheName)
    .then(cache => cache.match(e.request, { ignoreSearch: true }))
    .then(kept => kept ?? fetch(e.request)));
});
