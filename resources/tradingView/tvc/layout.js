// The saved chart layout, and the terminal's look and language calls.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.layout = (function () {
  var M = TVC.model;
  var VERSION = 1;
  var SPACING = [1, 60];     // pixels per bar
  var OFFSET = [0, 200];     // empty bars right of the newest

  function inRange(v, r) {
    return M.isFiniteNumber(v) && v >= r[0] && v <= r[1];
  }

  // A template's text is untrusted: it must be a JSON object of this page's
  // version; then each field is taken only when its type and range are
  // right, the others are ignored one by one.
  function validate(text) {
    var out = {};
    if (typeof text !== 'string' || text.length > 4096)
      return out;
    var o;
    try {
      o = JSON.parse(text);
    } catch (e) {
      return out;
    }
    if (!o || typeof o !== 'object' || Array.isArray(o) || o.v !== VERSION)
      return out;
    if (typeof o.symbol === 'string' && o.symbol.length > 0 && o.symbol.length <= 64 &&
        !/[\u0000-\u001f"\\]/.test(o.symbol))
      out.symbol = o.symbol;
    if (M.isResolution(o.resolution))
      out.resolution = o.resolution;
    if (inRange(o.barSpacing, SPACING))
      out.barSpacing = o.barSpacing;
    if (inRange(o.rightOffset, OFFSET))
      out.rightOffset = o.rightOffset;
    return out;
  }

  // The layout as saved: no trading state and nothing but plain fields.
  function snapshot() {
    var p = TVC.page;
    return JSON.stringify({ symbol: p.symbol, v: VERSION, resolution: p.resolution,
                            barSpacing: p.view.barSpacing, rightOffset: p.view.rightOffset });
  }

  function save() {
    var p = TVC.page;
    TVC.channel.send({ function: 'saveUserChartConfigure', symbol: p.symbol, chartConfigData: snapshot() });
  }

  function load(text) {
    var p = TVC.page;
    var c = validate(text);
    if (c.barSpacing !== undefined)
      p.view.barSpacing = c.barSpacing;
    if (c.rightOffset !== undefined)
      p.view.rightOffset = c.rightOffset;
    if (c.resolution !== undefined && c.resolution !== p.resolution) {
      TVC.feed.setResolution(c.resolution);
    } else if (c.barSpacing !== undefined || c.rightOffset !== undefined) {
      // The bars loaded were asked for the view before: a layout zoomed
      // further out shows more of them, and what they do not fill is
      // asked for now (a resolution change loads for the new view anyway).
      TVC.feed.fillVisible(true);
      if (TVC.interact)
        TVC.interact.rangeSoon();
    }
    if (TVC.interact)
      TVC.interact.relabel();
    TVC.render.request();
    return c;
  }

  function themesChanged(theme, dir, colour) {
    void dir;
    TVC.themes.set(theme, colour);
    var pal = TVC.themes.palette();
    // The bars above the canvas take the canvas's colours.
    document.body.dataset.light = pal.light ? '1' : '0';
    document.body.style.backgroundColor = pal.bg;
    document.body.style.color = pal.text;
    var menu = document.getElementById('menu');
    if (menu) {
      menu.style.backgroundColor = pal.panel;
      menu.style.borderColor = pal.axis;
    }
    TVC.render.request();
  }

  function languageChanged(lang, dir) {
    void dir;
    if (TVC.i18n.set(lang)) {
      if (TVC.interact)
        TVC.interact.relabel();
      if (TVC.tool && TVC.tool.relabel)
        TVC.tool.relabel();
      TVC.render.request();
      TVC.channel.send({ function: 'onSetLanguage' });
    }
  }

  function install() {
    TVC.channel.on('setThemes', function (msg) {
      if (Number.isInteger(msg.themesType))
        themesChanged(msg.themesType, '', undefined);
    });
    // The terminal calls these by name.
    window.saveUserCfg = save;
    window.loadUserCfg = load;
    window.onThemesChanged = themesChanged;
    window.onLanguageChanged = languageChanged;
  }

  return { install: install, validate: validate, snapshot: snapshot, save: save, load: load,
           themesChanged: themesChanged, languageChanged: languageChanged };
})();
