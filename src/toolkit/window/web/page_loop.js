// The page's timers and events call the hosted program's steps, as its main thread may never
// sleep.
Object.assign(Toolkit, {
  hosted: 0,
  timer: null,
  hidden: false,

  // From now on the page's timers and events call the program's steps.
  host: function (hosted) {
    this.hosted = hosted;
    this.stepNow();
  },

  // The steps: each says how long until the next; an event brings one at once. A hidden page
  // waits until it is seen again, rather than stepping at the browser's throttled pace.
  schedule: function (ms) {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.hidden || ms < 0) return;
    var self = this;
    this.timer = setTimeout(function () { self.timer = null; self.stepNow(); }, ms);
  },

  stepNow: function () {
    if (this.hidden || !this.hosted) return;
    var wait = _toolkit_step(this.hosted);
    if (wait === -2) {
      // The program has ended, its window and platform with it.
      this.hosted = 0;
      this.platform = 0;
    }
    this.schedule(wait);
  },

  visibility: function () {
    this.hidden = document.visibilityState === 'hidden';
    if (this.hidden) {
      this.schedule(-1);
    } else {
      this.stepNow();
    }
  }
});
