// The start screen's practice choices: the stack kept visible, and a start at a later
// section, each a setting of its own with its own line, and below them the settings the
// next game plays with. The module takes the choice for the games the keyboard plays (a
// record plays with the settings its seed line names, a seed link with its own); while
// practising, the panel says "PRACTICE" and the settings, and so does the window's title.
// The choice is remembered in localStorage.
var ZirkPractice = (function () {
  var StorageKey = 'zirk.practice';
  var FromLevels = [100, 200, 300, 400, 500, 600, 700, 800, 900];

  function install(page, game) {
    var startScreen = document.getElementById('start');
    var button = document.getElementById('start-button');
    var choices = document.createElement('fieldset');
    choices.id = 'zirk-practice';
    choices.innerHTML = '<legend>Practice</legend>' +
      '<label class="setting"><input type="checkbox" name="visible"> Keep the stack visible (it never fades)</label>' +
      '<label class="setting">Start at <select name="from"><option value="0">level 0</option></select></label>' +
      '<p class="applies" aria-live="polite"></p>';
    var from = choices.querySelector('select'), visible = choices.querySelector('input');
    var applies = choices.querySelector('.applies');
    FromLevels.forEach(function (level) {
      var option = document.createElement('option');
      option.value = String(level);
      option.textContent = 'level ' + level;
      from.appendChild(option);
    });
    var style = document.createElement('style');
    style.textContent = '#zirk-practice { margin: 0 0 14px; border: 1px solid #808080; font: 14px sans-serif; text-align: left; }' +
      ' #zirk-practice legend { color: #ffff00; }' +
      ' #zirk-practice .setting { display: block; margin: 4px 0; }' +
      ' #zirk-practice .applies { margin: 8px 0 2px; color: #ffffff; }';
    document.head.appendChild(style);
    startScreen.insertBefore(choices, button);

    // The start screen starts on a click or Enter anywhere; these controls keep theirs.
    choices.addEventListener('click', function (event) { event.stopPropagation(); });
    ['keydown', 'keyup'].forEach(function (type) {
      choices.addEventListener(type, function (event) { if (event.code !== 'Enter') event.stopPropagation(); });
    });

    function option() {
      var words = [];
      if (visible.checked) words.push('visible');
      if (from.value !== '0') words.push('from=' + from.value);
      return words.join(',');
    }

    // The module's choice for the next games the keyboard plays; throws what is wrong.
    function tell(words) {
      var bytes = new TextEncoder().encode(words), pointer = game._malloc(bytes.length + 1);
      game.HEAPU8.set(bytes, pointer);
      game.HEAPU8[pointer + bytes.length] = 0;
      var failure = game._zirk_choose_practice(pointer);
      game._free(pointer);
      if (failure !== 0) throw new Error(game.UTF8ToString(failure));
    }

    // The settings in words: "" is the real game.
    function described(words) {
      var parts = [];
      words.split(',').forEach(function (word) {
        if (word === 'visible') parts.push('the stack kept visible');
        var level = /^from=(\d+)$/.exec(word);
        if (level) parts.push('a start at level ' + level[1]);
      });
      return parts.length === 0 ? 'the real game' : 'practice: ' + parts.join(' and ');
    }

    function choose() {
      tell(option());
      try { localStorage.setItem(StorageKey, option()); } catch (ignored) {}
      applies.textContent = 'Start plays ' + described(option()) + (option() === '' ? '.' : ', as chosen here and remembered in this browser.');
    }

    try {
      var kept = localStorage.getItem(StorageKey) || '';
      kept.split(',').forEach(function (word) {
        if (word === 'visible') visible.checked = true;
        var level = /^from=(\d+)$/.exec(word);
        if (level && FromLevels.indexOf(Number(level[1])) >= 0) from.value = level[1];
      });
    } catch (ignored) {}
    choose();
    visible.addEventListener('change', choose);
    from.addEventListener('change', choose);

    var baseTitle = document.title;
    page.onModeChange(function (mode) {
      if (mode !== 'playing' && mode !== 'watching' && mode !== 'scripted') return;
      var notes = game.UTF8ToString(game._zirk_practice_title());
      document.title = notes === '' ? baseTitle : 'ZIRK ' + notes;
    });

    return {
      // A seed link's game: its own settings (words as --practice takes them, "" for none),
      // not the remembered ones, which stay remembered for the start screen.
      forLink: function (words) {
        tell(words);
        applies.textContent = 'The link\'s game plays ' + described(words) + '.';
      },
      // The settings the start screen says apply, in words.
      applies: function () { return applies.textContent; },
      // For tests: choose as the start screen's controls do.
      set: function (settings) {
        visible.checked = !!settings.visible;
        from.value = String(settings.from || 0);
        choose();
      },
    };
  }

  return { install: install };
})();
