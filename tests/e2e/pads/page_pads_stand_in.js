// Pads for the page in an engine that cannot be given one (Chromium, WebKit): a stand-in
// navigator.getGamepads of the check's own, whose pads are told of by the events the engine
// would send. Everything the page does with them is its own: this is what it reads. A pad's
// buttons and axes change as the page next reads the pads, each as often as it is read, so that
// a press and its release never both fall between two reads of a page kept busy, and are lost.
window.padHarness = window.padHarness || (function () {
  var pads = [];
  var asked = [];
  var slots = [];
  var pending = [];
  var takeChanges = function () {
    var changed = {};
    while (pending.length) {
      var change = pending[0];
      var part = change.n + ' ' + change.part + ' ' + change.which;
      if (changed[part]) break;
      changed[part] = true;
      pending.shift();
      var pad = pads[change.n];
      if (change.part === 'button') {
        var down = !!change.value;
        pad.buttons[change.which] = { pressed: down, touched: down, value: down ? 1 : 0 };
      } else {
        pad.axes[change.which] = change.value;
      }
      pad.timestamp = performance.now();
    }
  };
  navigator.getGamepads = function () { takeChanges(); return slots.slice(); };
  var tell = function (type, pad) {
    var event = new Event(type);
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
  return {
    attach: function (kind) {
      var buttons = [];
      for (var b = 0; b < 17; b++) buttons.push({ pressed: false, touched: false, value: 0 });
      var pad = {
        id: 'stand-in ' + kind, index: slots.length, connected: true,
        mapping: kind === 'plain' ? '' : 'standard', timestamp: performance.now(),
        buttons: buttons, axes: [0, 0, 0, 0],
        vibrationActuator: {
          type: 'dual-rumble',
          playEffect: function (type, p) {
            asked.push(type + ' ' + p.weakMagnitude.toFixed(2) + ' ' + p.strongMagnitude.toFixed(2) +
                       ' ' + p.duration);
            return Promise.resolve('complete');
          }
        }
      };
      slots.push(pad);
      pads.push(pad);
      // Told of at its first input, as the engines tell of a pad.
      pad.untold = true;
      return pads.length - 1;
    },
    button: function (n, button, down) {
      pending.push({ n: n, part: 'button', which: button, value: down });
      if (pads[n].untold) { pads[n].untold = false; tell('gamepadconnected', pads[n]); }
    },
    axis: function (n, axis, value) {
      pending.push({ n: n, part: 'axis', which: axis, value: value });
      if (pads[n].untold) { pads[n].untold = false; tell('gamepadconnected', pads[n]); }
    },
    detach: function (n) {
      var pad = pads[n];
      pending = pending.filter(function (change) { return change.n !== n; });
      pad.connected = false;
      slots[pad.index] = null;
      tell('gamepaddisconnected', pad);
    },
    rumbles: function () { return asked.join('|'); }
  };
})();
