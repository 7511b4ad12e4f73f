// The progress view: the kept games of one setting over time, drawn by the page as SVG
// charts (each game's level and grade; the best time of each section as it stood after
// each game) with the table of best sections. The games are the kept games' index records
// (kept_games.js's index(): date, grade, level, time, section times, setting), read when
// the view opens.
var ZirkProgress = (function () {
  var Svg = 'http://www.w3.org/2000/svg';
  var Chart = { width: 640, height: 220, left: 46, right: 46, top: 12, bottom: 28 };
  var LevelCap = 999, SectionCount = 10, SectionLevels = 100, GradeCount = 18;
  var FramesPerSecond = 60;
  // Console colours (palette.js) of the lines: level, grade, then the sections in turn;
  // the sections' lines are dashed in turn too, so that no colour alone tells them apart.
  var LevelColour = 11, GradeColour = 14;
  var SectionColours = [10, 12, 11, 14, 13, 9, 15, 6, 2, 5];
  var Dashes = ['', '6 3', '2 3', '8 3 2 3'];

  // "mm:ss:hh", hundredths of a second as the report writes them.
  function clockText(frames) {
    function two(n) { return String(n).padStart(2, '0'); }
    var seconds = Math.floor(frames / FramesPerSecond);
    return two(Math.floor(seconds / 60)) + ':' + two(seconds % 60) + ':' + two(Math.floor((frames % FramesPerSecond) * 100 / FramesPerSecond));
  }
  function sectionLevels(section) {
    return section * SectionLevels + '-' + Math.min((section + 1) * SectionLevels - 1, LevelCap);
  }
  function dateText(when) { return when.slice(0, 10) + ' ' + when.slice(11, 16); }

  // The index records by setting (the real game's first), each setting's games oldest first
  // (file names sort by time), with each section's best as it stood after each game and the
  // game that held it (the first to reach it, as the bests count).
  function gamesBySetting(records) {
    var settings = {};
    records.forEach(function (record) { (settings[record.setting] = settings[record.setting] || []).push(record); });
    return Object.keys(settings).sort().map(function (setting) {
      var bests = new Array(SectionCount).fill(null), holders = new Array(SectionCount).fill(null);
      var games = settings[setting].sort(function (a, b) { return a.file < b.file ? -1 : a.file > b.file ? 1 : 0; });
      return {
        setting: setting,
        games: games.map(function (record, i) {
          record.sectionFrames.forEach(function (frames, section) {
            if (frames !== null && (bests[section] === null || frames < bests[section])) {
              bests[section] = frames;
              holders[section] = i;
            }
          });
          return { file: record.file, when: record.date, grade: record.gradeIndex, gradeText: record.grade, level: record.level,
                   time: record.timeFrames, sections: record.sectionFrames, bestSections: bests.slice(), bestGames: holders.slice() };
        }),
      };
    });
  }

  function node(name, attributes, parent) {
    var made = document.createElementNS(Svg, name);
    for (var key in attributes) made.setAttribute(key, String(attributes[key]));
    if (parent) parent.appendChild(made);
    return made;
  }
  function titled(element, words) { node('title', {}, element).textContent = words; return element; }

  // An empty chart with its frame, x axis by game and a y axis each side.
  function chart(label) {
    var svg = node('svg', { viewBox: '0 0 ' + Chart.width + ' ' + Chart.height, role: 'img', 'aria-label': label, width: '100%' });
    node('rect', { x: 0, y: 0, width: Chart.width, height: Chart.height, fill: '#000' }, svg);
    node('rect', { x: Chart.left, y: Chart.top, width: Chart.width - Chart.left - Chart.right,
                   height: Chart.height - Chart.top - Chart.bottom, fill: 'none', stroke: '#808080' }, svg);
    return svg;
  }
  function axisText(svg, x, y, words, anchor, colour) {
    var text = node('text', { x: x, y: y, 'text-anchor': anchor, fill: colour || '#c0c0c0', 'font-size': 11, 'font-family': 'sans-serif' }, svg);
    text.textContent = words;
  }

  function scales(count, high) {
    var plotWidth = Chart.width - Chart.left - Chart.right, plotHeight = Chart.height - Chart.top - Chart.bottom;
    return {
      x: function (i) { return Chart.left + (count <= 1 ? plotWidth / 2 : i * plotWidth / (count - 1)); },
      y: function (value, top) { return Chart.top + plotHeight - (value / (top || high)) * plotHeight; },
    };
  }

  function line(svg, points, colour, dash, name) {
    if (points.length === 0) return;
    var attributes = { points: points.map(function (p) { return p[0].toFixed(1) + ',' + p[1].toFixed(1); }).join(' '),
                       fill: 'none', stroke: colour, 'stroke-width': 2, 'data-series': name };
    if (dash) attributes['stroke-dasharray'] = dash;
    node('polyline', attributes, svg);
  }

  // Each game's level (left axis) and grade (right axis).
  function levelChart(games, colours, grades) {
    var svg = chart('Level and grade of each game, oldest first');
    var scale = scales(games.length, LevelCap);
    var topGrade = Math.max(1, grades - 1);
    var levelPoints = [], gradePoints = [];
    games.forEach(function (game, i) {
      var x = scale.x(i);
      levelPoints.push([x, scale.y(game.level)]);
      gradePoints.push([x, scale.y(game.grade, topGrade)]);
    });
    line(svg, levelPoints, colours[LevelColour], '', 'level');
    line(svg, gradePoints, colours[GradeColour], '6 3', 'grade');
    games.forEach(function (game, i) {
      var words = 'Game ' + (i + 1) + ', ' + dateText(game.when) + ': level ' + game.level + ', grade ' + game.gradeText;
      titled(node('circle', { cx: levelPoints[i][0], cy: levelPoints[i][1], r: 3.5, fill: colours[LevelColour],
                              'data-game': i, 'data-level': game.level }, svg), words);
      titled(node('rect', { x: gradePoints[i][0] - 3, y: gradePoints[i][1] - 3, width: 6, height: 6, fill: colours[GradeColour],
                            'data-game': i, 'data-grade': game.gradeText }, svg), words);
    });
    axisText(svg, Chart.left - 4, Chart.top + 10, String(LevelCap), 'end', colours[LevelColour]);
    axisText(svg, Chart.left - 4, Chart.height - Chart.bottom, '0', 'end', colours[LevelColour]);
    axisText(svg, Chart.left - 4, Chart.height / 2, 'level', 'end', colours[LevelColour]);
    axisText(svg, Chart.width - Chart.right + 4, Chart.height / 2, 'grade', 'start', colours[GradeColour]);
    axisText(svg, Chart.left, Chart.height - 8, games.length > 0 ? dateText(games[0].when) : '', 'start');
    axisText(svg, Chart.width - Chart.right, Chart.height - 8, games.length > 0 ? dateText(games[games.length - 1].when) : '', 'end');
    return svg;
  }

  // The best time of each section after each game: a line from the game that first closed it.
  function sectionChart(games, colours) {
    var svg = chart('Best time of each section after each game, oldest first');
    var slowest = 0;
    games.forEach(function (game) { game.bestSections.forEach(function (t) { if (t !== null) slowest = Math.max(slowest, t); }); });
    var top = Math.max(FramesPerSecond, Math.ceil(slowest / (10 * FramesPerSecond)) * 10 * FramesPerSecond);
    var scale = scales(games.length, top);
    for (var section = 0; section < SectionCount; ++section) {
      var points = [];
      games.forEach(function (game, i) {
        var best = game.bestSections[section];
        if (best === null) return;
        points.push([scale.x(i), scale.y(best)]);
        titled(node('circle', { cx: scale.x(i), cy: scale.y(best), r: 2.5, fill: colours[SectionColours[section]],
                                'data-section': section, 'data-game': i, 'data-frames': best }, svg),
               'Section ' + (section + 1) + ' (levels ' + sectionLevels(section) + ') after game ' + (i + 1) + ': best ' + clockText(best));
      });
      line(svg, points, colours[SectionColours[section]], Dashes[section % Dashes.length], 'section-' + (section + 1));
    }
    axisText(svg, Chart.left - 4, Chart.top + 10, clockText(top).slice(0, 5), 'end');
    axisText(svg, Chart.left - 4, Chart.height - Chart.bottom, '00:00', 'end');
    axisText(svg, Chart.left, Chart.height - 8, games.length > 0 ? dateText(games[0].when) : '', 'start');
    axisText(svg, Chart.width - Chart.right, Chart.height - 8, games.length > 0 ? dateText(games[games.length - 1].when) : '', 'end');
    return svg;
  }

  // The best of each section after the last game, and the game that set it.
  function bestsTable(games, colours) {
    var table = document.createElement('table');
    table.className = 'bests';
    table.createCaption().textContent = 'Best sections';
    var head = table.createTHead().insertRow();
    ['Section', 'Levels', 'Best time', 'Set in'].forEach(function (words) {
      var cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = words;
      head.appendChild(cell);
    });
    var body = table.createTBody();
    var last = games.length > 0 ? games[games.length - 1] : null;
    for (var section = 0; section < SectionCount; ++section) {
      var row = body.insertRow();
      row.dataset.section = String(section);
      var best = last === null ? null : last.bestSections[section];
      var key = row.insertCell();
      key.textContent = String(section + 1);
      key.style.color = colours[SectionColours[section]];
      row.insertCell().textContent = sectionLevels(section);
      row.insertCell().textContent = best === null ? '-' : clockText(best);
      var holder = best === null ? null : games[last.bestGames[section]];
      row.insertCell().textContent = holder ? 'game ' + (last.bestGames[section] + 1) + ', ' + dateText(holder.when) : '-';
    }
    return table;
  }

  function install(page, game) {
    var style = document.createElement('style');
    style.textContent =
      '#zirk-progress { position: fixed; left: 50%; top: 50%; transform: translate(-50%, -50%); z-index: 6;' +
      ' width: min(46em, 96vw); max-height: 92vh; overflow: auto; background: #c0c0c0; color: #000;' +
      ' border: 2px outset #fff; font: 13px sans-serif; }' +
      ' #zirk-progress h1 { margin: 0; padding: 3px 6px; font-size: 14px; background: #000080; color: #fff; }' +
      ' #zirk-progress h2 { margin: 8px 10px 2px; font-size: 13px; }' +
      ' #zirk-progress p, #zirk-progress label { display: block; margin: 6px 10px; }' +
      ' #zirk-progress svg { display: block; margin: 0 10px; width: calc(100% - 20px); }' +
      ' #zirk-progress table { margin: 6px 10px; border-collapse: collapse; font: 12px monospace; }' +
      ' #zirk-progress caption { text-align: left; font: bold 13px sans-serif; padding: 4px 0; }' +
      ' #zirk-progress th, #zirk-progress td { padding: 1px 10px 1px 4px; text-align: left; }' +
      ' #zirk-progress tbody td:first-child { background: #000; text-align: center; }' +
      ' #zirk-progress .close { text-align: center; padding: 6px 0 10px; }';
    document.head.appendChild(style);

    var opener = document.createElement('button');
    opener.id = 'zirk-progress-open';
    opener.type = 'button';
    opener.textContent = 'Progress';
    opener.dataset.keepsPause = '';
    var tools = document.getElementById('tools');
    (tools || document.body).appendChild(opener);

    var dialog = ZirkDialog.install(page, 'zirk-progress', 'Progress');
    var view = dialog.element;
    var close = dialog.hide;
    var settingShown = '';
    var drawn = Promise.resolve();

    var records = [];
    function render() {
      var data = { settings: gamesBySetting(records.map(function (record) { return Object.assign({}, record); })) };
      view.textContent = '';
      var title = document.createElement('h1');
      title.textContent = 'ZIRK Progress';
      view.appendChild(title);
      var settings = data.settings;
      if (!settings.some(function (entry) { return entry.setting === settingShown; })) settingShown = settings.length > 0 ? settings[0].setting : '';
      if (settings.length > 1) {
        var label = document.createElement('label');
        label.append('Games of ');
        var select = document.createElement('select');
        select.name = 'setting';
        settings.forEach(function (entry) {
          var option = document.createElement('option');
          option.value = entry.setting;
          option.textContent = entry.setting === '' ? 'the real game' : entry.setting;
          select.appendChild(option);
        });
        select.value = settingShown;
        select.addEventListener('change', function () { settingShown = select.value; render(); });
        label.appendChild(select);
        view.appendChild(label);
      }
      var shown = settings.filter(function (entry) { return entry.setting === settingShown; })[0];
      var games = shown ? shown.games : [];
      var colours = ZirkPalette.colours();
      if (games.length === 0) {
        var none = document.createElement('p');
        none.textContent = 'No games kept yet: play one, and it is drawn here.';
        view.appendChild(none);
      } else {
        var played = games.reduce(function (sum, entry) { return sum + entry.time; }, 0);
        var summary = document.createElement('p');
        summary.className = 'summary';
        summary.textContent = games.length + (games.length === 1 ? ' game' : ' games') + ', ' + clockText(played) +
          ' played, from ' + dateText(games[0].when) + ' to ' + dateText(games[games.length - 1].when) + '.';
        view.appendChild(summary);
        var heading = document.createElement('h2');
        heading.textContent = 'Level and grade of each game';
        view.append(heading, levelChart(games, colours, GradeCount));
        var sections = document.createElement('h2');
        sections.textContent = 'Best time of each section';
        view.append(sections, sectionChart(games, colours));
      }
      view.appendChild(bestsTable(games, colours));
      dialog.appendClose();
    }

    function open() {
      dialog.show();
      // Every kept game's index record, as the store holds them.
      var kept = window.zirk && window.zirk.kept;
      drawn = (kept ? kept.index() : Promise.resolve([])).catch(function () { return []; }).then(function (read) {
        if (view.hidden) return;
        records = read;
        render();
        view.querySelector('button[name=close]').focus();
      });
      return drawn;
    }

    opener.addEventListener('click', function () { if (view.hidden) open(); else close(true); });
    ZirkPalette.onChange(function () { if (!view.hidden) render(); });

    return {
      open: open,
      close: function () { close(true); },
      drawn: function () { return drawn; },
    };
  }

  return { install: install, clockText: clockText };
})();
