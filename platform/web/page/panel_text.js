// The side panel as text: its rows of console cells drawn as runs of characters in a bold
// monospace font at the font's own spacing (not one letter a square cell), at the size
// layout.js gives, its rows in one column or in two side by side. The panel's first and
// last columns are margins and are not drawn. Colours from the console's palette.
function ZirkPanelText(canvas, columns, rows) {
  var context = canvas.getContext('2d', { alpha: false });
  var shown = new Uint32Array(columns * rows);
  var dirty = new Uint8Array(rows);
  var box = null, ratio = 1, behind = false;
  var palette = ZirkPalette.colours();

  function rowOrigin(row) {
    var part = Math.floor(row / box.rowsPerPart);
    return { x: (part * (box.partWidth + box.partGap) + 2) * ratio, y: (row % box.rowsPerPart) * box.line * ratio };
  }

  function drawRow(row) {
    var at = rowOrigin(row), line = box.line * ratio;
    var advance = context.measureText('0').width;
    context.fillStyle = palette[0];
    context.fillRect(at.x - 2 * ratio, at.y, box.partWidth * ratio, line);
    for (var column = 1; column < columns - 1;) {
      var key = shown[row * columns + column], attributes = key >>> 16;
      var end = column + 1;
      while (end < columns - 1 && (shown[row * columns + end] >>> 16) === attributes) ++end;
      var text = '';
      for (var c = column; c < end; ++c) {
        var character = shown[row * columns + c] & 0xFFFF;
        text += character < 0x20 || character === 0xFFFF ? ' ' : String.fromCharCode(character);
      }
      var x = at.x + (column - 1) * advance;
      if (((attributes >> 4) & 15) !== 0) {
        context.fillStyle = palette[(attributes >> 4) & 15];
        context.fillRect(x, at.y, (end - column) * advance, line);
      }
      if (text.trim() !== '') {
        context.fillStyle = palette[attributes & 15];
        context.fillText(text, x, at.y + line / 2);
      }
      column = end;
    }
  }

  // layout: the panel's box from ZirkLayout.plan; nothing is shown until drawn again.
  this.fit = function (layout, devicePixelRatio) {
    box = layout;
    ratio = devicePixelRatio;
    palette = ZirkPalette.colours();
    canvas.width = Math.round(box.width * ratio);
    canvas.height = Math.round(box.height * ratio);
    canvas.style.width = box.width + 'px';
    canvas.style.height = box.height + 'px';
    canvas.dataset.fontPx = String(box.font);
    context.font = 'bold ' + box.font * ratio + 'px monospace';
    context.textBaseline = 'middle';
    context.textAlign = 'left';
    context.fillStyle = palette[0];
    context.fillRect(0, 0, canvas.width, canvas.height);
    shown.fill(0);
    dirty.fill(1);
  };

  // cells: two 16-bit words per cell, a character and an attribute word. The rows that
  // changed are drawn until deadline (performance.now); the rest stay due for the next call.
  this.drawChanged = function (cells, deadline) {
    if (box === null) return;
    for (var i = 0; i < columns * rows; ++i) {
      var key = cells[2 * i] | ((cells[2 * i + 1] & 0xFF) << 16);
      if (shown[i] !== key) { shown[i] = key; dirty[Math.floor(i / columns)] = 1; }
    }
    behind = false;
    for (var row = 0; row < rows; ++row) {
      if (!dirty[row]) continue;
      if (deadline !== undefined && performance.now() > deadline) { behind = true; return; }
      drawRow(row);
      dirty[row] = 0;
    }
  };

  // Rows a deadline left, for the page to draw in its next callback.
  this.behind = function () { return behind; };

  // The characters shown, one line per row, trailing spaces left off.
  this.text = function () { return ZirkCellsText(shown, columns, rows); };
}
