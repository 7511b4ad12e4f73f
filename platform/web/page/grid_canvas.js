// A grid of console cells (its size from the module) on a canvas, in the console's 16
// colours. Each character in each colour pair is drawn once into an atlas, on whole device
// pixels so that it stays crisp at any size, and from there onto the grid with drawImage.
// Drawing stops at a deadline, so that no callback runs long (a resize draws every cell,
// thousands of them at a devicePixelRatio of 2): the cells left are drawn by catchUp at the
// next callbacks.
// desynchronized: a low-latency canvas, drawn past the compositor where the browser can.
function ZirkGridCanvas(canvas, columns, rows, desynchronized) {
  var Palette = ['#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
                 '#808080', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff'];
  var AtlasColumns = 32;
  var context = canvas.getContext('2d', { alpha: false, desynchronized: desynchronized === true });
  var atlas = document.createElement('canvas');
  var atlasContext = null;
  var slots = new Map();  // character | attributes << 16 -> slot in the atlas
  var shown = new Uint32Array(columns * rows);
  var cell = 1;
  var behind = false;  // cells differ from what the canvas shows: the deadline came first
  var CellsBetweenClockReads = 64;

  // Double lines: offsets of the two strokes from the cell's middle, and their width.
  function strokes() {
    var width = Math.max(1, Math.round(cell / 8));
    var gap = Math.max(width, Math.round(cell / 5));
    return { width: width, near: Math.floor(cell / 2) - gap, far: Math.floor(cell / 2) + gap - width + 1 };
  }

  function box(g, x, y, character) {
    var s = strokes(), w = s.width, a = s.near, b = s.far, c = cell;
    function h(y0, x0, x1) { g.fillRect(x + x0, y + y0, x1 - x0, w); }
    function v(x0, y0, y1) { g.fillRect(x + x0, y + y0, w, y1 - y0); }
    switch (character) {
      case 0x2550: h(a, 0, c); h(b, 0, c); return true;                              // ═
      case 0x2551: v(a, 0, c); v(b, 0, c); return true;                              // ║
      case 0x2554: h(a, a, c); v(a, a, c); h(b, b, c); v(b, b, c); return true;      // ╔
      case 0x2557: h(a, 0, b + w); v(b, a, c); h(b, 0, a + w); v(a, b, c); return true;  // ╗
      case 0x255A: v(a, 0, b + w); h(b, a, c); v(b, 0, a + w); h(a, b, c); return true;  // ╚
      case 0x255D: v(b, 0, b + w); h(b, 0, b + w); v(a, 0, a + w); h(a, 0, a + w); return true;  // ╝
    }
    return false;
  }

  // Shades: one dot in four (░), two in four (▒), three in four (▓), on a grid of dots
  // a quarter of the cell wide, as the console's raster font has them.
  function shade(g, x, y, character) {
    var level = character === 0x2591 ? 1 : character === 0x2592 ? 2 : character === 0x2593 ? 3 : 0;
    if (level === 0) return false;
    var dot = Math.max(1, Math.floor(cell / 4));
    for (var row = 0; row * dot < cell; ++row) {
      for (var column = 0; column * dot < cell; ++column) {
        var phase = (column + 2 * (row & 1)) & 3;
        if (level === 1 ? phase === 0 : level === 2 ? (phase & 1) === 0 : phase !== 2) {
          g.fillRect(x + column * dot, y + row * dot, Math.min(dot, cell - column * dot), Math.min(dot, cell - row * dot));
        }
      }
    }
    return true;
  }

  function drawGlyph(g, x, y, character, attributes) {
    g.fillStyle = Palette[(attributes >> 4) & 15];
    g.fillRect(x, y, cell, cell);
    if (character <= 0x20) return;
    g.fillStyle = Palette[attributes & 15];
    if (character === 0x2588) { g.fillRect(x, y, cell, cell); return; }
    if (box(g, x, y, character) || shade(g, x, y, character)) return;
    g.save();
    g.beginPath();
    g.rect(x, y, cell, cell);
    g.clip();
    g.fillText(String.fromCharCode(character), x + cell / 2, y + cell / 2);
    g.restore();
  }

  function setUpAtlas(height) {
    atlas.width = AtlasColumns * cell;
    atlas.height = height * cell;
    atlasContext = atlas.getContext('2d', { alpha: false });
    atlasContext.font = 'bold ' + cell + 'px monospace';
    atlasContext.textAlign = 'center';
    atlasContext.textBaseline = 'middle';
  }

  // The atlas slot of a character in a colour pair, drawn the first time it is asked for.
  function slot(key) {
    var found = slots.get(key);
    if (found !== undefined) return found;
    var index = slots.size;
    if (index >= AtlasColumns * (atlas.height / cell)) {
      // Full: twice the rows, the glyphs so far copied over.
      var old = document.createElement('canvas');
      old.width = atlas.width; old.height = atlas.height;
      old.getContext('2d').drawImage(atlas, 0, 0);
      setUpAtlas(2 * atlas.height / cell);
      atlasContext.drawImage(old, 0, 0);
    }
    drawGlyph(atlasContext, (index % AtlasColumns) * cell, Math.floor(index / AtlasColumns) * cell, key & 0xFFFF, key >>> 16);
    slots.set(key, index);
    return index;
  }

  // A blank cell is its background alone, whatever its character and foreground: a new
  // canvas, all black, already shows every blank cell on black.
  function keyOf(cells, index) {
    var character = cells[2 * index], attributes = cells[2 * index + 1] & 0xFF;
    return character <= 0x20 ? (attributes & 0xF0) << 16 : character | attributes << 16;
  }

  function drawCell(index, key) {
    shown[index] = key;
    var at = slot(key);
    context.drawImage(atlas, (at % AtlasColumns) * cell, Math.floor(at / AtlasColumns) * cell, cell, cell,
                      (index % columns) * cell, Math.floor(index / columns) * cell, cell, cell);
  }

  // Cells of cellSize device pixels; nothing is shown until drawn again.
  this.fit = function (cellSize, ratio) {
    // The player's palette (palette.js) is taken here: a new one is drawn by fitting again.
    if (typeof ZirkPalette !== 'undefined') Palette = ZirkPalette.colours();
    cell = cellSize;
    canvas.width = cell * columns;
    canvas.height = cell * rows;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    slots.clear();
    setUpAtlas(16);
    // A new canvas is all black: what a blank cell (character 0 on black) looks like.
    context.fillStyle = Palette[0];
    context.fillRect(0, 0, canvas.width, canvas.height);
    shown.fill(0);
    behind = true;
  };

  // Draws the cells among indices (count of them; null: every cell) that differ from what
  // the canvas shows, until deadline (performance.now); true when all are drawn. The atlas
  // is drawn first: a canvas read between its writes costs a copy of it each time.
  function draw(cells, indices, count, deadline) {
    for (var i = 0; i < count; ++i) {
      var index = indices === null ? i : indices[i], key = keyOf(cells, index);
      if (shown[index] !== key) slot(key);
    }
    for (var i = 0; i < count; ++i) {
      var index = indices === null ? i : indices[i], key = keyOf(cells, index);
      if (shown[index] === key) continue;
      if (i % CellsBetweenClockReads === 0 && performance.now() > deadline) {
        behind = true;
        return false;
      }
      drawCell(index, key);
    }
    // Every cell looked at and drawn: nothing left behind.
    if (indices === null) behind = false;
    return true;
  }

  // cells: two 16-bit words per cell, a character and an attribute word. list: the indices
  // of the count cells to draw.
  this.drawListed = function (cells, list, count, deadline) { draw(cells, list, count, deadline); };

  // Draws the cells that differ from what the canvas shows.
  this.drawChanged = function (cells, deadline) { draw(cells, null, columns * rows, deadline); };

  // Cells left by a deadline, drawn now, until the next.
  this.behind = function () { return behind; };
  this.catchUp = function (cells, deadline) {
    if (behind) draw(cells, null, columns * rows, deadline);
  };

  // The characters shown, one line per row, trailing spaces left off.
  this.text = function () { return ZirkCellsText(shown, columns, rows); };
}

// Cells as the grid and the panel keep them (a character | attributes << 16 each) as text:
// one line per row, trailing spaces left off, a blank or control character a space.
function ZirkCellsText(shown, columns, rows) {
  var lines = [];
  for (var row = 0; row < rows; ++row) {
    var line = '';
    for (var column = 0; column < columns; ++column) {
      var character = shown[row * columns + column] & 0xFFFF;
      line += character === 0xFFFF || character < 0x20 ? ' ' : String.fromCharCode(character);
    }
    lines.push(line.replace(/ +$/, ''));
  }
  return lines.join('\n');
}
