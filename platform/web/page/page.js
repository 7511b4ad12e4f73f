// The page around the game: the start screen, the animation callback that drives the
// frames, the panel, the report dialog and what it offers, opening a game, pausing, sound,
// and window.zirk for tests. The address (its query, or its fragment, which wins):
//   ?seed=N     the tick seed (else the clock's milliseconds)
//   ?practice=P a seed link's practice settings, as --practice takes them (else none: a
//               link's game is its own, whatever practice the start screen remembers)
//   ?script=S   a key script in zirk-sim's format plays instead of the keyboard
//   ?frames=N   the game stops after N frames and stays on screen
//   ?unpaced=1  frames run back to back, for measuring them
//   ?desynchronized=1  the grid's canvas a low-latency one, for measuring key to screen
//   #replay=S, #replay-z=Z   a game's record to watch (replay_link.js makes these)
// Any of seed, script, replay and replay-z starts that game at once, without the start
// screen; a plain address shows the start screen first.
(function (game) {
  var TimingCapacity = 1 << 17;
  // Of each callback or resize: the drawing's share, the rest left to the next callbacks.
  var DrawingBudgetMs = 2;
  // Of each callback while watching: what the frames and the drawing leave, up to this, goes
  // to the viewer's snapshots, so that a callback stays within a quarter of a 60 Hz frame.
  var CallbackBudgetMs = 3, SnapshotShareMs = 1;
  var EscapeCommand = -1;  // zirk_viewer_key's Escape
  var ScriptByteLimit = ZirkReplayLink.ScriptByteLimit;
  var query = new URLSearchParams(window.location.search);
  var fragment = new URLSearchParams(window.location.hash.slice(1));
  function parameter(name) { return fragment.has(name) ? fragment.get(name) : query.get(name); }
  function hasParameter(name) { return fragment.has(name) || query.has(name); }
  function element(id) { return document.getElementById(id); }
  var canvas = element('grid'), panelCanvas = element('panel');
  var dialog = element('dialog'), startScreen = element('start'), status = element('status');
  var constants = null, grid = null, panel = null, sound = null, layout = null;
  // 'loading', 'start', 'playing' (the keyboard plays), 'watching' (a record plays at 1x),
  // 'scripted' (the ?script= hook), 'ended', 'error'.
  var mode = 'loading';
  var paused = false;
  // A dialog of the page's other scripts keeps the pause: no key or click goes on.
  var pauseKept = false;
  var heldBySource = {}, heldBits = 0;
  var lastRecord = null, lastLink = null, error = null;
  var viewerStatus = null;  // the line last shown
  var modeListeners = [], beforeGameListeners = [];
  var timings = new Float64Array(TimingCapacity), timingCount = 0;
  var callbackTimes = new Float64Array(TimingCapacity), callbackChanges = new Uint16Array(TimingCapacity), callbackCount = 0;
  var readyAt = null, firstDrawnAt = null;
  var paced = parameter('unpaced') !== '1';
  // Whether frames run: a game is under way and the page lets it.
  var live = false;

  function numberParameter(name) {
    if (!hasParameter(name)) return null;
    var value = parameter(name);
    if (!/^(0x[0-9a-fA-F]+|[0-9]+)$/.test(value) || Number(value) > 0xFFFFFFFF) {
      throw new Error(name + ' must be a number from 0 to 4294967295, not "' + value + '"');
    }
    return Number(value);
  }

  function text(pointer) { return pointer === 0 ? null : game.UTF8ToString(pointer); }
  function words(pointer, count) { return game.HEAPU16.subarray(pointer >> 1, (pointer >> 1) + count); }
  function cells() { return words(game._zirk_cells(), 2 * constants.columns * constants.rows); }
  function stateName() { return constants.states[game._zirk_state()]; }
  function running() { return stateName() === 'running'; }

  function setMode(next) {
    mode = next;
    live = next === 'playing' || next === 'watching' || next === 'scripted';
    document.body.dataset.mode = next;
    modeListeners.forEach(function (listener) { listener(next); });
  }

  // words beside the grid; withPaused: the pause's own "Paused" button before them.
  function showStatus(words, withPaused) {
    element('status-text').textContent = words;
    element('zirk-paused').hidden = !withPaused;
    status.hidden = words === '' && !withPaused;
  }

  // --- drawing -------------------------------------------------------------------------

  function drawChanges(deadline) {
    var count = game._zirk_change_count();
    if (count > 0) {
      grid.drawListed(cells(), words(game._zirk_changes(), count), count, deadline);
      game._zirk_changes_drawn();
      if (firstDrawnAt === null) firstDrawnAt = performance.now();
    }
    return count;
  }

  function drawPanel(deadline) {
    panel.drawChanged(words(game._zirk_panel(), 2 * constants.panelColumns * constants.rows), deadline);
  }

  // What a deadline left undrawn, drawn now up to the next.
  function catchUp(deadline) {
    if (grid.behind()) grid.catchUp(cells(), deadline);
    if (panel.behind()) drawPanel(deadline);
  }

  // The grid, the panel and the touch buttons placed for the window (layout.js), drawn again.
  function fit() {
    // From the start: the canvases' new sizes are part of the resize's share.
    var deadline = performance.now() + DrawingBudgetMs;
    var ratio = window.devicePixelRatio || 1;
    layout = ZirkLayout.plan({ width: window.innerWidth, height: window.innerHeight, ratio: ratio },
                             { columns: constants.columns, rows: constants.rows, panelColumns: constants.panelColumns },
                             ZirkLayout.touchShown());
    grid.fit(layout.cell, ratio);
    panel.fit(layout.panel, ratio);
    ZirkLayout.place(layout);
    document.documentElement.style.setProperty('--cell', layout.cellCss + 'px');
    if (mode === 'loading' || mode === 'start' || mode === 'error') return;
    game._zirk_changes_all();
    drawChanges(deadline);
    drawPanel(deadline);
  }

  // --- games ---------------------------------------------------------------------------

  // options: script (bytes or null: the keyboard plays), seed (null: the script's seed
  // line, else the clock), frames (0: no limit), as ('playing', 'watching', 'scripted').
  function startGame(options) {
    beforeGameListeners.forEach(function (listener) { listener(); });
    var seed = options.seed;
    var seedGiven = seed !== null;
    // A record without a seed line is watched from seed 0, as zirk-sim plays it.
    if (!seedGiven) seed = options.as === 'watching' ? 0 : Date.now() % 0x100000000;
    var script = options.script, pointer = 0;
    if (script !== null) {
      pointer = game._malloc(script.length + 1);
      game.HEAPU8.set(script, pointer);
    }
    // A record watched plays in the viewer, which seeks and changes speed.
    var failure = options.as === 'watching'
      ? text(game._zirk_watch(seed >>> 0, seedGiven ? 1 : 0, pointer, script.length))
      : text(game._zirk_start(seed >>> 0, seedGiven ? 1 : 0, pointer, script === null ? 0 : script.length, options.frames >>> 0));
    if (pointer !== 0) game._free(pointer);
    if (failure !== null) throw new Error(failure);
    // A refusal said before is no longer this game's.
    error = null;
    timingCount = 0;
    callbackCount = 0;
    dialog.hidden = true;
    startScreen.hidden = true;
    paused = false;
    heldBySource = {};
    heldBits = 0;
    setMode(options.as);
    viewerStatus = null;
    showStatus('', false);
    showViewerStatus();
    var deadline = performance.now() + DrawingBudgetMs;
    drawChanges(deadline);
    drawPanel(deadline);
    canvas.focus();
  }

  function playAgain() {
    var seed = numberParameter('seed');
    startGame({ script: null, seed: seed, frames: 0, as: 'playing' });
  }

  // The viewer's line beside the grid: where the watched game is, its speed, paused.
  function showViewerStatus() {
    if (mode !== 'watching' || paused) return;
    var now = text(game._zirk_viewer_status());
    if (now !== viewerStatus) showStatus(now, false);
    viewerStatus = now;
  }

  function watch(scriptBytes) {
    startGame({ script: scriptBytes, seed: null, frames: 0, as: 'watching' });
  }

  // A refusal, said on the page.
  function refuse(message) {
    error = message;
    showDialog('ZIRK', message, false);
  }

  function tryOrRefuse(action) {
    try {
      action();
    } catch (failure) {
      refuse(failure.message);
    }
  }

  // --- the dialog ----------------------------------------------------------------------

  function showDialog(title, body, withGame) {
    dialog.querySelector('h1').textContent = title;
    dialog.querySelector('pre').textContent = body;
    element('game-actions').hidden = !withGame;
    element('link').hidden = true;
    element('note').textContent = '';
    dialog.hidden = false;
    element('play-again').focus();
  }

  function closeDialog() {
    dialog.hidden = true;
    canvas.focus();
  }

  function gameEnded() {
    lastRecord = text(game._zirk_record());
    var state = stateName();
    if (mode === 'scripted' && state === 'frames') return;
    var title = state === 'gameover' ? 'ZIRK Game Over' : 'ZIRK Game Ended';
    setMode('ended');
    showStatus('');
    showDialog(title, text(game._zirk_report()) || '', true);
  }

  function dateName(date) {
    function two(n) { return String(n).padStart(2, '0'); }
    return 'zirk-' + date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + '-' +
      two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds()) + '.keys';
  }

  function saveReplay() {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([lastRecord], { type: 'text/plain' }));
    link.download = dateName(new Date());
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  async function copyLink() {
    var note = element('note'), box = element('link');
    try {
      lastLink = await ZirkReplayLink.make(window.location.href, lastRecord);
    } catch (failure) {
      note.textContent = failure.message;
      return;
    }
    box.value = lastLink;
    box.hidden = false;
    try {
      await navigator.clipboard.writeText(lastLink);
      note.textContent = 'Link copied (' + lastLink.length + ' characters).';
    } catch (ignored) {
      box.select();
      note.textContent = 'The link is below: copy it from there.';
    }
  }

  // --- opening a game ------------------------------------------------------------------

  async function openFile(file) {
    if (!file) return;
    try {
      var bytes = new Uint8Array(await file.slice(0, ScriptByteLimit + 1).arrayBuffer());
      watch(bytes);
    } catch (failure) {
      refuse(file.name + ': ' + failure.message);
    }
  }

  // --- pausing and input ---------------------------------------------------------------

  function pausable() { return (mode === 'playing' || mode === 'watching') && running(); }

  function pause() {
    if (paused || !pausable()) return;
    paused = true;
    game._zirk_focus_lost();
    heldBits = 0;
    showStatus('press a key or click to go on', true);
  }

  function resume() {
    if (!paused) return;
    paused = false;
    pauseKept = false;
    showStatus('', false);
    viewerStatus = null;
    showViewerStatus();
    // No burst of the frames missed while paused.
    game._zirk_restart_pacing();
    // A key held through the pause is held after it.
    sendHeld();
  }

  function sendHeld() {
    var now = 0;
    for (var name in heldBySource) now |= heldBySource[name];
    for (var bit = 1; bit < 0x100; bit <<= 1) {
      if ((now & bit) !== (heldBits & bit)) game._zirk_key(bit, (now & bit) !== 0 ? 1 : 0);
    }
    heldBits = now;
  }

  // bits: the game keys a source (keyboard, touch, gamepad) holds now; the game gets the
  // keys any source holds.
  function setHeld(source, bits) {
    heldBySource[source] = bits;
    // A paused game hears its keys when it goes on.
    if (!paused) sendHeld();
  }

  function control(event) { if (mode === 'playing') game._zirk_control(event); }

  function isStartKey(event) { return event.code === 'Enter' || event.code === 'Space' || event.code === 'NumpadEnter'; }

  // Whether the page takes a key for itself, away from the game.
  function keyOutsideGame(event) {
    var down = event.type === 'keydown';
    if (mode === 'start') {
      if (down && isStartKey(event)) { event.preventDefault(); begin(); }
      return true;
    }
    if (!dialog.hidden) {
      if (down && event.code === 'Escape') { event.preventDefault(); closeDialog(); }
      // Enter and Space work the focused button, Play again at first.
      return true;
    }
    if (mode === 'ended' || mode === 'error') {
      if (down && isStartKey(event)) { event.preventDefault(); tryOrRefuse(playAgain); }
      return true;
    }
    if (paused) {
      // A game key is only held, for when the game goes on; any other key goes on.
      if (down && !pauseKept && !Object.prototype.hasOwnProperty.call(constants.gameKeys, event.code)) {
        event.preventDefault();
        if (!event.repeat) resume();
        return true;
      }
      return false;
    }
    if (mode === 'watching') {
      // Every key is the viewer's; the game keys move nothing in a recorded game.
      var command = Object.prototype.hasOwnProperty.call(constants.viewerKeys, event.code) ? constants.viewerKeys[event.code]
        : event.code === 'Escape' ? EscapeCommand : null;
      if (command !== null) {
        event.preventDefault();
        if (down && !event.repeat) game._zirk_viewer_key(command);
      }
      return true;
    }
    return false;
  }

  function begin() { tryOrRefuse(playAgain); }

  // --- the animation callback ----------------------------------------------------------

  function onAnimationFrame(now) {
    var callbackStart = performance.now();
    var changed = 0;
    if (live && !paused) {
      var budgetEnd = callbackStart + 10, ran = 0;
      do {
        var before = performance.now();
        var count = game._zirk_frame(now, paced ? 1 : 0);
        if (count === 0) break;
        ran += count;
        if (timingCount < TimingCapacity) timings[timingCount++] = performance.now() - before;
      } while (!paced && performance.now() < budgetEnd);
      if (ran > 0) {
        var deadline = performance.now() + DrawingBudgetMs;
        changed = drawChanges(deadline);
        drawPanel(deadline);
        sound.play(game._zirk_sound_cues());
        showViewerStatus();
        if (!running()) { live = false; gameEnded(); }
      }
    }
    // Whatever a deadline or a resize left, whether frames run or not.
    if (grid !== null && mode !== 'loading' && mode !== 'start') catchUp(callbackStart + DrawingBudgetMs);
    if (mode === 'watching') {
      var left = Math.min(SnapshotShareMs, callbackStart + CallbackBudgetMs - performance.now());
      if (left > 0) game._zirk_viewer_snapshots(left);
    }
    if (callbackCount < TimingCapacity) {
      callbackChanges[callbackCount] = changed;
      callbackTimes[callbackCount++] = performance.now() - callbackStart;
    }
    window.requestAnimationFrame(onAnimationFrame);
  }

  // --- start-up ------------------------------------------------------------------------

  // The keys in force, as the controls' settings have them, each action once with what it
  // does, then the keys no setting changes (Escape, F3, F4).
  function keysInForce() {
    var help = [];
    constants.actions.forEach(function (action) {
      var described = constants.keyHelp.filter(function (entry) { return action.codes.indexOf(entry[2]) >= 0; });
      var words = described.length > 0 ? described[0][1] : action.name.replace('-', ' ');
      help.push([ZirkControls.codesOf(action.name).map(ZirkControls.keyName).join(' '), words]);
    });
    constants.keyHelp.forEach(function (entry) { if (entry[2] === undefined) help.push([entry[0], entry[1]]); });
    return help;
  }

  function showStartScreen() {
    var list = element('keys');
    list.textContent = '';
    keysInForce().forEach(function (entry) {
      var term = document.createElement('dt'), description = document.createElement('dd');
      term.textContent = entry[0];
      description.textContent = entry[1];
      list.append(term, description);
    });
    startScreen.hidden = false;
    setMode('start');
    element('start-button').focus();
  }

  // The game the address names, if any: a replay, a script, or a seed.
  async function startFromAddress() {
    // The fragment first: it wins, as in parameter().
    var replay = await ZirkReplayLink.read(new URLSearchParams([...fragment, ...query]));
    var seed = numberParameter('seed');
    var frames = numberParameter('frames') || 0;
    if (replay !== null) {
      try {
        startGame({ script: replay, seed: seed, frames: frames, as: 'watching' });
      } catch (failure) {
        // The parser's words are for a script's writer; a link's reader is told what to do.
        throw new Error(ZirkReplayLink.DamagedText);
      }
    } else if (hasParameter('script')) {
      startGame({ script: new TextEncoder().encode(parameter('script')), seed: seed, frames: frames, as: 'scripted' });
    } else if (seed !== null) {
      // The link's own settings, never the practice the start screen remembers.
      window.zirk.practice.forLink(hasParameter('practice') ? parameter('practice') : '');
      startGame({ script: null, seed: seed, frames: frames, as: 'playing' });
    } else {
      showStartScreen();
    }
  }

  function listen() {
    // A link to another game pasted over this one changes only the fragment.
    window.addEventListener('hashchange', function () { window.location.reload(); });
    // A click or a tap anywhere on the start screen starts, as its button does.
    startScreen.addEventListener('click', begin);
    element('play-again').addEventListener('click', function () { tryOrRefuse(playAgain); });
    element('watch').addEventListener('click', function () { tryOrRefuse(function () { watch(new TextEncoder().encode(lastRecord)); }); });
    element('save').addEventListener('click', saveReplay);
    element('copy-link').addEventListener('click', copyLink);
    element('open-file').addEventListener('change', function (event) { openFile(event.target.files[0]); event.target.value = ''; });
    var mute = element('mute');
    function showMute() { mute.textContent = sound.muted() ? 'Sound off' : 'Sound on'; mute.setAttribute('aria-pressed', String(sound.muted())); }
    mute.addEventListener('click', function () { sound.setMuted(!sound.muted()); showMute(); canvas.focus(); });
    showMute();
    window.addEventListener('dragover', function (event) { event.preventDefault(); });
    window.addEventListener('drop', function (event) {
      event.preventDefault();
      openFile(event.dataTransfer.files[0]);
    });
    // The browser lets sound start only from a key or a click.
    window.addEventListener('keydown', function () { sound.unlock(); }, true);
    window.addEventListener('pointerdown', function (event) {
      sound.unlock();
      // The page's other controls (the settings, the touch buttons) say for themselves.
      var own = event.target instanceof Element && event.target.closest('[data-keeps-pause]') !== null;
      if (paused && !pauseKept && !own) resume();
    }, true);
    element('zirk-paused').addEventListener('click', resume);
    document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') pause(); });
    window.addEventListener('blur', pause);
    ZirkListenToKeys(constants, { held: setHeld, control: control, keyOutsideGame: keyOutsideGame });
  }

  game.onRuntimeInitialized = function () {
    readyAt = performance.now();
    // Only now: each of these calls into the module, which cannot answer before it is ready.
    window.zirk = {
      // The frame shown: while watching, the viewer's.
      frames: function () { return game._zirk_frames(); },
      // Watches a key script (zirk-sim's format) in the viewer; throws what is wrong with it.
      watch: function (script) { watch(new TextEncoder().encode(script)); },
      screen: function () { return text(game._zirk_screen_text()); },
      report: function () { return text(game._zirk_report()); },
      // The run and player 0's record as zirk-sim --dump state prints them, parsed.
      state: function () { return JSON.parse(text(game._zirk_state_json())); },
      record: function () { return text(game._zirk_record()); },
      // The side panel's text as drawn.
      panel: function () { return panel.text(); },
      // Where the page's parts are (layout.js's plan), and the keys the start screen lists.
      layout: function () { return layout; },
      keysInForce: keysInForce,
      ended: stateName,
      mode: function () { return mode; },
      paused: function () { return paused; },
      // The last refusal said, while no game has started since.
      error: function () { return error; },
      // The module's memory, in bytes: it grows only when its heap runs out.
      memoryBytes: function () { return game.HEAPU8.buffer.byteLength; },
      link: function () { return lastLink; },
      // Wall-clock milliseconds of each frame function call so far, in order.
      frameTimes: function () { return Array.from(timings.subarray(0, timingCount)); },
      // Each animation callback: its milliseconds and the cells it drew.
      callbacks: function () {
        return { times: Array.from(callbackTimes.subarray(0, callbackCount)), changed: Array.from(callbackChanges.subarray(0, callbackCount)) };
      },
      // performance.now when the module was ready and when the first frame was drawn.
      startup: function () { return { ready: readyAt, firstDrawn: firstDrawnAt }; },
    };
    // For the page's other scripts (touch, gamepad, key settings): the input and the pause.
    window.zirkPage = {
      constants: null,
      setHeld: setHeld,
      control: control,
      pause: pause,
      resume: resume,
      paused: function () { return paused; },
      // kept: while true, no key or click but resume() ends the pause (a dialog's own).
      keepPause: function (kept) { pauseKept = kept && paused; },
      mode: function () { return mode; },
      onModeChange: function (listener) { modeListeners.push(listener); },
      // Before a game starts, with the last one still in the module.
      onBeforeGame: function (listener) { beforeGameListeners.push(listener); },
      watch: function (scriptBytes) { tryOrRefuse(function () { watch(scriptBytes); }); },
      // Plays a game of this seed from the keyboard (a board's ticket).
      play: function (seed) { tryOrRefuse(function () { startGame({ script: null, seed: seed >>> 0, frames: 0, as: 'playing' }); }); },
    };
    try {
      constants = JSON.parse(text(game._zirk_page_constants()));
      window.zirkPage.constants = constants;
      grid = new ZirkGridCanvas(canvas, constants.columns, constants.rows, parameter('desynchronized') === '1');
      panel = new ZirkPanelText(panelCanvas, constants.panelColumns, constants.rows);
      sound = new ZirkSound(constants.soundCues);
      fit();
      listen();
      // The player's controls: configured keys, touch buttons, gamepads, the settings dialog.
      ZirkControls.install(window.zirkPage);
      // With the touch buttons made: placed now, and again whenever they come or go.
      ZirkLayout.onChange(fit);
      ZirkPalette.addToSettings();
      ZirkPalette.onChange(fit);
      window.zirk.palette = ZirkPalette;
      fit();
      // Every game kept in the browser, and the start screen's practice choices.
      window.zirk.kept = ZirkKeptGames.install(window.zirkPage, game);
      window.zirk.practice = ZirkPractice.install(window.zirkPage, game);
      // Level, grade and section said to a screen reader as they change.
      window.zirk.announced = ZirkAnnouncer.install(window.zirkPage, game).said;
      window.zirk.progress = ZirkProgress.install(window.zirkPage, game);
      // Rankings and ranked games, when the page is served by a board.
      window.zirk.board = ZirkBoard.install(window.zirkPage);
    } catch (failure) {
      setMode('error');
      refuse(failure.message);
      return;
    }
    startFromAddress().catch(function (failure) { setMode('error'); refuse(failure.message); });
    window.requestAnimationFrame(onAnimationFrame);
  };

  if ('serviceWorker' in navigator && window.location.protocol.indexOf('http') === 0) {
    // Offline after the first visit; a page that cannot have one plays all the same.
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }
})(Module);
