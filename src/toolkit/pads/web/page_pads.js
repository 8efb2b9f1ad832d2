// The page's gamepads: the Gamepad API, read at the program's steps. Chromium wakes a thread of
// its own hundreds of times a second from the moment a page listens for pads or reads them, so
// the page listens only while it is shown, and reads them only once one has come.
Object.assign(Toolkit, {
  padsKnown: {},
  padsCome: [],
  padsListening: false,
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
    this.onPadCome = this.onPadCome || function (e) { self.padsCome.push(['come', e.gamepad.index]); };
    this.onPadGone = this.onPadGone || function (e) { self.padsCome.push(['gone', e.gamepad.index]); };
    var listen = function () {
      var shown = document.visibilityState !== 'hidden';
      if (shown === self.padsListening) return;
      self.padsListening = shown;
      var change = shown ? 'addEventListener' : 'removeEventListener';
      window[change]('gamepadconnected', self.onPadCome);
      window[change]('gamepaddisconnected', self.onPadGone);
      // A pad the browser showed the page while it was not listening is known all the same.
      if (shown && self.anyPad()) {
        var pads = navigator.getGamepads();
        for (var i = 0; i < pads.length; i++) {
          if (pads[i] && pads[i].connected) self.padsCome.push(['come', pads[i].index]);
        }
      }
    };
    document.addEventListener('visibilitychange', listen);
    listen();
  },

  anyPad: function () {
    for (var index in this.padsKnown) return true;
    return false;
  },

  // What the pads did since the last read, into `out` (five numbers an event: kind, pad,
  // button, x, y; kinds as the toolkit's), at most `most` events; how many.
  readPads: function (out, most) {
    var events = [];
    var come = this.padsCome;
    this.padsCome = [];
    for (var i = 0; i < come.length; i++) {
      var index = come[i][1];
      if (come[i][0] === 'come' && !(index in this.padsKnown)) {
        this.padsKnown[index] = { buttons: [], x: 0, y: 0 };
        events.push([0, index, 0, 0, 0]);
      } else if (come[i][0] === 'gone' && index in this.padsKnown) {
        delete this.padsKnown[index];
        events.push([1, index, 0, 0, 0]);
      }
    }
    if (this.anyPad()) {
      var pads = navigator.getGamepads();
      for (var known in this.padsKnown) {
        var pad = pads[known];
        if (pad && pad.connected) this.padChanges(pad, this.padsKnown[known], events);
      }
    }
    var count = Math.min(events.length, most);
    for (var e = 0; e < count; e++) {
      for (var f = 0; f < 5; f++) out[e * 5 + f] = events[e][f];
    }
    return count;
  },

  padChanges: function (pad, last, events) {
    var table = pad.mapping === 'standard' ? this.standardButtons : this.guessedButtons;
    for (var b = 0; b < table.length && b < pad.buttons.length; b++) {
      if (table[b] < 0) continue;
      var down = !!pad.buttons[b].pressed;
      if (down !== !!last.buttons[b]) events.push([down ? 2 : 3, pad.index, table[b], 0, 0]);
      last.buttons[b] = down;
    }
    var x = pad.axes.length > 1 ? pad.axes[0] : 0, y = pad.axes.length > 1 ? pad.axes[1] : 0;
    if (x !== last.x || y !== last.y) events.push([4, pad.index, 0, x, y]);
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
