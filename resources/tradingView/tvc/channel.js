// The page's side of the conversation with the terminal: the settings the
// terminal wrote into <body>, the WebSocket, the HTTP routes, the console
// lines, and the boot that wires the other parts together.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.channel = (function () {
  var CONSOLE_PER_MINUTE = 20;
  var ws = null;
  var handlers = Object.create(null);
  var sentLog = [];
  var cfg = { viewId: '', lang: '', httpPort: 0, wsPort: 0, token: '', trading: false, bullbear: false };

  // A port is 1..65535 in decimal; anything else (an unreplaced placeholder)
  // leaves the page unconnected.
  function portOf(text) {
    if (typeof text !== 'string' || !/^\d{1,5}$/.test(text))
      return 0;
    var n = Number(text);
    return n >= 1 && n <= 65535 ? n : 0;
  }

  function tokenOf(hash) {
    var m = /^#token=([0-9A-Fa-f]{1,256})$/.exec(hash || '');
    return m ? m[1] : '';
  }

  function readConfig(body, hash) {
    var d = body.dataset;
    return {
      viewId: typeof d.viewId === 'string' ? d.viewId : '',
      lang: d.lang || '',
      httpPort: portOf(d.httpPort),
      wsPort: portOf(d.wsPort),
      token: tokenOf(hash),
      trading: d.page === 'trade',
      bullbear: d.page === 'trade' && d.bullbear === '1'
    };
  }

  // Console text without addresses or the token, so neither reaches a log.
  function scrub(text) {
    var s = String(text).replace(/[A-Za-z][A-Za-z0-9+.-]*:\/\/[^\s'"<>)]*/g, '<url>')
                        .replace(/token=[^&\s'"]*/gi, 'token=<hidden>');
    if (cfg.token)
      s = s.split(cfg.token).join('<hidden>');
    return s.length > 300 ? s.slice(0, 300) + '…' : s;
  }

  // At most CONSOLE_PER_MINUTE lines a minute; the rest are dropped, a page
  // error loop must not flood the terminal's log.
  function log(type, text, now) {
    var t = typeof now === 'number' ? now : Date.now();
    while (sentLog.length && t - sentLog[0] >= 60000)
      sentLog.shift();
    if (sentLog.length >= CONSOLE_PER_MINUTE)
      return false;
    if (!send({ function: 'writeJSConsole', type: String(type), log: scrub(text) }))
      return false;
    sentLog.push(t);
    return true;
  }

  function isOpen() {
    return !!ws && ws.readyState === 1;
  }

  function send(obj) {
    if (!isOpen())
      return false;
    obj.viewId = cfg.viewId;
    ws.send(JSON.stringify(obj));
    return true;
  }

  function on(name, fn) {
    handlers[name] = fn;
  }

  function dispatch(text) {
    var msg;
    try {
      msg = JSON.parse(text);
    } catch (e) {
      return;
    }
    if (!msg || typeof msg !== 'object' || Array.isArray(msg) || typeof msg.function !== 'string')
      return;
    var fn = handlers[msg.function];
    if (!fn)
      return;
    try {
      fn(msg);
    } catch (e) {
      log('error', msg.function + ': ' + (e && e.message));
    }
  }

  function open(onOpen, onClose) {
    if (!cfg.wsPort || !cfg.httpPort || !cfg.token || !cfg.viewId) {
      onClose();
      return;
    }
    try {
      ws = new WebSocket('ws://127.0.0.1:' + cfg.wsPort + '/?token=' + cfg.token);
    } catch (e) {
      ws = null;
      onClose();
      return;
    }
    ws.onopen = function () {
      send({ function: 'onChartReady' });
      onOpen();
    };
    ws.onmessage = function (ev) {
      if (typeof ev.data === 'string')
        dispatch(ev.data);
    };
    ws.onclose = function () {
      ws = null;
      onClose();
    };
  }

  // A closed or refused socket is opened again after a wait that doubles
  // from RETRY_FIRST_MS to RETRY_MAX_MS; it starts over once a connection
  // stayed up STABLE_MS (a socket refused right after its handshake, as a
  // stale token is, keeps backing off).
  var RETRY_FIRST_MS = 500, RETRY_MAX_MS = 30000, STABLE_MS = 5000;

  function retryDelay(failures) {
    return Math.min(RETRY_MAX_MS, RETRY_FIRST_MS * Math.pow(2, Math.max(0, Math.min(failures, 16) - 1)));
  }

  function keepOpen(onOpen, onClose) {
    var failures = 0;
    var openedAt = 0;
    var attempt = function () {
      open(function () {
        openedAt = Date.now();
        onOpen();
      }, function () {
        if (openedAt && Date.now() - openedAt >= STABLE_MS)
          failures = 0;
        openedAt = 0;
        failures += 1;
        onClose();
        setTimeout(attempt, retryDelay(failures));
      });
    };
    attempt();
  }

  function url(route, params) {
    var q = 'token=' + cfg.token;
    Object.keys(params || {}).forEach(function (k) {
      q += '&' + k + '=' + encodeURIComponent(String(params[k]));
    });
    return 'http://127.0.0.1:' + cfg.httpPort + '/api/' + encodeURIComponent(cfg.viewId) + '/' + route + '?' + q;
  }

  // GET one route; "time" answers text, the others JSON objects.
  function get(route, params) {
    return fetch(url(route, params), { cache: 'no-store' }).then(function (r) {
      if (!r.ok)
        throw new Error(route + ' answered ' + r.status);
      return route === 'time' ? r.text() : r.json();
    });
  }

  return {
    readConfig: readConfig, scrub: scrub, log: log, send: send, on: on, dispatch: dispatch,
    open: open, keepOpen: keepOpen, retryDelay: retryDelay, get: get, isOpen: isOpen, portOf: portOf, tokenOf: tokenOf,
    config: function () { return cfg; },
    configure: function (c) { cfg = c; }
  };
})();

// The page's state, shared by the parts; TVC.state() is the read-only view.
TVC.newPage = function (cfg) {
  return {
    cfg: cfg,
    connected: false,
    symbol: '',
    info: null,            // {pricescale, fractional} from /symbols
    timezone: '',
    premium: false,
    quoteRight: true,
    resolution: '1',
    bars: [],
    drawn: false,
    notice: '',            // i18n key of the overlay text, '' for none
    marks: new Map(),      // orderNo → mark
    position: null,        // {price, text, pnl}
    maxMin: null,
    tool: null,
    menu: null,
    view: { barSpacing: 8, rightOffset: 5, scroll: 0 },
    range: null
  };
};

TVC.state = function () {
  var p = TVC.page;
  if (!p)
    return Object.freeze({});
  var marks = [];
  p.marks.forEach(function (m) {
    marks.push(Object.freeze({ orderNo: m.orderNo, dir: m.dir, price: m.price, time: m.time,
                               corner: m.working, priceText: m.priceText, operType: m.operType }));
  });
  var copy = function (o) { return o ? Object.freeze(Object.assign({}, o)) : null; };
  return Object.freeze({
    connected: p.connected,
    symbol: p.symbol,
    resolution: p.resolution,
    bars: p.bars.length,
    drawn: p.drawn,
    marks: Object.freeze(marks),
    positionLine: copy(p.position),
    tool: p.tool ? Object.freeze({ name: p.tool.name, entry: p.tool.entry, time: p.tool.time,
                                   stopLevel: p.tool.stopLevel, profitLevel: p.tool.profitLevel }) : null,
    menu: p.menu ? Object.freeze({ orderNo: p.menu.orderNo,
                                   items: Object.freeze(p.menu.items.map(function (i) { return i.fn; })) }) : null,
    theme: TVC.themes.theme(),
    colour: TVC.themes.colour(),
    lang: TVC.i18n.lang(),
    notice: p.notice,
    maxMin: copy(p.maxMin),
    range: copy(p.range),
    view: copy(p.view),
    hover: copy(p.hover)
  });
};

// Boot: read <body>, build the state, wire the parts, open the socket.
TVC.boot = function (body, hash) {
  var cfg = TVC.channel.readConfig(body, hash);
  TVC.channel.configure(cfg);
  TVC.i18n.set(cfg.lang);
  var page = TVC.page = TVC.newPage(cfg);
  TVC.render.attach(document.getElementById('chart'), document.getElementById('notice'));
  if (TVC.interact)
    TVC.interact.attach();
  if (TVC.tool && cfg.bullbear)
    TVC.tool.attach();
  TVC.feed.install();
  TVC.layout.install();

  window.addEventListener('error', function (ev) {
    TVC.channel.log('error', (ev.message || 'error') + ' @' + (ev.lineno || 0));
  });
  window.addEventListener('unhandledrejection', function (ev) {
    TVC.channel.log('error', 'rejection: ' + (ev.reason && ev.reason.message ? ev.reason.message : ev.reason));
  });

  page.notice = 'disconnected';
  TVC.render.request();
  TVC.channel.keepOpen(function () {
    page.connected = true;
    page.notice = page.symbol ? page.notice : '';
    TVC.render.request();
  }, function () {
    page.connected = false;
    page.notice = 'disconnected';
    TVC.feed.stop();
    TVC.render.request();
  });
};

// Pages boot themselves once every script is in; the test harness does not.
document.addEventListener('DOMContentLoaded', function () {
  if (document.body && document.body.dataset.boot === '1')
    TVC.boot(document.body, location.hash);
});
