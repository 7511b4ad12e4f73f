// Buttons for thumbs on a touch screen: the directions at the left, the turns at the right,
// below the well when the screen stands and beside it when it lies (layout.js places them,
// never over the well or the panel). Each is held while a finger is on it, several at once;
// they appear with the first touch and can be hidden. Each is named in words for a screen
// reader, not by its glyph.
function ZirkTouch(controls) {
  var Buttons = [
    { action: 'left', label: '\u25C0', place: 'left', name: 'Shift left' },
    { action: 'right', label: '\u25B6', place: 'right', name: 'Shift right' },
    { action: 'soft-drop', label: '\u25BC', place: 'down', name: 'Drop and lock' },
    { action: 'hard-drop', label: '\u25B2', place: 'up', name: 'Drop' },
    { action: 'turn-left', label: '\u21BA', place: 'turn-left', name: 'Turn counter-clockwise' },
    { action: 'turn-right', label: '\u21BB', place: 'turn-right', name: 'Turn clockwise' },
  ];
  controls.addStyle(
    '#zirk-touch { position: fixed; inset: 0; pointer-events: none; z-index: 4; }' +
    ' #zirk-touch button { position: absolute; pointer-events: auto; width: var(--thumb); height: var(--thumb);' +
    ' border-radius: 50%; border: 2px solid rgba(255,255,255,0.45); background: rgba(255,255,255,0.14);' +
    ' color: #fff; font: bold calc(var(--thumb) * 0.4) sans-serif; padding: 0; touch-action: none; }' +
    ' #zirk-touch button.held { background: rgba(255,255,255,0.45); }' +
    ' #zirk-touch .small { width: calc(var(--thumb) * 0.7); height: calc(var(--thumb) * 0.7);' +
    ' font-size: calc(var(--thumb) * 0.25); border-radius: 8px; }' +
    // Standing: both clusters below the grid.
    ' @media (orientation: portrait) { #zirk-touch { --thumb: min(19vw, 84px); --pad: 3vw; --low: 4vh; }' +
    ' [data-place=left] { left: var(--pad); bottom: calc(var(--low) + var(--thumb)); }' +
    ' [data-place=right] { left: calc(var(--pad) + 2 * var(--thumb)); bottom: calc(var(--low) + var(--thumb)); }' +
    ' [data-place=down] { left: calc(var(--pad) + var(--thumb)); bottom: var(--low); }' +
    ' [data-place=up] { left: calc(var(--pad) + var(--thumb)); bottom: calc(var(--low) + 2 * var(--thumb)); }' +
    ' [data-place=turn-left] { right: calc(var(--pad) + 1.2 * var(--thumb)); bottom: var(--low); }' +
    ' [data-place=turn-right] { right: var(--pad); bottom: calc(var(--low) + 1.2 * var(--thumb)); } }' +
    // Lying: one cluster each side of the grid, at mid height.
    ' @media (orientation: landscape) { #zirk-touch { --thumb: min(15vh, 84px); --pad: 1.5vw; }' +
    ' [data-place=left] { left: var(--pad); top: calc(50% - 0.5 * var(--thumb)); }' +
    ' [data-place=right] { left: calc(var(--pad) + 2 * var(--thumb)); top: calc(50% - 0.5 * var(--thumb)); }' +
    ' [data-place=down] { left: calc(var(--pad) + var(--thumb)); top: calc(50% + 0.5 * var(--thumb)); }' +
    ' [data-place=up] { left: calc(var(--pad) + var(--thumb)); top: calc(50% - 1.5 * var(--thumb)); }' +
    ' [data-place=turn-left] { right: calc(var(--pad) + 1.1 * var(--thumb)); top: calc(50% - 0.1 * var(--thumb)); }' +
    ' [data-place=turn-right] { right: var(--pad); top: calc(50% - 1.1 * var(--thumb)); } }' +
    ' [data-place=pause] { right: var(--pad); top: 8px; }' +
    ' [data-place=hide] { right: calc(var(--pad) + var(--thumb)); top: 8px; }');

  var panel = document.createElement('div');
  panel.id = 'zirk-touch';
  // A touch here is a control of its own, not the tap that ends a pause.
  panel.dataset.keepsPause = '';
  panel.hidden = true;

  function button(label, place, title, name) {
    var element = document.createElement('button');
    element.type = 'button';
    element.textContent = label;
    element.dataset.place = place;
    element.title = title;
    element.setAttribute('aria-label', name);
    panel.appendChild(element);
    return element;
  }

  // A finger holds the button it came down on until it lifts, wherever it slides.
  function holdWhileTouched(element, onDown, onUp) {
    var fingers = {};
    var count = 0;
    element.addEventListener('touchstart', function (event) {
      event.preventDefault();
      for (var i = 0; i < event.changedTouches.length; ++i) {
        var id = event.changedTouches[i].identifier;
        if (fingers[id]) continue;
        fingers[id] = true;
        if (count++ === 0) {
          element.classList.add('held');
          onDown();
        }
      }
    }, { passive: false });
    var lift = function (event) {
      event.preventDefault();
      for (var i = 0; i < event.changedTouches.length; ++i) {
        var id = event.changedTouches[i].identifier;
        if (!fingers[id]) continue;
        delete fingers[id];
        if (--count === 0) {
          element.classList.remove('held');
          if (onUp) onUp();
        }
      }
    };
    element.addEventListener('touchend', lift, { passive: false });
    element.addEventListener('touchcancel', lift, { passive: false });
  }

  Buttons.forEach(function (entry) {
    var element = button(entry.label, entry.place, entry.action, entry.name);
    var bit = controls.bitOf(entry.action);
    holdWhileTouched(element, function () { controls.hold('touch', bit, true); }, function () { controls.hold('touch', bit, false); });
  });
  holdWhileTouched(button('II', 'pause', 'pause', 'Pause'), function () { controls.togglePause(); }, null);
  var hide = button('hide', 'hide', 'hide the touch buttons', 'Hide the touch buttons');
  hide.classList.add('small');
  holdWhileTouched(hide, function () { api.show(false); controls.setSetting('touch', 'hidden'); }, null);
  document.body.appendChild(panel);

  var api = {
    show: function (shown) { panel.hidden = !shown; },
    shown: function () { return !panel.hidden; },
  };
  controls.touch = api;
  if (controls.setting('touch') === 'shown') api.show(true);
  // Only a touch screen shows them, from its first touch on.
  window.addEventListener('touchstart', function () {
    if (controls.setting('touch') !== 'hidden') api.show(true);
  }, { once: true, passive: true, capture: true });
  return api;
}
