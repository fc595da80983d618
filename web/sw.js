// Keeps the build this page came from, whole, so a later visit starts without the network.
// scripts/web writes the build's digest and its file list in here: a new build is a new worker,
// which fills a cache of its own and, once the page lets it take over, deletes the old one; no
// page ever loads files of two builds.
const BUILD = "__SLOWFIRE_BUILD__";
const FILES = __SLOWFIRE_FILES__;
const CACHE = "slowfire-" + BUILD;

self.addEventListener("install", (event) => {
  // "no-cache": each file checked with the server (the copy the page just loaded, if unchanged),
  // never an older build's from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("slowfire-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over before it loads anything of its own build.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's own address may carry options (?autoplay): the file is the same.
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })).then((hit) => hit || fetch(request)));
});
