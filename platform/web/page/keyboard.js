// The keyboard's part of the page's input. constants: the module's zirk_page_constants,
// whose gameKeys and controlKeys map event.code (the key's place, whatever the layout) to
// a key bit or a control event. input: the page's input API (page.js): held(source, bits),
// control(event), and keyOutsideGame(event), which answers whether the page took a key
// for itself (a dialog, the start screen, a pause).
function ZirkListenToKeys(constants, input) {
  var held = 0;
  function lookUp(table, code) { return Object.prototype.hasOwnProperty.call(table, code) ? table[code] : undefined; }
  function handle(event, down) {
    var bit = lookUp(constants.gameKeys, event.code), control = lookUp(constants.controlKeys, event.code);
    // The page prevents the browser's own action for the keys it takes, where it should.
    if (down && input.keyOutsideGame(event)) return;
    if (bit === undefined && control === undefined) return;
    // F3 would open the browser's search, the arrows would scroll.
    event.preventDefault();
    if (event.repeat) return;
    if (bit !== undefined) {
      held = down ? held | bit : held & ~bit;
      input.held('keyboard', held);
    }
    // Both the press and the release reach the game, as console key events do.
    if (control !== undefined) input.control(control);
  }
  window.addEventListener('keydown', function (event) { handle(event, true); });
  window.addEventListener('keyup', function (event) { handle(event, false); });
  // The page hears no keyup once it has lost the focus.
  window.addEventListener('blur', function () { held = 0; input.held('keyboard', 0); });
}
