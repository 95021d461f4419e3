// Canvas drawing: candles, axes, marks, the position line, max/min marks and
// the crosshair. Every text goes to the screen through fillText, or through
// textContent for the notice.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.render = (function () {
  var M = TVC.model;
  var AXIS_W = 72, TIME_H = 22, TOP = 22;
  var WORKING_MAX_W = 220, WORKING_MAX_ROWS = 8;
  var canvas = null, ctx = null, noticeEl = null;
  var pending = false;
  var hits = [];             // hit boxes of the last frame: marks and corner entries
  var texts = [];            // boxes of the settled texts of the last frame, none over another
  var lastMs = 0;
  // The frame's still part (background, grid, time labels and every candle
  // but the forming one) is kept in a canvas of its own and drawn again only
  // when what it shows changed: a poll that moves the forming bar, a
  // pointer move or a mark redraws the rest over a copy of it.
  var base = null, baseKey = '', baseBars = null;
  var owed = false;          // a frame asked for while the page was hidden
  var frames = 0;

  function attach(c, notice) {
    canvas = c;
    ctx = c.getContext('2d');
    noticeEl = notice;
    window.addEventListener('resize', request);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible' && owed) {
        owed = false;
        request();
      }
    });
  }

  // One draw per frame however many changes asked for it. A hidden chart (a
  // tab behind another) draws nothing: the frame it owes comes when it
  // shows. The timer covers a frame that animation frames do not bring.
  function request() {
    var p = TVC.page;
    if (p)
      p.drawn = false;
    if (document.visibilityState === 'hidden') {
      owed = true;
      return;
    }
    if (pending)
      return;
    pending = true;
    var done = false;
    var run = function () {
      if (done)
        return;
      done = true;
      pending = false;
      draw();
    };
    requestAnimationFrame(run);
    setTimeout(run, 50);
  }

  function sizeCanvas() {
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, canvas.clientWidth), h = Math.max(1, canvas.clientHeight);
    if (canvas.width !== Math.round(w * dpr) || canvas.height !== Math.round(h * dpr)) {
      canvas.width = Math.round(w * dpr);
      canvas.height = Math.round(h * dpr);
    }
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    return { w: w, h: h };
  }

  // The empty bars right of the newest: the offset's bars at the page's
  // own spacing, as many pixels at most when zoomed in, so the live bar
  // stays at the right edge (five bars at 60 px left the right half of a
  // chart saved zoomed in empty).
  var OPENING = TVC.newPage({}).view;
  function rightRoom(v) {
    return Math.min(v.rightOffset, v.rightOffset * OPENING.barSpacing / v.barSpacing);
  }

  // Where bars and prices sit on screen for the current state.
  function geometry(p, w, h) {
    var n = p.bars.length;
    var v = p.view;
    var plotW = Math.max(10, w - AXIS_W), plotH = Math.max(10, h - TIME_H - TOP);
    var sp = v.barSpacing;
    var shift = n - 1 + rightRoom(v) - v.scroll;      // the (fractional) index at the right edge
    var indexAt = function (x) { return shift - ((plotW - x) / sp - 0.5); };
    var xOf = function (i) { return plotW - (shift - i + 0.5) * sp; };
    var first = Math.max(0, Math.floor(indexAt(0)));
    var last = Math.min(n - 1, Math.ceil(indexAt(plotW)));
    var lo = Infinity, hi = -Infinity;
    for (var i = first; i <= last; ++i) {
      var b = p.bars[i];
      if (b.low < lo) lo = b.low;
      if (b.high > hi) hi = b.high;
    }
    if (!(hi >= lo)) {
      lo = 0; hi = 1;
    }
    if (hi - lo < 1e-9) {
      var pad0 = Math.max(Math.abs(hi) * 0.01, 1e-6);
      lo -= pad0; hi += pad0;
    }
    var pad = (hi - lo) * 0.08;
    lo -= pad; hi += pad;
    var yOf = function (price) { return TOP + (hi - price) / (hi - lo) * plotH; };
    var priceAt = function (y) { return hi - (y - TOP) / plotH * (hi - lo); };
    return { w: w, h: h, plotW: plotW, plotH: plotH, top: TOP, first: first, last: last, n: n,
             spacing: sp, lo: lo, hi: hi, xOf: xOf, yOf: yOf, indexAt: indexAt, priceAt: priceAt };
  }

  function currentGeometry() {
    var p = TVC.page;
    if (!p || !canvas)
      return null;
    return geometry(p, Math.max(1, canvas.clientWidth), Math.max(1, canvas.clientHeight));
  }

  function niceStep(range, count) {
    var raw = range / Math.max(1, count);
    var mag = Math.pow(10, Math.floor(Math.log(raw) / Math.LN10));
    var f = raw / mag;
    return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * mag;
  }

  function priceText(p, price) {
    var info = p.info || { pricescale: 100, fractional: false };
    return M.formatPrice(price, info.pricescale, info.fractional, info.grid);
  }

  // The candles of the bars from..to (indices).
  function drawCandles(g, p, pal, from, to) {
    var half = Math.max(0.5, Math.floor(g.spacing * 0.35));
    // A body one pixel wide covers the wick's own pixels: at such a zoom
    // (2,000 bars in view) the wicks alone draw the same picture.
    var bodied = half > 0.5;
    var groups = [[pal.up, true], [pal.down, false]];
    for (var k = 0; k < 2; ++k) {
      var rising = groups[k][1];
      ctx.beginPath();
      var bodies = new Path2D();
      for (var i = from; i <= to; ++i) {
        var b = p.bars[i];
        if ((b.close >= b.open) !== rising)
          continue;
        var x = Math.round(g.xOf(i)) + 0.5;
        ctx.moveTo(x, g.yOf(b.high));
        ctx.lineTo(x, g.yOf(b.low));
        if (!bodied)
          continue;
        var y0 = g.yOf(Math.max(b.open, b.close)), y1 = g.yOf(Math.min(b.open, b.close));
        bodies.rect(x - half, y0, half * 2, Math.max(1, y1 - y0));
      }
      ctx.strokeStyle = groups[k][0];
      ctx.lineWidth = 1;
      ctx.stroke();
      ctx.fillStyle = groups[k][0];
      if (bodied)
        ctx.fill(bodies);
    }
  }

  // The price axis's labels: [text, y] at round steps of the range.
  function axisLabels(g, p) {
    var step = niceStep(g.hi - g.lo, Math.max(2, Math.floor(g.plotH / 40)));
    var labels = [];
    for (var v = Math.ceil(g.lo / step) * step; v <= g.hi; v += step)
      labels.push([priceText(p, v), Math.round(g.yOf(v)) + 0.5]);
    return labels;
  }

  // Grid, time labels and the axis lines.
  function drawAxes(g, p, pal) {
    ctx.font = '11px sans-serif';
    ctx.textBaseline = 'middle';
    ctx.beginPath();
    axisLabels(g, p).forEach(function (l) {
      ctx.moveTo(0, l[1]);
      ctx.lineTo(g.plotW, l[1]);
    });
    var every = Math.max(1, Math.ceil(110 / g.spacing));
    var times = [];
    for (var i = g.first - (g.first % every); i <= g.last; i += every) {
      if (i < g.first)
        continue;
      var x = Math.round(g.xOf(i)) + 0.5;
      ctx.moveTo(x, g.top);
      ctx.lineTo(x, g.top + g.plotH);
      times.push([M.timeText(p.bars[i].time, p.timezone, p.resolution), x]);
    }
    ctx.strokeStyle = pal.grid;
    ctx.stroke();
    ctx.fillStyle = pal.muted;
    ctx.textAlign = 'center';
    times.forEach(function (t) {
      var half = ctx.measureText(t[0]).width / 2;
      if (t[1] - half >= 0 && t[1] + half <= g.plotW)   // no label cut at either end
        ctx.fillText(t[0], t[1], g.top + g.plotH + TIME_H / 2);
    });
    ctx.strokeStyle = pal.axis;
    ctx.beginPath();
    ctx.moveTo(g.plotW + 0.5, 0);
    ctx.lineTo(g.plotW + 0.5, g.h);
    ctx.moveTo(0, g.top + g.plotH + 0.5);
    ctx.lineTo(g.w, g.top + g.plotH + 0.5);
    ctx.stroke();
  }

  // What the still part shows: the size, the look, the visible bars and
  // their scale.
  function baseKeyOf(g, p, dpr) {
    return [canvas.width, canvas.height, dpr, TVC.themes.theme(), TVC.themes.colour(), g.first, g.last, g.lo, g.hi,
            g.spacing, g.xOf(0), p.timezone, p.resolution].join('|');
  }

  // Whether every bar but the forming one is the one drawn: merging keeps
  // the objects of the bars it does not replace.
  function sameStillBars(a, b) {
    if (a === b)
      return true;
    if (!a || !b || a.length !== b.length)
      return false;
    for (var i = 0; i < a.length - 1; ++i) {
      if (a[i] !== b[i])
        return false;
    }
    return true;
  }

  // Copies the still part onto the frame, drawing it first when it changed.
  function drawBase(g, p, pal, s, dpr) {
    var key = baseKeyOf(g, p, dpr);
    if (!base)
      base = document.createElement('canvas');
    if (key !== baseKey || !sameStillBars(p.bars, baseBars)) {
      base.width = canvas.width;
      base.height = canvas.height;
      var frame = ctx;
      ctx = base.getContext('2d');
      ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
      ctx.fillStyle = pal.bg;
      ctx.fillRect(0, 0, s.w, s.h);
      drawAxes(g, p, pal);
      drawCandles(g, p, pal, g.first, Math.min(g.last, g.n - 2));
      ctx = frame;
      baseKey = key;
      baseBars = p.bars;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(base, 0, 0);
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    if (g.last === g.n - 1)
      drawCandles(g, p, pal, g.n - 1, g.n - 1);
  }

  // Price labels of the axis after the tags on it: a label the last-price
  // tag would cover is left out.
  function drawPriceLabels(g, labels, pal) {
    ctx.font = '11px sans-serif';
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    ctx.fillStyle = pal.muted;
    labels.forEach(function (l) {
      var box = { x0: g.plotW + 6, y0: l[1] - 7, x1: g.plotW + 6 + ctx.measureText(l[0]).width, y1: l[1] + 7 };
      if (box.y0 < g.top - 2 || !isFree(box))
        return;
      claim('axis', box);
      ctx.fillText(l[0], box.x0, l[1]);
    });
  }

  function overlaps(a, b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }

  function isFree(box) {
    for (var i = 0; i < texts.length; ++i) {
      if (overlaps(box, texts[i].box))
        return false;
    }
    return true;
  }

  function claim(kind, box) {
    texts.push({ kind: kind, box: box });
    return box;
  }

  // The first of the candidate boxes that overlaps no text drawn so far;
  // null when every candidate does.
  function firstFree(candidates) {
    for (var i = 0; i < candidates.length; ++i) {
      if (isFree(candidates[i]))
        return candidates[i];
    }
    return null;
  }

  function tag(text, x, y, bg, fg, align) {
    ctx.font = '11px sans-serif';
    var w = ctx.measureText(text).width + 8;
    var x0 = align === 'right' ? x - w : x;
    ctx.fillStyle = bg;
    ctx.fillRect(x0, y - 8, w, 16);
    ctx.fillStyle = fg;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    ctx.fillText(text, x0 + 4, y);
    return { x0: x0, y0: y - 8, x1: x0 + w, y1: y + 8 };
  }

  // A dashed line across the plot at a price with its tag at tagX; false
  // when the price is outside the plot.
  // tagXs: where the tag may go, in order of preference; the first place
  // free of other texts is taken (the first when none is).
  function priceLine(g, price, colour, dash, text, tagXs, kind) {
    var y = Math.round(g.yOf(price)) + 0.5;
    if (y < g.top || y > g.top + g.plotH)
      return false;
    ctx.setLineDash(dash);
    ctx.strokeStyle = colour;
    ctx.beginPath();
    ctx.moveTo(0, y);
    ctx.lineTo(g.plotW, y);
    ctx.stroke();
    ctx.setLineDash([]);
    ctx.font = '11px sans-serif';
    var w = ctx.measureText(text).width + 8;
    var spots = tagXs.map(function (x) { return { x0: x, y0: y - 8, x1: x + w, y1: y + 8 }; });
    var spot = firstFree(spots) || spots[0];
    claim(kind, tag(text, spot.x0, y, colour, '#FFFFFF'));
    return true;
  }

  function drawLastPrice(g, p, pal) {
    var b = p.bars[p.bars.length - 1];
    priceLine(g, b.close, b.close >= b.open ? pal.up : pal.down, [2, 3], priceText(p, b.close), [g.plotW + 1], 'last');
  }

  function drawMaxMin(g, p, pal) {
    var mm = p.maxMin;
    if (!mm)
      return;
    ctx.font = '11px sans-serif';
    ctx.fillStyle = pal.text;
    ctx.strokeStyle = pal.muted;
    [[mm.maxTime, mm.max, mm.maxText, -1], [mm.minTime, mm.min, mm.minText, 1]].forEach(function (e) {
      var i = M.barIndexAt(p.bars, e[0]);
      if (i < g.first || i > g.last || !M.isFiniteNumber(e[1]))
        return;
      var x = g.xOf(i), y = g.yOf(e[1]);
      var w = ctx.measureText(e[2]).width;
      // Beside the bar on the roomier side, else the other side, a row
      // further out or in at a time; failing those, right of what is in
      // the way on the row.
      var sides = x < g.plotW / 2 ? [1, -1] : [-1, 1];
      var rows = [y + e[3] * 6];
      for (var k = 1; k < 16; ++k)
        rows.push(y + e[3] * (6 + k * 16), y + e[3] * (6 - k * 16));
      var spots = [];
      rows.forEach(function (ly) {
        sides.forEach(function (side) {
          var x1 = x + side * 18;
          var x0 = side > 0 ? x1 + 2 : x1 - 2 - w;
          spots.push({ x0: x0, y0: ly - 7, x1: x0 + w, y1: ly + 7, ly: ly, lx: x1 });
        });
      });
      rows.forEach(function (ly) {
        var x0 = x + 20;
        texts.forEach(function (t) {
          if (t.box.y0 < ly + 7 && ly - 7 < t.box.y1 && t.box.x1 + 4 > x0 && t.box.x0 < x0 + w)
            x0 = t.box.x1 + 4;
        });
        spots.push({ x0: x0, y0: ly - 7, x1: x0 + w, y1: ly + 7, ly: ly, lx: x0 - 2 });
      });
      spots = spots.filter(function (b) {
        return b.x0 >= 0 && b.x1 <= g.plotW && b.y0 >= g.top && b.y1 <= g.top + g.plotH;
      });
      var spot = firstFree(spots);
      if (!spot)
        return;
      claim('maxMin', { x0: spot.x0, y0: spot.y0, x1: spot.x1, y1: spot.y1 });
      ctx.beginPath();
      ctx.moveTo(x, y);
      ctx.lineTo(spot.lx, spot.ly);
      ctx.stroke();
      ctx.textAlign = 'left';
      ctx.textBaseline = 'middle';
      ctx.fillText(e[2], spot.x0, spot.ly);
    });
  }

  // Marks of fills sit at their bar and price. Only the plot shows them: a
  // price outside the plot's range would put an arrow over the header or the
  // time axis, and a press there would open the order's menu. The working
  // list holds the orders the terminal says work at the broker, whatever
  // filled of them; an order cancelled or refused without a fill is in
  // neither.
  function drawMarks(g, p, pal) {
    var corner = [];
    var bottom = g.top + g.plotH;
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, g.top, g.plotW, g.plotH);
    ctx.clip();
    p.marks.forEach(function (m) {
      if (m.working)
        corner.push(m);
      if (!(m.price > 0))
        return;
      var i = M.barIndexAt(p.bars, m.time);
      if (i < g.first || i > g.last)
        return;
      var x = g.xOf(i), y = g.yOf(m.price);
      if (y < g.top || y > bottom || x < 0 || x > g.plotW)
        return;
      var buy = m.dir === 0;
      ctx.fillStyle = buy ? pal.buy : pal.sell;
      ctx.beginPath();
      if (buy) {            // below the price, pointing up at it
        ctx.moveTo(x, y + 2); ctx.lineTo(x - 6, y + 12); ctx.lineTo(x + 6, y + 12);
      } else {
        ctx.moveTo(x, y - 2); ctx.lineTo(x - 6, y - 12); ctx.lineTo(x + 6, y - 12);
      }
      ctx.closePath();
      ctx.fill();
      if (m.operType & 16) {  // cancelled without fills: hollow look
        ctx.fillStyle = pal.bg;
        ctx.beginPath();
        ctx.arc(x, buy ? y + 9 : y - 9, 2, 0, Math.PI * 2);
        ctx.fill();
      }
      hits.push({ kind: 'mark', orderNo: m.orderNo, x0: Math.max(0, x - 7), y0: Math.max(g.top, buy ? y : y - 13),
                  x1: Math.min(g.plotW, x + 7), y1: Math.min(bottom, buy ? y + 13 : y) });
    });
    ctx.restore();
    drawWorkingList(g, pal, corner);
  }

  // A working order's row in the list: side, quantity and price, short
  // enough that the list leaves the plot readable; the terminal's whole
  // label shows on hover.
  function workingText(m) {
    var t = TVC.i18n.t;
    if (!m.priceText)
      return m.text;
    return t(m.dir === 0 ? 'buy' : 'sell') + ' ' + m.quantity + ' @ ' + m.priceText;
  }

  // Fitted into width: cut with an ellipsis, never drawn past it.
  function fitted(text, width) {
    if (ctx.measureText(text).width <= width)
      return text;
    var lo = 0, hi = text.length;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (ctx.measureText(text.slice(0, mid) + '…').width <= width)
        lo = mid;
      else
        hi = mid - 1;
    }
    return text.slice(0, lo) + '…';
  }

  // The list stands on the plot's bottom edge, above the time axis: the
  // top-left corner is where the terminal's quick buy/sell window floats by
  // default, and it would hide the list and a mark's menu. At most a third
  // of the plot's height and width, rows one under the other; the header
  // counts every working order, also those without room for a row.
  function drawWorkingList(g, pal, corner) {
    if (!corner.length)
      return;
    ctx.font = '11px sans-serif';
    var ROW = 18;
    var width = Math.max(60, Math.min(WORKING_MAX_W, g.plotW / 3 - 12));
    var room = Math.floor(Math.min(g.plotH / 3, g.plotH - 24) / ROW) - 1;
    var shown = Math.max(0, Math.min(WORKING_MAX_ROWS, corner.length, room));
    var y = g.top + g.plotH - 12 - ROW * shown;
    var head = TVC.i18n.t('working') + (shown < corner.length ? ' (' + corner.length + ')' : '');
    claim('working', tag(fitted(head, width), 6, y, pal.panel, pal.muted));
    corner.slice(0, shown).forEach(function (m) {
      y += ROW;
      var box = claim('working', tag(fitted(workingText(m), width), 6, y, pal.panel, m.dir === 0 ? pal.buy : pal.sell));
      hits.push({ kind: 'mark', orderNo: m.orderNo, x0: box.x0, y0: box.y0, x1: box.x1, y1: box.y1, corner: true });
    });
  }

  function drawPosition(g, p, pal) {
    var pos = p.position;
    if (pos)
      priceLine(g, pos.price, pos.pnl > 0 ? pal.up : pos.pnl < 0 ? pal.down : pal.neutral, [6, 4], pos.text,
                [60].concat(texts.filter(function (t) { return t.kind === 'working'; })
                                 .map(function (t) { return t.box.x1 + 8; }).sort(function (a, b) { return b - a; })
                                 .slice(0, 1)), 'position');
  }

  function drawHover(g, p, pal) {
    var hv = p.hover;
    if (!hv || hv.x > g.plotW || hv.y < g.top || hv.y > g.top + g.plotH)
      return;
    var i = Math.round(g.indexAt(hv.x));
    ctx.strokeStyle = pal.cross;
    ctx.setLineDash([3, 3]);
    ctx.beginPath();
    if (i >= 0 && i < g.n) {
      var x = Math.round(g.xOf(i)) + 0.5;
      ctx.moveTo(x, g.top);
      ctx.lineTo(x, g.top + g.plotH);
    }
    ctx.moveTo(0, Math.round(hv.y) + 0.5);
    ctx.lineTo(g.plotW, Math.round(hv.y) + 0.5);
    ctx.stroke();
    ctx.setLineDash([]);
    tag(priceText(p, g.priceAt(hv.y)), g.plotW + 1, hv.y, pal.axis, pal.text);
    if (i >= 0 && i < g.n) {
      var t = M.timeText(p.bars[i].time, p.timezone, p.resolution);
      var box = tag(t, g.xOf(i), g.top + g.plotH + TIME_H / 2, pal.axis, pal.text);
      void box;
    }
    // The hovered mark's label, as the terminal wrote it.
    for (var k = hits.length - 1; k >= 0; --k) {
      var h = hits[k];
      if (hv.x >= h.x0 && hv.x <= h.x1 && hv.y >= h.y0 && hv.y <= h.y1) {
        var m = p.marks.get(h.orderNo);
        if (m && h.corner)    // beside the list's row, its whole label
          tag(m.text, h.x1 + 4, (h.y0 + h.y1) / 2, pal.panel, pal.text);
        else if (m)
          tag(m.text, Math.min(h.x1 + 4, g.plotW - 10), h.y0 - 10, pal.panel, pal.text,
              h.x1 + 240 > g.plotW ? 'right' : 'left');
        break;
      }
    }
  }

  function drawLegend(g, p, pal) {
    if (!p.symbol)
      return;
    var hv = p.hover;
    var i = hv ? Math.round(g.indexAt(hv.x)) : g.n - 1;
    var b = p.bars[Math.max(0, Math.min(g.n - 1, i))];
    ctx.font = '12px sans-serif';
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    ctx.fillStyle = pal.text;
    var t = TVC.i18n.t;
    var text = p.symbol + '  ' + t('r' + p.resolution);
    if (b)
      text += '   ' + t('open') + ' ' + priceText(p, b.open) + '  ' + t('high') + ' ' + priceText(p, b.high) +
              '  ' + t('low') + ' ' + priceText(p, b.low) + '  ' + t('close') + ' ' + priceText(p, b.close);
    // In the header band above the plot, clear of the plot's own texts.
    var y = g.top / 2;
    claim('header', { x0: 6, y0: y - 7, x1: 6 + ctx.measureText(text).width, y1: y + 7 });
    ctx.fillText(text, 6, y);
  }

  function draw() {
    var p = TVC.page;
    if (!p || !canvas)
      return;
    var t0 = performance.now();
    ++frames;
    var s = sizeCanvas();
    var pal = TVC.themes.palette();
    hits = [];
    texts = [];
    ctx.fillStyle = pal.bg;
    ctx.fillRect(0, 0, s.w, s.h);
    if (noticeEl) {
      noticeEl.textContent = p.notice ? TVC.i18n.t(p.notice) : '';
      noticeEl.hidden = !p.notice;
    }
    var g = geometry(p, s.w, s.h);
    if (p.bars.length && p.quoteRight) {
      drawBase(g, p, pal, s, window.devicePixelRatio || 1);
      // Texts claim their place in this order; a later one moves aside.
      var labels = axisLabels(g, p);
      drawLegend(g, p, pal);
      drawLastPrice(g, p, pal);
      drawPriceLabels(g, labels, pal);
      drawMarks(g, p, pal);
      drawPosition(g, p, pal);
      drawMaxMin(g, p, pal);
      if (TVC.tool && TVC.tool.draw)
        TVC.tool.draw(ctx, g, p, pal);
      drawHover(g, p, pal);
    }
    lastMs = performance.now() - t0;
    // Drawn: this frame shows the settled state (bars, a notice, or a
    // chart without a symbol), not a load in progress.
    p.drawn = p.notice !== 'loading' && (p.bars.length > 0 || p.notice !== '' || !p.symbol);
  }

  return {
    attach: attach, request: request, draw: draw, geometry: currentGeometry,
    hits: function () { return hits; },
    // The next frame draws its still part anew (the measurement of a full
    // redraw uses it).
    invalidate: function () { baseKey = ''; baseBars = null; },
    texts: function () { return texts.map(function (t) { return { kind: t.kind, box: t.box }; }); },
    lastMs: function () { return lastMs; },
    frames: function () { return frames; },
    priceText: priceText, plotTop: TOP
  };
})();
