// The player's controls on the page: the keys of each game action by event.code (kept in
// localStorage), the pause key, and the touch buttons' and gamepads' keys, all through the
// page's window.zirkPage: a key bit held by two sources at once stays down until both let
// go, and there is one pause. The game itself only ever sees its key bits.
var ZirkControls = (function () {
  var StorageKey = 'zirk.controls';
  var page = null, constants = null;
  var heldBySource = {};  // the key bits each source other than the keyboard holds now
  var pauseCodes = {};    // event.codes that pause
  var settings = load();
  var listeners = [];     // called once per animation frame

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

  // source: 'touch', 'gamepad'; the page joins them with the keyboard's keys.
  function hold(source, bit, down) {
    var bits = heldBySource[source] || 0;
    bits = down ? bits | bit : bits & ~bit;
    heldBySource[source] = bits;
    page.setHeld(source, bits);
  }

  function paused() { return page.paused(); }
  function running() { var mode = page.mode(); return mode === 'playing' || mode === 'watching'; }
  function endDialog() {
    var dialog = document.getElementById('dialog');
    return dialog !== null && !dialog.hidden ? dialog : null;
  }
  // The page's one pause, whatever asks for it: a hidden page, the pause key, Start, a button.
  function togglePause() {
    if (page.paused()) page.resume();
    else page.pause();
  }

  function addStyle(css) {
    var style = document.createElement('style');
    style.textContent = css;
    document.head.appendChild(style);
  }

  var api = {
    install: function (zirkPage) {
      page = zirkPage;
      constants = page.constants;
      applyKeys();
      // No scrolling, zooming or selecting while a thumb plays; the record's text still scrolls.
      addStyle('html, body { touch-action: none; user-select: none; -webkit-user-select: none;' +
               ' -webkit-touch-callout: none; overscroll-behavior: none; }' +
               ' #dialog pre { touch-action: pan-y; user-select: text; -webkit-user-select: text; }');
      var viewport = document.querySelector('meta[name=viewport]');
      if (viewport !== null) viewport.content = 'width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no';

      // Ahead of the page's keys: a pause key pauses a running game; in a paused one it is
      // any key, and the page goes on.
      window.addEventListener('keydown', function (event) {
        if (!pauseCodes[event.code] || api.settingsOpen() || endDialog() !== null || page.paused()) return;
        if (!running()) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        if (!event.repeat) page.pause();
      }, true);
      if (typeof ZirkTouch === 'function') ZirkTouch(api);
      if (typeof ZirkGamepad === 'function') listeners.push(ZirkGamepad(api));
      if (typeof ZirkSettings === 'function') ZirkSettings(api);
      var onFrame = function () {
        listeners.forEach(function (listener) { listener(); });
        window.requestAnimationFrame(onFrame);
      };
      window.requestAnimationFrame(onFrame);
    },
    hold: hold,
    togglePause: togglePause,
    paused: paused,
    running: running,
    page: function () { return page; },
    // The Start of a pad: the game from the start screen, a new one from the end dialog,
    // else the pause.
    start: function () {
      var dialog = endDialog();
      if (dialog !== null) dialog.querySelector('button').click();
      else if (page.mode() === 'start') document.getElementById('start-button').click();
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
