// Hands the game its key events while it runs; onDialogKey gets the keys while a dialog
// is up instead. constants: the module's zirk_page_constants, whose gameKeys and
// controlKeys map event.code (the key's place, whatever the layout) to a key bit or a
// control event.
function ZirkListenToKeys(game, constants, dialogOpen, onDialogKey) {
  function lookUp(table, code) { return Object.prototype.hasOwnProperty.call(table, code) ? table[code] : undefined; }
  function handle(event, down) {
    var bit = lookUp(constants.gameKeys, event.code), control = lookUp(constants.controlKeys, event.code);
    if (bit === undefined && control === undefined && event.code !== 'Enter') return;
    // F3 would open the browser's search, the arrows would scroll.
    event.preventDefault();
    if (dialogOpen()) {
      if (down && !event.repeat) onDialogKey(event.code);
      return;
    }
    if (event.repeat) return;
    if (bit !== undefined) game._zirk_key(bit, down ? 1 : 0);
    // Both the press and the release reach the game, as console key events do.
    if (control !== undefined) game._zirk_control(control);
  }
  window.addEventListener('keydown', function (event) { handle(event, true); });
  window.addEventListener('keyup', function (event) { handle(event, false); });
  window.addEventListener('blur', function () { game._zirk_focus_lost(); });
}
