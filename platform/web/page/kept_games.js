// Every game the player plays on the page is kept in the browser's IndexedDB, as its key
// script with its results line and report, until the site's data is cleared. The lines are
// made, ranked and listed by the module (the native homes' code); this keeps and shows them:
// the "Your games" list (best and recent games, each with its report, Watch and Save), and
// the bests the panel's splits are against, loaded once at start-up.
var ZirkKeptGames = (function () {
  var DatabaseName = 'zirk', StoreName = 'games';

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DatabaseName, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(StoreName, { keyPath: 'file' }); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // A game's file name as the native homes make it: the UTC time it ended, to the
  // millisecond, so that the names sort by time.
  function fileName(date) {
    function pad(n, width) { return String(n).padStart(width, '0'); }
    return pad(date.getUTCFullYear(), 4) + pad(date.getUTCMonth() + 1, 2) + pad(date.getUTCDate(), 2) + '-' +
      pad(date.getUTCHours(), 2) + pad(date.getUTCMinutes(), 2) + pad(date.getUTCSeconds(), 2) + '-' +
      pad(date.getUTCMilliseconds(), 3) + '.keys';
  }

  function install(page, game) {
    function text(pointer) { return pointer === 0 ? null : game.UTF8ToString(pointer); }
    function withString(value, action) {
      var bytes = new TextEncoder().encode(value), pointer = game._malloc(bytes.length + 1);
      game.HEAPU8.set(bytes, pointer);
      game.HEAPU8[pointer + bytes.length] = 0;
      try { return action(pointer); } finally { game._free(pointer); }
    }

    var games = {};       // by file: { file, script, line, report, newBests }
    var database = null;
    var problem = null;   // the last thing that could not be kept, said in the list
    var writes = 0;       // writes begun and not yet done, for tests
    var current = null;   // the file name of the game under way once kept, else null
    var underWay = false; // a game the keyboard plays is under way and not yet kept at its end
    var usedNames = {};

    // The browser may otherwise drop the site's data when it runs short of room.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

    var loaded = openDatabase().then(function (opened) {
      database = opened;
      return new Promise(function (resolve, reject) {
        var request = database.transaction(StoreName).objectStore(StoreName).getAll();
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
      });
    }).then(function (records) {
      // A game kept before the store opened is newer than what the store holds of it.
      records.forEach(function (record) {
        if (!games[record.file]) games[record.file] = record;
        usedNames[record.file] = true;
      });
      var lines = Object.keys(games).sort().map(function (file) { return games[file].line; });
      withString(lines.join('\n'), game._zirk_results_load);
      render();
    }).catch(function (failure) {
      problem = 'Games cannot be kept in this browser: ' + (failure && failure.message || failure);
      render();
    });

    // The write goes on in the background: the frames never wait for it.
    function store(record) {
      ++writes;
      // Kept before the store has opened: written once it has.
      loaded.then(function () { write(record); });
    }

    function write(record) {
      if (database === null) { --writes; return; }
      try {
        var transaction = database.transaction(StoreName, 'readwrite');
        transaction.objectStore(StoreName).put(record);
        transaction.oncomplete = function () { --writes; };
        transaction.onerror = transaction.onabort = function () {
          --writes;
          problem = 'The game of ' + record.file + ' could not be kept: ' + (transaction.error && transaction.error.message);
          render();
        };
      } catch (failure) {
        --writes;
        problem = 'The game could not be kept: ' + failure.message;
      }
    }

    // Keeps the game under way or just ended; a later keep of the same game replaces it.
    function keep() {
      if (!underWay) return null;
      var script = text(game._zirk_record());
      if (current === null) {
        var now = Date.now();
        while (usedNames[fileName(new Date(now))]) ++now;
        current = fileName(new Date(now));
      }
      var seedLine = script.slice(0, script.indexOf('\n'));
      var line = withString(current, function (file) {
        return withString(seedLine, function (seed) { return text(game._zirk_keep_game(file, seed, game._zirk_state())); });
      });
      if (line === null) return null;  // never left Ready
      usedNames[current] = true;
      var newBests = text(game._zirk_kept_new_bests()) || firstPlaceLine(current, line);
      var record = { file: current, script: script, line: line, report: text(game._zirk_kept_report()), newBests: newBests };
      games[current] = record;
      store(record);
      render();
      return record;
    }

    // A game first in its table is a new best even where no single best moved (a level
    // above the best game's at the same grade): "New best: first place, level 123".
    function firstPlaceLine(file, line) {
      var first = JSON.parse(text(game._zirk_kept_list())).tables.some(function (table) {
        return table.games.length > 0 && table.games[0].file === file;
      });
      var level = / level=(\d+) /.exec(line);
      return first && level ? 'New best: first place, level ' + level[1] : '';
    }

    function gameEnded() {
      var record = keep();
      underWay = false;
      current = null;
      // The report dialog is filled after the mode changes: its note line says the new
      // bests then, as the terminal's line after the report does.
      if (record !== null && record.newBests) {
        Promise.resolve().then(function () {
          var note = document.getElementById('note');
          if (note) note.textContent = record.newBests;
        });
      }
    }

    page.onModeChange(function (mode) {
      if (mode === 'playing') {
        underWay = true;
        current = null;
      } else if (underWay) {
        gameEnded();
      }
    });
    // Before a new game replaces one under way (a game opened mid-game), the old one is kept.
    page.onBeforeGame(function () { if (underWay) gameEnded(); });
    // A page put away may never come back: what there is now is kept, and kept again later.
    document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') keep(); });
    window.addEventListener('pagehide', function () { keep(); });

    // --- the list ------------------------------------------------------------------------

    var style = document.createElement('style');
    style.textContent =
      '#zirk-games { position: fixed; left: 50%; top: 50%; transform: translate(-50%, -50%); z-index: 6;' +
      ' width: min(44em, 94vw); max-height: 90vh; overflow: auto; background: #c0c0c0; color: #000;' +
      ' border: 2px outset #fff; font: 13px sans-serif; }' +
      ' #zirk-games h1 { margin: 0; padding: 3px 6px; font-size: 14px; background: #000080; color: #fff; }' +
      ' #zirk-games h2 { margin: 8px 10px 2px; font-size: 13px; }' +
      ' #zirk-games ol { margin: 0 10px; padding-left: 2em; }' +
      ' #zirk-games li { margin: 2px 0; }' +
      ' #zirk-games .row { font: 12px monospace; margin-right: 6px; }' +
      ' #zirk-games pre { font: 12px monospace; tab-size: 10; margin: 4px 0; }' +
      ' #zirk-games p { margin: 6px 10px; }' +
      ' #zirk-games .close { text-align: center; padding: 6px 0 10px; }';
    document.head.appendChild(style);

    var opener = document.createElement('button');
    opener.id = 'zirk-games-open';
    opener.type = 'button';
    opener.textContent = 'Your games';
    opener.dataset.keepsPause = '';
    var tools = document.getElementById('tools');
    (tools || document.body).insertBefore(opener, tools ? tools.firstChild : null);

    var list = document.createElement('section');
    list.id = 'zirk-games';
    list.setAttribute('role', 'dialog');
    list.setAttribute('aria-label', 'Your games');
    list.dataset.keepsPause = '';
    list.hidden = true;
    document.body.appendChild(list);
    var pausedByList = false;

    function save(record) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([record.script], { type: 'text/plain' }));
      link.download = 'zirk-' + record.file;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    }

    function entry(item) {
      var record = games[item.file];
      var row = document.createElement('li');
      row.dataset.file = item.file;
      var words = document.createElement('span');
      words.className = 'row';
      words.textContent = item.row;
      var watch = document.createElement('button');
      watch.type = 'button';
      watch.name = 'watch';
      watch.textContent = 'Watch';
      watch.addEventListener('click', function () { close(false); page.watch(new TextEncoder().encode(record.script)); });
      var saveButton = document.createElement('button');
      saveButton.type = 'button';
      saveButton.name = 'save';
      saveButton.textContent = 'Save';
      saveButton.addEventListener('click', function () { save(record); });
      var report = document.createElement('details');
      var summary = document.createElement('summary');
      summary.textContent = 'Report';
      var body = document.createElement('pre');
      body.textContent = record.report + (record.newBests ? '\n\n' + record.newBests : '');
      report.append(summary, body);
      row.append(words, watch, ' ', saveButton, report);
      return row;
    }

    function section(title, items) {
      var heading = document.createElement('h2');
      heading.textContent = title;
      var ordered = document.createElement('ol');
      items.forEach(function (item) { if (games[item.file]) ordered.appendChild(entry(item)); });
      list.append(heading, ordered);
    }

    function render() {
      if (list.hidden) return;
      list.textContent = '';
      var title = document.createElement('h1');
      title.textContent = 'ZIRK Your games';
      list.appendChild(title);
      var shown = JSON.parse(text(game._zirk_kept_list()));
      if (shown.recent.length === 0) {
        var none = document.createElement('p');
        none.textContent = 'No games kept yet: play one, and it is kept here, in this browser, until its site data is cleared.';
        list.appendChild(none);
      }
      shown.tables.forEach(function (table) {
        section(table.setting === '' ? 'Best games' : 'Best games, ' + table.setting, table.games);
      });
      if (shown.recent.length > 0) section('Recent games', shown.recent);
      if (problem !== null) {
        var said = document.createElement('p');
        said.textContent = problem;
        list.appendChild(said);
      }
      var closing = document.createElement('div');
      closing.className = 'close';
      var closeButton = document.createElement('button');
      closeButton.type = 'button';
      closeButton.name = 'close';
      closeButton.textContent = 'Close';
      closeButton.addEventListener('click', function () { close(true); });
      closing.appendChild(closeButton);
      list.appendChild(closing);
    }

    function open() {
      if (!page.paused()) {
        page.pause();
        pausedByList = page.paused();
      }
      page.keepPause(true);
      list.hidden = false;
      render();
      list.querySelector('button[name=close]').focus();
    }

    function close(goOn) {
      list.hidden = true;
      page.keepPause(false);
      if (goOn && pausedByList) page.resume();
      pausedByList = false;
    }

    opener.addEventListener('click', function () { if (list.hidden) open(); else close(true); });
    // The list's keys are its own: Enter works its buttons, Escape closes it.
    list.addEventListener('keydown', function (event) {
      event.stopPropagation();
      if (event.code === 'Escape') { event.preventDefault(); close(true); }
    });
    list.addEventListener('keyup', function (event) { event.stopPropagation(); });

    return {
      loaded: function () { return loaded; },
      writing: function () { return writes; },
      games: function () { return Object.keys(games).sort(); },
      open: open,
      close: function () { close(true); },
    };
  }

  return { install: install };
})();
