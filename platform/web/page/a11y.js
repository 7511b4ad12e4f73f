// What a screen reader hears of a game, through a polite aria-live region: the level as it
// changes (at most one level every LevelPause frames of the game, the latest), and at once
// a new section or grade. The values are the module's, read after each animation callback.
var ZirkAnnouncer = (function () {
  var LevelPause = 120;   // frames (2 s) between two levels said: a level a piece would drown the rest
  var LogLength = 200;    // announcements kept for tests
  var SectionLevels = 100, LastLevel = 999;

  function install(page, game) {
    var region = document.createElement('div');
    region.id = 'zirk-announce';
    region.setAttribute('role', 'status');
    region.setAttribute('aria-live', 'polite');
    region.setAttribute('aria-atomic', 'true');
    // Out of sight, not out of the accessibility tree.
    region.style.cssText = 'position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%);' +
      ' white-space: nowrap; left: 0; top: 0;';
    document.body.appendChild(region);
    var said = [];
    var last = null;       // { level, section, grade } last read
    var levelSaidAt = -Infinity, levelSaid = null;

    function sectionWords(section) {
      var first = section * SectionLevels, end = Math.min(first + SectionLevels - 1, LastLevel);
      return 'section ' + (section + 1) + ' of 10, levels ' + first + ' to ' + end;
    }

    function say(words) {
      region.textContent = words;
      said.push(words);
      if (said.length > LogLength) said.shift();
    }

    function read() {
      var fields = game.UTF8ToString(game._zirk_announced()).split('\t');
      return { level: Number(fields[0]), section: Number(fields[1]), grade: fields[2].trim() };
    }

    function check() {
      var mode = page.mode();
      if (mode !== 'playing' && mode !== 'watching' && mode !== 'scripted') return;
      var now = read(), time = game._zirk_frames(), parts = [];
      if (last === null) {
        parts.push('Level ' + now.level, sectionWords(now.section), 'grade ' + now.grade);
        levelSaidAt = time;
        levelSaid = now.level;
      } else {
        var levelDue = now.level !== levelSaid && time - levelSaidAt >= LevelPause;
        if (now.section !== last.section || now.grade !== last.grade || levelDue) {
          parts.push('Level ' + now.level);
          levelSaidAt = time;
          levelSaid = now.level;
        }
        if (now.section !== last.section) parts.push(sectionWords(now.section));
        if (now.grade !== last.grade) parts.push('grade ' + now.grade);
      }
      last = now;
      if (parts.length > 0) say(parts.join(', ') + '.');
    }

    page.onModeChange(function (mode) {
      if (mode === 'playing' || mode === 'watching' || mode === 'scripted') {
        last = null;
        levelSaid = null;
      }
      if (mode === 'ended' && last !== null) {
        // What the game ended at, said whatever the pause since the last level.
        var now = read();
        say('The game ended at level ' + now.level + ', grade ' + now.grade + '.');
      }
    });
    var onFrame = function () {
      check();
      window.requestAnimationFrame(onFrame);
    };
    window.requestAnimationFrame(onFrame);

    return { said: function () { return said.slice(); } };
  }

  return { install: install };
})();
