// Every game the player plays on the page is kept in the browser's IndexedDB, as its key
// script with its results line and report, until the site's data is cleared. The lines are
// made, ranked and listed by the module (the native homes' code); this keeps and shows them:
// the "Your games" list (best and recent games, each with its report, Watch and Save), and
// the bests the panel's splits are against, loaded once at start-up.
// Every game the player plays on the page is kept in the browser's IndexedDB until the
// site's data is cleared, in two stores by the game's file name: "index", a small record a
// game (its results line and what a progress chart reads: date, grade, level, time, section
// times, setting; PageResults' IndexRecordJson; a best game's pace), and "games", its key script with its report,
// read only to watch, save or show it. The lines are made, ranked and listed by the module
// (the native homes' code); this keeps and shows them: the "Your games" list (best and recent
// games, each with its report, Watch and Save), and the bests the panel's splits are against,
// read from the index a part at a time at start-up.
var ZirkKeptGames = (function () {
  var DatabaseName = 'zirk', DatabaseVersion = 2;
  var BodyStore = 'games', IndexStore = 'index';
  var LoadBatch = 500;  // index records a read: a few milliseconds each, never a long task

  // indexRecordOfLine: the module's index record for a results line, for the games kept
  // before there was an index (each read once, at the upgrade).
  // onBlocked: an older page in another tab holds the store open; the upgrade waits for it.
  // onIndexing(read, total): each game read at the upgrade, and (null) once all are.
  function openDatabase(indexRecordOfLine, onBlocked, onIndexing) {
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DatabaseName, DatabaseVersion);
      request.onblocked = onBlocked;
      request.onupgradeneeded = function (event) {
        var database = request.result;
        if (event.oldVersion < 1) database.createObjectStore(BodyStore, { keyPath: 'file' });
        if (event.oldVersion >= 2) return;
        var index = database.createObjectStore(IndexStore, { keyPath: 'file' });
        if (event.oldVersion < 1) return;
        var bodies = request.transaction.objectStore(BodyStore), total = 0, read = 0;
        bodies.count().onsuccess = function (counted) { total = counted.target.result; };
        bodies.openCursor().onsuccess = function (opened) {
          var cursor = opened.target.result;
          if (cursor === null) { onIndexing(null); return; }
          var record = typeof cursor.value.line === 'string' ? indexRecordOfLine(cursor.value.line) : null;
          if (record !== null) index.put(record);
          onIndexing(++read, total);
          cursor.continue();
        };
      };
      request.onsuccess = function () {
        // A newer page in another tab upgrades the store: this one lets it.
        request.result.onversionchange = function () { request.result.close(); };
        resolve(request.result);
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  function pad(n, width) { return String(n).padStart(width, '0'); }

  // A game's file name as the native homes make it: the UTC time it ended, to the
  // millisecond, so that the names sort by time.
  function fileName(time) {
    var date = new Date(time);
    return pad(date.getUTCFullYear(), 4) + pad(date.getUTCMonth() + 1, 2) + pad(date.getUTCDate(), 2) + '-' +
      pad(date.getUTCHours(), 2) + pad(date.getUTCMinutes(), 2) + pad(date.getUTCSeconds(), 2) + '-' +
      pad(date.getUTCMilliseconds(), 3) + '.keys';
  }

  // The name of the millisecond after the one a name holds.
  function nextFileName(file) {
    var part = /^(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})(\d{2})-(\d{3})\.keys$/.exec(file).slice(1).map(Number);
    return fileName(Date.UTC(part[0], part[1] - 1, part[2], part[3], part[4], part[5], part[6]) + 1);
  }

  // What the browser said of a failed write, as it said it.
  function reason(error) {
    if (!error) return 'the browser gave no reason';
    return error.message ? error.message + (error.name && error.message.indexOf(error.name) < 0 ? ' (' + error.name + ')' : '') : error.name;
  }

  function install(page, game) {
    function text(pointer) { return pointer === 0 ? null : game.UTF8ToString(pointer); }
    function withString(value, action) {
      var bytes = new TextEncoder().encode(value), pointer = game._malloc(bytes.length + 1);
      game.HEAPU8.set(bytes, pointer);
      game.HEAPU8[pointer + bytes.length] = 0;
      try { return action(pointer); } finally { game._free(pointer); }
    }

    var database = null;
    var problem = null;   // the last thing that could not be kept, said in the list
    var writes = 0;       // writes begun and not yet done, for tests
    // The game under way once kept: { file, written }; a later keep of it replaces it.
    var current = null;
    var underWay = false; // a game the keyboard plays is under way and not yet kept at its end
    var ended = null;     // the game whose report the dialog shows, once kept
    var lastNameTime = 0;
    // By file: the scripts and reports kept and not yet written, for Watch and Save meanwhile.
    var unwritten = {};
    var writing = Promise.resolve();  // each write after the one before, so that they keep their order

    // The browser may otherwise drop the site's data when it runs short of room.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

    function indexRecordOfLine(line) {
      var json = withString(line, function (pointer) { return text(game._zirk_index_record_of_line(pointer)); });
      return json === null ? null : JSON.parse(json);
    }

    // The index a part at a time, in key order, each part handed to the module.
    function readIndex() {
      return new Promise(function (resolve, reject) {
        var after = null;
        function next() {
          var range = after === null ? null : IDBKeyRange.lowerBound(after, true);
          var request = database.transaction(IndexStore).objectStore(IndexStore).getAll(range, LoadBatch);
          request.onsuccess = function () {
            var records = request.result;
            if (records.length > 0) {
              withString(records.map(function (record) { return record.line; }).join('\n'), game._zirk_results_add);
              // A best game's index record carries its pace, for the panel's race against it.
              var paces = records.filter(function (record) { return record.pace; }).map(function (record) { return record.pace; });
              if (paces.length > 0) withString(paces.join('\n'), game._zirk_results_load_paces);
              after = records[records.length - 1].file;
            }
            if (records.length < LoadBatch) resolve(); else next();
          };
          request.onerror = function () { reject(request.error); };
        }
        next();
      });
    }

    var WaitingForTabs = 'Your games are read once the page\'s other tabs are closed or reloaded (an older page there holds them).';
    // The games an older page kept are indexed once, counted on a line beside "Your games".
    var indexing = document.createElement('span');
    indexing.id = 'zirk-games-indexing';
    indexing.setAttribute('role', 'status');
    indexing.hidden = true;
    function showIndexing(read, total) {
      indexing.hidden = read === null;
      indexing.textContent = read === null ? '' : 'Making the index of your games: ' + read + ' of ' + total + ' games read';
    }
    var loaded = openDatabase(indexRecordOfLine, function () {
      problem = WaitingForTabs;
      render();
    }, showIndexing).then(function (opened) {
      if (problem === WaitingForTabs) problem = null;
      database = opened;
      return readIndex();
    }).then(mendPaces).then(render).catch(function (failure) {
      showIndexing(null);
      problem = 'Games cannot be kept in this browser: ' + reason(failure);
      render();
    });

    // A game that could not be kept: no longer listed, and said under its report.
    function notKept(entry, why) {
      withString(entry.file, game._zirk_results_forget);
      delete unwritten[entry.file];
      problem = 'The game of ' + entry.file + ' could not be kept: ' + why;
      var dialog = document.getElementById('dialog'), note = document.getElementById('note');
      if (entry === ended && dialog && !dialog.hidden && note) {
        note.textContent = 'This game could not be kept in this browser: ' + why + '. Save replay keeps it as a file.';
        var saveButton = document.getElementById('save');
        if (saveButton) saveButton.focus();
      }
      render();
    }

    // One write of both records: added the first time, so that a name another tab has
    // just taken is never overwritten; then the game takes the next millisecond's name.
    function write(entry, body) {
      return new Promise(function (resolve) {
        if (database === null) { notKept(entry, problem || 'the store did not open'); resolve(); return; }
        var json = withString(entry.file, function (file) { return text(game._zirk_kept_index_record(file)); });
        if (json === null) { resolve(); return; }  // no longer kept meanwhile
        var transaction;
        try {
          transaction = database.transaction([BodyStore, IndexStore], 'readwrite');
        } catch (failure) {
          notKept(entry, reason(failure));
          resolve();
          return;
        }
        var how = entry.written ? 'put' : 'add', failed = null;
        var indexRecord = JSON.parse(json);
        // A best game's pace goes with its line, for the panel's race against it.
        var pace = withString(entry.file, function (file) { return text(game._zirk_kept_pace(file)); });
        if (pace !== null) indexRecord.pace = pace;
        var requests = [
          transaction.objectStore(IndexStore)[how](indexRecord),
          transaction.objectStore(BodyStore)[how]({ file: entry.file, script: body.script, report: body.report, newBests: body.newBests }),
        ];
        requests.forEach(function (request) { request.onerror = function () { failed = failed || request.error; }; });
        transaction.oncomplete = function () {
          entry.written = true;
          if (unwritten[entry.file] === body) delete unwritten[entry.file];
          resolve();
        };
        transaction.onabort = function () {
          var error = failed || transaction.error;
          if (error && error.name === 'ConstraintError' && !entry.written) {
            var next = nextFileName(entry.file);
            var moved = withString(entry.file, function (file) {
              return withString(next, function (newFile) { return game._zirk_results_rename(file, newFile); });
            });
            if (moved === 0) { resolve(); return; }
            if (unwritten[entry.file]) { unwritten[next] = unwritten[entry.file]; delete unwritten[entry.file]; }
            entry.file = next;
            write(entry, body).then(resolve);
            return;
          }
          notKept(entry, reason(error));
          resolve();
        };
      });
    }

    // The write goes on in the background: the frames never wait for it.
    function store(entry, body) {
      ++writes;
      unwritten[entry.file] = body;
      // Kept before the store has opened: written once it has.
      writing = writing.then(function () { return loaded; }).then(function () { return write(entry, body); })
        .catch(function (failure) { notKept(entry, reason(failure)); })
        .then(function () { --writes; });
    }

    // A game's script and report: from the store, or kept here until written.
    // A best game kept before the page kept paces (or whose pace was lost) has its pace
    // found once from its record and kept in its index record, one game at a time.
    function mendPaces() {
      var file = text(game._zirk_results_pace_wanted());
      if (file === null) return null;
      return body(file).then(function (kept) {
        var line = withString(file, function (name) {
          return withString(kept.script, function (script) { return text(game._zirk_results_pace_of(name, script)); });
        });
        if (line === null) return null;
        return new Promise(function (resolve) {
          var transaction = database.transaction(IndexStore, 'readwrite');
          var index = transaction.objectStore(IndexStore);
          var request = index.get(file);
          request.onsuccess = function () {
            if (request.result) {
              request.result.pace = line;
              index.put(request.result);
            }
          };
          transaction.oncomplete = transaction.onabort = function () { resolve(); };
        });
      }, function () {
        // Its record cannot be read: no pace for it, and it is not asked for again.
        withString(file, function (name) { return withString('', function (none) { return game._zirk_results_pace_of(name, none); }); });
      }).then(mendPaces);
    }

    function body(file) {
      if (unwritten[file]) return Promise.resolve(unwritten[file]);
      return new Promise(function (resolve, reject) {
        if (database === null) { reject(new Error('the game of ' + file + ' is not kept')); return; }
        var request = database.transaction(BodyStore).objectStore(BodyStore).get(file);
        request.onsuccess = function () {
          if (request.result) resolve(request.result); else reject(new Error('the game of ' + file + ' is no longer kept'));
        };
        request.onerror = function () { reject(request.error); };
      });
    }

    function newFileName() {
      var now = Date.now();
      // Names of this tab rise; another tab's same millisecond is the store's to find.
      if (now <= lastNameTime) now = lastNameTime + 1;
      lastNameTime = now;
      return fileName(now);
    }

    // Keeps the game under way or just ended; a later keep of the same game replaces it.
    function keep() {
      if (!underWay) return null;
      var script = text(game._zirk_record());
      if (current === null) current = { file: newFileName(), written: false };
      var entry = current;
      // The whole record: the module reads its seed line, whether a key was pressed, and the
      // pace of a game that becomes the best.
      var line = withString(entry.file, function (file) {
        return withString(script, function (record) { return text(game._zirk_keep_game(file, record, game._zirk_state())); });
      });
      if (line === null) return null;  // never left Ready
      // The module names the bests, a first place among them, as the native homes do.
      var newBests = text(game._zirk_kept_new_bests());
      var kept = { script: script, report: text(game._zirk_kept_report()), newBests: newBests };
      store(entry, kept);
      render();
      return { entry: entry, newBests: kept.newBests };
    }

    function gameEnded() {
      var kept = keep();
      underWay = false;
      current = null;
      ended = kept === null ? null : kept.entry;
      // The report dialog is filled after the mode changes: its note line says the new
      // bests then, as the terminal's line after the report does.
      if (kept !== null && kept.newBests) {
        Promise.resolve().then(function () {
          var note = document.getElementById('note');
          if (note) note.textContent = kept.newBests;
        });
      }
    }

    page.onModeChange(function (mode) {
      if (mode === 'playing') {
        underWay = true;
        current = null;
        ended = null;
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
    opener.after(indexing);

    var dialog = ZirkDialog.install(page, 'zirk-games', 'Your games');
    var list = dialog.element;
    var close = dialog.hide;

    function save(file, record) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([record.script], { type: 'text/plain' }));
      link.download = 'zirk-' + file;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    }

    // The game's script or report is read when asked for; what cannot be read is said.
    function withBody(file, action) {
      body(file).then(action).catch(function (failure) {
        problem = 'The game of ' + file + ' could not be read: ' + reason(failure);
        render();
      });
    }

    function entry(item) {
      var row = document.createElement('li');
      row.dataset.file = item.file;
      var words = document.createElement('span');
      words.className = 'row';
      words.textContent = item.row;
      var watch = document.createElement('button');
      watch.type = 'button';
      watch.name = 'watch';
      watch.textContent = 'Watch';
      watch.addEventListener('click', function () {
        withBody(item.file, function (record) { close(false); page.watch(new TextEncoder().encode(record.script)); });
      });
      var saveButton = document.createElement('button');
      saveButton.type = 'button';
      saveButton.name = 'save';
      saveButton.textContent = 'Save';
      saveButton.addEventListener('click', function () { withBody(item.file, function (record) { save(item.file, record); }); });
      var report = document.createElement('details');
      var summary = document.createElement('summary');
      summary.textContent = 'Report';
      var shown = document.createElement('pre');
      report.addEventListener('toggle', function () {
        if (!report.open || shown.textContent !== '') return;
        withBody(item.file, function (record) { shown.textContent = record.report + (record.newBests ? '\n\n' + record.newBests : ''); });
      });
      report.append(summary, shown);
      row.append(words, watch, ' ', saveButton, report);
      return row;
    }

    function section(title, items) {
      var heading = document.createElement('h2');
      heading.textContent = title;
      var ordered = document.createElement('ol');
      items.forEach(function (item) { ordered.appendChild(entry(item)); });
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
      dialog.appendClose();
    }

    function open() {
      dialog.show();
      render();
      list.querySelector('button[name=close]').focus();
    }

    opener.addEventListener('click', function () { if (list.hidden) open(); else close(true); });

    return {
      loaded: function () { return loaded; },
      writing: function () { return writes; },
      // How many games are kept (listed), and the index's records, for a view of them all.
      count: function () { return game._zirk_results_count(); },
      index: function () {
        return loaded.then(function () {
          return new Promise(function (resolve, reject) {
            if (database === null) { resolve([]); return; }
            var request = database.transaction(IndexStore).objectStore(IndexStore).getAll();
            request.onsuccess = function () { resolve(request.result); };
            request.onerror = function () { reject(request.error); };
          });
        });
      },
      // A kept game's script, report and new bests ({ script, report, newBests }).
      body: body,
      open: open,
      close: function () { close(true); },
    };
  }

  return { install: install };
})();
