/*
 * Maps a language number to a fixed QLocale; the overload without arguments asks the shared
 * BaseConfig for the number on each call, caching nothing.
 */
#include "LanguageLocale.h"

#include "BaseConfig.h"

QLocale getLanguageLocale(int languageType)
{
    switch (languageType) {
    case 1: return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::HongKong);
    case 2: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    }
}

QLocale getLanguageLocale()
{
    return getLanguageLocale(BaseConfig::instance()->getViewParam(3));
}
