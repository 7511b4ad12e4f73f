// The colours the page draws the console's 16 colours in: the console's own, one for
// colour-blind players (no red against green: the pieces and the splits' ahead and behind
// in blue and orange, after Okabe and Ito), and one of high contrast. Only the drawing
// changes: the grid's cells, the game and its record are the same in every palette. The
// choice is made in the controls dialog and kept in localStorage.
var ZirkPalette = (function () {
  var StorageKey = 'zirk.palette';
  var Palettes = {
    standard: {
      label: 'standard',
      colours: ['#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
                '#808080', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff'],
    },
    'colour-blind': {
      label: 'colour-blind (blue and orange for green and red)',
      colours: ['#000000', '#16407a', '#00664f', '#1f7f8c', '#8a3b00', '#7a3f66', '#8a6d00', '#c0c0c0',
                '#808080', '#3d8fd6', '#56b4e9', '#9ee6f0', '#e69f00', '#cc79a7', '#f0e442', '#ffffff'],
    },
    'high-contrast': {
      label: 'high contrast',
      colours: ['#000000', '#4d4dff', '#00d000', '#00d0d0', '#ff3030', '#ff40ff', '#e0e000', '#ffffff',
                '#b0b0b0', '#8080ff', '#40ff40', '#40ffff', '#ff6060', '#ff80ff', '#ffff40', '#ffffff'],
    },
  };
  Object.keys(Palettes).forEach(function (name) {
    if (Palettes[name].colours.length !== 16) throw new Error('the ' + name + ' palette needs all 16 console colours');
  });
  var listeners = [];
  var chosen = load();

  function load() {
    try {
      var kept = window.localStorage.getItem(StorageKey);
      return Object.prototype.hasOwnProperty.call(Palettes, kept) ? kept : 'standard';
    } catch (ignored) {
      return 'standard';
    }
  }

  function choose(name) {
    if (!Object.prototype.hasOwnProperty.call(Palettes, name)) throw new Error('no palette is called "' + name + '"');
    chosen = name;
    try { window.localStorage.setItem(StorageKey, name); } catch (ignored) { /* private mode */ }
    listeners.forEach(function (listener) { listener(name); });
  }

  // The palette's choice in the controls dialog, once there is one.
  function addToSettings() {
    var dialog = document.getElementById('zirk-settings');
    if (dialog === null || dialog.querySelector('select[name=palette]') !== null) return;
    var row = document.createElement('p');
    var label = document.createElement('label');
    label.append('Colours: ');
    var select = document.createElement('select');
    select.name = 'palette';
    Object.keys(Palettes).forEach(function (name) {
      var option = document.createElement('option');
      option.value = name;
      option.textContent = Palettes[name].label;
      select.appendChild(option);
    });
    select.value = chosen;
    select.addEventListener('change', function () { choose(select.value); });
    label.appendChild(select);
    row.appendChild(label);
    var message = dialog.querySelector('.message');
    dialog.insertBefore(row, message);
    listeners.push(function (name) { select.value = name; });
  }

  return {
    names: function () { return Object.keys(Palettes); },
    chosen: function () { return chosen; },
    colours: function () { return Palettes[chosen].colours.slice(); },
    choose: choose,
    onChange: function (listener) { listeners.push(listener); },
    addToSettings: addToSettings,
  };
})();
