// The page's sound: Web Audio.
Object.assign(Toolkit, {
  audio: null,
  cue: null,
  sounding: [],

  // Web Audio: each tone an oscillator the browser starts and stops on its own clock, the
  // tones of a cue back to back. Suspended until the page's first key press or click.
  hasWebAudio: function () {
    return typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined';
  },

  wakeSound: function () {
    if (!this.hasWebAudio()) return;
    if (!this.audio) {
      var Context = typeof AudioContext !== 'undefined' ? AudioContext : webkitAudioContext;
      this.audio = new Context();
    }
    if (this.audio.state === 'suspended') this.audio.resume();
  },

  tone: function (freq, durationMs, newCue, afterMs, fadeMs, level) {
    var audio = this.audio;
    if (!audio || audio.state !== 'running') return;
    var now = performance.now();
    if (newCue || !this.cue) {
      this.silence();
      this.cue = { at: audio.currentTime + 0.01, wall: now };
    }
    var start = this.cue.at + (now - this.cue.wall + afterMs) / 1000;
    var end = start + durationMs / 1000;
    var fade = Math.min(fadeMs / 1000, durationMs / 2000);
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = freq;
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + fade);
    gain.gain.setValueAtTime(level, end - fade);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    var self = this;
    oscillator.onended = function () {
      self.sounding = self.sounding.filter(function (o) { return o !== oscillator; });
      gain.disconnect();
    };
    oscillator.start(start);
    oscillator.stop(end);
    this.sounding.push(oscillator);
  },

  silence: function () {
    this.sounding.forEach(function (oscillator) {
      try { oscillator.stop(); } catch (e) { }
    });
    this.sounding = [];
    this.cue = null;
  }
});
