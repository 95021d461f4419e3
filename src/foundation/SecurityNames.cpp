/*
 * Picks one of several stored texts by language number, with a different fallback in each family:
 * getSecurityName turns to short_name, getSeriesName returns its choice even when empty, and
 * getLocalizedName ends at the English text.
 */
#include "SecurityNames.h"

QString getSecurityName(const market_quote::SecurityInfo& info, int language)
{
    const QString* name = &info.short_name;
    switch (language) {
    case 0:
        name = &info.gb_name;
        break;
    case 1:
        name = &info.chi_name;
        break;
    case 2:
        name = &info.eng_name;
        break;
    default:
        break;
    }
    // The result is empty only when short_name is empty too.
    return name->isEmpty() ? info.short_name : *name;
}

QString getSeriesName(const ProducMaster::SeriesBaseInfo& series, int language)
{
    switch (language) {
    case 0:
        return series.GB_Name;
    case 1:
        return series.CHI_Name;
    case 2:
        return series.engName;
    default:
        return QString();
    }
}

QString getLocalizedName(const QString& gb, const QString& chi, const QString& eng, int language)
{
    if (language == 0 && !gb.isEmpty())
        return gb;
    if (language == 1 && !chi.isEmpty())
        return chi;
    // Language 0 with an empty gb gives eng, never chi.
    return eng;
}

QString getLocalizedName(const market_quote::SecurityInfo& info, int language)
{
    return getLocalizedName(info.gb_contrac_uint, info.chi_contrac_uint, info.eng_contrac_uint, language);
}
