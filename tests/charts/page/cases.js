// Tables of cases for the chart page, run in the terminal's web engine.
// Each case leaves {group, name, ok, detail}; PageLogicTest.cpp turns every
// group into one test that names its failed cases. The socket and fetch are
// replaced by small fakes, so the page's own handlers run as in the program.
'use strict';
(function () {
  var results = [];
  var M = TVC.model;

  function record(group, name, ok, detail, value) {
    var r = { group: group, name: name, ok: !!ok, detail: detail || '' };
    if (value !== undefined)
      r.value = value;
    results.push(r);
  }
  function same(a, b) {
    if (typeof a === 'number' && typeof b === 'number')
      return Math.abs(a - b) < 1e-9 * Math.max(1, Math.abs(b));
    return JSON.stringify(a) === JSON.stringify(b);
  }
  function eq(group, name, got, want) {
    record(group, name, same(got, want), 'got ' + JSON.stringify(got) + ', want ' + JSON.stringify(want));
  }
  function check(group, name, ok, detail) { record(group, name, ok, detail); }
  function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
  async function until(pred, ms) {
    var end = Date.now() + (ms || 8000);
    while (Date.now() < end) {
      if (pred())
        return true;
      await sleep(10);
    }
    return pred();
  }

  // Minute bars in UTC+8 from 2024-03-04 (a Monday). 22:00 UTC is 06:00 there.
  var T0600 = Date.UTC(2024, 2, 4, 22, 0, 0) / 1000;

  // ---------------------------------------------------------------- time
  (function () {
    var bars = [-120, -60, 0, 60, 120].map(function (d) { return { time: T0600 + d }; });
    [
      ['before the first bar', T0600 - 121, -1],
      ['05:58 exactly', T0600 - 120, 0],
      ['05:59:30 is the 05:59 bar', T0600 - 30, 1],
      ['06:00:00 opens the 06:00 bar', T0600, 2],
      ['06:00:59 still the 06:00 bar', T0600 + 59, 2],
      ['after the last bar stays on it', T0600 + 3600, 4]
    ].forEach(function (c) { eq('time', 'bar of ' + c[0], M.barIndexAt(bars, c[1]), c[2]); });

    // A night break: a time in it goes on the bar before the break.
    var session = [{ time: T0600 - 9 * 3600 - 60 }, { time: T0600 - 3600 }];
    eq('time', 'bar of a time in the night break', M.barIndexAt(session, T0600 - 5 * 3600), 0);

    var july = Date.UTC(2024, 6, 1, 22, 0, 0) / 1000;
    [
      ['Shanghai across 06:00', T0600 - 60, 'Asia/Shanghai', '1', '2024-03-05 05:59'],
      ['Shanghai at 06:00', T0600, 'Asia/Shanghai', '1', '2024-03-05 06:00'],
      ['no zone is UTC+8', T0600, '', '5', '2024-03-05 06:00'],
      ['unknown zone is UTC+8', T0600, 'Mars/Olympus', '5', '2024-03-05 06:00'],
      ['no summer time in UTC+8', july, 'Asia/Shanghai', '1', '2024-07-02 06:00'],
      ['the zone the terminal names counts', T0600, 'UTC', '1', '2024-03-04 22:00'],
      ['day bars show the date', T0600, 'Asia/Shanghai', '1D', '2024-03-05'],
      ['week bars show the date', T0600 - 60, 'Asia/Shanghai', '1W', '2024-03-05']
    ].forEach(function (c) { eq('time', 'text: ' + c[0], M.timeText(c[1], c[2], c[3]), c[4]); });
  })();

  // --------------------------------------------------------------- price
  (function () {
    [
      ['thousands', '1,234.50', 100, 1234.5],
      ['millions', '12,345,678', 1, 12345678],
      ['blanks around', ' 0.215 ', 1000, 0.215],
      ['fraction', "101'16", 32, 101.5],
      ['fraction with thousands', "1,101'08", 32, 1101.25],
      ['negative fraction', "-3'8", 32, -3.25],
      ['fraction on a quarter scale', "101'100", 400, 101.25],
      ['fraction without a scale', "101'16", 0, null],
      ['dashes', '--', 100, null],
      ['empty', '', 100, null],
      ['words', 'abc', 100, null],
      ['two points', '1.2.3', 100, null],
      ['a number as given', 5, 100, 5],
      ['null', null, 100, null]
    ].forEach(function (c) { eq('price', 'parse ' + c[0], M.parsePrice(c[1], c[2]), c[3]); });
    [
      ['two decimals', 1234.5, 100, false, '1234.50'],
      ['three decimals below 0.25', 0.215, 1000, false, '0.215'],
      ['whole numbers', 5, 1, false, '5'],
      ['halves in 32nds', 101.5, 32, true, "101'16"],
      ['one 32nd is padded', 101.03125, 32, true, "101'01"],
      ['quarter scale', 101.25, 400, true, "101'100"],
      ['not a number', NaN, 100, false, '--']
    ].forEach(function (c) { eq('price', 'format ' + c[0], M.formatPrice(c[1], c[2], c[3]), c[4]); });
    [[1, 0], [10, 1], [100, 2], [1000, 3], [10000, 4], [0, 0]].forEach(function (c) {
      eq('price', 'axis decimals of ' + c[0], M.decimals(c[0]), c[1]);
    });
  })();

  // -------------------------------------------------------------- levels
  (function () {
    // The stepped Hong Kong table: 0.001 below 0.25, 0.01 at 1.0 → pricescale 100.
    [
      ['stepped, below 0.25', 0.200, 0.150, 100, 5],
      ['stepped, at 1.0', 1.00, 0.95, 100, 5],
      ['stepped, across 0.25', 0.30, 0.20, 100, 10],
      ['two decimals, stop 50 ticks down', 100.00, 99.50, 100, 50],
      ['two decimals, target 120 ticks up', 100.00, 101.20, 100, 120],
      ['32nds', 101.5, 101.0, 32, 16],
      ['quarter scale', 101.5, 101.25, 400, 100]
    ].forEach(function (c) { eq('levels', 'ticks ' + c[0], M.levelFromPrices(c[1], c[2], c[3]), c[4]); });

    [
      ['long at 100.00', 'long_position', 100, 50, 120, 100, { stop: 99.5, profit: 101.2 }],
      ['short at 100.00', 'short_position', 100, 50, 120, 100, { stop: 100.5, profit: 98.8 }],
      ['long below 0.25', 'long_position', 0.2, 5, 10, 100, { stop: 0.15, profit: 0.3 }],
      ['long in 32nds', 'long_position', 101.5, 16, 8, 32, { stop: 101, profit: 101.75 }]
    ].forEach(function (c) {
      var got = M.levelPrices(c[1], c[2], c[3], c[4], c[5]);
      check('levels', 'prices ' + c[0], same(got.stop, c[6].stop) && same(got.profit, c[6].profit),
            JSON.stringify(got));
    });

    // Levels survive the trip to prices and back on each table.
    [[0.2, 100], [0.3, 100], [1.5, 100], [101.5, 32], [101.5, 400]].forEach(function (c) {
      [1, 7, 19].forEach(function (n) {
        var pr = M.levelPrices('long_position', c[0], n, n, c[1]);
        eq('levels', 'round trip ' + n + ' ticks at ' + c[0] + ' / ' + c[1],
           [M.levelFromPrices(c[0], pr.stop, c[1]), M.levelFromPrices(c[0], pr.profit, c[1])], [n, n]);
      });
    });

    // 100 ticks default, but a cheap stock's stop (or a short's target)
    // never reaches zero.
    [
      ['long at 1.50', 'long_position', 1.5, 100, { stopLevel: 100, profitLevel: 100 }],
      ['long at 0.20', 'long_position', 0.2, 100, { stopLevel: 19, profitLevel: 100 }],
      ['short at 0.20', 'short_position', 0.2, 100, { stopLevel: 100, profitLevel: 19 }],
      ['long at one tick', 'long_position', 0.01, 100, { stopLevel: 1, profitLevel: 100 }]
    ].forEach(function (c) { eq('levels', 'default ' + c[0], M.defaultLevels(c[1], c[2], c[3]), c[4]); });

    // The contract's grid, as /symbols gives it: Hong Kong stocks. Its unit
    // is the finest tick, 1/1000; the page draws only prices on the grid,
    // the ones the order column books.
    var HK = M.makeGrid([[0.25, 0.001, 3], [0.5, 0.005, 3], [10, 0.01, 2], [20, 0.02, 2], [100, 0.05, 2],
                         [200, 0.1, 1], [500, 0.2, 1], [1000, 0.5, 1]]);
    [
      ['at 50 up to the tick', 50.03, 50.05],
      ['at 50 down to the tick', 49.96, 49.95],
      ['a tie goes up', 50.075, 50.1],
      ['a short\'s stop', 50.08, 50.1],
      ['on the grid stays', 50.15, 50.15],
      ['below 20 on 0.02', 19.97, 19.98],
      ['a tie below 20 goes up to the bound', 19.99, 20],
      ['just above 20 on 0.05', 20.03, 20.05],
      ['just above 0.25 on 0.005', 0.2503, 0.25],
      ['below 0.25 on 0.001', 0.2487, 0.249],
      ['never zero', 0.0004, 0.001]
    ].forEach(function (c) { eq('levels', 'snap ' + c[0], M.snapPrice(c[1], HK, 1000), c[2]); });
    [
      ['up from the bound at 20 takes the upper tick', 20, 1, 20.05],
      ['down from the bound at 20 takes the lower tick', 20, -1, 19.98],
      ['up across the bound', 19.98, 2, 20.05],
      ['down across the bound', 20.05, -2, 19.98],
      ['down across 0.25', 0.255, -2, 0.249],
      ['never to zero', 0.002, -5, 0.001]
    ].forEach(function (c) { eq('levels', 'move ' + c[0], M.moveTicks(c[1], c[2], HK, 1000), c[3]); });
    [
      ['50 has two decimals', 50.05, '50.05'],
      ['0.2 has three', 0.2, '0.200'],
      ['150 has one', 150.1, '150.1']
    ].forEach(function (c) { eq('levels', 'text ' + c[0], M.formatPrice(c[1], 1000, false, HK), c[2]); });
    // 100 of the grid's own ticks each way, as the order column's defaults;
    // across the bound at 20 the two sides count different ticks.
    [
      ['long at 50', 'long_position', 50, { stopLevel: 5000, profitLevel: 5000 }],
      ['short at 50', 'short_position', 50, { stopLevel: 5000, profitLevel: 5000 }],
      ['long at 20', 'long_position', 20, { stopLevel: 2000, profitLevel: 5000 }],
      ['short at 20', 'short_position', 20, { stopLevel: 5000, profitLevel: 2000 }],
      ['long at 0.05 keeps the stop above zero', 'long_position', 0.05, { stopLevel: 49, profitLevel: 100 }]
    ].forEach(function (c) { eq('levels', 'grid default ' + c[0], M.defaultLevels(c[1], c[2], 1000, HK), c[3]); });
    // A handle dragged anywhere gives a level whose price is on the grid,
    // on its side and at least one tick from the entry.
    [
      ['long target at 50.16', 50, 50.16, true, 150],
      ['long stop at 49.96', 50, 49.96, false, 50],
      ['short stop at 50.08', 50, 50.08, true, 100],
      ['long stop across 20', 20.05, 19.97, false, 70],
      ['a target dragged below its entry keeps one tick', 50, 49, true, 50],
      ['a stop dragged below zero', 0.01, -3, false, 9]
    ].forEach(function (c) { eq('levels', 'drag ' + c[0], M.levelAt(c[1], c[2], c[3], 1000, HK), c[4]); });
    // An entry moved across the bound: levels come back on the grid.
    eq('levels', 'levels put on the grid at a new entry',
       [M.levelOnGrid(19.98, 1010, true, 1000, HK), M.levelOnGrid(20.05, 1010, false, 1000, HK)], [1020, 1010]);
  })();

  // ---------------------------------------------------------------- menu
  (function () {
    var fns = function (t, p) { return M.menuFor(t, p).map(function (i) { return i.fn; }); };
    [
      [0, false, []],
      [0, true, ['orderBook']],
      [1, false, ['orderChange']],
      [2, false, ['orderCancel']],
      [4, false, ['orderActive']],
      [8, false, ['orderInactive']],
      [16, false, []],
      [16 + 2, false, ['orderCancel']],
      [1 + 2, true, ['orderBook', 'orderChange', 'orderCancel']],
      [4 + 8, false, ['orderActive', 'orderInactive']],
      [31, true, ['orderBook', 'orderChange', 'orderCancel', 'orderActive', 'orderInactive']],
      [-1, false, []],
      [1.5, false, []],
      ['3', false, []],
      [2, 'true', ['orderCancel']],
      [2, 1, ['orderCancel']]
    ].forEach(function (c) {
      eq('menu', 'operType ' + JSON.stringify(c[0]) + ' premium ' + JSON.stringify(c[1]), fns(c[0], c[1]), c[2]);
    });
  })();

  // -------------------------------------------------------------- layout
  (function () {
    var good = { symbol: '00700.HK', v: 1, resolution: '5', barSpacing: 6, rightOffset: 3 };
    var all = { symbol: '00700.HK', resolution: '5', barSpacing: 6, rightOffset: 3 };
    var without = function (k) { var o = Object.assign({}, all); delete o[k]; return o; };
    var text = function (patch) { return JSON.stringify(Object.assign({}, good, patch)); };
    eq('layout', 'a good layout is taken whole', TVC.layout.validate(JSON.stringify(good)), all);
    [
      ['unknown resolution', { resolution: '2' }, 'resolution'],
      ['resolution in small letters', { resolution: '1d' }, 'resolution'],
      ['resolution as a number', { resolution: 5 }, 'resolution'],
      ['negative spacing', { barSpacing: -1 }, 'barSpacing'],
      ['zero spacing', { barSpacing: 0 }, 'barSpacing'],
      ['huge spacing', { barSpacing: 1e6 }, 'barSpacing'],
      ['spacing as text', { barSpacing: '6' }, 'barSpacing'],
      ['spacing null', { barSpacing: null }, 'barSpacing'],
      ['negative offset', { rightOffset: -1 }, 'rightOffset'],
      ['huge offset', { rightOffset: 1e9 }, 'rightOffset'],
      ['symbol with a quote', { symbol: "a'b\"c" }, 'symbol'],
      ['symbol with a newline', { symbol: 'a\nb' }, 'symbol'],
      ['symbol with a backslash', { symbol: 'a\\b' }, 'symbol'],
      ['symbol too long', { symbol: new Array(66).join('x') }, 'symbol'],
      ['symbol as a number', { symbol: 700 }, 'symbol']
    ].forEach(function (c) {
      eq('layout', 'alone: ' + c[0], TVC.layout.validate(text(c[1])), without(c[2]));
    });
    [
      ['another version', text({ v: 2 })],
      ['version as text', text({ v: '1' })],
      ['no version', JSON.stringify(all)],
      ['an array', '[1,2]'],
      ['null', 'null'],
      ['a quoted string', '"{}"'],
      ['not JSON', "{'symbol':'x'}"],
      ['script text', '</script><script>window.pwned=1</script>'],
      ['not a text', 42]
    ].forEach(function (c) { eq('layout', 'dropped: ' + c[0], TVC.layout.validate(c[1]), {}); });
  })();

  // --------------------------------------------------------------- merge
  (function () {
    var b = function (t, c) { return M.makeBar(t, c, c, c, c, 1); };
    var times = function (bars) { return bars.map(function (x) { return x.time; }); };
    var held = [b(60, 1), b(120, 2), b(180, 3)];
    [
      ['the forming bar replaced', [b(180, 9)], [60, 120, 180], 9],
      ['a new bar appended', [b(180, 3), b(240, 4)], [60, 120, 180, 240], 4],
      ['a gap kept as it is', [b(420, 7)], [60, 120, 180, 420], 7],
      ['out of order sorted', [b(300, 5), b(240, 4)], [60, 120, 180, 240, 300], 5],
      ['an older bar inserted', [b(90, 1.5)], [60, 90, 120, 180], 3],
      ['an old bar replaced in place', [b(120, 8)], [60, 120, 180], 3],
      ['an older page put in front', [b(30, 0.5), b(0.5, 0.1), b(45, 0.7)], [0.5, 30, 45, 60, 120, 180], 3]
    ].forEach(function (c) {
      var got = M.mergeBars(held, c[1]);
      check('merge', c[0], same(times(got), c[2]) && got[got.length - 1].close === c[3] && held.length === 3,
            JSON.stringify(times(got)) + ' last close ' + got[got.length - 1].close);
    });
    var again = M.mergeBars(held, [b(120, 2), b(180, 3)]);
    check('merge', 'bars sent again unchanged keep the ones held', again.every(function (x, k) { return x === held[k]; }) &&
          !M.barsChanged(held, again) && M.barsChanged(held, M.mergeBars(held, [b(120, 2), b(180, 3.01)])), '');
    var many = [];
    for (var i = 0; i < M.MAX_BARS; ++i)
      many.push(b((i + 1) * 60, 1));
    var capped = M.mergeBars(many, [b((M.MAX_BARS + 1) * 60, 2), b((M.MAX_BARS + 2) * 60, 3)]);
    check('merge', 'at most 20,000 held, the newest', capped.length === M.MAX_BARS &&
          capped[0].time === 180 && capped[capped.length - 1].close === 3, capped.length + ' ' + capped[0].time);

    [
      ['ok answer', { s: 'ok', t: [60, 120], o: [1, 2], h: [1, 2], l: [1, 2], c: [1, 2], v: [5, 6] }, 'ok', [60, 120], 0],
      ['ok with nextTime', { s: 'ok', t: [60], o: [1], h: [1], l: [1], c: [1], v: [1], nextTime: 30 }, 'ok', [60], 30],
      ['unequal arrays', { s: 'ok', t: [60, 120], o: [1], h: [1, 2], l: [1, 2], c: [1, 2] }, 'ok', [], 0],
      ['a bar without a price skipped', { s: 'ok', t: [60, 120], o: [1, null], h: [1, 2], l: [1, 2], c: [1, 2] },
       'ok', [60], 0],
      ['no data with nextTime', { s: 'no_data', nextTime: 4000 }, 'no_data', [], 4000],
      ['empty object', {}, 'none', [], 0],
      ['an array', [1], 'none', [], 0]
    ].forEach(function (c) {
      var h = M.parseHistory(c[1]);
      eq('merge', 'history: ' + c[0], [h.status, times(h.bars), h.nextTime], [c[2], c[3], c[4]]);
    });
  })();

  // ------------------------------------------------- fakes for the page
  var VIEW = '7', TOKEN = 'abc123', NOW = T0600 + 3 * 3600;
  var sockets = [];
  function FakeSocket(url) {
    this.url = url;
    this.readyState = 0;
    this.sent = [];
    sockets.push(this);
    var s = this;
    setTimeout(function () {
      s.readyState = 1;
      s.onopen();
    }, 0);
  }
  FakeSocket.prototype.send = function (text) { this.sent.push(JSON.parse(text)); };
  FakeSocket.prototype.close = function () {
    this.readyState = 3;
    this.onclose({ code: 1000 });
  };
  function socket() { return sockets[sockets.length - 1]; }
  function sentOf(fn) { return socket().sent.filter(function (m) { return m.function === fn; }); }
  function push(obj) { socket().onmessage({ data: JSON.stringify(obj) }); }

  // The chart server: minute bars up to NOW, a hole the page must page
  // across, and a forming bar whose close the cases move.
  var server = { requests: [], hole: null, forming: null, closes: {}, refuse: false, symbol: '', pricescale: 100,
                 fractional: false, ticks: null };
  function barAt(t) {
    var base = 100 + 2 * Math.sin(t / 900);
    var close = server.forming && t === server.forming.time ? server.forming.close
      : t in server.closes ? server.closes[t] : base + 0.3 * Math.sin(t / 77);
    return { t: t, o: base, h: Math.max(base, close) + 0.2, l: Math.min(base, close) - 0.2, c: close,
             v: server.volume && t === NOW ? server.volume : 10 };
  }
  // The terminal's chart server when today's part holds only the forming
  // bar (its cache claims today from `today` on) and its history ends days
  // earlier: a request starting today gets that bar alone, or "no_data"
  // with nextTime = its start; one in history ends at `historyEnd` and
  // names the latest bar before an empty range.
  function liveOnlyHistory(q, len, from, to) {
    var lo = server.liveOnly;
    if (from >= lo.today)
      return to >= NOW ? barsOf([NOW]) : { s: 'no_data', nextTime: from };
    var times = [];
    for (var t = Math.ceil(Math.max(from, lo.floor || 0) / len) * len; t <= Math.min(to, lo.historyEnd); t += len)
      times.push(t);
    if (to >= NOW)
      times.push(NOW);
    if (times.length)
      return barsOf(times);
    return { s: 'no_data', nextTime: from > lo.historyEnd && lo.historyEnd >= (lo.floor || 0) ? lo.historyEnd : 0 };
  }
  function barsOf(times) {
    var out = { s: 'ok', t: [], o: [], h: [], l: [], c: [], v: [] };
    times.forEach(function (t) {
      var b = barAt(t);
      ['t', 'o', 'h', 'l', 'c', 'v'].forEach(function (k) { out[k].push(b[k]); });
    });
    return out;
  }
  function history(q) {
    if (server.refuse || q.symbol !== server.symbol)
      return {};
    if (server.down)
      return { s: 'error', errmsg: 'k-line service not answering' };
    var len = M.SECONDS[q.resolution];
    var from = Number(q.from), to = Math.min((Math.floor(Number(q.to) / len) + 1) * len, NOW);
    if (server.liveOnly)
      return liveOnlyHistory(q, len, from, to);
    var out = { s: 'ok', t: [], o: [], h: [], l: [], c: [], v: [] };
    for (var t = Math.ceil(from / len) * len; t <= to; t += len) {
      if (server.hole && t >= server.hole[0] && t < server.hole[1])
        continue;
      var b = barAt(t);
      ['t', 'o', 'h', 'l', 'c', 'v'].forEach(function (k) { out[k].push(b[k]); });
    }
    if (!out.t.length)
      return { s: 'no_data', nextTime: server.hole && from >= server.hole[0] ? server.hole[0] - len : 0 };
    return out;
  }
  window.fetch = function (url) {
    var u = new URL(url);
    var q = {};
    u.searchParams.forEach(function (v, k) { q[k] = v; });
    var route = u.pathname.split('/').pop();
    server.requests.push({ url: url, route: route, path: u.pathname, query: q });
    var body = route === 'time' ? (server.timeText ? server.timeText() : String(NOW))
      : route === 'symbols' ? (q.symbol === server.symbol
          ? Object.assign({ name: q.symbol, pricescale: server.pricescale },
                          server.fractional ? { fractional: true } : {}, server.ticks ? { ticks: server.ticks } : {}) : {})
      : route === 'history' ? history(q) : {};
    return Promise.resolve({ ok: true, status: 200,
      text: function () { return Promise.resolve(typeof body === 'string' ? body : JSON.stringify(body)); },
      json: function () { return Promise.resolve(body); } });
  };
  window.WebSocket = FakeSocket;

  function routes(name) { return server.requests.filter(function (r) { return r.route === name; }); }

  async function showSymbol(symbol, extra) {
    server.symbol = symbol;
    var before = sentOf('onSymbolReady').length;
    push(Object.assign({ function: 'setSymbol', symbol: symbol, symbolFlag: 1, timezone: 'Asia/Shanghai',
                         premium: true }, extra || {}));
    return until(function () { return sentOf('onSymbolReady').length > before && TVC.state().drawn; });
  }

  // ------------------------------------------------------------ messages
  async function messages() {
    var G = 'messages';
    var body = document.body;
    body.dataset.httpPort = '4001';
    body.dataset.wsPort = '4002';
    TVC.boot(body, '#token=' + TOKEN);
    await until(function () { return TVC.state().connected; });
    eq(G, 'socket address carries the token', socket().url, 'ws://127.0.0.1:4002/?token=' + TOKEN);
    eq(G, 'the first message announces the view', socket().sent[0], { function: 'onChartReady', viewId: VIEW });
    check(G, 'no request before a symbol', server.requests.length === 0, server.requests.length + ' requests');

    var ok = await showSymbol('00700.HK');
    var st = TVC.state();
    check(G, 'setSymbol: bars drawn, then onSymbolReady', ok && st.bars >= 300 && st.symbol === '00700.HK',
          JSON.stringify({ ok: ok, bars: st.bars, drawn: st.drawn }));
    eq(G, 'onSymbolReady names the symbol', sentOf('onSymbolReady')[0], { function: 'onSymbolReady', symbol: '00700.HK', viewId: VIEW });
    check(G, 'every request carries the token on the view\'s routes', server.requests.every(function (r) {
      return r.query.token === TOKEN && r.path.indexOf('/api/' + VIEW + '/') === 0;
    }), JSON.stringify(server.requests.map(function (r) { return r.path; })));
    var hist = routes('history');
    check(G, 'history asks the current symbol at 1 minute', hist.length > 0 && hist.every(function (r) {
      return r.query.symbol === '00700.HK' && r.query.resolution === '1' && Number(r.query.to) <= NOW;
    }), JSON.stringify(hist.map(function (r) { return r.query; })));
    check(G, 'the newest bar is the server\'s newest', TVC.page.bars[TVC.page.bars.length - 1].time === NOW,
          String(TVC.page.bars[TVC.page.bars.length - 1].time));
    var ranged = await until(function () { return sentOf('onVisibleRangeChanged').length > 0; });
    var r0 = sentOf('onVisibleRangeChanged')[0] || {};
    check(G, 'a load reports the visible range', ranged && r0.beginTime > 0 && r0.endTime === NOW && r0.resolution === '1',
          JSON.stringify(r0));

    var n = server.requests.length;
    push({ function: 'setSymbol', symbol: '00700.HK', symbolFlag: 1, timezone: 'Asia/Shanghai', premium: true });
    await sleep(30);
    check(G, 'the same symbol again is confirmed without fetching',
          server.requests.length === n && sentOf('onSymbolReady').length === 2, (server.requests.length - n) + ' requests');

    // The forming bar grows; a poll replaces it, a new minute is appended.
    var last = TVC.page.bars[TVC.page.bars.length - 1];
    server.forming = { time: NOW, close: 123.45 };
    await TVC.feed.refreshTail(2);
    var b = TVC.page.bars;
    check(G, 'a poll replaces the forming bar', b[b.length - 1].time === last.time && b[b.length - 1].close === 123.45 &&
          TVC.state().bars === st.bars, JSON.stringify(b[b.length - 1]));
    var pollQ = routes('history').pop().query;
    check(G, 'a poll asks from the bar before the newest', Number(pollQ.from) === NOW - 60, JSON.stringify(pollQ));
    check(G, 'polling runs while visible and connected', TVC.feed.polling() === (document.visibilityState === 'visible'),
          document.visibilityState);

    // A poll draws only when a bar it brings differs from the one held.
    var drawnBy = async function (change) {
      await sleep(80);
      var f = TVC.render.frames();
      change();
      await TVC.feed.refreshTail(2);
      await sleep(80);
      return TVC.render.frames() - f;
    };
    var polls = [
      ['the bars held again', function () {}, 0],
      ['the newest bar\'s close', function () { server.forming = { time: NOW, close: 124.5 }; }, 1],
      ['the same again', function () {}, 0],
      ['only the bar before the newest', function () { server.closes[NOW - 60] = 77.25; }, 1],
      ['its volume alone', function () { server.volume = 11; }, 1]
    ];
    for (var pi = 0; pi < polls.length; ++pi) {
      var drawn = await drawnBy(polls[pi][1]);
      eq(G, 'frames drawn for a poll: ' + polls[pi][0], drawn > 0 ? 1 : 0, polls[pi][2]);
    }
    b = TVC.page.bars;
    eq(G, 'the polled changes are the bars held', [b[b.length - 2].close, b[b.length - 1].close, b[b.length - 1].volume],
       [77.25, 124.5, 11]);
    delete server.closes[NOW - 60];
    server.volume = undefined;

    // A poll that moves the newest bars in view asks the terminal for the
    // range's high and low again; one that brings nothing new asks nothing.
    var rangesAfter = async function (change) {
      await sleep(400);
      var before = sentOf('onVisibleRangeChanged').length;
      change();
      await TVC.feed.refreshTail(2);
      await sleep(400);
      return sentOf('onVisibleRangeChanged').length - before;
    };
    eq(G, 'a poll with a new high asks for the range again',
       await rangesAfter(function () { server.forming = { time: NOW, close: 131.5 }; }), 1);
    eq(G, 'a poll with nothing new asks for nothing', await rangesAfter(function () {}), 0);
    var polledRange = sentOf('onVisibleRangeChanged').pop();
    eq(G, 'the range asked again ends at the newest bar', [polledRange.endTime, polledRange.resolution], [NOW, '1']);

    // A hidden chart draws nothing; what it was sent shows when it shows.
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: function () { return 'hidden'; } });
    document.dispatchEvent(new Event('visibilitychange'));
    var hiddenFrames = TVC.render.frames();
    push({ function: 'position', positionText: 'hidden 1', PNL: 1, price: '100.00', position: 1, scale: 2 });
    await sleep(120);
    eq(G, 'a hidden chart draws nothing', TVC.render.frames() - hiddenFrames, 0);
    check(G, 'a hidden chart does not poll', !TVC.feed.polling(), '');
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    await sleep(120);
    check(G, 'shown again it draws what it was sent and polls', TVC.render.frames() > hiddenFrames &&
          TVC.state().drawn && TVC.feed.polling() === (document.visibilityState === 'visible'),
          (TVC.render.frames() - hiddenFrames) + ' frames, ' + document.visibilityState);
    push({ function: 'position', positionText: '', PNL: 0, price: '', position: 0, scale: 2 });

    // What the terminal sends again unchanged draws nothing; a change does.
    var line = { function: 'position', positionText: 'long 1', PNL: 2, price: '101.00', position: 1, scale: 2 };
    var range = { function: 'getPriceRance', maxPriceStr: '102.34', maxPrice: 102.34, maxPriceTime: NOW - 120,
                  minPriceStr: '97.01', minPrice: 97.01, minPriceTime: NOW - 240 };
    var cleared = { function: 'position', positionText: '', PNL: 0, price: '', position: 0, scale: 2 };
    var sends = [
      ['a new position line', line, 1],
      ['the same line again', line, 0],
      ['its profit changed', Object.assign({}, line, { PNL: 3 }), 1],
      ['a new price range', range, 1],
      ['the same range again', range, 0],
      ['its high moved', Object.assign({}, range, { maxPrice: 102.5, maxPriceStr: '102.50' }), 1],
      ['the line cleared', cleared, 1],
      ['cleared again', cleared, 0]
    ];
    for (var si = 0; si < sends.length; ++si) {
      await sleep(80);
      var sf = TVC.render.frames();
      push(sends[si][1]);
      await sleep(80);
      eq(G, 'frames drawn for ' + sends[si][0], TVC.render.frames() - sf > 0 ? 1 : 0, sends[si][2]);
    }

    // Marks, line and max/min as the terminal sends them.
    push({ function: 'addExchTrade', orderNo: 'A1', dir: 0, price: 101.5, quantity: 2, time: NOW - 600,
           text: 'orderNo:A1, buy', operType: 2, premium: false });
    push({ function: 'addExchTrade', orderNo: 'W1', dir: 1, price: 0, working: true, quantity: 1, time: NOW - 60,
           text: 'orderNo:W1, sell', operType: 3, premium: true });
    push({ function: 'addExchTrade', orderNo: 'A1', dir: 0, price: 101.6, quantity: 2, time: NOW - 600,
           text: 'orderNo:A1, buy', operType: 2, premium: false });
    var marks = TVC.state().marks;
    eq(G, 'marks by order number, working orders in the corner',
       marks.map(function (m) { return [m.orderNo, m.price, m.corner]; }), [['A1', 101.6, false], ['W1', 0, true]]);
    push({ function: 'position', positionText: '1,01.50 long 3 hand', PNL: -12.5, price: '1,001.50', position: 3, scale: 2 });
    eq(G, 'position line at the parsed price', TVC.state().positionLine, { price: 1001.5, text: '1,01.50 long 3 hand', pnl: -12.5 });
    push({ function: 'position', positionText: 'x', PNL: 1, price: '--', position: 1, scale: 2 });
    eq(G, 'an unreadable price clears the line', TVC.state().positionLine, null);
    push({ function: 'position', positionText: '', PNL: 0, price: '', position: 0, scale: 2 });
    eq(G, 'an empty text clears the line', TVC.state().positionLine, null);
    push({ function: 'getPriceRance', maxPriceStr: '1,02.34', maxPrice: 102.34, maxPriceTime: NOW - 120,
           minPriceStr: '97.01', minPrice: 97.01, minPriceTime: NOW - 240 });
    eq(G, 'max/min keep the terminal\'s texts', [TVC.state().maxMin.maxText, TVC.state().maxMin.minText], ['1,02.34', '97.01']);

    // Looks and language.
    onThemesChanged('THEME_WHITE', '/x/tradingView', 'GREENUP_REDDOWN');
    eq(G, 'theme and colour convention follow', [TVC.state().theme, TVC.state().colour], ['THEME_WHITE', 'GREENUP_REDDOWN']);
    onThemesChanged('', '/x', '');
    eq(G, 'empty names keep the look', [TVC.state().theme, TVC.state().colour], ['THEME_WHITE', 'GREENUP_REDDOWN']);
    push({ function: 'setThemes', themesType: 0 });
    eq(G, 'setThemes by number', TVC.state().theme, 'THEME_GRAY');
    var langSent = sentOf('onSetLanguage').length;
    onLanguageChanged('CHINESE_TRADITIONAL', '/x');
    var btn = document.querySelector('#resbar button[data-res="1W"]');
    check(G, 'language switch relabels and answers onSetLanguage', TVC.state().lang === 'zh_TW' &&
          btn.textContent === '週線' && sentOf('onSetLanguage').length === langSent + 1, btn.textContent);
    onLanguageChanged('KLINGON', '/x');
    check(G, 'an unknown language changes nothing', TVC.state().lang === 'zh_TW' &&
          sentOf('onSetLanguage').length === langSent + 1, TVC.state().lang);
    onLanguageChanged('ENGLISH', '/x');

    // Layout: saved at once; a template's text runs nothing.
    TVC.page.view.barSpacing = 7;
    saveUserCfg();
    var saved = sentOf('saveUserChartConfigure').pop();
    var data = saved && JSON.parse(saved.chartConfigData);
    eq(G, 'saveUserCfg answers with the layout', data, { symbol: '00700.HK', v: 1, resolution: '1', barSpacing: 7, rightOffset: 5 });
    check(G, 'the saved text has no quote, backslash or newline', !/['\\\n]/.test(saved.chartConfigData), saved.chartConfigData);
    window.pwned = undefined;
    var hostile = JSON.stringify({ symbol: "x'\\\n</script><script>window.pwned=1</script>", v: 1, barSpacing: 9 });
    loadUserCfg(hostile);
    await sleep(20);
    check(G, 'a hostile template runs nothing and keeps its good fields',
          window.pwned === undefined && TVC.page.view.barSpacing === 9 && TVC.state().symbol === '00700.HK',
          JSON.stringify(TVC.state().view));
    // A layout zoomed further out than the bars loaded reach: the bars it
    // shows are asked for at once, not at the next pan.
    var heldBars = TVC.page.bars.length;
    loadUserCfg(JSON.stringify({ v: 1, barSpacing: 1 }));
    var filled = await until(function () {
      var g = TVC.render.geometry();
      return g && g.xOf(0) <= 0;
    }, 4000);
    check(G, 'a zoomed-out layout fills its left side', filled && TVC.page.bars.length > heldBars,
          heldBars + ' → ' + TVC.page.bars.length + ' bars, first at x ' + TVC.render.geometry().xOf(0));
    // A layout saved zoomed in opens on the newest bars at its spacing,
    // the live bar at the right edge (five empty bars at 60 px left the
    // right half empty), and keeps it there as the view is redrawn.
    [8, 12, 30, 60].forEach(function (spacing) {
      TVC.page.view.scroll = 0;
      loadUserCfg(JSON.stringify({ v: 1, barSpacing: spacing, rightOffset: 5 }));
      TVC.render.draw();
      var g = TVC.render.geometry();
      var empty = g.plotW - (g.xOf(TVC.page.bars.length - 1) + spacing / 2);
      var candles = g.last - g.first + 1;
      check(G, 'a layout at ' + spacing + ' px a bar shows the newest bars up to the right edge',
            g.last === TVC.page.bars.length - 1 && empty <= 40 + 1e-6 && candles >= Math.floor((g.plotW - 40) / spacing),
            JSON.stringify({ empty: empty, candles: candles, plotW: g.plotW }));
    });
    loadUserCfg(JSON.stringify({ v: 1, barSpacing: 9 }));

    // Resolutions.
    server.forming = null;
    push({ function: 'setResolution', resolution: '1D' });
    await until(function () { return TVC.state().drawn && TVC.state().resolution === '1D'; });
    var dq = routes('history').pop().query;
    check(G, 'setResolution 1D loads day bars', TVC.state().resolution === '1D' && dq.resolution === '1D',
          JSON.stringify(dq));
    var active = function () {
      return Array.prototype.filter.call(document.querySelectorAll('#resbar button'), function (b) {
        return b.dataset.active === '1';
      }).map(function (b) { return b.dataset.res; });
    };
    eq(G, 'the resolution bar highlights what the terminal set', active(), ['1D']);
    push({ function: 'setResolution', resolution: '2' });
    eq(G, 'an unknown resolution is ignored', TVC.state().resolution, '1D');
    push({ function: 'setResolution', resolution: '1' });
    await until(function () { return TVC.state().drawn && TVC.state().resolution === '1'; });

    // Polls fall on the server clock's beat, whenever a chart started.
    [[0, 2000], [1, 1999], [1500, 500], [1600, 2400], [1999, 2001], [4000, 2000]].forEach(function (c) {
      var d = TVC.feed.pollDelay(2000, 1700000000000 + c[0]);
      eq(G, 'poll delay at ' + c[0] + ' ms past the beat', [d, (1700000000000 + c[0] + d) % 2000], [c[1], 0]);
    });

    // The server's clock to the millisecond: the charts of a symbol poll
    // on one beat only if none rounds it to a second.
    var answeredAt = 0;
    server.timeText = function () {
      answeredAt = Date.now();
      return (NOW + 0.75).toFixed(3);
    };
    await showSymbol('CLOCK.X');
    var off = TVC.feed.serverMs() - (NOW * 1000 + 750 + (Date.now() - answeredAt));
    check(G, 'the server clock is kept to the millisecond', answeredAt > 0 && Math.abs(off) < 100, off + ' ms off');
    delete server.timeText;

    // A hole in the data: the page follows nextTime back.
    server.hole = [NOW - 6 * 3600, NOW + 60];
    await showSymbol('HOLE.X');
    var hb = TVC.page.bars;
    check(G, 'no_data with nextTime pages back', hb.length > 0 && hb[hb.length - 1].time < server.hole[0],
          hb.length + ' bars');
    // A chart opened after another: today's part holds the forming bar
    // alone and history ends two days back. The page walks back past both
    // until its range is filled, also after zooming out.
    server.liveOnly = { today: NOW - 3 * 3600, historyEnd: NOW - 2 * 86400 - 7 * 3600 };
    await showSymbol('LIVE.X');
    var lb = TVC.page.bars;
    check(G, 'a forming bar alone today: the page pages back into history',
          lb.length >= 300 && lb[lb.length - 1].time === NOW && lb[lb.length - 2].time <= server.liveOnly.historyEnd,
          lb.length + ' bars');
    var filled = function () { return TVC.render.geometry().indexAt(0) >= 0; };
    TVC.page.view.barSpacing = 1;
    TVC.interact.pan(0);
    var wasHeld = lb.length;
    check(G, 'zoomed out, the page asks further back until the range is filled',
          await until(filled) && TVC.page.bars.length > wasHeld,
          wasHeld + ' → ' + TVC.page.bars.length + ' bars, left edge at ' + TVC.render.geometry().indexAt(0));
    // Nothing before the first bar: the walk ends at the server's word, and
    // moving the view asks no more.
    var end = NOW - 2 * 86400 - 7 * 3600;
    server.liveOnly = { today: NOW - 3 * 3600, historyEnd: end, floor: end - 40 * 60 };
    await showSymbol('SHORT.X');
    TVC.page.view.barSpacing = 1;
    TVC.interact.pan(0);
    await until(function () { return TVC.page.bars.length === 42; });
    await sleep(100);
    var askedEnd = routes('history').length;
    TVC.interact.pan(0);
    TVC.interact.pan(0);
    await sleep(100);
    eq(G, 'the walk back ends where the server has nothing earlier',
       [TVC.page.bars.length, TVC.page.bars[0].time, routes('history').length - askedEnd], [42, end - 40 * 60, 0]);
    TVC.page.view.barSpacing = 8;
    server.liveOnly = null;
    // Nothing at all yet: "No data", and the poll picks up the first bar.
    server.hole = [0, NOW + 60];
    await showSymbol('EMPTY.X');
    check(G, 'an empty symbol history shows No data', TVC.state().bars === 0 && TVC.state().notice === 'noData',
          JSON.stringify(TVC.state().notice));
    server.hole = null;
    await TVC.feed.refreshTail(2);
    check(G, 'a poll fills an empty chart', TVC.state().bars > 0 && TVC.state().notice === '',
          TVC.state().bars + ' bars, notice ' + TVC.state().notice);

    // The k-line services down at a symbol change, back later: a failed
    // answer is no "no data"; the next poll asks for the newest bars whole
    // and the chart fills without a hole (it kept the live bars alone).
    server.down = true;
    await showSymbol('DOWN.X');
    var downAsked = routes('history').length;
    await TVC.feed.refreshTail(2);
    eq(G, 'an outage at the symbol change is no No data',
       [TVC.state().bars, TVC.state().notice, routes('history').length > downAsked], [0, 'loading', true]);
    server.down = false;
    await TVC.feed.refreshTail(2);
    var gaps = function () {
      var b = TVC.page.bars, n = 0;
      for (var i = 1; i < b.length; ++i)
        n += b[i].time - b[i - 1].time !== 60;
      return n;
    };
    check(G, 'back, the next poll fills the newest bars whole',
          TVC.state().bars >= 300 && TVC.page.bars[TVC.page.bars.length - 1].time === NOW && gaps() === 0 &&
          TVC.state().notice === '', TVC.state().bars + ' bars, ' + gaps() + ' gaps, ' + TVC.state().notice);
    // Older pages failing while the view reaches back: history is not
    // ended, and once back the left edge fills further.
    TVC.page.view.barSpacing = 1;
    server.down = true;
    TVC.interact.pan(0);
    await sleep(50);
    var heldDown = TVC.page.bars.length;
    server.down = false;
    await TVC.feed.refreshTail(2);
    check(G, 'an older page not answered is asked again once back',
          await until(function () { return TVC.page.bars.length > heldDown; }) && gaps() === 0,
          heldDown + ' → ' + TVC.page.bars.length + ' bars, ' + gaps() + ' gaps');
    TVC.page.view.barSpacing = 8;

    // No quote right: nothing fetched, the notice shown, still confirmed.
    var m = server.requests.length;
    var ready = sentOf('onSymbolReady').length;
    push({ function: 'setSymbol', symbol: 'ICE.B', symbolFlag: 0, timezone: 'Asia/Shanghai', premium: false });
    await until(function () { return TVC.state().drawn; });
    st = TVC.state();
    check(G, 'no quote right fetches nothing and says so', server.requests.length === m && st.bars === 0 &&
          st.notice === 'noQuoteRight' && document.getElementById('notice').textContent === 'No quote right' &&
          sentOf('onSymbolReady').length === ready + 1, JSON.stringify(st));
    push({ function: 'setSymbol', symbol: '' });
    eq(G, 'an empty symbol clears the chart', [TVC.state().symbol, TVC.state().bars], ['', 0]);

    // Console lines: scrubbed and at most 20 a minute.
    var before = sentOf('writeJSConsole').length;
    TVC.channel.log('error', 'GET http://127.0.0.1:4001/api/7/history?token=' + TOKEN + '&x=1 failed', 1000);
    var line = sentOf('writeJSConsole').pop();
    check('console', 'no address and no token in a console line',
          line && line.log.indexOf('http') < 0 && line.log.indexOf(TOKEN) < 0 && line.log.indexOf('failed') > 0,
          line && line.log);
    check('console', 'a bare token is hidden too', TVC.channel.scrub('t ' + TOKEN).indexOf(TOKEN) < 0, '');
    var taken = 1;
    for (var i = 0; i < 30; ++i)
      taken += TVC.channel.log('error', 'line ' + i, 1000 + i * 100) ? 1 : 0;
    eq('console', 'at most 20 a minute', [taken, sentOf('writeJSConsole').length - before], [20, 20]);
    check('console', 'a minute later lines go again', TVC.channel.log('error', 'later', 62000), '');
  }

  // ------------------------------------------------------------- pointer
  function fire(type, x, y, target) {
    var el = target || document.getElementById('chart');
    var r = el.getBoundingClientRect();
    el.dispatchEvent(new PointerEvent(type, { clientX: r.left + x, clientY: r.top + y, button: 0, buttons: 1,
                                              pointerId: 1, bubbles: true }));
  }
  function markHit(orderNo) {
    return TVC.render.hits().filter(function (h) { return h.orderNo === orderNo; })[0];
  }
  async function drawnNow() {
    TVC.render.draw();
    await sleep(0);
  }

  async function pointer() {
    var G = 'pointer';
    await showSymbol('00700.HK');
    var bars = TVC.page.bars;
    var t = bars[bars.length - 20].time;
    push({ function: 'clearExchTrade' });
    push({ function: 'addExchTrade', orderNo: 'C1', dir: 1, price: bars[bars.length - 20].high, quantity: 1, time: t,
           text: 'orderNo:C1, sell', operType: 2, premium: false });
    push({ function: 'addExchTrade', orderNo: 'N1', dir: 0, price: bars[bars.length - 10].low, quantity: 1,
           time: bars[bars.length - 10].time, text: 'orderNo:N1, buy', operType: 16, premium: false });
    await drawnNow();
    var h = markHit('C1');
    fire('pointerdown', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    fire('pointerup', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    eq(G, 'a press on a mark opens its menu', TVC.state().menu, { orderNo: 'C1', items: ['orderCancel'] });
    var cancel = document.querySelector('#menu button[data-fn="orderCancel"]');
    cancel.click();
    cancel.click();
    eq(G, 'one press sends one cancel', sentOf('orderCancel'), [{ function: 'orderCancel', orderNo: 'C1', viewId: VIEW }]);
    eq(G, 'the menu closes on the action', TVC.state().menu, null);

    h = markHit('N1');
    fire('pointerdown', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    eq(G, 'a mark that allows nothing opens no menu', TVC.state().menu, null);

    // The order's permission is looked at again when the item is pressed.
    await drawnNow();
    h = markHit('C1');
    fire('pointerdown', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    push({ function: 'clearExchTrade' });
    document.querySelector('#menu button[data-fn="orderCancel"]').click();
    eq(G, 'an order no longer marked is not cancelled', sentOf('orderCancel').length, 1);
    check(G, 'an action for another order or right is refused',
          TVC.interact.act('C1', 'orderCancel') === false && TVC.interact.act('ZZ', 'orderBook') === false, '');

    push({ function: 'addExchTrade', orderNo: 'C2', dir: 0, price: 0, working: true, quantity: 1, time: t, text: 'orderNo:C2',
           operType: 1, premium: true });
    await drawnNow();
    h = markHit('C2');
    check(G, 'a working order in the corner list has a hit box', !!h && h.corner === true, '');
    fire('pointerdown', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    eq(G, 'the corner entry opens Order and Change', TVC.state().menu && TVC.state().menu.items, ['orderBook', 'orderChange']);
    // The list stands on the plot's bottom: its menu opens whole in the window.
    var box = document.getElementById('menu').getBoundingClientRect();
    check(G, 'the corner entry\'s menu lies inside the window', box.height > 0 && box.top >= 0 &&
          box.bottom <= window.innerHeight && box.right <= window.innerWidth, JSON.stringify([box, window.innerHeight]));
    removeOrderMenu();
    eq(G, 'removeOrderMenu closes it', TVC.state().menu, null);
    TVC.page.cfg.trading = false;
    fire('pointerdown', (h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2);
    eq(G, 'the chart page has no menus', TVC.state().menu, null);
    TVC.page.cfg.trading = true;
    fire('pointerup', 5, 5);

    // The crosshair follows the pointer and goes when it leaves the chart,
    // however the page hears of it (the terminal calls pointerLeft).
    fire('pointermove', 300, 200);
    check(G, 'a pointer over the chart draws the crosshair', TVC.state().hover !== null, JSON.stringify(TVC.state().hover));
    await drawnNow();
    var leftFrames = TVC.render.frames();
    pointerLeft();
    await sleep(80);
    check(G, 'pointerLeft takes the crosshair away and draws', TVC.state().hover === null &&
          TVC.render.frames() > leftFrames, JSON.stringify(TVC.state().hover));
    fire('pointermove', 300, 200);
    fire('pointerleave', 300, 200);
    eq(G, 'the page\'s own pointerleave does the same', TVC.state().hover, null);

    // Pan: the range goes out once the pan settles.
    var rangesBefore = sentOf('onVisibleRangeChanged').length;
    var firstBefore = TVC.page.bars[TVC.render.geometry().first].time;
    fire('pointerdown', 300, 200);
    fire('pointermove', 500, 200);
    fire('pointerup', 500, 200);
    await until(function () { return sentOf('onVisibleRangeChanged').length > rangesBefore; });
    // Older bars the pan brought in are reported once they settle too.
    await sleep(400);
    var rr = sentOf('onVisibleRangeChanged').pop();
    check(G, 'a pan reports the new range once it settles', rr.beginTime < firstBefore &&
          rr.beginTime === TVC.page.bars[TVC.render.geometry().first].time && rr.endTime > rr.beginTime,
          JSON.stringify(rr) + ', first bar before ' + firstBefore);
    // The wheel zooms about the pointer: the bar under it stays there.
    [[1.15, 400], [1 / 1.15, 900]].forEach(function (z) {
      var before = TVC.render.geometry().indexAt(z[1]);
      var sp = TVC.page.view.barSpacing;
      var el = document.getElementById('chart'), r = el.getBoundingClientRect();
      el.dispatchEvent(new WheelEvent('wheel', { clientX: r.left + z[1], clientY: r.top + 200,
                                                 deltaY: z[0] > 1 ? -100 : 100, bubbles: true, cancelable: true }));
      var after = TVC.render.geometry().indexAt(z[1]);
      check(G, 'wheel ' + (z[0] > 1 ? 'in' : 'out') + ' keeps the bar under the pointer',
            Math.abs(after - before) < 1e-6 && Math.abs(TVC.page.view.barSpacing - sp * z[0]) < 1e-9,
            before + ' → ' + after + ', spacing ' + TVC.page.view.barSpacing);
    });

    // Panning to the left edge loads the bars before the first one held.
    var held = TVC.page.bars.length, oldest = TVC.page.bars[0].time;
    var askedBefore = routes('history').length;
    TVC.interact.pan(held);
    await until(function () { return TVC.page.bars.length > held; });
    var older = routes('history').slice(askedBefore).pop();
    check(G, 'the left edge loads older bars', TVC.page.bars.length > held && TVC.page.bars[0].time < oldest &&
          older && Number(older.query.to) < oldest, held + ' → ' + TVC.page.bars.length);
    TVC.page.view.scroll = 0;
    await drawnNow();

    // The long tool: one request per press, placed where the terminal says.
    var longBtn = document.querySelector('#toolbar button[data-side="long"]');
    var inits = sentOf('onInitPosition').length, removes = sentOf('onPositionRemove').length;
    longBtn.click();
    longBtn.click();
    eq(G, 'the Long button asks once', sentOf('onInitPosition').slice(inits),
       [{ function: 'onInitPosition', position: { name: 'long_position' }, viewId: VIEW }]);
    bars = TVC.page.bars;
    var tt = bars[bars.length - 30].time;
    var changes = sentOf('onPositionChange').length;
    push({ function: 'setPotionInfo', time: tt, price: 100.25, name: 'long_position', accountSize: 0, ContractSize: 100, riskDisplayMode: 'money' });
    eq(G, 'the tool sits at the terminal\'s place with 100-tick levels', TVC.state().tool,
       { name: 'long_position', entry: 100.25, time: tt, stopLevel: 100, profitLevel: 100 });
    var first = sentOf('onPositionChange')[changes];
    eq(G, 'placing reports the tool', first && first.position.t1.properties, { profitLevel: 100, stopLevel: 100 });
    check(G, 'the report has two points at the entry', first && first.position.t1.points.length === 2 &&
          first.position.t1.points[0].price === 100.25 && first.position.t1.points[0].time === tt &&
          first.position.t1.points[1].time > tt, JSON.stringify(first && first.position));

    // Drag the target handle: at most ten reports a second, the last exact.
    await drawnNow();
    var g = TVC.render.geometry();
    var lv = M.levelPrices('long_position', 100.25, 100, 100, 100);
    var hx = g.xOf(M.barIndexAt(bars, tt)) + Math.max(80, 20 * g.spacing), hy = g.yOf(lv.profit);
    changes = sentOf('onPositionChange').length;
    var t0 = Date.now();
    fire('pointerdown', hx, hy);
    for (var k = 1; k <= 40; ++k)
      fire('pointermove', hx, hy - k);
    fire('pointerup', hx, hy - 40);
    var elapsed = Date.now() - t0;
    await sleep(150);
    var reports = sentOf('onPositionChange').slice(changes);
    var want = M.levelFromPrices(100.25, g.priceAt(hy - 40), 100);
    var lastRep = reports[reports.length - 1];
    check(G, 'a drag reports at most ten a second', reports.length >= 1 && reports.length <= Math.ceil(elapsed / 100) + 2,
          reports.length + ' reports in ' + elapsed + ' ms');
    check(G, 'the last report has the released target in ticks', lastRep && lastRep.position.t1.properties.profitLevel === want &&
          TVC.state().tool.profitLevel === want, JSON.stringify(lastRep && lastRep.position.t1.properties) + ' want ' + want);

    // Prices from the order panel move the handles and send nothing back.
    var sentCount = sentOf('onPositionChange').length;
    push({ function: 'UpdateStopLossProfitPrice', name: 'long_position', limitPrice: 100, stopLossPrice: 99.5,
           stopProfitPrice: 101.2, scale: 2 });
    await sleep(150);
    eq(G, 'panel prices become ticks of 1/pricescale', [TVC.state().tool.entry, TVC.state().tool.stopLevel, TVC.state().tool.profitLevel],
       [100, 50, 120]);
    push({ function: 'UpdateStopLossProfitPrice', name: 'long_position', limitPrice: 100, stopLossPrice: 100.3,
           stopProfitPrice: 99, scale: 2 });
    eq(G, 'panel prices on the wrong side leave the levels', [TVC.state().tool.stopLevel, TVC.state().tool.profitLevel],
       [50, 120]);
    eq(G, 'panel prices are not echoed', sentOf('onPositionChange').length, sentCount);

    document.querySelector('#toolbar button[data-side="remove"]').click();
    check(G, 'removing sends onPositionRemove', TVC.state().tool === null &&
          sentOf('onPositionRemove').length === removes + 1, '');

    // A place between two ticks (a bar's close need not be on one) puts the
    // entry on the nearer tick, the price the order column shows.
    longBtn.click();
    push({ function: 'setPotionInfo', time: tt, price: 100.257, name: 'long_position' });
    eq(G, 'the placed entry is a whole tick', TVC.state().tool && TVC.state().tool.entry, 100.26);
    TVC.tool.remove();

    // A tool placed at the first bar shown, with levels past the plot, lies
    // behind the working list: a press on a row opens the row's menu; beside
    // the list the tool's body takes the press.
    await drawnNow();
    longBtn.click();
    var firstShown = TVC.page.bars[TVC.render.geometry().first].time;
    push({ function: 'setPotionInfo', time: firstShown, price: 100.26, name: 'long_position' });
    push({ function: 'UpdateStopLossProfitPrice', name: 'long_position', limitPrice: 100.26, stopLossPrice: 50,
           stopProfitPrice: 150, scale: 2 });
    push({ function: 'clearExchTrade' });
    push({ function: 'addExchTrade', orderNo: 'W9', dir: 0, price: 0, working: true, quantity: 1, time: firstShown,
           text: 'orderNo:W9', operType: 1, premium: true });
    await drawnNow();
    g = TVC.render.geometry();
    h = markHit('W9');
    var toolX0 = g.xOf(M.barIndexAt(TVC.page.bars, firstShown));
    var px = h ? Math.min(h.x1 - 3, toolX0 + 70) : -1, py = h ? (h.y0 + h.y1) / 2 : -1;
    check(G, 'the row lies over the tool\'s body', !!h && h.corner && h.x0 < px && toolX0 < px && px < toolX0 + 80 &&
          g.yOf(150) < py && py < g.yOf(50), JSON.stringify([h, toolX0]));
    fire('pointerdown', px, py);
    fire('pointerup', px, py);
    eq(G, 'a press on the row opens its menu', TVC.state().menu && TVC.state().menu.orderNo, 'W9');
    eq(G, 'the tool stays where it was', TVC.state().tool && [TVC.state().tool.entry, TVC.state().tool.time],
       [100.26, firstShown]);
    removeOrderMenu();
    fire('pointerdown', px, h.y0 - 20);
    fire('pointerup', px, h.y0 - 20);
    eq(G, 'above the list the body takes the press', TVC.state().menu, null);
    push({ function: 'clearExchTrade' });
    TVC.tool.remove();

    // Without an answer the short tool lands on the last close after 1 s.
    document.querySelector('#toolbar button[data-side="short"]').click();
    await until(function () { return TVC.state().tool !== null; }, 4000);
    var lastBar = TVC.page.bars[TVC.page.bars.length - 1];
    eq(G, 'the fallback places the tool at the last close, on its tick',
       TVC.state().tool && [TVC.state().tool.name, TVC.state().tool.entry, TVC.state().tool.time],
       ['short_position', Math.round(lastBar.close * 100) / 100, lastBar.time]);

    // The socket closes: "Disconnected", polling stops.
    socket().close();
    await until(function () { return TVC.state().drawn; });
    check(G, 'a closed socket shows Disconnected and stops polling', !TVC.state().connected &&
          TVC.state().notice === 'disconnected' && !TVC.feed.polling() &&
          document.getElementById('notice').textContent === 'Disconnected', JSON.stringify(TVC.state().notice));
    // A press while nothing can load leaves the bars labelled as loaded.
    var held = TVC.state().resolution;
    document.querySelector('#resbar button[data-res="5"]').click();
    push({ function: 'setResolution', resolution: '60' });
    eq(G, 'a resolution press while disconnected changes nothing',
       [TVC.state().resolution, document.querySelector('#resbar button[data-active="1"]').dataset.res], [held, held]);
    // The page opens the socket again by itself after a short wait, a
    // longer one after each refusal, up to half a minute.
    var before = sockets.length;
    var back = await until(function () { return sockets.length > before && TVC.state().connected; }, 4000);
    check(G, 'a closed socket is opened again', back && socket().url === 'ws://127.0.0.1:4002/?token=' + TOKEN &&
          sentOf('onChartReady').length === 1, sockets.length - before + ' new sockets');
    eq(G, 'the waits between attempts double up to 30 s',
       [1, 2, 3, 4, 6, 7, 8, 40].map(TVC.channel.retryDelay), [500, 1000, 2000, 4000, 16000, 30000, 30000, 30000]);
  }

  // -------------------------------------------------------------- layout
  // The chart's texts never cover one another: the header line, the
  // working-orders list, the high and low labels, the last-price tag, the
  // position tag and the price axis labels.
  async function placement() {
    var G = 'overlap';
    await showSymbol('00700.HK');
    push({ function: 'clearExchTrade' });
    var g = TVC.render.geometry();
    var bars = TVC.page.bars;
    // The low sits under the list's corner: near the left edge, at the bottom.
    var hi = g.first + 5, lo = g.first + 2;
    bars[hi].high = g.hi;
    bars[lo].low = g.lo;
    push({ function: 'getPriceRance', maxPrice: bars[hi].high, maxPriceTime: bars[hi].time, maxPriceStr: 'max ' + bars[hi].high,
           minPrice: bars[lo].low, minPriceTime: bars[lo].time, minPriceStr: 'min ' + bars[lo].low });
    for (var k = 0; k < 4; ++k)
      push({ function: 'addExchTrade', orderNo: 'L' + k, dir: k % 2, price: 0, working: true, quantity: 1,
             time: bars[hi].time,
             text: 'orderNo:L' + k + ', buy 1 @ working', operType: 1, premium: false });
    // The position on the last close, where the last-price tag is.
    var last = bars[bars.length - 1];
    push({ function: 'position', positionText: last.close + ' long 2 hand', PNL: 5, price: String(last.close), position: 2,
           scale: 2 });
    await drawnNow();
    g = TVC.render.geometry();
    var texts = TVC.render.texts();
    var count = function (kind) { return texts.filter(function (t) { return t.kind === kind; }).length; };
    eq(G, 'every text has its place', ['header', 'working', 'maxMin', 'last', 'position'].map(count), [1, 5, 2, 1, 1]);
    check(G, 'the price axis keeps labels', count('axis') >= 2, JSON.stringify(texts));
    var clashes = [];
    texts.forEach(function (a, ia) {
      texts.forEach(function (b, ib) {
        if (ia < ib && a.box.x0 < b.box.x1 && b.box.x0 < a.box.x1 && a.box.y0 < b.box.y1 && b.box.y0 < a.box.y1)
          clashes.push(a.kind + '/' + b.kind);
      });
    });
    eq(G, 'no text covers another', clashes, []);
    var header = texts.filter(function (t) { return t.kind === 'header'; })[0];
    var list = texts.filter(function (t) { return t.kind === 'working'; });
    check(G, 'the header line stays above the plot', header && header.box.y1 <= g.top, JSON.stringify([header, g.top]));
    // The list stands on the plot's bottom edge, left: the terminal's quick
    // buy/sell window floats by default over the page's top-left corner
    // (40, 65 to 264, 155) and would hide it.
    var bottom = g.top + g.plotH;
    check(G, 'the list stands above the time axis, clear of the quick window',
          list[list.length - 1].box.y1 <= bottom && bottom - list[list.length - 1].box.y1 <= 8 &&
          list.every(function (t) { return t.box.x0 < 40 && (t.box.y0 >= 155 || t.box.x1 <= 40); }),
          JSON.stringify([list, bottom]));
    check(G, 'the list entries are still pressable', list.every(function (t, n) {
      return n === 0 || markHit('L' + (n - 1)).y0 === t.box.y0;
    }), '');

    // Marks priced outside the plot's range draw nothing and open nothing
    // over the header or the time axis; one at the top edge is cut there.
    var span = g.hi - g.lo;
    [['UP', 1, g.hi + span], ['DN', 0, g.lo - span / 2], ['EDGE', 1, g.priceAt(g.top + 4)]].forEach(function (m) {
      push({ function: 'addExchTrade', orderNo: m[0], dir: m[1], price: m[2], quantity: 1, time: bars[hi].time,
             text: 'orderNo:' + m[0], operType: 2, premium: false });
    });
    await drawnNow();
    var edge = markHit('EDGE');
    var inPlot = TVC.render.hits().every(function (h) { return h.y0 >= g.top && h.y1 <= bottom && h.x1 <= g.plotW; });
    check(G, 'marks outside the price range are clipped to the plot',
          !markHit('UP') && !markHit('DN') && edge && edge.y0 >= g.top && inPlot, JSON.stringify(TVC.render.hits()));

    // Many working orders with the terminal's whole labels: short rows in
    // a corner of at most a third of the plot, none over another.
    push({ function: 'clearExchTrade' });
    for (k = 0; k < 12; ++k)
      push({ function: 'addExchTrade', orderNo: 'W' + k, dir: k % 2, price: 0, working: true, quantity: 2,
             time: bars[hi].time,
             text: 'orderNo:W' + k + ', buy, quantity:2, filled:0, price:24,100.00, date:2026-12-15 09:30:00',
             priceText: '24,100.00', operType: 1, premium: false });
    await drawnNow();
    texts = TVC.render.texts();
    list = texts.filter(function (t) { return t.kind === 'working'; });
    var top = Math.min.apply(null, list.map(function (t) { return t.box.y0; }));
    check(G, 'a long working list keeps to a corner', list.length >= 2 && list.length <= 9 &&
          bottom - top <= g.plotH / 3 + 2 && list.every(function (t) { return t.box.x1 - t.box.x0 <= g.plotW / 3; }),
          JSON.stringify([list, g.plotW, g.plotH]));
    clashes = [];
    texts.forEach(function (a, ia) {
      texts.forEach(function (b, ib) {
        if (ia < ib && a.box.x0 < b.box.x1 && b.box.x0 < a.box.x1 && a.box.y0 < b.box.y1 && b.box.y0 < a.box.y1)
          clashes.push(a.kind + '/' + b.kind);
      });
    });
    eq(G, 'no text covers another with a long list', clashes, []);

    // The day's orders as the terminal sends them: the working list holds
    // exactly the orders working at the broker, a fill is an arrow at its
    // price, and an order cancelled or refused without a fill is neither
    // (a cancelled one stayed listed as working for the rest of the day).
    push({ function: 'clearExchTrade' });
    var fillAt = bars[hi].low;
    var orders = [
      // orderNo, fill price, working, operType, listed, arrow
      ['queued', 0, true, 3, true, false],
      ['part filled', fillAt, true, 3, true, true],
      ['filled', fillAt, false, 0, false, true],
      ['cancelled', 0, false, 16, false, false],
      ['cancelled after a fill', fillAt, false, 0, false, true],
      ['refused', 0, false, 16, false, false]
    ];
    orders.forEach(function (o, n) {
      push({ function: 'addExchTrade', orderNo: o[0], dir: n % 2, price: o[1], working: o[2], quantity: 2,
             time: bars[hi].time, text: 'orderNo:' + o[0], priceText: '24,100.00', operType: o[3], premium: false });
    });
    await drawnNow();
    var drawnAs = function (corner) {
      return TVC.render.hits().filter(function (h) { return !!h.corner === corner; })
        .map(function (h) { return h.orderNo; }).sort();
    };
    eq(G, 'the working list holds the working orders', drawnAs(true),
       orders.filter(function (o) { return o[4]; }).map(function (o) { return o[0]; }).sort());
    eq(G, 'the fills are marked at their price', drawnAs(false),
       orders.filter(function (o) { return o[5]; }).map(function (o) { return o[0]; }).sort());
    eq(G, 'the state lists the same orders as working',
       TVC.state().marks.filter(function (m) { return m.corner; }).map(function (m) { return m.orderNo; }).sort(),
       drawnAs(true));
    // Cancelled at the broker: the next send says so and the row goes.
    push({ function: 'addExchTrade', orderNo: 'queued', dir: 0, price: 0, working: false, quantity: 2,
           time: bars[hi].time, text: 'orderNo:queued', priceText: '24,100.00', operType: 16, premium: false });
    await drawnNow();
    eq(G, 'a cancel takes the order off the list', drawnAs(true), ['part filled']);
    push({ function: 'clearExchTrade' });
    push({ function: 'position', positionText: '', PNL: 0, price: '', position: 0, scale: 2 });
    push({ function: 'getPriceRance' });
  }

  // ----------------------------------------------------------- tick grid
  // A contract on the stepped table whose bars straddle its bound at 100
  // (0.05 below, 0.1 above): every price the tool reports lies on the grid
  // the order column books, long and short, placed, dragged and moved.
  async function steppedTool() {
    var G = 'grid';
    var HK = [[0.25, 0.001, 3], [0.5, 0.005, 3], [10, 0.01, 2], [20, 0.02, 2], [100, 0.05, 2], [200, 0.1, 1],
              [500, 0.2, 1]];
    server.pricescale = 1000;
    server.ticks = HK;
    await showSymbol('STEP.HK');
    var grid = M.makeGrid(HK);
    var reported = function () {   // entry, stop, target of the last report
      var m = sentOf('onPositionChange').pop();
      var t1 = m.position.t1, e = t1.points[0].price, dir = t1.name === 'short_position' ? -1 : 1;
      return [e, e - dir * t1.properties.stopLevel / 1000, e + dir * t1.properties.profitLevel / 1000];
    };
    var close = function (a, b) {
      return a.length === b.length && a.every(function (x, i) { return Math.abs(x - b[i]) < 1e-9; });
    };
    var onGrid = function (prices) {
      return prices.every(function (x) { return Math.abs(M.snapPrice(x, grid, 1000) - x) < 1e-9; });
    };
    var handle = function (part) {
      var p = TVC.page, t = p.tool, g = TVC.render.geometry();
      var lv = M.levelPrices(t.name, t.entry, t.stopLevel, t.profitLevel, 1000);
      var x0 = g.xOf(M.barIndexAt(p.bars, t.time)), x1 = x0 + Math.max(80, 20 * g.spacing);
      return part === 'entry' ? [x0, g.yOf(t.entry)] : [x1, g.yOf(part === 'stop' ? lv.stop : lv.profit)];
    };
    var drag = async function (part, price) {
      await drawnNow();
      var at = handle(part), y = TVC.render.geometry().yOf(price);
      fire('pointerdown', at[0], at[1]);
      fire('pointermove', at[0], (at[1] + y) / 2);
      fire('pointerup', at[0], y);
    };
    var bars = TVC.page.bars, tt = bars[bars.length - 30].time;
    var sides = [
      // side, placed at, placed (100 of the grid's ticks each way), the
      // prices the stop and target are dragged to and what they give, the
      // column's prices and the levels they give
      ['long', 'long_position', 99.93, [99.95, 94.95, 109.9], 98.87, 101.23, [99.95, 98.85, 101.2],
       [100, 99.05, 100.3], [950, 300]],
      ['short', 'short_position', 100.07, [100.1, 110.1, 95.05], 101.23, 98.87, [100.1, 101.2, 98.85],
       [100, 100.3, 99.05], [300, 950]]
    ];
    for (var k = 0; k < sides.length; ++k) {
      var c = sides[k];
      document.querySelector('#toolbar button[data-side="' + c[0] + '"]').click();
      push({ function: 'setPotionInfo', time: tt, price: c[2], name: c[1] });
      var got = reported();
      check(G, c[0] + ': placed on the grid, 100 ticks each way', close(got, c[3]), JSON.stringify(got));
      await drag('stop', c[4]);
      await drag('profit', c[5]);
      got = reported();
      check(G, c[0] + ': stop and target dragged land on the grid', close(got, c[6]), JSON.stringify(got));
      await drag('entry', 99.03);
      got = reported();
      var dir = c[1] === 'short_position' ? -1 : 1;
      check(G, c[0] + ': an entry moved across the bound keeps all three on the grid',
            Math.abs(got[0] - 99.05) < 1e-9 && onGrid(got) && (got[0] - got[1]) * dir > 0 && (got[2] - got[0]) * dir > 0,
            JSON.stringify(got));
      // The column's booked prices come back: the tool shows them as given.
      push({ function: 'UpdateStopLossProfitPrice', name: c[1], limitPrice: c[7][0], stopLossPrice: c[7][1],
             stopProfitPrice: c[7][2] });
      var t = TVC.state().tool;
      eq(G, c[0] + ': the column\'s prices become the tool\'s', [t.entry, t.stopLevel, t.profitLevel],
         [c[7][0]].concat(c[8]));
      TVC.tool.remove();
    }
    server.pricescale = 100;
    server.ticks = null;
  }

  // --------------------------------------------------------------- bench
  function bench() {
    var p = TVC.page;
    var bars = [];
    for (var i = 0; i < 2000; ++i) {
      var b = barAt(NOW - (2000 - i) * 60);
      bars.push(M.makeBar(b.t, b.o, b.h, b.l, b.c, b.v));
    }
    p.bars = bars;
    p.quoteRight = true;
    p.info = { pricescale: 100, fractional: false };
    p.view = { barSpacing: 1.1, rightOffset: 5, scroll: 0 };
    p.hover = { x: 900, y: 200 };
    var g = TVC.render.geometry();
    eq('bench', '2,000 bars visible', g.last - g.first + 1, 2000);
    // Each frame is read back, so the time includes putting it into pixels.
    var pixels = document.getElementById('chart').getContext('2d');
    var measure = function (before) {
      var times = [];
      for (var k = 0; k < 41; ++k) {
        before(k);
        var t0 = performance.now();
        TVC.render.draw();
        pixels.getImageData(0, 0, 1, 1);
        times.push(performance.now() - t0);
      }
      times.sort(function (a, b) { return a - b; });
      return { median: times[Math.floor(times.length / 2)], p90: times[Math.floor(times.length * 0.9)] };
    };
    // Everything drawn anew: a pan, a zoom, a new bar.
    var full = measure(function () {
      if (TVC.render.invalidate)
        TVC.render.invalidate();
    });
    // A poll moves the forming bar inside the range, the pointer moves.
    var tick = measure(function (k) {
      var last = bars[bars.length - 1];
      var close = last.open + (k % 2 ? 0.05 : -0.05);
      p.bars = p.bars.slice(0, -1).concat([M.makeBar(last.time, last.open, last.open + 0.1, last.open - 0.1, close,
                                                     last.volume)]);
      p.hover = { x: 900 + k, y: 200 + k };
    });
    record('bench', 'redraw ms', full.median > 0 && full.median < 1000, 'median ' + full.median.toFixed(2) + ' ms',
           full.median);
    record('bench', 'redraw p90 ms', full.p90 > 0, 'p90 ' + full.p90.toFixed(2) + ' ms', full.p90);
    record('bench', 'tick redraw ms', tick.median > 0, 'median ' + tick.median.toFixed(2) + ' ms', tick.median);
    record('bench', 'tick redraw p90 ms', tick.p90 > 0, 'p90 ' + tick.p90.toFixed(2) + ' ms', tick.p90);
  }

  async function main() {
    try {
      await messages();
    } catch (e) {
      record('messages', 'ran to the end', false, String(e && e.stack));
    }
    try {
      await placement();
    } catch (e) {
      record('overlap', 'ran to the end', false, String(e && e.stack));
    }
    try {
      await steppedTool();
    } catch (e) {
      record('grid', 'ran to the end', false, String(e && e.stack));
    }
    try {
      await pointer();
    } catch (e) {
      record('pointer', 'ran to the end', false, String(e && e.stack));
    }
    try {
      bench();
    } catch (e) {
      record('bench', 'ran', false, String(e && e.stack));
    }
    window.harnessResults = results;
    window.harnessDone = true;
  }
  main();
})();
