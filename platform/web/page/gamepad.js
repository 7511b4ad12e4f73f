// Gamepads in the standard mapping, looked at once per animation frame: the d-pad and the
// left stick for the directions, the face buttons for the turns (which way A turns is a
// setting), Start to start a game and to pause. A pad plugged in during play works at once,
// since every frame asks the browser for the pads it has now.
function ZirkGamepad(controls) {
  var Button = { A: 0, B: 1, X: 2, Y: 3, Start: 9, Up: 12, Down: 13, Left: 14, Right: 15 };
  var StickAxisX = 0, StickAxisY = 1, StickThreshold = 0.5;
  var heldBits = 0;
  var startWasDown = false;

  function down(pad, index) {
    var button = pad.buttons[index];
    return button !== undefined && (button.pressed === true || button.value > 0.5);
  }

  // The key bits of one pad. A and X turn counter-clockwise by default, B and Y clockwise.
  function bitsOf(pad) {
    var x = pad.axes[StickAxisX] || 0, y = pad.axes[StickAxisY] || 0;
    var aTurnsRight = controls.setting('padTurns') === 'a-clockwise';
    var left = aTurnsRight ? 'turn-right' : 'turn-left', right = aTurnsRight ? 'turn-left' : 'turn-right';
    var bits = 0;
    if (down(pad, Button.Left) || x < -StickThreshold) bits |= controls.bitOf('left');
    if (down(pad, Button.Right) || x > StickThreshold) bits |= controls.bitOf('right');
    if (down(pad, Button.Down) || y > StickThreshold) bits |= controls.bitOf('soft-drop');
    if (down(pad, Button.Up) || y < -StickThreshold) bits |= controls.bitOf('hard-drop');
    if (down(pad, Button.A)) bits |= controls.bitOf(left, 0);
    if (down(pad, Button.X)) bits |= controls.bitOf(left, 1);
    if (down(pad, Button.B)) bits |= controls.bitOf(right, 0);
    if (down(pad, Button.Y)) bits |= controls.bitOf(right, 1);
    return bits;
  }

  return function poll() {
    var pads = typeof navigator.getGamepads === 'function' ? navigator.getGamepads() : [];
    var bits = 0, start = false;
    for (var i = 0; i < pads.length; ++i) {
      var pad = pads[i];
      if (pad === null || pad === undefined || pad.connected === false) continue;
      bits |= bitsOf(pad);
      start = start || down(pad, Button.Start);
    }
    // Each bit that changed, once: the keyboard and the touch buttons may hold it too.
    for (var bit = 1; bit < 0x100; bit <<= 1) {
      if ((bits & bit) !== (heldBits & bit)) controls.hold(bit, (bits & bit) !== 0);
    }
    heldBits = bits;
    if (start && !startWasDown) controls.start();
    startWasDown = start;
  };
}
