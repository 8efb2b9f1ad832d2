// The page's gamepads: the Gamepad API gives a pad's state only as it is read, so while a pad
// is known and the page shown it is read at every frame the browser draws, often enough for a
// d-pad's quickest tap, and what changed wakes the program's loop. Chromium wakes a thread of
// its own hundreds of times a second from the moment a page listens for pads or reads them, so
// the page listens only while it is shown, and reads them only once one has come.
Object.assign(Toolkit, {
  padsKnown: {},
  // What the pads did, not yet read by the program: six numbers an event (kind, pad, button, x,
  // y, the buttons pressed with it), kinds as the toolkit's.
  padEvents: [],
  padsListening: false,
  padFrame: 0,
  // A pad's buttons by the standard layout's numbers: south, east, west, north, the shoulders,
  // back, start, the d-pad's up, down, left and right; -1 for one the game has no use for.
  standardButtons: [0, 1, 2, 3, 6, 7, -1, -1, 4, 5, -1, -1, 8, 9, 10, 11],
  // A pad mapped by no known layout: its first buttons as most such pads number them, face
  // buttons first, then the shoulders, then back and start.
  guessedButtons: [0, 1, 2, 3, 6, 7, 4, 5],

  hasPads: function () {
    return typeof navigator.getGamepads === 'function';
  },

  listenForPads: function () {
    if (!this.hasPads()) return;
    var self = this;
    this.onPadCome = function (e) { self.knowPad(e.gamepad); self.padsChanged(); };
    this.onPadGone = function (e) { self.forgetPad(e.gamepad.index); self.padsChanged(); };
    document.addEventListener('visibilitychange', function () { self.padsSeen(); });
    this.padsSeen();
  },

  // Shown, the page listens, and knows the pads that came and forgets those gone while it did
  // not; hidden, it neither listens nor reads.
  padsSeen: function () {
    var shown = document.visibilityState !== 'hidden';
    if (shown === this.padsListening) return;
    this.padsListening = shown;
    var change = shown ? 'addEventListener' : 'removeEventListener';
    window[change]('gamepadconnected', this.onPadCome);
    window[change]('gamepaddisconnected', this.onPadGone);
    // Read only where a pad was known: reading them wakes Chromium's polling of pads, which
    // delays the page's own input. A pad that came meanwhile is told of at its first input.
    if (shown && this.anyPad()) {
      var pads = navigator.getGamepads(), there = {};
      for (var i = 0; i < pads.length; i++) {
        if (pads[i] && pads[i].connected) { there[pads[i].index] = true; this.knowPad(pads[i]); }
      }
      for (var known in this.padsKnown) if (!there[known]) this.forgetPad(+known);
    }
    this.padsChanged();
  },

  knowPad: function (pad) {
    if (pad.index in this.padsKnown) return;
    this.padsKnown[pad.index] = { buttons: 0, x: 0, y: 0 };
    this.padEvents.push(0, pad.index, 0, 0, 0, 0);
  },

  forgetPad: function (index) {
    if (!(index in this.padsKnown)) return;
    delete this.padsKnown[index];
    this.padEvents.push(1, index, 0, 0, 0, 0);
  },

  anyPad: function () {
    for (var index in this.padsKnown) return true;
    return false;
  },

  // Read at the browser's frames while a pad is known and the page shown, and no longer.
  padsChanged: function () {
    var self = this;
    var reading = this.padsListening && this.anyPad();
    if (reading && !this.padFrame) {
      this.padFrame = requestAnimationFrame(function look() {
        self.padFrame = 0;
        self.lookAtPads();
        self.padsChanged();
      });
    } else if (!reading && this.padFrame) {
      cancelAnimationFrame(this.padFrame);
      this.padFrame = 0;
    }
    if (this.padEvents.length && this.stepNow) this.stepNow();
  },

  lookAtPads: function () {
    var pads = navigator.getGamepads();
    for (var known in this.padsKnown) {
      var pad = pads[known];
      if (pad && pad.connected) this.padChanges(pad, this.padsKnown[known]);
    }
  },

  padsWaiting: function () {
    return this.padEvents.length > 0;
  },

  // What the pads did since the last read, into `out`, at most `most` events; how many.
  readPads: function (out, most) {
    var count = Math.min(this.padEvents.length / 6, most);
    for (var i = 0; i < count * 6; i++) out[i] = this.padEvents[i];
    this.padEvents.splice(0, count * 6);
    return count;
  },

  // The buttons let go, then those pressed, as one press where several were, whose order no
  // look at a state can tell; then the stick, if it moved.
  padChanges: function (pad, last) {
    var table = pad.mapping === 'standard' ? this.standardButtons : this.guessedButtons;
    var down = 0;
    for (var b = 0; b < table.length && b < pad.buttons.length; b++) {
      if (table[b] >= 0 && pad.buttons[b].pressed) down |= 1 << table[b];
    }
    var first = -1;
    for (var n = 0; n < 12; n++) {
      var bit = 1 << n;
      if (last.buttons & ~down & bit) this.padEvents.push(3, pad.index, n, 0, 0, 0);
      if (first < 0 && down & ~last.buttons & bit) first = n;
    }
    if (first >= 0) {
      this.padEvents.push(2, pad.index, first, 0, 0, down & ~last.buttons & ~(1 << first));
    }
    last.buttons = down;
    var x = pad.axes.length > 1 ? pad.axes[0] : 0, y = pad.axes.length > 1 ? pad.axes[1] : 0;
    if (x !== last.x || y !== last.y) this.padEvents.push(4, pad.index, 0, x, y, 0);
    last.x = x;
    last.y = y;
  },

  // Each pad that can shakes: Chromium's dual rumble, else Firefox's pulse, else nothing.
  rumblePads: function (light, heavy, ms) {
    if (!this.anyPad()) return;
    var pads = navigator.getGamepads();
    for (var known in this.padsKnown) {
      var pad = pads[known];
      if (!pad) continue;
      try {
        if (pad.vibrationActuator && pad.vibrationActuator.playEffect) {
          pad.vibrationActuator.playEffect('dual-rumble',
            { duration: ms, strongMagnitude: heavy, weakMagnitude: light }).catch(function () {});
        } else if (pad.hapticActuators && pad.hapticActuators.length) {
          var p = pad.hapticActuators[0].pulse(Math.max(light, heavy), ms);
          if (p && p.catch) p.catch(function () {});
        }
      } catch (e) {
        // A pad gone between the read and the shake.
      }
    }
  }
});
