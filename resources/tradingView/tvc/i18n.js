// The page's own texts in the terminal's three languages. Texts that come
// from the terminal (mark labels, position, max/min) are drawn as given.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.i18n = (function () {
  var TEXTS = {
    en: {
      disconnected: 'Disconnected', noQuoteRight: 'No quote right', noData: 'No data',
      loading: 'Loading…', unknownSymbol: 'Unknown symbol',
      r1: '1m', r5: '5m', r15: '15m', r30: '30m', r60: '1h', r1D: '1D', r1W: '1W',
      order: 'Order', change: 'Change', cancel: 'Cancel', activate: 'Activate', inactivate: 'Inactivate',
      long: 'Long', short: 'Short', remove: 'Remove', working: 'Working orders',
      high: 'H', low: 'L', open: 'O', close: 'C', stop: 'Stop', target: 'Target', buy: 'Buy', sell: 'Sell'
    },
    zh: {
      disconnected: '连接已断开', noQuoteRight: '无行情权限', noData: '暂无数据',
      loading: '加载中…', unknownSymbol: '未知合约',
      r1: '1分', r5: '5分', r15: '15分', r30: '30分', r60: '1小时', r1D: '日线', r1W: '周线',
      order: '下单', change: '改单', cancel: '撤单', activate: '生效', inactivate: '失效',
      long: '做多', short: '做空', remove: '删除', working: '挂单',
      high: '高', low: '低', open: '开', close: '收', stop: '止损', target: '止盈', buy: '买', sell: '卖'
    },
    zh_TW: {
      disconnected: '連接已斷開', noQuoteRight: '無行情權限', noData: '暫無數據',
      loading: '載入中…', unknownSymbol: '未知合約',
      r1: '1分', r5: '5分', r15: '15分', r30: '30分', r60: '1小時', r1D: '日線', r1W: '週線',
      order: '下單', change: '改單', cancel: '撤單', activate: '生效', inactivate: '失效',
      long: '做多', short: '做空', remove: '刪除', working: '掛單',
      high: '高', low: '低', open: '開', close: '收', stop: '止損', target: '止盈', buy: '買', sell: '賣'
    }
  };
  // The terminal's language names and the placeholder's short codes.
  var NAMES = { CHINESE_SIMPLE: 'zh', CHINESE_TRADITIONAL: 'zh_TW', ENGLISH: 'en', zh: 'zh', zh_TW: 'zh_TW', en: 'en' };
  var lang = 'zh';

  // Returns whether the name was known; unknown names change nothing.
  function set(name) {
    if (typeof name !== 'string' || !Object.prototype.hasOwnProperty.call(NAMES, name))
      return false;
    lang = NAMES[name];
    return true;
  }

  function t(key) {
    var table = TEXTS[lang];
    return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : key;
  }

  return { set: set, t: t, lang: function () { return lang; }, LANGS: Object.keys(TEXTS) };
})();
