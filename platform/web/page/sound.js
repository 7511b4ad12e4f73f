// Short sounds made with Web Audio from the module's sound cues (zirk_sound_cues), which it
// reads from the player's record after the frames: no audio files. The browser allows
// sound only after a key or a click, so nothing is made before unlock(). Muting is
// remembered in localStorage.
function ZirkSound(cueBits) {
  var MutedKey = 'zirk.muted';
  var context = null;
  var unlocked = false;
  var muted = false;
  try { muted = window.localStorage.getItem(MutedKey) === '1'; } catch (ignored) { /* storage off */ }

  // A tone from frequency to endFrequency, starting after delay seconds.
  function tone(type, frequency, endFrequency, delay, length, volume) {
    var start = context.currentTime + delay;
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = type;
    oscillator.frequency.setValueAtTime(frequency, start);
    if (endFrequency !== frequency) oscillator.frequency.exponentialRampToValueAtTime(endFrequency, start + length);
    gain.gain.setValueAtTime(volume, start);
    gain.gain.exponentialRampToValueAtTime(0.0001, start + length);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(start);
    oscillator.stop(start + length);
  }

  var Effects = [
    { bit: cueBits.Lock, play: function () { tone('square', 140, 90, 0, 0.05, 0.05); } },
    { bit: cueBits.Clear, play: function (rows) {
      for (var i = 0; i < rows; ++i) tone('triangle', 440 * Math.pow(1.26, i), 440 * Math.pow(1.26, i), 0.06 * i, 0.12, 0.12);
    } },
    { bit: cueBits.SectionEnd, play: function () { tone('sine', 660, 660, 0, 0.12, 0.12); tone('sine', 990, 990, 0.12, 0.2, 0.12); } },
    { bit: cueBits.GradeUp, play: function () { [523, 659, 784].forEach(function (f, i) { tone('triangle', f, f, 0.07 * i, 0.15, 0.1); }); } },
    { bit: cueBits.MedalWon, play: function () { tone('sine', 1320, 1320, 0, 0.4, 0.1); tone('sine', 1760, 1760, 0.05, 0.35, 0.06); } },
    { bit: cueBits.TopOut, play: function () { tone('sawtooth', 400, 60, 0, 0.8, 0.1); } },
  ];

  this.unlock = function () { unlocked = true; };
  this.muted = function () { return muted; };
  this.setMuted = function (value) {
    muted = value;
    try { window.localStorage.setItem(MutedKey, muted ? '1' : '0'); } catch (ignored) { /* storage off */ }
  };

  this.play = function (cues) {
    if (cues === 0 || !unlocked || muted) return;
    if (context === null) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
    }
    var rows = (cues & cueBits.RowsMask) >>> cueBits.RowsShift;
    for (var i = 0; i < Effects.length; ++i) {
      if ((cues & Effects[i].bit) !== 0) Effects[i].play(rows);
    }
  };
}
