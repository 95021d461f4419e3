#pragma once
// Sample quote records and ticks for the panels, and the scopes that point
// the panels' size configuration at a file of the test's own. Shared with
// the quote view's tests, which drive the panels through the real view.
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

#include "PanelsTestSupport.h"
#include "QuoteDisplayRecords.h"

namespace panelstest {

// Points the size configuration at a file of the test's own and picks a
// display size (setting 5); the process gets its previous state back.
class SizeConfigScope
{
public:
    SizeConfigScope(const QJsonObject& sizes, int displaySize);
    ~SizeConfigScope();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingScope> m_setting;
};

// The program's own size configuration, display size 0 unless given.
class RealSizeConfigScope
{
public:
    explicit RealSizeConfigScope(int displaySize = 0);
    ~RealSizeConfigScope();

private:
    std::unique_ptr<SettingScope> m_setting;
};

// Sample records: a Hong Kong stock with brokers, a futures contract with a
// five- or ten-level book, a United States stock with one level.
QuotationDisplayData hkStock(const QString& last = QStringLiteral("352.40"));
QuotationDisplayData future(int levels = 10, const QString& last = QStringLiteral("24018"));
QuotationDisplayData usStock(const QString& exchange = QStringLiteral("NASDAQ"), int securityType = 1);
QMap<int, Quotation::TradeTickerItem> ticks(const QString& symbol, const QList<int>& keys);

} // namespace panelstest
