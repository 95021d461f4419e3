/*
 * Supplies the quote column tests with a complete setting. QuotationScript records what the column
 * posts and emits answers on the same channel, the record functions build the data for those
 * answers, and ColumnRig ties script, bridge, positions and column together in an order that lets
 * the column be built last and go first. Rights, known securities and registered creators are kept
 * in process-wide places, so what one test sets there is not undone by the rig.
 */
#pragma once
// What the quote column tests share: a scripted quotation model on bus
// channel 3 (records every request, answers on a later turn of the event
// loop, as the data side does), quotation records of a Hong Kong stock, a
// United States stock and futures, and a column over the real bridge.
#include <QTimer>
#include <memory>

#include "BusRequests.h"
#include "Ccustomtradelist.h"
#include "DataModelControl.h"
#include "InnerMessage.h"
#include "QuoteModelAnswersA.h"
#include "RecordingSubTrade.h"
#include "RequestRecorder.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "RecordingStatisticsView.h"
#include "UIPositionDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

namespace columntest {

// Stands in for the data side. The base class collects the requests on the quotation channel, and
// the answer functions emit on that channel's outgoing signal.
class QuotationScript : public pagestest::RequestRecorder
{
public:
    QuotationScript() : RequestRecorder({int(QuotationChannel)}) {}
    // Static, so the delayed answers can look the channel up when they fire without holding on to
    // the script.
    static CDataModelControl* channel()
    {
        return CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel);
    }
    // The record is copied into the message, so a test may alter its own afterwards. Another view
    // id gives an answer meant for a different view.
    void answerQuote(const QuotationDisplayData& record, const QString& viewId = QStringLiteral("RightQuoteOffer"))
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_Quote>();
        m->msgType = IMsg_Quotetion_Quote;
        m->viewId = viewId;
        m->quotation = record;
        // The script is the timer's context object, so an answer still waiting is dropped if the
        // script is destroyed first. The lambda's shared pointer keeps the message alive until
        // then.
        QTimer::singleShot(0, this, [m] { emit channel()->outIMsgSignal(m); });
    }
    void answerTicker(const QMap<int, Quotation::TradeTickerItem>& rows,
                      const QString& viewId = QStringLiteral("RightQuoteOffer"))
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_Out>();
        m->msgType = IMsg_Quotetion_QueryTradeTickerData_Out;
        m->viewId = viewId;
        m->firstRow = 0;
        // The number of trades, not the highest key: keys 0 to 5 without key 2 give 5.
        m->lastRow = rows.size();
        m->rows = rows;
        QTimer::singleShot(0, this, [m] { emit channel()->outIMsgSignal(m); });
    }
};

// Fills what the kinds of symbol have in common. Brokers and contract fields stay empty for the
// callers to add.
inline QuotationDisplayData record(const QString& symbol, const QString& exchange, int type)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = symbol;
    r.exchange = exchange;
    r.securityType = type;
    r.name = symbol + QStringLiteral(" name");
    r.lastPrice = QStringLiteral("101.5");
    r.change = QStringLiteral("+1.5");
    r.changeRate = QStringLiteral("+1.50%");
    r.lastTrend = QStringLiteral("up");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    // Ten levels a side: bids fall from 101 to 92, asks rise from 102 to 111, and volumes grow
    // from 10 to 100.
    for (int i = 0; i < 10; ++i) {
        LevelRow bid;
        bid.price = QString::number(101 - i);
        bid.volume = QString::number(10 * (i + 1));
        bid.orders = QStringLiteral("(%1)").arg(i + 1);
        bid.priceColor = UiData::instance()->getUpDownColor(0);
        r.bidLevels << bid;
        // Copied from the bid, so volume, order count and colour are equal on both sides and the
        // price alone tells them apart.
        LevelRow ask = bid;
        ask.price = QString::number(102 + i);
        r.askLevels << ask;
    }
    return r;
}

// The one record here with brokers. Tests look for 1799 as the first bid broker, so its place in
// the list matters.
inline QuotationDisplayData hkStock()
{
    QuotationDisplayData r = record(QStringLiteral("00700"), QStringLiteral("SEHK"), 1);
    r.bidBrokers = {{QStringLiteral("1799"), QStringLiteral("Harbour Securities Limited"), QStringLiteral("Harbour")},
                    {QStringLiteral("4938"), QStringLiteral("Peak Brokerage Limited"), QStringLiteral("Peak")}};
    r.askBrokers = {{QStringLiteral("6998"), QStringLiteral("Kowloon Capital Limited"), QStringLiteral("Kowloon")}};
    return r;
}

inline QuotationDisplayData usStock()
{
    return record(QStringLiteral("AAPL"), QStringLiteral("NASDAQ"), 1);
}

// A physically delivered gold future with every contract field.
inline QuotationDisplayData deliveredFuture()
{
    QuotationDisplayData r = record(QStringLiteral("GCZ6"), QStringLiteral("COMEX"), 2);
    r.name = QStringLiteral("Gold Futures Dec 26");
    r.series = QStringLiteral("GC");
    // 2 marks physical delivery, as against the 1 in cashFuture().
    r.settlementKind = 2;
    r.firstTradeDate = QStringLiteral("2025-12-29");
    r.lastTradeDate = QStringLiteral("2026-12-29");
    r.firstDeliveryDate = QStringLiteral("2026-12-01");
    r.lastDeliveryDate = QStringLiteral("2026-12-30");
    r.firstNoticeDate = QStringLiteral("2026-11-27");
    r.lastNoticeDate = QStringLiteral("2026-12-28");
    r.contractUnit = QStringLiteral("100 troy ounces");
    r.currency = QStringLiteral("USD");
    r.initMargin = QStringLiteral("9500");
    r.minPriceFluctuation = QStringLiteral("0.10 per troy ounce");
    r.daysToMaturity = 380;
    // Sessions are separated by commas; the first one runs past midnight and ends at 05:00.
    r.tradingHours = QStringLiteral("06:00-05:00,06:00-07:15,08:30-13:30,14:00-17:00");
    return r;
}

// A cash-settled index future without a first trading day.
inline QuotationDisplayData cashFuture()
{
    QuotationDisplayData r = record(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), 2);
    r.series = QStringLiteral("HSI");
    r.settlementKind = 1;
    // record() leaves the date empty anyway; clearing it states the case this future is for.
    r.firstTradeDate.clear();
    r.contractUnit = QStringLiteral("HK$50 x index points");
    r.currency = QStringLiteral("HKD");
    r.tradingHours = QStringLiteral("09:15-12:00,13:00-16:30,17:15-03:00");
    return r;
}

// Trades of the symbol, newest first (key 0), alternating sides.
inline QMap<int, Quotation::TradeTickerItem> tickerRows(const QString& symbol, int count)
{
    QMap<int, Quotation::TradeTickerItem> rows;
    for (int i = 0; i < count; ++i) {
        Quotation::TradeTickerItem t;
        // Falls as the key grows, so key 0 has the highest number, 1000.
        t.seq = 1000 - i;
        t.symbol = symbol;
        // Counts back one second per trade from 10:59:59; key 61 gives 10:58:58. Beyond 3600
        // trades the minutes would turn negative.
        t.time = QStringLiteral("10:%1:%2").arg(59 - i / 60, 2, 10, QLatin1Char('0')).arg(59 - i % 60, 2, 10, QLatin1Char('0'));
        // Prices repeat as 101, 102, 103, so a price does not identify a trade, while the time
        // does.
        t.price = QString::number(101 + (i % 3));
        t.volume = QString::number(5 + i);
        t.tradeSide = 1 + i % 2;
        t.upDown = 1 + i % 3;
        t.priceColor = QColor(i % 2 ? QStringLiteral("#E24C65") : QStringLiteral("#18B894"));
        t.sideColor = QColor(i % 2 ? QStringLiteral("#FFA800") : QStringLiteral("#277BFF"));
        // As the ticker model colours them: the base of the theme.
        t.background1 = t.background2 = t.background3 = t.background4 = UiData::instance()->getThemeColor(0);
        rows.insert(i, t);
    }
    return rows;
}

// Adds the security to the process-wide store, where it stays after the test.
inline void knowSecurity(const QString& symbol, const QString& exchange, int type, int lot = 100)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.prod_type = type;
    info.lot_size = lot;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

// Builds a fresh login record with just this entitlement, so a test that needs several has to pass
// them in one text.
inline void grantRights(const QString& entitlement)
{
    STLoginInfo login;
    login.entitlement = entitlement;
    CSessionInfo::instance()->setLoginInfo(login);
}

// Has to run before a column is built, as the rig does, because the column makes both parts during
// its construction.
inline void registerStandIns()
{
    // The header records the column's calls; the order panel is a recording
    // fake: the column's tests show what the column passes, not what a panel
    // does with it.
    RecordingStatisticsView::registerCreator();
    RecordingSubTrade::registerCreator();
}

// A column over its own bridge and position manager.
struct ColumnRig
{
    // Members are destroyed in reverse order, so the column goes before the positions and the
    // manager it points to. Keep it last.
    QuotationScript script;
    UiMarketDataManage manager;
    CUIPositionDataManage positions;
    std::unique_ptr<Ccustomtradelist> column;

    // Rights and creators come first because the column chooses its parts while it is constructed.
    // Passing false for premium grants nothing but also takes nothing away, so a test may need to
    // reset the session beforehand.
    explicit ColumnRig(bool premium, bool standIns = true)
    {
        if (premium)
            grantRights(QStringLiteral("CORPRO.PREMIUM"));
        if (standIns)
            registerStandIns();
        column = std::make_unique<Ccustomtradelist>(nullptr, &manager, &positions);
    }
    ~ColumnRig() { column.reset(); }
    // The cast is unchecked: it holds as long as the registered header is the recording one and
    // the column still exists.
    RecordingStatisticsView* header() const
    {
        return static_cast<RecordingStatisticsView*>(column->statisticsView());
    }
    // Null without the premium right, when the column has no order panel.
    RecordingSubTrade* orders() const { return static_cast<RecordingSubTrade*>(column->subTradeWidget()); }
};

} // namespace columntest
