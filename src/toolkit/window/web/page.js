// The page's side of the toolkit's web platform: its canvas, keys, pointers, viewport and
// pixel ratio, the browser's text, Web Audio, and the timers that call the loop's steps. The
// C++ side calls in through EM_JS; the page calls back through the exported toolkit_*
// functions, handing back the platform and the hosted program it was given.
var Toolkit = {
  canvas: null,
  context: null,
  platform: 0,
  hosted: 0,
  timer: null,
  hidden: false,
  audio: null,
  cue: null,
  sounding: [],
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
  },
  // From now on the page's timers and events call the program's steps.
  host: function (hosted) {
    this.hosted = hosted;
    this.stepNow();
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
  // 0x00RRGGBB words into a canvas's RGBA.
  putInto: function (context, heap, base, stride, x, y, width, height) {
    var image = context.createImageData(width, height);
    var rgba = new Uint32Array(image.data.buffer);
    for (var row = 0; row < height; ++row) {
      var from = base + (y + row) * stride + x;
      var to = row * width;
      for (var column = 0; column < width; ++column) {
        var word = heap[from + column];
        rgba[to + column] = 0xff000000 | ((word & 0xff) << 16) | (word & 0xff00) | ((word >> 16) & 0xff);
      }
    }
    context.putImageData(image, x, y);
  },
  // A picture of words as a PNG's data URL.
  pngOf: function (heap, base, width, height, stride) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    this.putInto(canvas.getContext('2d'), heap, base, stride, 0, 0, width, height);
    return canvas.toDataURL('image/png');
  },
  setIcon: function (heap, base, width, height, stride) {
    var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
    link.rel = 'icon';
    link.href = this.pngOf(heap, base, width, height, stride);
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
  },

  // The steps: each says how long until the next; an event brings one at once. A hidden page
  // waits until it is seen again, rather than stepping at the browser's throttled pace.
  schedule: function (ms) {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.hidden || ms < 0) return;
    var self = this;
    this.timer = setTimeout(function () { self.timer = null; self.stepNow(); }, ms);
  },
  stepNow: function () {
    if (this.hidden || !this.hosted) return;
    var wait = _toolkit_step(this.hosted);
    if (wait === -2) {
      // The program has ended, its window and platform with it.
      this.hosted = 0;
      this.platform = 0;
    }
    this.schedule(wait);
  },
  visibility: function () {
    this.hidden = document.visibilityState === 'hidden';
    if (this.hidden) {
      this.schedule(-1);
    } else {
      this.stepNow();
    }
  },

  // The browser's own text, measured and drawn in CSS pixels at the size asked for.
  canDrawText: function () {
    return typeof document !== 'undefined' && !!document.createElement('canvas').getContext('2d');
  },
  fontOf: function (family, px) { return px + 'px "' + family + '"'; },
  lineBox: function (context) {
    var metrics = context.measureText('Hg');
    return { ascent: metrics.fontBoundingBoxAscent, height: metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent };
  },
  measureText: function (text, family, px, heap, at) {
    var context = this.measuring || (this.measuring = document.createElement('canvas').getContext('2d'));
    context.font = this.fontOf(family, px);
    var line = this.lineBox(context);
    var lines = text.split('\n');
    var width = 0;
    var ink = [Infinity, Infinity, -Infinity, -Infinity];
    lines.forEach(function (piece, i) {
      var metrics = context.measureText(piece);
      width = Math.max(width, metrics.width);
      if (piece.length === 0) return;
      ink[0] = Math.min(ink[0], -metrics.actualBoundingBoxLeft);
      ink[1] = Math.min(ink[1], i * line.height + line.ascent - metrics.actualBoundingBoxAscent);
      ink[2] = Math.max(ink[2], metrics.actualBoundingBoxRight);
      ink[3] = Math.max(ink[3], i * line.height + line.ascent + metrics.actualBoundingBoxDescent);
    });
    if (ink[0] === Infinity) ink = [0, 0, 0, 0];
    heap.set([0, 0, width, lines.length * line.height, ink[0], ink[1], ink[2], ink[3]], at);
  },
  drawText: function (text, family, px, x, y, width, height, heap, mask) {
    var canvas = this.scratch || (this.scratch = document.createElement('canvas'));
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', { willReadFrequently: true });
    context.clearRect(0, 0, width, height);
    context.font = this.fontOf(family, px);
    context.fillStyle = '#ffffff';
    context.textBaseline = 'alphabetic';
    var line = this.lineBox(context);
    text.split('\n').forEach(function (piece, i) {
      context.fillText(piece, x, y + line.ascent + i * line.height);
    });
    var data = context.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; ++i) heap[mask + i] = data[4 * i + 3];
  },

  // Web Audio: each tone an oscillator the browser starts and stops on its own clock, the
  // tones of a cue back to back. Suspended until the page's first key press or click.
  hasWebAudio: function () {
    return typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined';
  },
  wakeSound: function () {
    if (!this.hasWebAudio()) return;
    if (!this.audio) {
      var Context = typeof AudioContext !== 'undefined' ? AudioContext : webkitAudioContext;
      this.audio = new Context();
    }
    if (this.audio.state === 'suspended') this.audio.resume();
  },
  tone: function (freq, durationMs, newCue, afterMs, fadeMs, level) {
    var audio = this.audio;
    if (!audio || audio.state !== 'running') return;
    var now = performance.now();
    if (newCue || !this.cue) {
      this.silence();
      this.cue = { at: audio.currentTime + 0.01, wall: now };
    }
    var start = this.cue.at + (now - this.cue.wall + afterMs) / 1000;
    var end = start + durationMs / 1000;
    var fade = Math.min(fadeMs / 1000, durationMs / 2000);
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = freq;
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + fade);
    gain.gain.setValueAtTime(level, end - fade);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    var self = this;
    oscillator.onended = function () {
      self.sounding = self.sounding.filter(function (o) { return o !== oscillator; });
      gain.disconnect();
    };
    oscillator.start(start);
    oscillator.stop(end);
    this.sounding.push(oscillator);
  },
  silence: function () {
    this.sounding.forEach(function (oscillator) {
      try { oscillator.stop(); } catch (e) { }
    });
    this.sounding = [];
    this.cue = null;
  }
};
