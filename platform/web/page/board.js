// The page on a rankings board. When the server that serves the page is a zirk-board (its
// answers name it, and it lists its boards), the page shows the board's Rankings, each entry
// with a Watch that plays the ranked record in the viewer; lets the player take a name,
// whose key stays in this browser's localStorage; plays a ranked game or the day's game
// from the board's ticket (step mode off) and sends it when it ends, the report's note
// saying its rank or why it was not ranked; and sends the last game played, unranked.
// Served by any other host, the page is as it was.
var ZirkBoard = (function () {
  var KeyStorage = 'zirk.board.key', NameStorage = 'zirk.board.name';
  // The keys that switch step mode: a ranked game is played without it.
  var StepKeys = ['F3', 'F4'];

  function stored(name) { try { return localStorage.getItem(name); } catch (ignored) { return null; } }
  function store(name, value) { try { localStorage.setItem(name, value); } catch (ignored) {} }

  // The board's answer: its JSON, and the error line of a refusal.
  async function call(method, path, body, key) {
    var headers = {};
    if (key) headers.Authorization = 'Bearer ' + key;
    if (body !== null) headers['Content-Type'] = typeof body === 'string' ? 'text/plain' : 'application/json';
    var response;
    try {
      response = await fetch(path, { method: method, headers: headers, body: body === null ? undefined : typeof body === 'string' ? body : JSON.stringify(body) });
    } catch (failure) {
      return { ok: false, status: 0, error: 'the board cannot be reached: ' + failure.message };
    }
    var json = null;
    try { json = await response.json(); } catch (ignored) {}
    if (!response.ok) return { ok: false, status: response.status, error: (json && json.error) || 'the board answered ' + response.status };
    return { ok: true, status: response.status, json: json };
  }

  // A board names itself in the page's own answer (Server-Timing: zirk-board), which the
  // page reads without a request more, so that on a plain host it asks nothing new. Where
  // the browser does not show it (a page not in a secure context), the page's own address
  // is asked again for its X-Zirk-Board header: never a path a plain host lacks.
  async function namesItself() {
    var navigation = window.isSecureContext && performance.getEntriesByType ? performance.getEntriesByType('navigation')[0] : null;
    if (navigation && Array.isArray(navigation.serverTiming)) {
      return navigation.serverTiming.some(function (entry) { return entry.name === 'zirk-board'; });
    }
    var own = await fetch(window.location.pathname, { method: 'HEAD', cache: 'no-store' });
    return own.ok && own.headers.get('X-Zirk-Board') !== null;
  }

  async function detect() {
    try {
      if (!(await namesItself())) return false;
      var boards = await fetch('api/boards', { cache: 'no-store' });
      var json = boards.ok ? await boards.json() : null;
      return json !== null && Array.isArray(json.boards);
    } catch (ignored) {
      return false;
    }
  }

  function ordinal(n) {
    var tens = n % 100, ones = n % 10;
    var suffix = tens >= 11 && tens <= 13 ? 'th' : ones === 1 ? 'st' : ones === 2 ? 'nd' : ones === 3 ? 'rd' : 'th';
    return n + suffix;
  }

  function install(page) {
    var present = false, pending = null, shownBoard = 'main';
    var panel = null, list = null, choice = null, who = null, note = null;
    var pausedByPanel = false;  // on closing, the game goes on only if the panel paused it
    var ready = detect().then(function (found) {
      present = found;
      if (found) build();
      return found;
    });

    function element(id) { return document.getElementById(id); }
    function button(text, id, action) {
      var made = document.createElement('button');
      made.type = 'button';
      made.id = id;
      made.textContent = text;
      made.setAttribute('data-keeps-pause', '');
      made.addEventListener('click', function (event) { event.stopPropagation(); action(); });
      return made;
    }
    function say(text) { if (note) note.textContent = text; }

    function build() {
      var style = document.createElement('style');
      style.textContent = '#zirk-board { position: fixed; left: 50%; top: 50%; transform: translate(-50%, -50%);' +
        ' min-width: 26em; max-width: 94vw; max-height: 90vh; overflow: auto; background: #c0c0c0; color: #000;' +
        ' border: 2px outset #fff; font: 14px sans-serif; z-index: 10; }' +
        ' #zirk-board h1 { margin: 0; padding: 3px 6px; font-size: 14px; background: #000080; color: #fff; }' +
        ' #zirk-board .row { display: flex; gap: 6px; align-items: center; flex-wrap: wrap; margin: 8px 12px; }' +
        ' #zirk-board table { border-collapse: collapse; margin: 0 12px 8px; font: 13px monospace; }' +
        ' #zirk-board td, #zirk-board th { padding: 1px 8px; text-align: right; }' +
        ' #zirk-board td.player { text-align: left; }';
      document.head.appendChild(style);
      var tools = element('tools');
      tools.insertBefore(button('Rankings', 'zirk-rankings', open), tools.firstChild);
      tools.insertBefore(button('Day\'s game', 'zirk-daily', function () { playRanked(true); }), tools.firstChild.nextSibling);
      tools.insertBefore(button('Ranked game', 'zirk-ranked', function () { playRanked(false); }), tools.firstChild.nextSibling);
      element('game-actions').appendChild(button('Send to the board', 'zirk-send', sendLast));

      panel = document.createElement('section');
      panel.id = 'zirk-board';
      panel.hidden = true;
      panel.setAttribute('role', 'dialog');
      panel.setAttribute('aria-labelledby', 'zirk-board-title');
      panel.setAttribute('data-keeps-pause', '');
      panel.innerHTML = '<h1 id="zirk-board-title">Rankings</h1>' +
        '<div class="row" id="zirk-board-who"></div>' +
        '<div class="row"><label>Board <select id="zirk-board-choice"></select></label></div>' +
        '<table><thead><tr><th>#</th><th>player</th><th>grade</th><th>level</th><th>time</th><th></th></tr></thead>' +
        '<tbody id="zirk-board-list"></tbody></table>' +
        '<p class="row" id="zirk-board-note" role="status"></p>';
      document.body.appendChild(panel);
      list = element('zirk-board-list');
      choice = element('zirk-board-choice');
      who = element('zirk-board-who');
      note = element('zirk-board-note');
      var actions = document.createElement('div');
      actions.className = 'row';
      actions.append(button('Ranked game', 'zirk-board-ranked', function () { playRanked(false); }),
        button('Day\'s game', 'zirk-board-daily', function () { playRanked(true); }),
        button('Close', 'zirk-board-close', close));
      panel.appendChild(actions);
      choice.addEventListener('change', function () { shownBoard = choice.value; showBoard(); });
      // The panel's keys are its own, never the game's or the start screen's.
      ['keydown', 'keyup'].forEach(function (type) {
        panel.addEventListener(type, function (event) {
          event.stopPropagation();
          if (type === 'keydown' && event.code === 'Escape') close();
        });
      });
      ['click', 'pointerdown'].forEach(function (type) { panel.addEventListener(type, function (event) { event.stopPropagation(); }); });
      // A ranked game is played without step mode: its keys do not reach the game.
      ['keydown', 'keyup'].forEach(function (type) {
        window.addEventListener(type, function (event) {
          if (pending !== null && page.mode() === 'playing' && StepKeys.indexOf(event.code) >= 0) {
            event.preventDefault();
            event.stopImmediatePropagation();
          }
        }, true);
      });
      page.onModeChange(function (mode) { if (mode === 'ended' && pending !== null) sendRanked(); });
    }

    function showWho() {
      who.textContent = '';
      var name = stored(NameStorage);
      if (stored(KeyStorage) && name) {
        who.textContent = 'You are ' + name + ' on this board.';
        return;
      }
      var label = document.createElement('label');
      label.textContent = 'Take a name ';
      var input = document.createElement('input');
      input.id = 'zirk-board-name';
      input.maxLength = 40;
      label.appendChild(input);
      who.append(label, button('Take it', 'zirk-board-join', function () { join(input.value); }));
    }

    async function join(name) {
      var answer = await call('POST', 'api/players', { name: name }, null);
      if (!answer.ok) { say('Not taken: ' + answer.error); return false; }
      store(KeyStorage, answer.json.key);
      store(NameStorage, answer.json.name);
      say('You are ' + answer.json.name + ': the key stays in this browser.');
      showWho();
      return true;
    }

    async function showBoards() {
      var answer = await call('GET', 'api/boards', null, null);
      if (!answer.ok) { say(answer.error); return; }
      choice.textContent = '';
      answer.json.boards.forEach(function (entry) {
        var option = document.createElement('option');
        option.value = entry.board;
        option.textContent = entry.board + ' (' + entry.players + ')';
        choice.appendChild(option);
      });
      choice.value = shownBoard;
      if (choice.value !== shownBoard) shownBoard = choice.value = 'main';
    }

    async function showBoard() {
      var answer = await call('GET', 'api/boards/' + encodeURIComponent(shownBoard) + '?limit=100', null, null);
      list.textContent = '';
      if (!answer.ok) { say(answer.error); return; }
      answer.json.entries.forEach(function (entry) {
        var row = document.createElement('tr');
        [String(entry.rank), entry.player, entry.grade, String(entry.level), entry.time].forEach(function (value, column) {
          var cell = document.createElement('td');
          cell.textContent = value;
          if (column === 1) cell.className = 'player';
          row.appendChild(cell);
        });
        var cell = document.createElement('td');
        cell.appendChild(button('Watch', 'zirk-watch-' + entry.id.slice(0, 12), function () { watch(entry.id); }));
        row.appendChild(cell);
        list.appendChild(row);
      });
      if (answer.json.entries.length === 0) say('Nobody is on ' + shownBoard + ' yet.');
    }

    async function open() {
      if ((page.mode() === 'playing' || page.mode() === 'watching') && !page.paused()) {
        page.pause();
        pausedByPanel = page.paused();
      }
      page.keepPause(true);
      panel.hidden = false;
      say('');
      showWho();
      await showBoards();
      await showBoard();
      element('zirk-board-close').focus();
    }

    function hidePanel() {
      panel.hidden = true;
      page.keepPause(false);
      var resume = pausedByPanel;
      pausedByPanel = false;
      return resume;
    }

    function close() {
      if (hidePanel()) page.resume();
    }

    async function watch(id) {
      try {
        var response = await fetch('api/games/' + id + '/record');
        if (!response.ok) throw new Error('the board answered ' + response.status);
        var bytes = new Uint8Array(await response.arrayBuffer());
        hidePanel();
        page.watch(bytes);
      } catch (failure) {
        say('Cannot watch: ' + failure.message);
      }
    }

    async function playRanked(daily) {
      if (!stored(KeyStorage)) {
        await open();
        say('Take a name first: a ranked game is a player\'s.');
        return;
      }
      var answer = await call('POST', daily ? 'api/tickets?daily=1' : 'api/tickets', null, stored(KeyStorage));
      if (!answer.ok) {
        if (panel.hidden) await open();
        say((daily ? 'No game of the day: ' : 'No ticket: ') + answer.error);
        return;
      }
      // The day's game is the real game, whatever practice the start screen chose.
      if (daily && window.zirk.practice) window.zirk.practice.set({});
      pending = { ticket: answer.json.ticket, daily: daily };
      hidePanel();
      page.play(answer.json.seed);
    }

    function reportNote(text) { element('note').textContent = text; }

    async function sendRanked() {
      var ticket = pending.ticket;
      pending = null;
      var record = window.zirk.record();
      reportNote('Sending the game to the board ...');
      var answer = await call('POST', 'api/games?ticket=' + encodeURIComponent(ticket), record, stored(KeyStorage));
      if (!answer.ok) { reportNote('Not ranked: ' + answer.error); return; }
      reportNote('Ranked ' + ordinal(answer.json.rank) + ' on ' + answer.json.board + '.');
    }

    async function sendLast() {
      var record = window.zirk.record();
      if (!stored(KeyStorage)) { await open(); say('Take a name first: a game sent is a player\'s.'); return; }
      var answer = await call('POST', 'api/games', record, stored(KeyStorage));
      reportNote(answer.ok ? 'Sent: the board keeps it as yours, unranked.' : 'Not sent: ' + answer.error);
    }

    return {
      // For tests: whether the page is on a board, once it has looked.
      ready: function () { return ready; },
      present: function () { return present; },
      open: open,
      join: join,
      shown: function () { return panel !== null && !panel.hidden; },
    };
  }

  return { install: install };
})();
