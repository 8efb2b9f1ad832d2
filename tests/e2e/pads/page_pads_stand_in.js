// Pads for the page in an engine that cannot be given one (Chromium, WebKit): a stand-in
// navigator.getGamepads of the check's own, whose pads are told of by the events the engine
// would send. Everything the page does with them is its own: this is what it reads. As a real
// pad's, a pad's state is what it is from the moment it changes: a press let go before the page
// next reads its pads is never seen, and two made between two reads are seen together.
window.padHarness = window.padHarness || (function () {
  var pads = [];
  var asked = [];
  var slots = [];
  var change = function (n, part, which, value) {
    var pad = pads[n];
    if (!pad.connected) return;
    if (part === 'button') {
      var down = !!value;
      pad.buttons[which] = { pressed: down, touched: down, value: down ? 1 : 0 };
    } else {
      pad.axes[which] = value;
    }
    pad.timestamp = performance.now();
    if (pad.untold) { pad.untold = false; tell('gamepadconnected', pad); }
  };
  navigator.getGamepads = function () { return slots.slice(); };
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
    button: function (n, button, down) { change(n, 'button', button, down); },
    axis: function (n, axis, value) { change(n, 'axis', axis, value); },
    detach: function (n) {
      var pad = pads[n];
      pad.connected = false;
      slots[pad.index] = null;
      tell('gamepaddisconnected', pad);
    },
    rumbles: function () { return asked.join('|'); }
  };
})();
