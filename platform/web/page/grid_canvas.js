// The console's cell grid (its size from the module) on a canvas, in the console's 16
// colours. Box-drawing and shade characters are drawn as rectangles on whole device
// pixels, so they stay crisp at any size.
function ZirkGridCanvas(canvas, columns, rows) {
  var Palette = ['#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
                 '#808080', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff'];
  var context = canvas.getContext('2d', { alpha: false });
  var shown = new Uint32Array(columns * rows);
  var cell = 1;

  // Double lines: offsets of the two strokes from the cell's middle, and their width.
  function strokes() {
    var width = Math.max(1, Math.round(cell / 8));
    var gap = Math.max(width, Math.round(cell / 5));
    return { width: width, near: Math.floor(cell / 2) - gap, far: Math.floor(cell / 2) + gap - width + 1 };
  }

  function box(x, y, character) {
    var s = strokes(), w = s.width, a = s.near, b = s.far, c = cell;
    function h(y0, x0, x1) { context.fillRect(x + x0, y + y0, x1 - x0, w); }
    function v(x0, y0, y1) { context.fillRect(x + x0, y + y0, w, y1 - y0); }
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
  function shade(x, y, character) {
    var level = character === 0x2591 ? 1 : character === 0x2592 ? 2 : character === 0x2593 ? 3 : 0;
    if (level === 0) return false;
    var dot = Math.max(1, Math.floor(cell / 4));
    for (var row = 0; row * dot < cell; ++row) {
      for (var column = 0; column * dot < cell; ++column) {
        var phase = (column + 2 * (row & 1)) & 3;
        if (level === 1 ? phase === 0 : level === 2 ? (phase & 1) === 0 : phase !== 2) {
          context.fillRect(x + column * dot, y + row * dot, Math.min(dot, cell - column * dot), Math.min(dot, cell - row * dot));
        }
      }
    }
    return true;
  }

  function drawCell(index, character, attributes) {
    var x = (index % columns) * cell, y = Math.floor(index / columns) * cell;
    context.fillStyle = Palette[(attributes >> 4) & 15];
    context.fillRect(x, y, cell, cell);
    if (character <= 0x20) return;
    context.fillStyle = Palette[attributes & 15];
    if (character === 0x2588) { context.fillRect(x, y, cell, cell); return; }
    if (box(x, y, character) || shade(x, y, character)) return;
    context.fillText(String.fromCharCode(character), x + cell / 2, y + cell / 2);
  }

  // Sizes the grid to the largest whole cell that fits the window, square cells as in the
  // console's 8 by 8 font; everything is drawn again.
  this.fit = function (width, height) {
    var ratio = window.devicePixelRatio || 1;
    cell = Math.max(1, Math.floor(Math.min(width * ratio / columns, height * ratio / rows)));
    canvas.width = cell * columns;
    canvas.height = cell * rows;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    context.font = 'bold ' + cell + 'px monospace';
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    shown.fill(0xFFFFFFFF);
  };

  // cells: two 16-bit words per cell, a character and an attribute word. Only the cells
  // that differ from what the canvas shows are drawn.
  this.draw = function (cells) {
    for (var i = 0; i < columns * rows; ++i) {
      var character = cells[2 * i], attributes = cells[2 * i + 1] & 0xFF;
      var key = character | (attributes << 16);
      if (shown[i] === key) continue;
      shown[i] = key;
      drawCell(i, character, attributes);
    }
  };
}
