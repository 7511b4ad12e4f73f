// The player's controls on the page: the keys of each game action by event.code (kept in
// localStorage), the pause, and the one way every source of keys (keyboard, touch buttons,
// gamepads) reaches the game. A key bit held by two sources at once stays down until both
// let go. The game itself only ever sees its key bits.
var ZirkControls = (function () {
  var StorageKey = 'zirk.controls';
  var game = null, constants = null;
  var sendKey = null, sendFocusLost = null;
  var holders = {};    // by key bit: how many sources hold it now
  var pauseCodes = {}; // event.codes that pause
  var settings = load();
  var pausedButton = null;
  var pausedShown = false;
  var listeners = [];  // called once per animation frame, before the game's frame

  function load() {
    try {
      var stored = JSON.parse(window.localStorage.getItem(StorageKey));
      return stored !== null && typeof stored === 'object' ? stored : {};
    } catch (failure) {
      return {};
    }
  }

  function save() {
    try { window.localStorage.setItem(StorageKey, JSON.stringify(settings)); } catch (failure) { /* private mode */ }
  }

  function action(name) {
    for (var i = 0; i < constants.actions.length; ++i) if (constants.actions[i].name === name) return constants.actions[i];
    return null;
  }

  // The event.codes of an action: the player's, when they are all keys the game knows.
  function codesOf(name) {
    var chosen = settings.keys && settings.keys[name];
    if (Array.isArray(chosen) && chosen.length > 0 && chosen.every(function (code) { return code in constants.keyNames; })) {
      return chosen.slice();
    }
    return action(name).codes.slice();
  }

  // The page's key table, changed in place: the keyboard's listener reads it at each event.
  function applyKeys() {
    Object.keys(constants.gameKeys).forEach(function (code) { delete constants.gameKeys[code]; });
    pauseCodes = {};
    constants.actions.forEach(function (entry) {
      codesOf(entry.name).forEach(function (code, i) {
        if (entry.name === 'pause') pauseCodes[code] = true;
        else constants.gameKeys[code] = entry.bits[i % 2];
      });
    });
  }

  function hold(bit, down) {
    var count = holders[bit] || 0;
    if (down) {
      holders[bit] = count + 1;
      if (count === 0) sendKey(bit, 1);
    } else if (count > 0) {
      holders[bit] = count - 1;
      if (count === 1) sendKey(bit, 0);
    }
  }

  function paused() { return game._zirk_paused() === 1; }
  function running() { return game._zirk_state() === 0; }
  function endDialog() {
    var dialog = document.getElementById('dialog');
    return dialog !== null && !dialog.hidden ? dialog : null;
  }
  function togglePause() { if (running()) game._zirk_control(constants.pauseControl); }

  function showPaused() {
    var now = running() && paused();
    if (now === pausedShown) return;
    pausedShown = now;
    pausedButton.hidden = !now;
  }

  function addStyle(css) {
    var style = document.createElement('style');
    style.textContent = css;
    document.head.appendChild(style);
  }

  var api = {
    install: function (gameModule, pageConstants) {
      game = gameModule;
      constants = pageConstants;
      sendKey = game._zirk_key;
      sendFocusLost = game._zirk_focus_lost;
      game._zirk_key = hold;
      game._zirk_focus_lost = function () { holders = {}; sendFocusLost(); };
      applyKeys();
      // No scrolling, zooming or selecting while a thumb plays; the record's text still scrolls.
      addStyle('html, body { touch-action: none; user-select: none; -webkit-user-select: none;' +
               ' -webkit-touch-callout: none; overscroll-behavior: none; }' +
               ' #dialog pre { touch-action: pan-y; user-select: text; -webkit-user-select: text; }' +
               ' #zirk-paused { position: fixed; left: 50%; top: 12px; transform: translateX(-50%); z-index: 6;' +
               ' font: bold 20px sans-serif; padding: 10px 28px; color: #fff; background: #000080;' +
               ' border: 2px outset #fff; }');
      var viewport = document.querySelector('meta[name=viewport]');
      if (viewport !== null) viewport.content = 'width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no';

      pausedButton = document.createElement('button');
      pausedButton.id = 'zirk-paused';
      pausedButton.type = 'button';
      pausedButton.textContent = 'Paused';
      pausedButton.title = 'Go on (P)';
      pausedButton.hidden = true;
      pausedButton.addEventListener('click', togglePause);
      document.body.appendChild(pausedButton);

      window.addEventListener('keydown', function (event) {
        if (!pauseCodes[event.code] || api.settingsOpen() || endDialog() !== null) return;
        event.preventDefault();
        if (!event.repeat) togglePause();
      });
      if (window.zirk !== undefined) window.zirk.paused = paused;
      if (typeof ZirkTouch === 'function') ZirkTouch(api);
      if (typeof ZirkGamepad === 'function') listeners.push(ZirkGamepad(api));
      if (typeof ZirkSettings === 'function') ZirkSettings(api);
      var onFrame = function () {
        listeners.forEach(function (listener) { listener(); });
        showPaused();
        window.requestAnimationFrame(onFrame);
      };
      window.requestAnimationFrame(onFrame);
    },
    hold: hold,
    togglePause: togglePause,
    paused: paused,
    running: running,
    // The Start of a pad: a new game from the end dialog, else the pause.
    start: function () {
      var dialog = endDialog();
      if (dialog !== null) dialog.querySelector('button').click();
      else togglePause();
    },
    bitOf: function (name, index) { return action(name).bits[(index || 0) % 2]; },
    actions: function () { return constants.actions.map(function (entry) { return entry.name; }); },
    codesOf: codesOf,
    keyName: function (code) { return constants.keyNames[code] || code; },
    knowsCode: function (code) { return code in constants.keyNames; },
    // Replaces an action's keys; a code taken from another action leaves it. Returns null,
    // or why the keys cannot be taken.
    setKeys: function (name, codes) {
      var keys = {};
      constants.actions.forEach(function (entry) { keys[entry.name] = codesOf(entry.name); });
      for (var other in keys) {
        if (other === name) continue;
        keys[other] = keys[other].filter(function (code) { return codes.indexOf(code) < 0; });
        if (keys[other].length === 0) return 'that takes the last key of ' + other;
      }
      keys[name] = codes.slice();
      settings.keys = keys;
      save();
      applyKeys();
      return null;
    },
    setting: function (name) { return settings[name]; },
    setSetting: function (name, value) { settings[name] = value; save(); },
    backToDefaults: function () {
      settings = {};
      save();
      applyKeys();
    },
    settingsOpen: function () { return false; },  // settings.js puts its own answer here
    addStyle: addStyle,
  };
  return api;
})();
