#pragma once
// The locale of the user's display language (setting 3).
#include <QLocale>

// 1 traditional Chinese of Hong Kong, 2 English, anything else simplified
// Chinese.
QLocale getLanguageLocale(int languageType);
// Of the language setting read through the configuration's view-parameter
// provider.
QLocale getLanguageLocale();
