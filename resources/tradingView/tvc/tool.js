// The long/short position tool of the trading page: placed where the
// terminal says (or at the last close), dragged by its three handles, and
// reported in whole ticks of 1/pricescale. Every price it shows lies on the
// contract's tick grid, the one the order column books with.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.tool = (function () {
  var M = TVC.model;
  var PLACE_FALLBACK_MS = 1000;
  var SEND_GAP_MS = 100;     // at most ten change reports a second
  var WIDTH_BARS = 20;
  var pending = null;        // {name, timer} between a button and the placement
  var handles = [];
  var dragging = null;
  var lastSent = 0, trailing = null;
  var bar = null;

  function page() { return TVC.page; }
  function scale() { var p = page(); return p.info ? p.info.pricescale : 0; }
  function grid() { var p = page(); return p.info ? p.info.grid : null; }

  // Entry moved: the levels' prices go back onto the grid on their sides.
  function levelsOnGrid(t) {
    var up = t.name !== 'short_position';
    t.stopLevel = M.levelOnGrid(t.entry, t.stopLevel, !up, scale(), grid());
    t.profitLevel = M.levelOnGrid(t.entry, t.profitLevel, up, scale(), grid());
  }

  // An entry on the grid and above zero.
  function entryAt(price) {
    var e = M.snapPrice(price, grid(), scale());
    return e > 0 ? e : M.snapPrice(0, grid(), scale());
  }

  function relabel() {
    if (!bar)
      return;
    Array.prototype.forEach.call(bar.children, function (b) {
      b.textContent = TVC.i18n.t(b.dataset.side);
    });
  }

  function attach() {
    bar = document.getElementById('toolbar');
    if (bar) {
      [['long', 'long_position'], ['short', 'short_position'], ['remove', '']].forEach(function (d) {
        var b = document.createElement('button');
        b.type = 'button';
        b.dataset.side = d[0];
        b.addEventListener('click', function () {
          if (d[1])
            start(d[1]);
          else
            remove();
        });
        bar.appendChild(b);
      });
      relabel();
    }
    TVC.channel.on('setPotionInfo', onPlaceInfo);
    TVC.channel.on('UpdateStopLossProfitPrice', onPanelPrices);
  }

  // A button asks the terminal for the tool's place; until it comes (or the
  // fallback places it) further presses do nothing.
  function start(name) {
    var p = page();
    if (pending || !p.bars.length || !(scale() > 0))
      return false;
    pending = { name: name, timer: setTimeout(function () {
      var last = p.bars[p.bars.length - 1];
      if (pending && last)
        place(pending.name, last.time, last.close);
    }, PLACE_FALLBACK_MS) };
    TVC.channel.send({ function: 'onInitPosition', position: { name: name } });
    return true;
  }

  function onPlaceInfo(msg) {
    if (!pending)
      return;
    var name = msg.name === 'short_position' || msg.name === 'long_position' ? msg.name : pending.name;
    if (!M.isFiniteNumber(msg.time) || !M.isFiniteNumber(msg.price) || msg.price <= 0)
      return;      // the fallback places it
    place(name, msg.time, msg.price);
  }

  function place(name, time, price) {
    if (pending) {
      clearTimeout(pending.timer);
      pending = null;
    }
    // The entry sits on a tick, as the order column shows it.
    var entry = entryAt(price);
    var lv = M.defaultLevels(name, entry, scale(), grid());
    page().tool = { name: name, time: time, entry: entry, stopLevel: lv.stopLevel, profitLevel: lv.profitLevel };
    TVC.render.request();
    report(true);
  }

  function secondTime(p, t) {
    var i = M.barIndexAt(p.bars, t);
    var j = i + WIDTH_BARS;
    if (i < 0)
      return t + WIDTH_BARS * M.SECONDS[p.resolution];
    if (j < p.bars.length)
      return p.bars[j].time;
    return p.bars[p.bars.length - 1].time + (j - p.bars.length + 1) * M.SECONDS[p.resolution];
  }

  function message() {
    var p = page(), t = p.tool;
    return {
      function: 'onPositionChange',
      position: { t1: { name: t.name,
                        points: [{ price: t.entry, time: t.time }, { price: t.entry, time: secondTime(p, t.time) }],
                        properties: { profitLevel: t.profitLevel, stopLevel: t.stopLevel } } }
    };
  }

  // Reports a change now, or once the 100 ms gap since the last is over.
  function report(now) {
    if (!page().tool)
      return;
    var wait = SEND_GAP_MS - (Date.now() - lastSent);
    if (now || wait <= 0) {
      if (trailing) {
        clearTimeout(trailing);
        trailing = null;
      }
      lastSent = Date.now();
      TVC.channel.send(message());
      return;
    }
    if (!trailing) {
      trailing = setTimeout(function () {
        trailing = null;
        report(true);
      }, wait);
    }
  }

  // The order panel's prices move the handles; nothing goes back, or the
  // two sides would echo each other.
  function onPanelPrices(msg) {
    var t = page().tool;
    if (!t || (typeof msg.name === 'string' && msg.name && msg.name !== t.name))
      return;
    var ps = scale();
    if (M.isFiniteNumber(msg.limitPrice) && msg.limitPrice > 0)
      t.entry = msg.limitPrice;
    // A level on the wrong side of the entry (a long's stop above it) is
    // not mirrored onto the right side: the handle stays where it was.
    var up = t.name !== 'short_position' ? 1 : -1;
    var usable = function (price, side) {
      return M.isFiniteNumber(price) && price > 0 && (price - t.entry) * side > 0;
    };
    if (usable(msg.stopLossPrice, -up))
      t.stopLevel = M.levelFromPrices(t.entry, msg.stopLossPrice, ps);
    if (usable(msg.stopProfitPrice, up))
      t.profitLevel = M.levelFromPrices(t.entry, msg.stopProfitPrice, ps);
    levelsOnGrid(t);
    TVC.render.request();
  }

  function remove() {
    var p = page();
    if (pending) {
      clearTimeout(pending.timer);
      pending = null;
    }
    if (!p.tool)
      return false;
    p.tool = null;
    dragging = null;
    if (trailing) {
      clearTimeout(trailing);
      trailing = null;
    }
    TVC.render.request();
    TVC.channel.send({ function: 'onPositionRemove' });
    return true;
  }

  // A new symbol or resolution: the tool's prices mean nothing any more.
  function reset() {
    remove();
  }

  function draw(ctx, g, p, pal) {
    handles = [];
    var t = p.tool;
    if (!t || !(scale() > 0))
      return;
    var i = M.barIndexAt(p.bars, t.time);
    var x0 = i >= 0 ? g.xOf(i) : g.xOf(0);
    var x1 = x0 + Math.max(80, WIDTH_BARS * g.spacing);
    var lv = M.levelPrices(t.name, t.entry, t.stopLevel, t.profitLevel, scale());
    var ye = g.yOf(t.entry), ys = g.yOf(lv.stop), yp = g.yOf(lv.profit);
    ctx.fillStyle = pal.profit;
    ctx.fillRect(x0, Math.min(ye, yp), x1 - x0, Math.abs(yp - ye));
    ctx.fillStyle = pal.loss;
    ctx.fillRect(x0, Math.min(ye, ys), x1 - x0, Math.abs(ys - ye));
    ctx.strokeStyle = pal.text;
    ctx.beginPath();
    ctx.moveTo(x0, ye);
    ctx.lineTo(x1, ye);
    ctx.stroke();
    ctx.font = '11px sans-serif';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = pal.text;
    var txt = TVC.render.priceText;
    ctx.fillText(TVC.i18n.t('target') + ' ' + txt(p, lv.profit) + ' (' + t.profitLevel + ')', x0 + 4,
                 yp + (yp < ye ? 9 : -9));
    ctx.fillText(TVC.i18n.t('stop') + ' ' + txt(p, lv.stop) + ' (' + t.stopLevel + ')', x0 + 4,
                 ys + (ys < ye ? 9 : -9));
    ctx.fillText(TVC.i18n.t(t.name === 'short_position' ? 'short' : 'long') + ' ' + txt(p, t.entry), x1 + 6, ye);
    [['profit', x1, yp], ['stop', x1, ys], ['entry', x0, ye]].forEach(function (h) {
      ctx.fillStyle = pal.bg;
      ctx.strokeStyle = pal.text;
      ctx.fillRect(h[1] - 4, h[2] - 4, 8, 8);
      ctx.strokeRect(h[1] - 4, h[2] - 4, 8, 8);
      handles.push({ part: h[0], x0: h[1] - 6, y0: h[2] - 6, x1: h[1] + 6, y1: h[2] + 6 });
    });
    handles.push({ part: 'body', x0: x0, y0: Math.min(yp, ys), x1: x1, y1: Math.max(yp, ys) });
  }

  function pointerDown(pt) {
    var t = page().tool;
    if (!t)
      return false;
    for (var k = 0; k < handles.length; ++k) {
      var h = handles[k];
      if (pt.x >= h.x0 && pt.x <= h.x1 && pt.y >= h.y0 && pt.y <= h.y1) {
        var g = TVC.render.geometry();
        dragging = { part: h.part, y: pt.y, x: pt.x, entry: t.entry, time: t.time,
                     stopLevel: t.stopLevel, profitLevel: t.profitLevel,
                     index: g ? M.barIndexAt(page().bars, t.time) : -1 };
        return true;
      }
    }
    return false;
  }

  // The level of the grid price nearest to where a handle is, on the
  // level's own side, at least one tick away, and never at zero or below.
  function levelTo(t, part, price) {
    var up = (part === 'profit') === (t.name !== 'short_position');
    return M.levelAt(t.entry, price, up, scale(), grid());
  }

  function pointerMove(pt) {
    var p = page(), t = p.tool;
    var g = TVC.render.geometry();
    if (!dragging || !t || !g)
      return;
    var price = g.priceAt(pt.y);
    if (dragging.part === 'profit') {
      t.profitLevel = levelTo(t, 'profit', price);
    } else if (dragging.part === 'stop') {
      t.stopLevel = levelTo(t, 'stop', price);
    } else {
      // The levels of the press, put on the grid at the new entry: put on
      // it move by move, they would drift.
      t.entry = entryAt(dragging.entry + (g.priceAt(pt.y) - g.priceAt(dragging.y)));
      t.stopLevel = dragging.stopLevel;
      t.profitLevel = dragging.profitLevel;
      levelsOnGrid(t);
      var i = dragging.index + Math.round((pt.x - dragging.x) / g.spacing);
      if (dragging.index >= 0 && p.bars.length)
        t.time = p.bars[Math.max(0, Math.min(p.bars.length - 1, i))].time;
    }
    TVC.render.request();
    report(false);
  }

  function pointerUp(pt) {
    if (!dragging)
      return;
    pointerMove(pt);
    dragging = null;
    report(true);
  }

  return { attach: attach, start: start, place: place, remove: remove, reset: reset, draw: draw,
           relabel: relabel, pointerDown: pointerDown, pointerMove: pointerMove, pointerUp: pointerUp,
           pendingName: function () { return pending ? pending.name : ''; } };
})();
