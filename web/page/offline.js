// Keeps the page's files, so that it works offline once loaded: each
// request goes to the network first and falls back to the copy kept.
const cacheName = "evo-playground";
const files = ["./", "index.html", "style.css", "app.js", "editor.js", "picture.js", "worker.js", "examples.js",
  "evo.js", "evo.wasm", "clingo.js", "clingo.wasm"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request, { ignoreSearch: true })),
  );
});
