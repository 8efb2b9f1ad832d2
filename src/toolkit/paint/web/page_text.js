// The page's rasterizer's side: the browser's own text.
Object.assign(Toolkit, {
  // The browser's own text, measured and drawn in CSS pixels at the size asked for.
  canDrawText: function () {
    return typeof document !== 'undefined' && !!document.createElement('canvas').getContext('2d');
  },

  fontOf: function (family, px) { return px + 'px "' + family + '"'; },
  lineBox: function (context) {
    var metrics = context.measureText('Hg');
    return { ascent: metrics.fontBoundingBoxAscent, height: metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent };
  },

  measureText: function (text, family, px, heap, at) {
    var context = this.measuring || (this.measuring = document.createElement('canvas').getContext('2d'));
    context.font = this.fontOf(family, px);
    var line = this.lineBox(context);
    var lines = text.split('\n');
    var width = 0;
    var ink = [Infinity, Infinity, -Infinity, -Infinity];
    lines.forEach(function (piece, i) {
      var metrics = context.measureText(piece);
      width = Math.max(width, metrics.width);
      if (piece.length === 0) return;
      ink[0] = Math.min(ink[0], -metrics.actualBoundingBoxLeft);
      ink[1] = Math.min(ink[1], i * line.height + line.ascent - metrics.actualBoundingBoxAscent);
      ink[2] = Math.max(ink[2], metrics.actualBoundingBoxRight);
      ink[3] = Math.max(ink[3], i * line.height + line.ascent + metrics.actualBoundingBoxDescent);
    });
    if (ink[0] === Infinity) ink = [0, 0, 0, 0];
    heap.set([0, 0, width, lines.length * line.height, ink[0], ink[1], ink[2], ink[3]], at);
  },

  drawText: function (text, family, px, x, y, width, height, heap, mask) {
    var canvas = this.scratch || (this.scratch = document.createElement('canvas'));
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', { willReadFrequently: true });
    context.clearRect(0, 0, width, height);
    context.font = this.fontOf(family, px);
    context.fillStyle = '#ffffff';
    context.textBaseline = 'alphabetic';
    var line = this.lineBox(context);
    text.split('\n').forEach(function (piece, i) {
      context.fillText(piece, x, y + line.ascent + i * line.height);
    });
    var data = context.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; ++i) heap[mask + i] = data[4 * i + 3];
  }
});
