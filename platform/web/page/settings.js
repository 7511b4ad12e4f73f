// The controls dialog: each action's keys (a new key is taken by pressing it), which way a
// pad's A button turns, the touch buttons, and "back to defaults". Everything is kept in
// localStorage by ZirkControls. The game pauses while the dialog is open.
function ZirkSettings(controls) {
  controls.addStyle(
    '#zirk-settings-open { position: fixed; left: 8px; top: 8px; z-index: 5; font: 13px sans-serif;' +
    ' color: #fff; background: rgba(255,255,255,0.12); border: 1px solid rgba(255,255,255,0.4); }' +
    ' #zirk-settings { position: fixed; left: 50%; top: 50%; transform: translate(-50%, -50%); z-index: 7;' +
    ' min-width: 22em; background: #c0c0c0; color: #000; border: 2px outset #fff; font: 14px sans-serif; }' +
    ' #zirk-settings h1 { margin: 0; padding: 3px 6px; font-size: 14px; background: #000080; color: #fff; }' +
    ' #zirk-settings table { margin: 8px 12px; border-collapse: collapse; }' +
    ' #zirk-settings td { padding: 2px 6px; }' +
    ' #zirk-settings p { margin: 6px 12px; min-height: 1.2em; }' +
    ' #zirk-settings div { text-align: center; padding: 4px 0 12px; }');

  var opener = document.createElement('button');
  opener.id = 'zirk-settings-open';
  opener.type = 'button';
  opener.textContent = 'Controls';
  document.body.appendChild(opener);

  var dialog = document.createElement('section');
  dialog.id = 'zirk-settings';
  dialog.setAttribute('role', 'dialog');
  dialog.hidden = true;
  dialog.innerHTML = '<h1>ZIRK Controls</h1><table></table>' +
    '<p><label>Gamepad: A turns <select name="padTurns"><option value="a-counter-clockwise">' +
    'counter-clockwise (B clockwise)</option><option value="a-clockwise">clockwise (B counter-clockwise)</option>' +
    '</select></label></p>' +
    '<p><label><input type="checkbox" name="touch"> Touch buttons</label></p>' +
    '<p class="message" aria-live="polite"></p>' +
    '<div><button type="button" name="defaults">Back to defaults</button> ' +
    '<button type="button" name="close">Close</button></div>';
  document.body.appendChild(dialog);
  var table = dialog.querySelector('table');
  var message = dialog.querySelector('.message');
  var padTurns = dialog.querySelector('select');
  var touch = dialog.querySelector('input[name=touch]');
  var waitingFor = null;  // the action whose new key comes with the next key press
  var adding = false;
  var pausedByDialog = false;

  function fill() {
    table.textContent = '';
    controls.actions().forEach(function (name) {
      var row = table.insertRow();
      row.dataset.action = name;
      row.insertCell().textContent = name;
      var keys = row.insertCell();
      keys.className = 'keys';
      keys.textContent = waitingFor === name ? 'press a key\u2026' : controls.codesOf(name).map(controls.keyName).join(' ');
      [['set', 'Set'], ['add', 'Add']].forEach(function (pair) {
        var button = document.createElement('button');
        button.type = 'button';
        button.name = pair[0];
        button.textContent = pair[1];
        button.addEventListener('click', function () {
          waitingFor = name;
          adding = pair[0] === 'add';
          message.textContent = 'Press the key for ' + name + '; Escape keeps the keys as they are.';
          fill();
        });
        row.insertCell().appendChild(button);
      });
    });
    padTurns.value = controls.setting('padTurns') === 'a-clockwise' ? 'a-clockwise' : 'a-counter-clockwise';
    touch.checked = controls.touch !== undefined && controls.touch.shown();
  }

  function open() {
    if (!dialog.hidden) return;
    pausedByDialog = controls.running() && !controls.paused();
    if (pausedByDialog) controls.togglePause();
    waitingFor = null;
    message.textContent = '';
    fill();
    dialog.hidden = false;
  }

  function close() {
    dialog.hidden = true;
    waitingFor = null;
    if (pausedByDialog && controls.paused()) controls.togglePause();
    pausedByDialog = false;
  }

  controls.settingsOpen = function () { return !dialog.hidden; };
  controls.openSettings = open;

  // Ahead of the page's own listeners: while the dialog is open no key reaches the game.
  var onKey = function (event) {
    if (dialog.hidden) return;
    event.stopImmediatePropagation();
    if (event.type !== 'keydown' || event.repeat) return;
    event.preventDefault();
    if (waitingFor === null) {
      if (event.code === 'Escape') close();
      return;
    }
    var name = waitingFor;
    if (event.code === 'Escape') {
      message.textContent = '';
    } else if (!controls.knowsCode(event.code)) {
      message.textContent = event.code + ' cannot be taken: Escape quits, F3 and F4 step and run.';
      return;
    } else {
      var codes = adding ? controls.codesOf(name).filter(function (code) { return code !== event.code; }) : [];
      codes.push(event.code);
      var refusal = controls.setKeys(name, codes);
      message.textContent = refusal === null ? name + ': ' + codes.map(controls.keyName).join(' ')
                                             : controls.keyName(event.code) + ' stays: ' + refusal + '.';
    }
    waitingFor = null;
    fill();
  };
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);

  opener.addEventListener('click', open);
  dialog.querySelector('button[name=close]').addEventListener('click', close);
  dialog.querySelector('button[name=defaults]').addEventListener('click', function () {
    controls.backToDefaults();
    message.textContent = 'Every control is back to its default.';
    fill();
  });
  padTurns.addEventListener('change', function () { controls.setSetting('padTurns', padTurns.value); });
  touch.addEventListener('change', function () {
    if (controls.touch !== undefined) controls.touch.show(touch.checked);
    controls.setSetting('touch', touch.checked ? 'shown' : 'hidden');
  });
}
