// The page's keys by event.code, so that the layout of the keyboard does not matter.
var ZirkGameKeys = {
  KeyD: 0x02, KeyS: 0x04, KeyA: 0x08,
  ArrowLeft: 0x10, ArrowRight: 0x20, ArrowDown: 0x40, ArrowUp: 0x80,
};
var ZirkControlKeys = { Escape: 0, F3: 1, F4: 2 };

// Hands the game its key events while it runs; onDialogKey gets the keys while a dialog
// is up instead.
function ZirkListenToKeys(game, dialogOpen, onDialogKey) {
  function handle(event, down) {
    var bit = ZirkGameKeys[event.code], control = ZirkControlKeys[event.code];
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
