// The four terminal themes and the two rise/fall colour conventions.
'use strict';
var TVC = window.TVC || (window.TVC = {});

TVC.themes = (function () {
  // Index = the terminal's theme number; 3 is the one light theme.
  var NAMES = ['THEME_GRAY', 'THEME_DARK_BLUE', 'THEME_LIGHT_BLUE', 'THEME_WHITE'];
  var PALETTES = {
    THEME_GRAY: { bg: '#1E1F24', grid: '#2C2E35', axis: '#3A3D46', text: '#FFFFFF', muted: '#9A9EAA',
                  panel: '#2A2C33', cross: '#8A8E9A', neutral: '#C8CCD6' },
    THEME_DARK_BLUE: { bg: '#0F1A2E', grid: '#1C2A44', axis: '#2A3A5A', text: '#FFFFFF', muted: '#62699D',
                       panel: '#18253E', cross: '#7E8BB0', neutral: '#C8D0E6' },
    THEME_LIGHT_BLUE: { bg: '#1A2B4A', grid: '#263A5E', axis: '#34496F', text: '#FFFFFF', muted: '#8FA0C6',
                        panel: '#22365A', cross: '#9AAAD0', neutral: '#D2DAEE' },
    THEME_WHITE: { bg: '#FFFFFF', grid: '#EDF0F5', axis: '#D5DAE3', text: '#121C32', muted: '#546484',
                   panel: '#F3F5F9', cross: '#7A859C', neutral: '#3A4460' }
  };
  var RED = '#E8414B', GREEN = '#1FAF6A';
  var COLOURS = ['REDUP_GREENDOWN', 'GREENUP_REDDOWN'];

  var theme = 'THEME_DARK_BLUE';
  var colour = 'REDUP_GREENDOWN';

  // Unknown names keep the current look: the terminal sends an empty text
  // for a setting outside its table.
  function set(name, colourName) {
    if (typeof name === 'number' && NAMES[name])
      name = NAMES[name];
    if (typeof name === 'string' && Object.prototype.hasOwnProperty.call(PALETTES, name))
      theme = name;
    if (typeof colourName === 'string' && COLOURS.indexOf(colourName) >= 0)
      colour = colourName;
  }

  function palette() {
    var p = Object.assign({}, PALETTES[theme]);
    var redUp = colour === 'REDUP_GREENDOWN';
    p.up = redUp ? RED : GREEN;
    p.down = redUp ? GREEN : RED;
    p.buy = p.up;
    p.sell = p.down;
    p.profit = 'rgba(31,175,106,0.22)';
    p.loss = 'rgba(232,65,75,0.22)';
    p.light = theme === 'THEME_WHITE';
    return p;
  }

  return {
    NAMES: NAMES, COLOURS: COLOURS, set: set, palette: palette,
    theme: function () { return theme; }, colour: function () { return colour; }
  };
})();
