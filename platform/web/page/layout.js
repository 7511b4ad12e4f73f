// Where the page's parts go in the window: the bar of the page's buttons across the top,
// the grid's view, the panel's text and the touch buttons, which sit beside or below the
// well and the panel and never over them. Where the whole grid does not fit at a readable
// size, the view shows only the player's own well, as large as it fits: the grid itself is
// drawn whole all the same (window.zirk.screen() is the whole grid).
var ZirkLayout = (function () {
  var BarHeight = 36;     // CSS px: the page's own buttons
  var Margin = 2;         // CSS px round the window's edge
  var Gap = 4;            // CSS px between the parts
  var ReadableCell = 8;   // CSS px a cell: the whole grid at less than this is not shown
  var PanelFont = { least: 12, most: 16 };  // CSS px
  var LineExtras = [2, 1, 0];               // the panel's line beyond its font, best first
  var Thumbs = [84, 76, 68, 60, 56, 52, 48, 44];  // CSS px a touch button, best first
  var PanelParts = [1, 2];  // the panel in one column of rows, or its rows in two columns
  // The player's own well: the frame at columns 2 to 23 and a column either side of it.
  var OwnWell = { first: 1, count: 24 };
  // The touch buttons by place, in thumbs from their cluster's corner: the directions as a
  // cross, the turns one above the other to the right.
  var Cross = { width: 3, height: 3, places: { up: [1, 0], left: [0, 1], right: [2, 1], down: [1, 2] } };
  var Turns = { width: 2.2, height: 2.2, places: { 'turn-left': [0, 1.2], 'turn-right': [1.2, 0] } };
  var ToolButton = 30;    // CSS px: the touch bar's pause and hide buttons

  var advance = null;  // a bold monospace character's width per CSS px of font
  function characterAdvance() {
    if (advance === null) {
      var g = document.createElement('canvas').getContext('2d');
      g.font = 'bold 100px monospace';
      advance = g.measureText('0').width / 100;
    }
    return advance;
  }

  // The panel's text for a cell of cellCss: its first and last columns are margins and
  // are left off, its rows in parts columns side by side.
  function panelBox(cellCss, parts, extra, panelColumns, rows) {
    var font = Math.min(PanelFont.most, Math.max(PanelFont.least, Math.floor(cellCss * 0.9)));
    var line = Math.max(cellCss, font + extra);
    var partWidth = Math.ceil((panelColumns - 2) * characterAdvance() * font) + 4;
    var rowsPerPart = Math.ceil(rows / parts);
    return { font: font, line: line, parts: parts, rowsPerPart: rowsPerPart, partWidth: partWidth, partGap: 2 * Gap,
             width: parts * partWidth + (parts - 1) * 2 * Gap, height: rowsPerPart * line };
  }

  // The size the content takes in an arrangement, or null where it cannot be had.
  function measure(shape, well, panel, thumb) {
    var content = { width: well.width + Gap + panel.width, height: Math.max(well.height, panel.height) };
    if (thumb === null) return content;
    var cross = { width: Cross.width * thumb, height: Cross.height * thumb };
    var turns = { width: Turns.width * thumb, height: Turns.height * thumb };
    var band = { width: cross.width + Gap + turns.width, height: cross.height };
    if (shape === 'band') {
      return { width: Math.max(content.width, band.width), height: content.height + Gap + band.height };
    }
    if (shape === 'under') {
      var left = Math.max(well.width, band.width);
      return { width: left + Gap + panel.width, height: Math.max(well.height + Gap + band.height, panel.height) };
    }
    return { width: cross.width + 2 * Gap + content.width + 2 * Gap + turns.width, height: Math.max(content.height, cross.height) };
  }

  // The best arrangement of a view of viewColumns columns: the largest cell, then the
  // roomiest panel lines and the largest thumbs.
  function best(size, grid, viewColumns, touch) {
    var room = { width: size.width - 2 * Margin, height: size.height - BarHeight - Margin };
    var portrait = size.height > size.width;
    var shapes = !touch ? ['row'] : portrait ? ['band', 'under'] : ['sides'];
    var thumbs = touch ? Thumbs : [null];
    var found = null;
    for (var cell = Math.floor(Math.min(room.width / viewColumns, room.height / grid.rows) * size.ratio); cell >= 1; --cell) {
      var cellCss = cell / size.ratio;
      var well = { width: viewColumns * cellCss, height: grid.rows * cellCss };
      for (var e = 0; e < LineExtras.length; ++e) {
        for (var p = 0; p < PanelParts.length; ++p) {
          var panel = panelBox(cellCss, PanelParts[p], LineExtras[e], grid.panelColumns, grid.rows);
          for (var s = 0; s < shapes.length; ++s) {
            for (var t = 0; t < thumbs.length; ++t) {
              var needs = measure(shapes[s], well, panel, thumbs[t]);
              if (needs.width > room.width || needs.height > room.height) continue;
              var score = LineExtras[e] * 100 - p * 1000 + (thumbs[t] || 0);
              if (found === null || score > found.score) {
                found = { score: score, cell: cell, cellCss: cellCss, shape: shapes[s], thumb: thumbs[t], panel: panel, well: well, needs: needs };
              }
            }
          }
        }
      }
      if (found !== null) return found;
    }
    return null;
  }

  // The plan for a window of size {width, height, ratio} (CSS px and device pixels per CSS
  // px); grid {columns, rows, panelColumns}; touch: the touch buttons are shown. Every box
  // in CSS px from the window's corner.
  function plan(size, grid, touch) {
    var whole = best(size, grid, grid.columns, touch);
    var own = whole !== null && whole.cellCss >= ReadableCell ? null : best(size, grid, OwnWell.count, touch);
    var chosen = own !== null ? own : whole;
    if (chosen === null) chosen = { cell: 1, cellCss: 1 / size.ratio, shape: 'row', thumb: null,
                                    panel: panelBox(1, 1, 0, grid.panelColumns, grid.rows), well: { width: grid.columns, height: grid.rows },
                                    needs: { width: grid.columns, height: grid.rows } };
    var cellCss = chosen.cellCss, panel = chosen.panel, thumb = chosen.thumb;
    var room = { x: Margin, y: BarHeight, width: size.width - 2 * Margin, height: size.height - BarHeight - Margin };
    var left = room.x + Math.max(0, (room.width - chosen.needs.width) / 2);
    var top = room.y + Math.max(0, (room.height - chosen.needs.height) / 2);
    var result = {
      cell: chosen.cell, cellCss: cellCss, own: own !== null, shape: chosen.shape, thumb: thumb,
      viewFirstColumn: own !== null ? OwnWell.first : 0, bar: BarHeight,
      view: null, panel: null, buttons: {},
    };
    var well = chosen.well;
    var turnsWidth = thumb === null ? 0 : Turns.width * thumb;
    // The panel left of the well, as in every home; the touch buttons beside or under them.
    var wellColumn = thumb === null ? well.width : Math.max(well.width, (Cross.width + Turns.width) * thumb + Gap);
    var panelX = chosen.shape === 'sides' ? left + Cross.width * thumb + 2 * Gap : left;
    var columnX = panelX + panel.width + Gap;
    var wellX = chosen.shape === 'under' ? columnX + Math.max(0, (wellColumn - well.width) / 2) : columnX;
    result.view = { x: wellX, y: top, width: well.width, height: well.height };
    result.panel = { x: panelX, y: top, width: panel.width, height: panel.height, font: panel.font, line: panel.line,
                     parts: panel.parts, rowsPerPart: panel.rowsPerPart, partWidth: panel.partWidth, partGap: panel.partGap };
    if (thumb !== null) {
      var cross = null, turns = null;
      if (chosen.shape === 'sides') {
        var middle = top + chosen.needs.height / 2;
        cross = { x: left, y: middle - Cross.height * thumb / 2 };
        turns = { x: wellX + well.width + 2 * Gap, y: middle - Turns.height * thumb / 2 };
      } else {
        var bandTop = chosen.shape === 'band' ? top + Math.max(well.height, panel.height) + Gap : top + well.height + Gap;
        var bandLeft = chosen.shape === 'band' ? left : columnX;
        var bandWidth = chosen.shape === 'band' ? chosen.needs.width : wellColumn;
        cross = { x: bandLeft, y: bandTop };
        turns = { x: bandLeft + bandWidth - turnsWidth, y: bandTop + (Cross.height - Turns.height) * thumb };
      }
      [[Cross, cross], [Turns, turns]].forEach(function (pair) {
        for (var place in pair[0].places) {
          var at = pair[0].places[place];
          result.buttons[place] = { x: pair[1].x + at[0] * thumb, y: pair[1].y + at[1] * thumb, width: thumb, height: thumb };
        }
      });
      // The pause and the hide buttons at the bar's right end.
      var barTop = (BarHeight - ToolButton) / 2;
      result.buttons.pause = { x: size.width - Margin - ToolButton, y: barTop, width: ToolButton, height: ToolButton };
      result.buttons.hide = { x: size.width - Margin - 2 * ToolButton - Gap, y: barTop, width: ToolButton, height: ToolButton };
      result.barRight = 2 * ToolButton + 2 * Gap + Margin;
    } else {
      result.barRight = 0;
    }
    return result;
  }

  function px(value) { return Math.round(value * 100) / 100 + 'px'; }

  // Puts the page's elements where plan says.
  function place(result) {
    var view = document.getElementById('view'), side = document.getElementById('side');
    var grid = document.getElementById('grid'), bar = document.getElementById('bar');
    view.style.left = px(result.view.x);
    view.style.top = px(result.view.y);
    view.style.width = px(result.view.width);
    view.style.height = px(result.view.height);
    grid.style.marginLeft = px(-result.viewFirstColumn * result.cellCss);
    side.style.left = px(result.panel.x);
    side.style.top = px(result.panel.y);
    side.style.width = px(result.panel.width);
    // The status line lies over the panel's top rows, which are left for it: those of its
    // first column only, where the rows go in two.
    var status = document.getElementById('status');
    if (status !== null) {
      status.style.right = 'auto';
      status.style.width = px(result.panel.partWidth);
      status.style.boxSizing = 'border-box';
    }
    document.body.dataset.view = result.own ? 'own' : 'whole';
    document.documentElement.style.setProperty('--bar', result.bar + 'px');
    if (bar !== null) bar.style.right = result.barRight + 'px';
    var settingsOpener = document.getElementById('zirk-settings-open');
    if (settingsOpener !== null && bar !== null && settingsOpener.parentNode !== bar) bar.insertBefore(settingsOpener, bar.firstChild);
    var touch = document.getElementById('zirk-touch');
    if (touch === null) return;
    touch.querySelectorAll('button[data-place]').forEach(function (button) {
      var box = result.buttons[button.dataset.place];
      if (!box) return;
      button.style.left = px(box.x);
      button.style.top = px(box.y);
      button.style.right = 'auto';
      button.style.bottom = 'auto';
      button.style.width = px(box.width);
      button.style.height = px(box.height);
      button.style.fontSize = px(box.width * 0.4);
    });
  }

  var listeners = [];
  var watched = false;
  // listener() is called whenever the plan may change: the window's size, the touch
  // buttons shown or hidden.
  function onChange(listener) {
    listeners.push(listener);
    if (watched) return;
    watched = true;
    window.addEventListener('resize', function () { listeners.forEach(function (l) { l(); }); });
    var observer = new MutationObserver(function () { listeners.forEach(function (l) { l(); }); });
    var watchTouch = function () {
      var touch = document.getElementById('zirk-touch');
      if (touch !== null) observer.observe(touch, { attributes: true, attributeFilter: ['hidden'] });
      return touch !== null;
    };
    if (!watchTouch()) document.addEventListener('DOMContentLoaded', watchTouch);
  }

  function touchShown() {
    var touch = document.getElementById('zirk-touch');
    return touch !== null && !touch.hidden;
  }

  return { plan: plan, place: place, onChange: onChange, touchShown: touchShown, ReadableCell: ReadableCell };
})();
