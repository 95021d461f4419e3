#pragma once
// Names of a security or series in the user's language (0 simplified
// Chinese, 1 traditional Chinese, 2 English).
#include <QString>

#include "ProducMasterRecords.h"
#include "SecurityInfo.h"

// 0 gb_name, 1 chi_name, 2 eng_name, other short_name; an empty name in the
// chosen language falls back to short_name.
QString getSecurityName(const market_quote::SecurityInfo& info, int language);

// 0 GB_Name, 1 CHI_Name, 2 engName; any other language an empty text.
QString getSeriesName(const ProducMaster::SeriesBaseInfo& series, int language);

// The contract unit: 0 the simplified, 1 the traditional text when not
// empty, otherwise the English one.
QString getLocalizedName(const market_quote::SecurityInfo& info, int language);

// The same rule for any triple of texts (the minimum price fluctuation).
QString getLocalizedName(const QString& gb, const QString& chi, const QString& eng, int language);
