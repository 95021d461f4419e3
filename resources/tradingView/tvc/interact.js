// Pointer, wheel and keys; the resolution bar; the order marks, position
// line and max/min marks the terminal sends; the mark menu; the visible
// range reports.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.interact = (function () {
  var M = TVC.model;
  var RANGE_SETTLE_MS = 250;
  var canvas = null, resbar = null, menuEl = null;
  var drag = null;
  var rangeTimer = null;

  function page() { return TVC.page; }

  function relabel() {
    if (!resbar)
      return;
    var p = page();
    Array.prototype.forEach.call(resbar.children, function (b) {
      b.textContent = TVC.i18n.t('r' + b.dataset.res);
      b.dataset.active = b.dataset.res === p.resolution ? '1' : '0';
    });
    if (p.menu)
      openMenu(p.menu.orderNo, p.menu.x, p.menu.y);
  }

  function buildResolutionBar() {
    resbar = document.getElementById('resbar');
    if (!resbar)
      return;
    M.RESOLUTIONS.forEach(function (r) {
      var b = document.createElement('button');
      b.type = 'button';
      b.dataset.res = r;
      b.addEventListener('click', function () {
        if (r === page().resolution)   // a second press reloads nothing
          return;
        TVC.feed.setResolution(r);
        relabel();
      });
      resbar.appendChild(b);
    });
    relabel();
  }

  // 250 ms after the last pan, zoom or load the terminal gets the visible
  // range, and answers with the range's max/min.
  function rangeSoon() {
    if (rangeTimer)
      clearTimeout(rangeTimer);
    rangeTimer = setTimeout(function () {
      rangeTimer = null;
      sendRange();
    }, RANGE_SETTLE_MS);
  }

  function sendRange() {
    var p = page();
    var g = TVC.render.geometry();
    if (!g || !p.bars.length || g.first > g.last)
      return;
    var begin = p.bars[g.first].time, end = p.bars[g.last].time;
    if (!begin || !end)
      return;
    p.range = { beginTime: begin, endTime: end, resolution: p.resolution };
    TVC.channel.send({ function: 'onVisibleRangeChanged', beginTime: begin, endTime: end, resolution: p.resolution });
  }

  function clampScroll(p, g) {
    var visible = g.plotW / p.view.barSpacing;
    var min = -Math.floor(visible / 2), max = Math.max(0, p.bars.length - 5);
    p.view.scroll = Math.max(min, Math.min(max, p.view.scroll));
  }

  function viewChanged() {
    var p = page();
    var g = TVC.render.geometry();
    if (g) {
      clampScroll(p, g);
      TVC.feed.fillVisible(true);
    }
    TVC.render.request();
    rangeSoon();
  }

  function pan(bars) {
    page().view.scroll += bars;
    viewChanged();
  }

  function zoom(factor, anchorX) {
    var p = page();
    var g = TVC.render.geometry();
    if (!g)
      return;
    var before = g.indexAt(anchorX);
    var sp = Math.max(1, Math.min(60, p.view.barSpacing * factor));
    p.view.barSpacing = sp;
    var g2 = TVC.render.geometry();
    p.view.scroll += g2.indexAt(anchorX) - before;   // keep the bar under the pointer in place
    viewChanged();
  }

  function pointIn(ev) {
    var r = canvas.getBoundingClientRect();
    return { x: ev.clientX - r.left, y: ev.clientY - r.top };
  }

  function markAt(pt) {
    var hits = TVC.render.hits();
    for (var i = hits.length - 1; i >= 0; --i) {
      var h = hits[i];
      if (pt.x >= h.x0 && pt.x <= h.x1 && pt.y >= h.y0 && pt.y <= h.y1)
        return h;
    }
    return null;
  }

  // --- mark menu (trading page only) ---

  function closeMenu() {
    var p = page();
    p.menu = null;
    if (menuEl) {
      menuEl.hidden = true;
      while (menuEl.firstChild)
        menuEl.removeChild(menuEl.firstChild);
    }
    TVC.render.request();
  }

  function openMenu(orderNo, x, y) {
    var p = page();
    var m = p.marks.get(orderNo);
    if (!menuEl || !p.cfg.trading || !m)
      return false;
    var items = M.menuFor(m.operType, m.premium);
    closeMenu();
    if (!items.length)
      return false;
    var menu = p.menu = { orderNo: orderNo, items: items, x: x, y: y };
    items.forEach(function (it) {
      var b = document.createElement('button');
      b.type = 'button';
      b.dataset.fn = it.fn;
      b.textContent = TVC.i18n.t(it.text);
      b.addEventListener('click', function (ev) {
        ev.stopPropagation();
        if (page().menu === menu)   // a second press on a closed menu does nothing
          act(orderNo, it.fn);
      });
      menuEl.appendChild(b);
    });
    // Kept whole inside the chart's area (its positioned parent, below the
    // toolbar) by its measured size: a press on the working-orders list at
    // the plot's bottom would push it off the page.
    menuEl.style.left = '0px';
    menuEl.style.top = '0px';
    menuEl.hidden = false;
    var area = menuEl.offsetParent || document.body;
    menuEl.style.left = Math.max(0, Math.min(x, area.clientWidth - menuEl.offsetWidth)) + 'px';
    menuEl.style.top = Math.max(0, Math.min(y, area.clientHeight - menuEl.offsetHeight)) + 'px';
    return true;
  }

  // An action goes out only for an order still marked whose permission
  // allows it now; the menu closes first, so a second press sends nothing.
  function act(orderNo, fn) {
    var p = page();
    closeMenu();
    var m = p.marks.get(orderNo);
    if (!m)
      return false;
    var allowed = M.menuFor(m.operType, m.premium).some(function (i) { return i.fn === fn; });
    if (!allowed)
      return false;
    var msg = { function: fn };
    if (fn !== 'orderBook')
      msg.orderNo = orderNo;
    return TVC.channel.send(msg);
  }

  // --- terminal messages ---

  function text(v, max) {
    return typeof v === 'string' ? v.slice(0, max) : '';
  }

  function onAddMark(msg) {
    var orderNo = text(msg.orderNo, 64);
    if (!orderNo)
      return;
    page().marks.set(orderNo, {
      orderNo: orderNo,
      dir: msg.dir === 0 ? 0 : 1,
      price: M.isFiniteNumber(msg.price) ? msg.price : 0,
      working: msg.working === true,
      quantity: M.isFiniteNumber(msg.quantity) ? msg.quantity : 0,
      time: M.isFiniteNumber(msg.time) ? msg.time : 0,
      text: text(msg.text, 240),
      priceText: text(msg.priceText, 32),
      operType: Number.isInteger(msg.operType) && msg.operType > 0 ? msg.operType : 0,
      premium: msg.premium === true
    });
    TVC.render.request();
  }

  function onClearMarks() {
    page().marks.clear();
    TVC.render.request();
  }

  function onPosition(msg) {
    var p = page();
    var label = text(msg.positionText, 120);
    var ps = p.info ? p.info.pricescale : 0;
    var price = M.parsePrice(msg.price, ps);
    var line = !label || price === null ? null
      : { price: price, text: label, pnl: M.isFiniteNumber(msg.PNL) ? msg.PNL : 0 };
    // The terminal sends the line on every update of the position: one
    // that reads as the line drawn draws nothing.
    if (JSON.stringify(line) === JSON.stringify(p.position))
      return;
    p.position = line;
    TVC.render.request();
  }

  function onPriceRange(msg) {
    var p = page();
    var mm = ![msg.maxPrice, msg.minPrice, msg.maxPriceTime, msg.minPriceTime].every(M.isFiniteNumber) ? null
      : { max: msg.maxPrice, maxTime: msg.maxPriceTime, maxText: text(msg.maxPriceStr, 40),
          min: msg.minPrice, minTime: msg.minPriceTime, minText: text(msg.minPriceStr, 40) };
    if (JSON.stringify(mm) === JSON.stringify(p.maxMin))
      return;
    p.maxMin = mm;
    TVC.render.request();
  }

  // --- pointer and keys ---

  function onDown(ev) {
    if (ev.button !== 0)
      return;
    var pt = pointIn(ev);
    var p = page();
    // The working list stands over the plot and its drawings: a press on
    // one of its rows opens that order's menu even where the tool's body
    // lies behind it, as the row is what the user sees there.
    var h = markAt(pt);
    // A press on a mark opens its menu, or closes it when it is open.
    var toggleMenu = function () {
      if (p.menu && p.menu.orderNo === h.orderNo)
        closeMenu();
      else
        openMenu(h.orderNo, pt.x, pt.y);
    };
    if (h && h.corner && p.cfg.trading) {
      toggleMenu();
      return;
    }
    if (TVC.tool && TVC.tool.pointerDown && TVC.tool.pointerDown(pt, ev)) {
      drag = { kind: 'tool' };
    } else {
      if (h && p.cfg.trading) {
        toggleMenu();
        return;
      }
      if (p.menu)
        closeMenu();
      drag = { kind: 'pan', x: pt.x, scroll: p.view.scroll };
    }
    if (canvas.setPointerCapture && ev.pointerId !== undefined) {
      try { canvas.setPointerCapture(ev.pointerId); } catch (e) { /* synthetic events have no capture */ }
    }
  }

  function onMove(ev) {
    var pt = pointIn(ev);
    var p = page();
    p.hover = pt;
    if (drag && drag.kind === 'pan') {
      p.view.scroll = drag.scroll + (pt.x - drag.x) / p.view.barSpacing;
      var g = TVC.render.geometry();
      if (g)
        clampScroll(p, g);
    } else if (drag && drag.kind === 'tool') {
      TVC.tool.pointerMove(pt);
    }
    TVC.render.request();
  }

  function onUp(ev) {
    var d = drag;
    drag = null;
    if (!d)
      return;
    if (d.kind === 'tool')
      TVC.tool.pointerUp(pointIn(ev));
    else
      viewChanged();
  }

  // The pointer left the chart: no crosshair, the header back on the
  // newest bar. The web engine does not always tell the page, so the
  // terminal calls this too when the pointer leaves the view.
  function pointerLeft() {
    var p = page();
    if (drag || !p.hover)
      return;
    p.hover = null;
    TVC.render.request();
  }

  function onKey(ev) {
    var p = page();
    switch (ev.key) {
    case 'ArrowLeft': pan(5); break;
    case 'ArrowRight': pan(-5); break;
    case 'ArrowUp': case '+': case '=': zoom(1.2, TVC.render.geometry() ? TVC.render.geometry().plotW : 0); break;
    case 'ArrowDown': case '-': zoom(1 / 1.2, TVC.render.geometry() ? TVC.render.geometry().plotW : 0); break;
    case 'End': p.view.scroll = 0; viewChanged(); break;
    case 'Escape': closeMenu(); break;
    case 'Delete':
      if (TVC.tool && TVC.tool.remove)
        TVC.tool.remove();
      break;
    default: return;
    }
    ev.preventDefault();
  }

  function attach() {
    canvas = document.getElementById('chart');
    menuEl = document.getElementById('menu');
    buildResolutionBar();
    canvas.addEventListener('pointerdown', onDown);
    canvas.addEventListener('pointermove', onMove);
    canvas.addEventListener('pointerup', onUp);
    canvas.addEventListener('pointercancel', onUp);
    canvas.addEventListener('pointerleave', pointerLeft);
    canvas.addEventListener('wheel', function (ev) {
      ev.preventDefault();
      zoom(ev.deltaY < 0 ? 1.15 : 1 / 1.15, pointIn(ev).x);
    }, { passive: false });
    canvas.addEventListener('dblclick', function () {
      page().view.scroll = 0;
      viewChanged();
    });
    document.addEventListener('keydown', onKey);
    var ch = TVC.channel;
    ch.on('addExchTrade', onAddMark);
    ch.on('clearExchTrade', onClearMarks);
    ch.on('position', onPosition);
    ch.on('getPriceRance', onPriceRange);
    window.removeOrderMenu = closeMenu;
    window.pointerLeft = pointerLeft;
  }

  return { attach: attach, relabel: relabel, rangeSoon: rangeSoon, sendRange: sendRange,
           openMenu: openMenu, closeMenu: closeMenu, act: act, pan: pan, zoom: zoom };
})();
