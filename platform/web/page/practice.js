// The start screen's practice choices: the stack kept visible, and a start at a later
// section. The module takes the choice for the games the keyboard plays (a record plays
// with the settings its seed line names); while practising, the panel says "PRACTICE" and
// the settings, and so does the window's title. The choice is remembered in localStorage.
var ZirkPractice = (function () {
  var StorageKey = 'zirk.practice';
  var FromLevels = [100, 200, 300, 400, 500, 600, 700, 800, 900];

  function install(page, game) {
    var startScreen = document.getElementById('start');
    var button = document.getElementById('start-button');
    var choices = document.createElement('fieldset');
    choices.id = 'zirk-practice';
    choices.innerHTML = '<legend>Practice</legend>' +
      '<label><input type="checkbox" name="visible"> visible: the stack never fades</label> ' +
      '<label>from <select name="from"><option value="0">level 0 (the real game)</option></select></label>';
    var from = choices.querySelector('select'), visible = choices.querySelector('input');
    FromLevels.forEach(function (level) {
      var option = document.createElement('option');
      option.value = String(level);
      option.textContent = 'level ' + level;
      from.appendChild(option);
    });
    var style = document.createElement('style');
    style.textContent = '#zirk-practice { margin: 0 0 14px; border: 1px solid #808080; font: 14px sans-serif; }' +
      ' #zirk-practice legend { color: #ffff00; }';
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

    function choose() {
      var bytes = new TextEncoder().encode(option()), pointer = game._malloc(bytes.length + 1);
      game.HEAPU8.set(bytes, pointer);
      game.HEAPU8[pointer + bytes.length] = 0;
      var failure = game._zirk_choose_practice(pointer);
      game._free(pointer);
      if (failure !== 0) throw new Error(game.UTF8ToString(failure));
      try { localStorage.setItem(StorageKey, option()); } catch (ignored) {}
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
