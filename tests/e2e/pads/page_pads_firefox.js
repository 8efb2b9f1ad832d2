// Pads for the page in Firefox, through its own gamepad test service, which feeds its real
// Gamepad API (PAD_TEST_SERVICE=1 gives the driver's Firefox the prefs it needs). What the page
// asks of a pad's motors is read as it asks it, the real call made all the same.
window.padHarness = window.padHarness || (function () {
  var service = navigator.requestGamepadServiceTest();
  var pads = [];
  var asked = [];
  var pulse = GamepadHapticActuator.prototype.pulse;
  GamepadHapticActuator.prototype.pulse = function (value, duration) {
    asked.push(value.toFixed(2) + ' ' + duration);
    return pulse.call(this, value, duration);
  };
  return {
    attach: function (kind) {
      // The service answers only a page that has read its pads once.
      navigator.getGamepads();
      var mapping = kind === 'plain' ? service.noMapping : service.standardMapping;
      return service.addGamepad('stand-in ' + kind, mapping, service.noHand, 17, 4, 2, 0, 0)
        .then(function (index) { pads.push(index); return pads.length - 1; });
    },
    button: function (n, button, down) { service.newButtonEvent(pads[n], button, down, down); },
    axis: function (n, axis, value) { service.newAxisMoveEvent(pads[n], axis, value); },
    detach: function (n) { service.removeGamepad(pads[n]); },
    rumbles: function () { return asked.join('|'); }
  };
})();
