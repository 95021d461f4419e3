// Pure chart logic: resolutions, price texts, times, bar merging, levels and
// the order-mark menu. Nothing here touches the DOM, so the page-logic tests
// call these functions directly.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.model = (function () {
  var RESOLUTIONS = ['1', '5', '15', '30', '60', '1D', '1W'];
  var SECONDS = { '1': 60, '5': 300, '15': 900, '30': 1800, '60': 3600, '1D': 86400, '1W': 604800 };
  var MAX_BARS = 20000;
  var DEFAULT_OFFSET = 8 * 3600; // the trading day's clock when no timezone came

  function isResolution(r) {
    return typeof r === 'string' && Object.prototype.hasOwnProperty.call(SECONDS, r);
  }

  function isFiniteNumber(v) {
    return typeof v === 'number' && isFinite(v);
  }

  // Decimals shown on the price axis: log10 of the scale, never negative.
  function decimals(pricescale) {
    if (!isFiniteNumber(pricescale) || pricescale <= 1)
      return 0;
    return Math.max(0, Math.min(10, Math.round(Math.log(pricescale) / Math.LN10)));
  }

  // Price text → number. Thousands separators are dropped; "W'N" means
  // W + N/pricescale; "--", empty or anything else unreadable gives null.
  function parsePrice(text, pricescale) {
    if (typeof text === 'number')
      return isFinite(text) ? text : null;
    if (typeof text !== 'string')
      return null;
    var s = text.trim().replace(/,/g, '');
    if (s === '' || s === '--')
      return null;
    var m = /^([+-]?)(\d+)'(\d+)$/.exec(s);
    if (m) {
      if (!isFiniteNumber(pricescale) || pricescale <= 0)
        return null;
      var v = Number(m[2]) + Number(m[3]) / pricescale;
      return m[1] === '-' ? -v : v;
    }
    if (!/^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(s))
      return null;
    var n = Number(s);
    return isFinite(n) ? n : null;
  }

  // ---- the contract's tick grid ----
  // /symbols gives the spread table the order column books with, as
  // [[upper, tick, decimals], ...] in rising order. The page keeps every
  // price it draws or reports on that grid, by the table's own rules: a
  // price belongs to the first step whose upper bound is not below it (a
  // bound belongs to the lower step), the grid of a step is the multiples
  // of its tick, and arithmetic runs in whole units of 1e-8.
  var UNITS = 1e8;

  function makeGrid(ticks) {
    if (!Array.isArray(ticks) || !ticks.length || ticks.length > 64)
      return null;
    var steps = [];
    for (var i = 0; i < ticks.length; ++i) {
      var s = ticks[i];
      if (!Array.isArray(s) || s.length < 2 || !isFiniteNumber(s[0]) || !isFiniteNumber(s[1]) ||
          s[0] < 1e-9 || s[1] < 1e-8 || (steps.length && s[0] < steps[steps.length - 1].upper))
        return null;
      steps.push({ upper: s[0], tick: s[1],
                   decimals: Number.isInteger(s[2]) && s[2] >= 0 && s[2] <= 8 ? s[2] : decimalsOf(s[1]) });
    }
    return steps;
  }

  function decimalsOf(tick) {
    for (var d = 0; d < 8; ++d) {
      var scaled = tick * Math.pow(10, d);
      if (Math.abs(scaled - Math.round(scaled)) < 1e-9 * Math.max(1, scaled))
        return d;
    }
    return 8;
  }

  function stepHolding(grid, price) {
    for (var i = 0; i < grid.length; ++i) {
      if (grid[i].upper >= price - 2e-9)
        return grid[i];
    }
    return grid[grid.length - 1];
  }

  // The tick a move up (or down) from price takes: a price on a bound moves
  // up with the upper step's tick and down with the lower step's.
  function tickFrom(grid, price, up) {
    for (var i = 0; i < grid.length; ++i) {
      if (grid[i].upper >= price + (up ? 1e-9 : -1e-9))
        return grid[i].tick;
    }
    return grid[grid.length - 1].tick;
  }

  function onUnits(price) {
    return Math.round(price * UNITS) / UNITS;
  }

  // The nearest price on the grid (a tie goes up); never 0, which is no
  // price: one tick then. Without a grid, the nearest whole 1/pricescale.
  function snapPrice(price, grid, pricescale) {
    if (!isFiniteNumber(price))
      return price;
    if (!grid) {
      if (!isFiniteNumber(pricescale) || pricescale <= 0)
        return price;
      var u = Math.round(price * pricescale);
      return (u === 0 ? 1 : u) / pricescale;
    }
    var t = Math.round(stepHolding(grid, price).tick * UNITS);
    var p = Math.round(price * UNITS);
    var lower = Math.floor(p / t) * t;
    var snapped = p - lower < t - (p - lower) ? lower : lower + t;
    return (snapped === 0 ? t : snapped) / UNITS;
  }

  // n ticks up (n > 0) or down along the grid, stopping before a price
  // would reach zero. Without a grid, n units of 1/pricescale.
  function moveTicks(price, n, grid, pricescale) {
    var p = price;
    for (var k = 0; k < Math.abs(n); ++k) {
      var tick = grid ? tickFrom(grid, p, n > 0) : 1 / pricescale;
      var next = onUnits(n > 0 ? p + tick : p - tick);
      if (!(next > 0))
        break;
      p = next;
    }
    return p;
  }

  // The axis text of a price: the decimals of its step on the grid, else
  // fixed decimals, or "W'N" for fraction quotes.
  function formatPrice(price, pricescale, fractional, grid) {
    if (grid && !fractional && isFiniteNumber(price))
      return price.toFixed(stepHolding(grid, price).decimals);
    return formatPlain(price, pricescale, fractional);
  }

  function formatPlain(price, pricescale, fractional) {
    if (!isFiniteNumber(price))
      return '--';
    if (fractional && isFiniteNumber(pricescale) && pricescale > 1) {
      var neg = price < 0;
      var a = Math.abs(price);
      var units = Math.round(a * pricescale);
      var whole = Math.floor(units / pricescale + 1e-9);
      var rest = Math.round(units - whole * pricescale);
      var width = String(Math.ceil(pricescale) - 1).length;
      var n = String(rest);
      while (n.length < width)
        n = '0' + n;
      return (neg ? '-' : '') + whole + "'" + n;
    }
    return price.toFixed(decimals(pricescale));
  }

  // Seconds east of UTC of a timezone at an instant; UTC+8 when the zone is
  // missing or unknown to the engine.
  var zoneCache = {};
  function zoneOffset(zone, t) {
    if (typeof zone !== 'string' || zone === '')
      return DEFAULT_OFFSET;
    var fmt = zoneCache[zone];
    if (fmt === undefined) {
      try {
        fmt = new Intl.DateTimeFormat('en-US', {
          timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
          hour: 'numeric', minute: 'numeric', second: 'numeric'
        });
      } catch (e) {
        fmt = null;
      }
      zoneCache[zone] = fmt;
    }
    if (!fmt)
      return DEFAULT_OFFSET;
    var parts = {};
    fmt.formatToParts(new Date(t * 1000)).forEach(function (p) { parts[p.type] = p.value; });
    var local = Date.UTC(Number(parts.year), Number(parts.month) - 1, Number(parts.day),
                         Number(parts.hour) % 24, Number(parts.minute), Number(parts.second)) / 1000;
    return Math.round((local - t) / 60) * 60;
  }

  function pad2(n) { return n < 10 ? '0' + n : String(n); }

  // A bar time as text in the symbol's zone: date for day and week bars,
  // date and minutes otherwise.
  function timeText(t, zone, resolution) {
    if (!isFiniteNumber(t))
      return '';
    var d = new Date((t + zoneOffset(zone, t)) * 1000);
    var date = d.getUTCFullYear() + '-' + pad2(d.getUTCMonth() + 1) + '-' + pad2(d.getUTCDate());
    if (resolution === '1D' || resolution === '1W')
      return date;
    return date + ' ' + pad2(d.getUTCHours()) + ':' + pad2(d.getUTCMinutes());
  }

  // Index of the bar holding time t: the last bar starting at or before t.
  // -1 before the first bar. Bars are contiguous by index (nights and
  // weekends leave no gap), so a time in a break lands on the bar before it.
  function barIndexAt(bars, t) {
    if (!bars.length || !isFiniteNumber(t) || t < bars[0].time)
      return -1;
    var lo = 0, hi = bars.length - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (bars[mid].time <= t)
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo;
  }

  // A bar of the server's answer, or null when a field is not a number.
  function makeBar(t, o, h, l, c, v) {
    if (![t, o, h, l, c].every(isFiniteNumber) || t <= 0)
      return null;
    return { time: t, open: o, high: Math.max(h, o, c, l), low: Math.min(l, o, c, h), close: c,
             volume: isFiniteNumber(v) ? v : 0 };
  }

  // The history answer: {bars, nextTime, status} with status "ok", "no_data"
  // or "none" (an empty object: the symbol is not the view's any more).
  function parseHistory(answer) {
    var out = { bars: [], nextTime: 0, status: 'none' };
    if (!answer || typeof answer !== 'object' || Array.isArray(answer))
      return out;
    if (isFiniteNumber(answer.nextTime) && answer.nextTime > 0)
      out.nextTime = answer.nextTime;
    if (answer.s === 'no_data') {
      out.status = 'no_data';
      return out;
    }
    // The k-line services did not answer: the range is unknown, not empty.
    if (answer.s === 'error') {
      out.status = 'failed';
      return out;
    }
    if (answer.s !== 'ok' || !Array.isArray(answer.t))
      return out;
    out.status = 'ok';
    var n = answer.t.length;
    var arr = function (k) { return Array.isArray(answer[k]) && answer[k].length === n ? answer[k] : null; };
    var o = arr('o'), h = arr('h'), l = arr('l'), c = arr('c'), v = arr('v') || [];
    if (!o || !h || !l || !c)
      return out;
    var bars = [];
    for (var i = 0; i < n; ++i) {
      var b = makeBar(answer.t[i], o[i], h[i], l[i], c[i], v[i]);
      if (b)
        bars.push(b);
    }
    out.bars = mergeBars([], bars);
    return out;
  }

  function sameBar(a, b) {
    return a.time === b.time && a.open === b.open && a.high === b.high && a.low === b.low &&
           a.close === b.close && a.volume === b.volume;
  }

  // Whether a merge gave another series than the one held.
  function barsChanged(held, merged) {
    if (held.length !== merged.length)
      return true;
    for (var i = 0; i < held.length; ++i) {
      if (held[i] !== merged[i])
        return true;
    }
    return false;
  }

  // Merges bars into a time-ordered series: a bar with a time already held
  // replaces it (the forming bar grows), others are inserted in order. At
  // most MAX_BARS are kept, the newest. Returns a new array.
  function mergeBars(held, incoming) {
    var add = incoming.slice().sort(function (a, b) { return a.time - b.time; });
    // An older page loaded at the left edge goes in front in one step.
    var older = add.length && held.length && add[add.length - 1].time < held[0].time;
    var out = older ? add.concat(held) : held.slice();
    for (var i = 0; !older && i < add.length; ++i) {
      var b = add[i];
      var last = out.length ? out[out.length - 1].time : -Infinity;
      if (b.time > last) {
        out.push(b);
        continue;
      }
      var at = barIndexAt(out, b.time);
      if (at >= 0 && out[at].time === b.time) {
        // A bar sent again unchanged keeps the held one: whether anything
        // changed is then a look at the objects (see barsChanged).
        if (!sameBar(out[at], b))
          out[at] = b;
      }
      else
        out.splice(at + 1, 0, b);
    }
    if (out.length > MAX_BARS)
      out = out.slice(out.length - MAX_BARS);
    return out;
  }

  // Long/short tool levels are whole ticks of 1/pricescale, the unit the
  // terminal converts them back with.
  function levelFromPrices(entry, price, pricescale) {
    if (![entry, price, pricescale].every(isFiniteNumber) || pricescale <= 0)
      return 0;
    return Math.max(0, Math.round(Math.abs(price - entry) * pricescale));
  }

  // {stop, profit} prices of a tool. A long tool's stop is below the entry.
  function levelPrices(name, entry, stopLevel, profitLevel, pricescale) {
    var tick = pricescale > 0 ? 1 / pricescale : 0;
    var dir = name === 'short_position' ? -1 : 1;
    return { stop: entry - dir * stopLevel * tick, profit: entry + dir * profitLevel * tick };
  }

  // Default levels: 100 ticks each way, but never so far that a price would
  // reach zero or below (a cheap warrant has fewer than 100 ticks to spare).
  // With the contract's grid the ticks are its ticks, as the order column's
  // own defaults count them, so across a step the levels are not 100 units.
  function defaultLevels(name, entry, pricescale, grid) {
    if (grid) {
      var up = levelFromPrices(entry, moveTicks(entry, 100, grid), pricescale);
      var down = Math.max(1, levelFromPrices(entry, moveTicks(entry, -100, grid), pricescale));
      return name === 'short_position' ? { stopLevel: up, profitLevel: down } : { stopLevel: down, profitLevel: up };
    }
    var room = Math.floor(entry * pricescale + 1e-6) - 1;
    var below = Math.max(1, Math.min(100, room));
    if (name === 'short_position')
      return { stopLevel: 100, profitLevel: below };
    return { stopLevel: below, profitLevel: 100 };
  }

  // The level of a stop or target dragged to price: the grid price nearest
  // to it on the level's own side of the entry, at least one tick from the
  // entry, and above zero.
  function levelAt(entry, price, up, pricescale, grid) {
    var p = snapPrice(price, grid, pricescale);
    if (!(p > 0))
      p = snapPrice(0, grid, pricescale);   // the lowest price there is
    var near = moveTicks(entry, up ? 1 : -1, grid, pricescale);
    if (up ? p < near : p > near)
      p = near;
    return Math.max(1, levelFromPrices(entry, p, pricescale));
  }

  // A level put back on the grid after its entry moved (levels are units,
  // and a step's grid need not hold entry ± units): its price snapped on
  // its side, at least one tick from the entry.
  function levelOnGrid(entry, level, up, pricescale, grid) {
    if (!grid)
      return level;
    return levelAt(entry, entry + (up ? 1 : -1) * level / pricescale, up, pricescale, grid);
  }

  // Menu of an order mark. Bits: 1 change, 2 cancel, 4 activate, 8
  // inactivate (16 marks a cancelled order and offers nothing). "Order"
  // opens the order window only for a premium user.
  var MENU_BITS = [[1, 'orderChange', 'change'], [2, 'orderCancel', 'cancel'],
                   [4, 'orderActive', 'activate'], [8, 'orderInactive', 'inactivate']];
  function menuFor(operType, premium) {
    var bits = Number.isInteger(operType) && operType > 0 ? operType : 0;
    var items = [];
    if (premium === true)
      items.push({ fn: 'orderBook', text: 'order' });
    MENU_BITS.forEach(function (b) {
      if (bits & b[0])
        items.push({ fn: b[1], text: b[2] });
    });
    return items;
  }

  return {
    RESOLUTIONS: RESOLUTIONS, SECONDS: SECONDS, MAX_BARS: MAX_BARS,
    isResolution: isResolution, isFiniteNumber: isFiniteNumber, decimals: decimals,
    parsePrice: parsePrice, formatPrice: formatPrice, zoneOffset: zoneOffset, timeText: timeText,
    barIndexAt: barIndexAt, makeBar: makeBar, parseHistory: parseHistory, mergeBars: mergeBars, barsChanged: barsChanged,
    levelFromPrices: levelFromPrices, levelPrices: levelPrices, defaultLevels: defaultLevels,
    levelAt: levelAt, levelOnGrid: levelOnGrid, makeGrid: makeGrid, snapPrice: snapPrice, moveTicks: moveTicks,
    menuFor: menuFor
  };
})();
