// Names by language: security names with their fallback, series names, and
// the contract unit / minimum fluctuation rule.
#include <gtest/gtest.h>

#include "SecurityNames.h"

// Languages 0, 1 and 2 each have their own names, and 7 stands for a value outside that range.
TEST(Names, ByLanguageWithFallbacks)
{
    market_quote::SecurityInfo full;
    full.gb_name = QStringLiteral("腾讯");
    full.chi_name = QStringLiteral("騰訊");
    full.eng_name = QStringLiteral("TENCENT");
    full.short_name = QStringLiteral("TC");
    // With just the short name set, each of the four languages has to fall back to TC.
    market_quote::SecurityInfo shortOnly;
    shortOnly.short_name = QStringLiteral("TC");
    // Language 1 has no unit text here, so it takes the English one. The first unit text is used
    // for language 0 alone.
    market_quote::SecurityInfo units;
    units.gb_contrac_uint = QStringLiteral("指数点");
    units.eng_contrac_uint = QStringLiteral("index point");
    ProducMaster::SeriesBaseInfo series;
    series.GB_Name = QStringLiteral("恒指");
    series.CHI_Name = QStringLiteral("恆指");
    series.engName = QStringLiteral("HSI");

    // The fallbacks differ for language 7: the security name becomes the short name TC, the unit
    // becomes the English text, and the series name stays empty.
    struct Case
    {
        int language;
        QString security, fallback, series, unit;
    } cases[] = {
        {0, QStringLiteral("腾讯"), QStringLiteral("TC"), QStringLiteral("恒指"), QStringLiteral("指数点")},
        {1, QStringLiteral("騰訊"), QStringLiteral("TC"), QStringLiteral("恆指"), QStringLiteral("index point")},
        {2, QStringLiteral("TENCENT"), QStringLiteral("TC"), QStringLiteral("HSI"), QStringLiteral("index point")},
        {7, QStringLiteral("TC"), QStringLiteral("TC"), QString(), QStringLiteral("index point")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getSecurityName(full, c.language), c.security) << c.language;
        EXPECT_EQ(getSecurityName(shortOnly, c.language), c.fallback) << c.language;
        EXPECT_EQ(getSeriesName(series, c.language), c.series) << c.language;
        EXPECT_EQ(getLocalizedName(units, c.language), c.unit) << c.language;
    }
    // The same rule on plain strings: language 0 with an empty first text goes straight to the
    // English one and passes over the second, which language 1 uses.
    EXPECT_EQ(getLocalizedName(QString(), QStringLiteral("一點"), QStringLiteral("one"), 0), QStringLiteral("one"));
    EXPECT_EQ(getLocalizedName(QString(), QStringLiteral("一點"), QStringLiteral("one"), 1), QStringLiteral("一點"));
}
