// The page around the game: start-up from the URL, the animation callback that drives the
// frames, the dialogs at the end, and window.zirk for tests.
//   ?seed=N     the tick seed (else the clock's milliseconds)
//   ?script=S   a key script in zirk-sim's format plays instead of the keyboard
//   ?frames=N   the game stops after N frames and stays on screen
//   ?unpaced=1  frames run back to back, for measuring them
(function (game) {
  var TimingCapacity = 1 << 17;
  var parameters = new URLSearchParams(window.location.search);
  var canvas = document.getElementById('grid');
  var dialog = document.getElementById('dialog');
  // From the module once it is ready: zirk_page_constants.
  var constants = null;
  var grid = null;
  var timings = new Float64Array(TimingCapacity);
  var timingCount = 0;
  var error = null;

  function numberParameter(name) {
    if (!parameters.has(name)) return null;
    var text = parameters.get(name);
    if (!/^(0x[0-9a-fA-F]+|[0-9]+)$/.test(text) || Number(text) > 0xFFFFFFFF) {
      throw new Error(name + ' must be a number from 0 to 4294967295, not "' + text + '"');
    }
    return Number(text);
  }

  function text(pointer) { return pointer === 0 ? null : game.UTF8ToString(pointer); }

  function cells() {
    var first = game._zirk_cells() >> 1;
    return game.HEAPU16.subarray(first, first + 2 * constants.columns * constants.rows);
  }

  function stateName() { return constants.states[game._zirk_state()]; }

  function start() {
    var seed = numberParameter('seed');
    if (seed === null) seed = Date.now() % 0x100000000;
    var frames = numberParameter('frames') || 0;
    var script = parameters.get('script');
    var scriptPointer = 0;
    if (script !== null) {
      var size = game.lengthBytesUTF8(script) + 1;
      scriptPointer = game._malloc(size);
      game.stringToUTF8(script, scriptPointer, size);
    }
    var failure = text(game._zirk_start(seed >>> 0, scriptPointer, frames >>> 0));
    if (scriptPointer !== 0) game._free(scriptPointer);
    if (failure !== null) throw new Error(failure);
    timingCount = 0;
    grid.draw(cells());
  }

  function showDialog(title, body) {
    dialog.querySelector('h1').textContent = title;
    dialog.querySelector('pre').textContent = body;
    dialog.hidden = false;
    dialog.querySelector('button').focus();
  }

  function playAgain() {
    dialog.hidden = true;
    canvas.focus();
    start();
  }

  function onAnimationFrame(now) {
    var paced = parameters.get('unpaced') !== '1';
    var budgetEnd = performance.now() + 10;
    do {
      var before = performance.now();
      if (game._zirk_frame(now, paced ? 1 : 0) === 0) break;
      if (timingCount < TimingCapacity) timings[timingCount++] = performance.now() - before;
    } while (!paced && performance.now() < budgetEnd);
    grid.draw(cells());
    var state = stateName();
    if (dialog.hidden && state === 'gameover' && !dialogShownFor(state)) {
      showDialog('ZIRK Game Over', text(game._zirk_report()));
    } else if (dialog.hidden && state === 'escape' && !dialogShownFor(state)) {
      showDialog('ZIRK Game Record', text(game._zirk_record()));
    }
    window.requestAnimationFrame(onAnimationFrame);
  }

  // Each game's dialog comes once; OK or Enter starts the next game.
  var dialogGame = -1, gameNumber = 0;
  function dialogShownFor() {
    if (dialogGame === gameNumber) return true;
    dialogGame = gameNumber;
    return false;
  }

  function fit() { grid.fit(window.innerWidth, window.innerHeight); grid.draw(cells()); }

  game.onRuntimeInitialized = function () {
    // Only now: each of these calls into the module, which cannot answer before it is ready.
    window.zirk = {
      frames: function () { return game._zirk_frames(); },
      screen: function () { return text(game._zirk_screen_text()); },
      report: function () { return text(game._zirk_report()); },
      // The run and player 0's record as zirk-sim --dump state prints them, parsed.
      state: function () { return JSON.parse(text(game._zirk_state_json())); },
      record: function () { return text(game._zirk_record()); },
      ended: stateName,
      error: function () { return error; },
      // Wall-clock milliseconds of each frame function call so far, in frame order.
      frameTimes: function () { return Array.from(timings.subarray(0, timingCount)); },
    };
    try {
      constants = JSON.parse(text(game._zirk_page_constants()));
      grid = new ZirkGridCanvas(canvas, constants.columns, constants.rows);
      ZirkControls.install(game, constants);
      grid.fit(window.innerWidth, window.innerHeight);
      start();
    } catch (failure) {
      error = failure.message;
      showDialog('ZIRK', error);
      return;
    }
    window.addEventListener('resize', fit);
    dialog.querySelector('button').addEventListener('click', function () { ++gameNumber; playAgain(); });
    ZirkListenToKeys(game, constants, function () { return !dialog.hidden; }, function (code) {
      if (code === 'Enter') { ++gameNumber; playAgain(); }
    });
    window.requestAnimationFrame(onAnimationFrame);
  };
})(Module);
