// The site's keeping of the page for offline play, beside its manifest and service worker.
Object.assign(Toolkit, {
  // A page published with a manifest is an app: its service worker keeps it for playing
  // offline. Opened from disk there is nothing to keep, and nothing is tried, not even the
  // manifest, which a page from disk may not fetch.
  keepForOffline: function () {
    var named = document.querySelector('meta[name="app-manifest"]');
    if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
    if (!named || !('serviceWorker' in navigator)) return;
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = named.content;
    document.head.appendChild(manifest);
    // Asked again once the page has loaded, so that a build published since is fetched and
    // kept now, to be what the next open plays; a browser passes over an update asked for
    // while the page that asks is still loading.
    var update = function (registration) {
      if (document.readyState === 'complete') return registration.update();
      window.addEventListener('load', function () { registration.update().catch(function () { }); });
    };
    navigator.serviceWorker.register('service-worker.js').then(update).catch(function () { });
  }
});
