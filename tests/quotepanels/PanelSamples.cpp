/*
 * Builds quotation records and ticker rows from fixed values, and holds two scopes that redirect
 * the application directory used for the size configuration. Each scope sets the directory first
 * and display setting 5 second, and its destructor undoes them in the opposite order. The record
 * builders write their display texts by hand, both in the named fields and in the numbered
 * fieldMap, so a changed price has to be carried through by hand as well. They share one helper
 * for the order book. The tick builder derives each row from its map key, so a test can predict
 * price, time and side from the key alone.
 */
#include "PanelSamples.h"

#include "BaseConfig.h"
#include "TestSupport.h"
#include "UiData.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace panelstest {

SizeConfigScope::SizeConfigScope(const QJsonObject& sizes, int displaySize)
{
    // Opening a QFile for writing creates the file but not its parent directory, so conf has to
    // exist first.
    QDir().mkpath(m_dir.filePath(QStringLiteral("conf")));
    QFile file(m_dir.filePath(QStringLiteral("conf/size.data")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(sizes).toJson());
    file.close();
    BaseConfig::instance()->setApplicationDir(m_dir.path());
    m_setting = std::make_unique<SettingScope>(5, displaySize);
}

SizeConfigScope::~SizeConfigScope()
{
    // Reset by hand because members are destroyed only after this body: the setting goes back
    // while the directory still points at the temporary files, and m_dir deletes those last.
    m_setting.reset();
    BaseConfig::instance()->setApplicationDir(QString());
}

RealSizeConfigScope::RealSizeConfigScope(int displaySize)
{
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    m_setting = std::make_unique<SettingScope>(5, displaySize);
}

RealSizeConfigScope::~RealSizeConfigScope()
{
    m_setting.reset();
    BaseConfig::instance()->setApplicationDir(QString());
}

namespace {

LevelRow level(double price, int decimals, int volume, int orders)
{
    LevelRow row;
    row.price = QString::number(price, 'f', decimals);
    row.volume = QString::number(volume);
    row.orders = QStringLiteral("(%1)").arg(orders);
    return row;
}

// Bids step down from bid and asks step up from one step above it, so the two sides never share a
// price. With bid 352.2 and step 0.2 the bids read 352.20, 352.00 and the asks 352.40, 352.60;
// volumes grow by 1000 per bid level and 800 per ask level. Zero levels leave both sides empty.
void book(QuotationDisplayData& r, int levels, double bid, double step, int decimals)
{
    r.bidLevels.clear();
    r.askLevels.clear();
    for (int i = 0; i < levels; ++i) {
        r.bidLevels.append(level(bid - i * step, decimals, 1000 * (i + 1), i + 2));
        r.askLevels.append(level(bid + (i + 1) * step, decimals, 800 * (i + 1), i + 1));
    }
}

} // namespace

QuotationDisplayData hkStock(const QString& last)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = QStringLiteral("00700");
    r.exchange = QStringLiteral("SEHK");
    r.name = QStringLiteral("TENCENT");
    r.securityType = 1;
    r.lastPrice = last;
    r.change = QStringLiteral("+4.60");
    r.changeRate = QStringLiteral("+1.32%");
    r.lastTrend = QStringLiteral("up");
    r.trend = QStringLiteral("up");
    r.high = QStringLiteral("355.00");
    r.low = QStringLiteral("347.20");
    r.open = QStringLiteral("348.00");
    r.preClose = QStringLiteral("347.80");
    r.volume = QStringLiteral("12500");
    r.turnover = QStringLiteral("4.41B");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    r.highColor = QColor(QStringLiteral("#18B894"));
    r.lowColor = QColor(QStringLiteral("#E24C65"));
    r.openColor = QColor(QStringLiteral("#18B894"));
    // Field 4 holds the abbreviated volume while r.volume holds the plain count; the panel tests
    // expect the abbreviated text in the volume cell.
    r.fieldMap = {{0, r.high}, {1, r.open}, {2, r.low}, {3, r.preClose}, {4, QStringLiteral("12.50K")},
                  {5, r.turnover}, {12, QStringLiteral("351.20")}};
    book(r, 10, 352.2, 0.2, 2);
    for (int i = 0; i < 6; ++i) {
        r.bidBrokers.append({QString::number(1000 + i), QStringLiteral("Broker %1").arg(i), QStringLiteral("B%1").arg(i)});
        r.askBrokers.append({QString::number(2000 + i), QStringLiteral("Seller %1").arg(i), QStringLiteral("S%1").arg(i)});
    }
    return r;
}

QuotationDisplayData future(int levels, const QString& last)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = QStringLiteral("HSIZ6");
    r.exchange = QStringLiteral("HKFE");
    r.name = QStringLiteral("HSI DEC6");
    r.securityType = 2;
    r.lastPrice = last;
    r.change = QStringLiteral("-35");
    r.changeRate = QStringLiteral("-0.15%");
    r.lastTrend = QStringLiteral("down");
    r.trend = QStringLiteral("down");
    r.high = QStringLiteral("24120");
    r.low = QStringLiteral("23980");
    r.open = QStringLiteral("24050");
    r.preClose = QStringLiteral("24053");
    r.volume = QStringLiteral("999");
    r.turnover = QStringLiteral("--");
    r.lastColor = QColor(QStringLiteral("#E24C65"));
    r.highColor = QColor(QStringLiteral("#18B894"));
    r.lowColor = QColor(QStringLiteral("#E24C65"));
    r.openColor = QColor(QStringLiteral("#E24C65"));
    r.fieldMap = {{0, r.high}, {1, r.open}, {2, r.low}, {3, r.preClose}, {4, r.volume},
                  {6, QStringLiteral("24040")}, {7, QStringLiteral("120345")}, {8, QStringLiteral("2026-12-30")}};
    // Whole-number prices: the best ask is 24017 + 1 = 24018, the same as the default last price.
    book(r, levels, 24017, 1, 0);
    return r;
}

QuotationDisplayData usStock(const QString& exchange, int securityType)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = QStringLiteral("AAPL");
    r.exchange = exchange;
    r.name = QStringLiteral("APPLE INC");
    r.securityType = securityType;
    r.lastPrice = QStringLiteral("231.45");
    r.change = QStringLiteral("0.00");
    r.changeRate = QStringLiteral("0.00%");
    r.high = QStringLiteral("233.10");
    r.low = QStringLiteral("229.80");
    r.open = QStringLiteral("230.00");
    r.preClose = QStringLiteral("231.45");
    r.volume = QStringLiteral("48211733");
    r.turnover = QStringLiteral("11.15B");
    r.lastColor = UiData::instance()->getUpDownColor2(1, 1); // unchanged: the theme's neutral text
    r.fieldMap = {{0, r.high}, {1, r.open}, {2, r.low}, {3, r.preClose}, {4, QStringLiteral("48.21M")},
                  {5, r.turnover}};
    book(r, 1, 231.44, 0.01, 2);
    return r;
}

// Key 0 is the newest trade, and time, price and seq all fall as the key grows. Key 3 gives seq
// 97, 10:15:56, 351.80, volume 400 and side 2. Keys need to stay within 0 to 59 for the seconds to
// be valid; gaps are allowed and a repeated key overwrites its row.
QMap<int, Quotation::TradeTickerItem> ticks(const QString& symbol, const QList<int>& keys)
{
    QMap<int, Quotation::TradeTickerItem> rows;
    for (int key : keys) {
        Quotation::TradeTickerItem t;
        t.seq = 100 - key;
        t.symbol = symbol;
        t.time = QStringLiteral("10:15:%1").arg(59 - key, 2, 10, QLatin1Char('0'));
        t.price = QString::number(352.40 - key * 0.2, 'f', 2);
        t.volume = QString::number(100 * (key + 1));
        t.tradeSide = 1 + key % 2;
        t.upDown = 1 + key % 2;
        t.priceColor = t.sideColor = QColor(key % 2 ? QStringLiteral("#18B894") : QStringLiteral("#E24C65"));
        // The quotation model paints unflashed cells in the theme's base.
        t.background1 = t.background2 = t.background3 = t.background4 = UiData::instance()->getThemeColor(0);
        rows.insert(key, t);
    }
    return rows;
}

} // namespace panelstest
