// Bars: the symbol handshake, the first load, older pages on the left edge,
// the live poll, and the terminal's data messages.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.feed = (function () {
  var M = TVC.model;
  var FIRST_BARS = 300;
  var FIRST_TRIES = 6;       // requests back in time before the first draw
  var FILL_STEPS = 12;       // requests in a row that bring no bar before filling stops
  var POLL_MS = 2000, POLL_SLOW_MS = 15000;
  var gen = 0;               // bumps on every symbol/resolution change: late answers are dropped
  var pollTimer = null;
  var pollInFlight = false;
  var clockOffsetMs = 0;     // server clock − local clock, to the millisecond: the charts
                             // of a symbol poll on one beat only if none rounds it
  var loadingOlder = false;
  var olderDone = false;      // the server said nothing lies further back
  var oldestAsked = 0;
  var emptySteps = 0;        // older requests in a row that brought no bar
  var behind = false;        // a request failed: the bars held may lack a range, so
                             // the poll asks for the newest ones whole until one is answered
  var symbolState = '';      // '', 'loading', 'ready', 'failed'

  function page() { return TVC.page; }
  function serverMs() { return Date.now() + clockOffsetMs; }
  function now() { return Math.floor(serverMs() / 1000); }
  function span(res, bars) { return M.SECONDS[res] * bars; }

  function setNotice(key) {
    page().notice = key;
    TVC.render.request();
  }

  function clear() {
    ++gen;
    clearBarsOnly();
    page().info = null;
    symbolState = '';
    if (TVC.tool)
      TVC.tool.reset();
  }

  // History of [from, to]; a "no_data" with an earlier nextTime is followed
  // back a few times so a weekend or holiday does not end the chart.
  function history(myGen, from, to, tries) {
    var p = page();
    return TVC.channel.get('history', { symbol: p.symbol, resolution: p.resolution, from: from, to: to })
      .then(function (answer) {
        if (myGen !== gen)
          return null;
        var h = M.parseHistory(answer);
        if (h.status === 'no_data' && h.nextTime > 0 && h.nextTime < from && tries > 1) {
          var len = to - from;
          return history(myGen, Math.max(1, h.nextTime - len), h.nextTime, tries - 1);
        }
        h.from = from;
        return h;
      });
  }

  function firstLoad(myGen) {
    var p = page();
    var res = p.resolution;
    var to = now();
    var from = Math.max(1, to - span(res, FIRST_BARS));
    var collected = [];
    function step(tries) {
      return history(myGen, from, to, 3).then(function (h) {
        if (!h)
          return false;
        if (h.status === 'none')
          throw new Error('history refused');
        if (h.status === 'failed') {
          // What came so far is drawn; the poll asks again for the rest.
          behind = true;
          return true;
        }
        collected = M.mergeBars(h.bars, collected);
        oldestAsked = h.from;
        // Only an empty answer without nextTime says nothing lies further
        // back. An answer holding just the bars already held (the server
        // widens "to" to the end of its bar, and today's part may hold only
        // the forming bar) does not: the next request starts before both.
        if (h.status === 'no_data' && !h.nextTime)
          olderDone = true;
        if (collected.length >= FIRST_BARS || olderDone || tries <= 1)
          return true;
        to = Math.min(collected.length ? collected[0].time : h.from, h.from) - 1;
        from = Math.max(1, to - span(res, FIRST_BARS));
        return step(tries - 1);
      });
    }
    return step(FIRST_TRIES).then(function (ok) {
      if (!ok || myGen !== gen)
        return false;
      p.bars = M.mergeBars(p.bars, collected);
      p.notice = p.bars.length ? '' : behind ? 'loading' : 'noData';
      TVC.render.request();
      schedulePoll();
      fillVisible(true);
      return true;
    });
  }

  function loadSymbol() {
    var p = page();
    var myGen = ++gen;
    symbolState = 'loading';
    setNotice('loading');
    var asked = Date.now();
    TVC.channel.get('time').then(function (text) {
      // Seconds with their fraction; the server read its clock about half
      // way through the request.
      var t = Number(String(text).trim());
      if (isFinite(t) && t > 0)
        clockOffsetMs = Math.round(t * 1000 - (asked + Date.now()) / 2);
      return TVC.channel.get('symbols', { symbol: p.symbol });
    }).then(function (info) {
      if (myGen !== gen)
        return false;
      if (!info || typeof info !== 'object' || info.s === 'error' || !M.isFiniteNumber(info.pricescale)) {
        symbolState = 'failed';
        setNotice(info && info.s === 'error' ? 'unknownSymbol' : 'loading');
        return false;
      }
      var fractional = info.fractional === true;
      p.info = { pricescale: info.pricescale > 0 ? info.pricescale : 1, fractional: fractional,
                 grid: fractional ? null : M.makeGrid(info.ticks) };
      return firstLoad(myGen);
    }).then(function (ok) {
      if (myGen !== gen)
        return;
      if (!ok) {
        symbolState = 'failed';
        return;
      }
      symbolState = 'ready';
      TVC.channel.send({ function: 'onSymbolReady', symbol: p.symbol });
      if (TVC.interact)
        TVC.interact.rangeSoon();
    }).catch(function (e) {
      if (myGen !== gen)
        return;
      symbolState = 'failed';
      TVC.channel.log('warn', 'load ' + (e && e.message));
    });
  }

  // "setSymbol": empty clears; the same symbol again only confirms (the
  // terminal repeats it until confirmed); a new one loads from scratch.
  function onSetSymbol(msg) {
    var p = page();
    var symbol = typeof msg.symbol === 'string' ? msg.symbol : '';
    if (!symbol) {
      clear();
      p.symbol = '';
      p.notice = '';
      TVC.render.request();
      return;
    }
    var right = msg.symbolFlag !== 0;
    if (symbol === p.symbol && right === p.quoteRight) {
      p.timezone = typeof msg.timezone === 'string' ? msg.timezone : '';
      p.premium = msg.premium === true;
      if (symbolState === 'ready')
        TVC.channel.send({ function: 'onSymbolReady', symbol: symbol });
      else if (symbolState === 'failed')
        loadSymbol();
      return;
    }
    clear();
    p.symbol = symbol;
    p.timezone = typeof msg.timezone === 'string' ? msg.timezone : '';
    p.premium = msg.premium === true;
    p.quoteRight = right;
    if (!right) {
      // Nothing is fetched for a symbol whose quotes the user may not see.
      symbolState = 'ready';
      setNotice('noQuoteRight');
      TVC.channel.send({ function: 'onSymbolReady', symbol: symbol });
      return;
    }
    loadSymbol();
  }

  function setResolution(res) {
    var p = page();
    if (!M.isResolution(res))
      return false;
    // While nothing can load (the socket closed) a press changes nothing:
    // the bars held keep the resolution they were loaded in.
    if (p.symbol && p.quoteRight && !p.connected)
      return false;
    p.resolution = res;
    // However the change came (a hot key, a template, the bar), the bar
    // highlights the resolution drawn.
    if (TVC.interact)
      TVC.interact.relabel();
    TVC.render.request();
    if (p.symbol && p.quoteRight && p.connected) {
      clearBarsOnly();
      var myGen = ++gen;
      symbolState = 'loading';
      setNotice('loading');
      firstLoad(myGen).then(function (ok) {
        if (myGen !== gen)
          return;
        symbolState = ok ? 'ready' : 'failed';
        if (ok && TVC.interact)
          TVC.interact.rangeSoon();
      }).catch(function (e) {
        if (myGen === gen)
          symbolState = 'failed';
        TVC.channel.log('warn', 'resolution ' + (e && e.message));
      });
    }
    return true;
  }

  function clearBarsOnly() {
    var p = page();
    stop();
    p.bars = [];
    p.maxMin = null;
    p.drawn = false;
    p.range = null;
    p.view.scroll = 0;
    olderDone = false;
    oldestAsked = 0;
    emptySteps = 0;
    behind = false;
  }

  // The newest bars: the one still forming is replaced by its time. True
  // when the bars held changed.
  function refreshTail(count) {
    var p = page();
    if (!p.symbol || !p.quoteRight || !p.connected || symbolState !== 'ready')
      return Promise.resolve(false);
    var myGen = gen;
    var len = M.SECONDS[p.resolution];
    var wasBehind = behind;
    if (wasBehind)
      count = Math.max(count, FIRST_BARS);
    // A chart still empty (no bar yet today) asks for the newest bars too.
    var from = p.bars.length ? p.bars[p.bars.length - 1].time - (count - 1) * len : now() - count * len;
    return history(myGen, Math.max(1, from), now(), 1).then(function (h) {
      if (!h || myGen !== gen || h.status === 'failed')
        return false;
      if (wasBehind && (h.status === 'ok' || h.status === 'no_data')) {
        // Answered again: the newest range is whole; older pages follow
        // while the left edge is in view.
        behind = false;
        if (!p.bars.length && !h.bars.length && p.notice === 'loading') {
          p.notice = 'noData';
          TVC.render.request();
        }
        setTimeout(function () { if (myGen === gen) fillVisible(true); }, 0);
      }
      if (!h.bars.length)
        return false;
      var merged = M.mergeBars(p.bars, h.bars);
      // Most polls bring the bars already held: nothing to draw then.
      if (!M.barsChanged(p.bars, merged) && p.notice !== 'noData' && p.notice !== 'loading')
        return false;
      p.bars = merged;
      if (p.notice === 'noData' || p.notice === 'loading')
        p.notice = '';
      TVC.render.request();
      // The newest bars in view moved: the range's high and low marks are
      // the terminal's, asked for again.
      var g = TVC.render.geometry();
      if (TVC.interact && g && g.last >= p.bars.length - count)
        TVC.interact.rangeSoon();
      return true;
    });
  }

  function pollMs() {
    var r = page().resolution;
    return r === '1D' || r === '1W' ? POLL_SLOW_MS : POLL_MS;
  }

  // Every chart polls on the same beat of the server's clock, so the charts
  // of one symbol ask at the same moment and show one last price.
  function pollDelay(ms, serverMs) {
    var delay = ms - serverMs % ms;
    return delay < ms / 4 ? delay + ms : delay;
  }

  // Polling runs only while the page is visible and connected.
  function schedulePoll() {
    if (pollTimer)
      clearTimeout(pollTimer);
    pollTimer = null;
    var p = page();
    if (!p.connected || document.visibilityState !== 'visible' || !p.symbol || !p.quoteRight)
      return;
    pollTimer = setTimeout(function () {
      pollTimer = null;
      pollInFlight = true;
      refreshTail(2).catch(function (e) {
        TVC.channel.log('warn', 'poll ' + (e && e.message));
      }).then(function () {
        pollInFlight = false;
        schedulePoll();
      });
    }, pollDelay(pollMs(), serverMs()));
  }

  function stop() {
    if (pollTimer)
      clearTimeout(pollTimer);
    pollTimer = null;
  }

  // Older bars while the left edge of the bars held is in view (or close
  // to it): a chart opened, zoomed out or panned asks further back until
  // its range is filled, the server says nothing lies earlier, the model's
  // cap is reached, or FILL_STEPS requests in a row brought no bar (a pan
  // or zoom tries again). fresh: a new look at the view, not a follow-up.
  function fillVisible(fresh) {
    if (fresh)
      emptySteps = 0;
    var g = TVC.render.geometry();
    if (g && g.first <= 5 && emptySteps < FILL_STEPS)
      loadOlder();
  }

  function loadOlder() {
    var p = page();
    if (loadingOlder || olderDone || !p.bars.length || p.bars.length >= M.MAX_BARS || !p.connected)
      return;
    loadingOlder = true;
    var myGen = gen;
    // Every request ends before the oldest bar held and before the oldest
    // range asked, so each one reaches further back.
    var to = Math.min(p.bars[0].time, oldestAsked || p.bars[0].time) - 1;
    var from = Math.max(1, to - span(p.resolution, FIRST_BARS));
    history(myGen, from, to, 3).then(function (h) {
      loadingOlder = false;
      if (!h || myGen !== gen)
        return;
      if (h.status === 'none') {
        emptySteps = FILL_STEPS;   // refused: no follow-up until the user moves the view
        return;
      }
      if (h.status === 'failed') {
        behind = true;             // not answered: asked again once the poll is
        return;
      }
      oldestAsked = Math.min(oldestAsked || h.from, h.from);
      if (h.status === 'no_data' && !h.nextTime)
        olderDone = true;
      var before = p.bars.length;
      if (h.bars.length)
        p.bars = M.mergeBars(p.bars, h.bars);
      if (p.bars.length >= M.MAX_BARS)
        olderDone = true;
      emptySteps = p.bars.length > before ? 0 : emptySteps + 1;
      if (p.bars.length > before) {
        TVC.render.request();
        if (TVC.interact)
          TVC.interact.rangeSoon();
      }
      fillVisible(false);
    }).catch(function (e) {
      loadingOlder = false;
      TVC.channel.log('warn', 'older ' + (e && e.message));
    });
  }

  function install() {
    var ch = TVC.channel;
    ch.on('setSymbol', onSetSymbol);
    ch.on('setResolution', function (msg) { setResolution(msg.resolution); });
    ch.on('refreshData', function () { refreshTail(FIRST_BARS); });
    ch.on('subApiReconnected', function () { refreshTail(FIRST_BARS); });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') {
        refreshTail(2);
        schedulePoll();
      } else {
        stop();
      }
    });
  }

  return { install: install, setResolution: setResolution, loadOlder: loadOlder, fillVisible: fillVisible, stop: stop,
           refreshTail: refreshTail, pollDelay: pollDelay, serverMs: serverMs,
           polling: function () { return pollTimer !== null || pollInFlight; } };
})();
