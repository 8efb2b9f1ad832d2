// The page's side of the toolkit's web platform, the first of its scripts: the canvas, its size
// in CSS and in device pixels and its pixel ratio, the pictures put on it, keys and pointers.
// The C++ side calls in through EM_JS; the page calls back through the exported toolkit_*
// functions, handing back the platform and the hosted program it was given. The loop's steps
// (page_loop.js), the browser's text (paint/web/page_text.js), Web Audio
// (sound/web/page_audio.js) and the keeping for offline play (data/web/offline.js) join it.
var Toolkit = {
  canvas: null,
  context: null,
  platform: 0,
  pressed: {},
  exact: null,
  frameImage: null,
  frameAt: 0,

  open: function (background, platform) {
    var colour = '#' + ('000000' + background.toString(16)).slice(-6);
    document.documentElement.style.background = colour;
    document.body.style.background = colour;
    this.platform = platform;
    this.canvas = document.getElementById('canvas');
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.fit();
    var self = this;
    window.addEventListener('resize', function () { self.resized(); });
    this.watchRatio();
    this.watchBackingStore();
    window.addEventListener('keydown', function (event) { self.keydown(event); });
    this.listenToPointers();
    this.keepBrowserGesturesOff();
    document.addEventListener('visibilitychange', function () { self.visibility(); });
    this.hidden = document.visibilityState === 'hidden';
    this.keepForOffline();
  },

  // The canvas in CSS pixels: the viewport less the safe areas of a notch or rounded corners.
  box: function () { return this.canvas.getBoundingClientRect(); },
  cssWidth: function () { return Math.max(1, Math.round(this.box().width)); },
  cssHeight: function () { return Math.max(1, Math.round(this.box().height)); },

  // The backing store is the device pixels the canvas covers: exactly, where the engine tells
  // them (a CSS size times a fractional ratio, rounded, can be a pixel off and blur).
  deviceWidth: function () {
    return this.exact ? this.exact.width : Math.max(1, Math.round(this.box().width * window.devicePixelRatio));
  },

  deviceHeight: function () {
    return this.exact ? this.exact.height : Math.max(1, Math.round(this.box().height * window.devicePixelRatio));
  },

  fit: function () {
    if (this.canvas.width !== this.deviceWidth() || this.canvas.height !== this.deviceHeight()) {
      this.canvas.width = this.deviceWidth();
      this.canvas.height = this.deviceHeight();
    }
  },

  resized: function () {
    if (!this.platform) return;
    this.fit();
    _toolkit_repaint(this.platform);
    this.stepNow();
  },

  watchBackingStore: function () {
    if (typeof ResizeObserver === 'undefined') return;
    var self = this;
    var observer = new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var size = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      var exact = size ? { width: Math.max(1, size.inlineSize), height: Math.max(1, size.blockSize) } : null;
      // Believed only where it agrees with the ratio to within the rounding it mends: an
      // emulated screen (Chromium's device mode) reports its host's pixels instead.
      var box = self.box(), ratio = window.devicePixelRatio;
      if (exact && (Math.abs(exact.width - box.width * ratio) > 1.5 ||
                    Math.abs(exact.height - box.height * ratio) > 1.5)) exact = null;
      var same = exact && self.exact && exact.width === self.exact.width && exact.height === self.exact.height;
      self.exact = exact;
      if (!same) self.resized();
    });
    try {
      observer.observe(this.canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(this.canvas);
    }
  },

  // A zoom, or the window moved to a monitor of another scale, changes the ratio.
  watchRatio: function () {
    var self = this;
    var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      self.resized();
      self.watchRatio();
    };
    query.addEventListener('change', changed);
  },

  // The moment the first picture shows, for whoever measures the page.
  show: function () {
    this.canvas.style.visibility = 'visible';
    if (performance.mark) performance.mark('first-picture');
  },

  // Fingers, pens and a mouse with its main button held, each by its own id, at points of
  // the canvas in CSS pixels. Each press wakes the sound, as a key does.
  phases: { down: 0, move: 1, up: 2, cancel: 3 },

  listenToPointers: function () {
    var self = this;
    var canvas = this.canvas;
    canvas.addEventListener('pointerdown', function (event) {
      self.wakeSound();
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      event.preventDefault();
      try { canvas.setPointerCapture(event.pointerId); } catch (e) { }
      self.pressed[event.pointerId] = true;
      self.pointer('down', event);
    });
    canvas.addEventListener('pointermove', function (event) {
      if (!self.pressed[event.pointerId]) return;
      event.preventDefault();
      self.pointer('move', event);
    });
    canvas.addEventListener('pointerup', function (event) {
      self.wakeSound();
      if (!self.pressed[event.pointerId]) return;
      delete self.pressed[event.pointerId];
      self.pointer('up', event);
    });
    var cancelled = function (event) {
      if (!self.pressed[event.pointerId]) return;
      delete self.pressed[event.pointerId];
      self.pointer('cancel', event);
    };
    canvas.addEventListener('pointercancel', cancelled);
    canvas.addEventListener('lostpointercapture', cancelled);
  },

  pointer: function (phase, event) {
    if (!this.platform) return;
    var box = this.box();
    _toolkit_pointer(this.platform, this.phases[phase], event.pointerId,
                     event.clientX - box.left, event.clientY - box.top);
    this.stepNow();
  },

  // The board is the game's: no scrolling, pull to refresh, zoom by pinch or double tap,
  // selection, callout or menu on a long press. The stylesheet does most; these do the rest
  // where an engine still acts (Safari's pinch gestures, its double-tap zoom).
  keepBrowserGesturesOff: function () {
    var stop = function (event) { event.preventDefault(); };
    document.addEventListener('contextmenu', stop);
    document.addEventListener('selectstart', stop);
    document.addEventListener('dblclick', stop);
    document.addEventListener('gesturestart', stop);
    document.addEventListener('touchmove', stop, { passive: false });
  },

  // An area of the picture onto the canvas, from the picture's RGBA bytes in the program's
  // memory, through one image over them, made again only for a new size or new memory.
  put: function (at, width, height, x, y, w, h) {
    var image = this.frameImage;
    if (!image || image.width !== width || image.height !== height || this.frameAt !== at ||
        image.data.buffer !== HEAPU8.buffer) {
      image = this.frameImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4), width, height);
      this.frameAt = at;
    }
    this.context.putImageData(image, 0, 0, x, y, w, h);
  },

  // A picture's RGBA bytes in a program's memory as a PNG's data URL.
  pngOf: function (heap, at, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var bytes = new Uint8ClampedArray(heap.buffer, at, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    return canvas.toDataURL('image/png');
  },

  setIcon: function (at, width, height) {
    var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
    link.rel = 'icon';
    link.href = this.pngOf(HEAPU8, at, width, height);
    document.head.appendChild(link);
  },

  // A key is named by the toolkit's one list (web_keys.cpp), from what the layout gives it, its
  // place, its case by Shift xor Caps Lock, and its side.
  name: function (event) {
    var upper = event.shiftKey !== event.getModifierState('CapsLock');
    return ccall('toolkit_key', 'number',
                 ['number', 'string', 'string', 'number', 'number', 'number'],
                 [this.platform || 0, event.key || '', event.code || '', upper ? 1 : 0,
                  event.location === 2 ? 1 : 0, event.repeat ? 1 : 0]) !== 0;
  },

  // Every key without a modifier is the page's, so that none of them scrolls or finds; the
  // browser keeps its own shortcuts (reload, close, full screen, zoom, its tools), all of which
  // come with a modifier or are function keys.
  takes: function (event, named) {
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    if (/^F[0-9]{1,2}$/.test(event.key)) return false;
    return named || (!!event.key && event.key.length === 1);
  },

  keydown: function (event) {
    var named = this.name(event);
    if (this.takes(event, named)) event.preventDefault();
    this.wakeSound();
    if (named && this.platform) this.stepNow();
  }
};
