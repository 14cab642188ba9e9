// Keeps the page playable with no network. The service worker
// (service-worker.js, written by the build) holds every file of one version
// of the site and answers the page from them. A new version is fetched
// whole in the background as the page opens; once all its files are in,
// it replaces the old ones at once and the page reloads itself with it, if
// the player has not begun yet; otherwise the page keeps its own version
// until it is next opened.
'use strict';

(function () {
  const workers = navigator.serviceWorker;
  if (!workers) {
    return;
  }
  // Opened under a service worker, from the version it keeps: a version
  // found now is a newer one, to take the page over.
  const updating = workers.controller !== null;
  let begun = false;
  for (const kind of ['pointerdown', 'keydown']) {
    addEventListener(kind, (event) => { begun = begun || event.isTrusted; }, { capture: true });
  }

  // Chromium lets a waiting version take over at once only while the
  // version in use has no request in hand; asked while the page still
  // loads, it waits for that one to fall idle, some half a minute.
  const loaded = window.porukaminPage ? porukaminPage.loaded() : Promise.resolve();

  function offer(worker) {
    loaded.then(() => {
      if (updating && !begun) {
        worker.postMessage('take over');
      }
    });
  }

  // A worker found installing is offered the page once all its files are in.
  function watch(worker) {
    if (!worker) {
      return;
    }
    if (worker.state === 'installed') {
      offer(worker);
    }
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') {
        offer(worker);
      }
    });
  }

  workers.addEventListener('controllerchange', () => {
    if (updating && !begun) {
      location.reload();
    }
  });
  // Where the browser keeps no service worker (a page opened from a file),
  // the page plays from its files as they are.
  workers.register('service-worker.js').then((registration) => {
    watch(registration.waiting);
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  }).catch(() => {});
})();
