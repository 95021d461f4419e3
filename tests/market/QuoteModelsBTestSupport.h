/*
 * A test fills the provider's maps, posts a request and reads the replies straight afterwards.
 * Emitting the channel's in-signal runs the model's slot, and what the model sends on the
 * out-signal is appended to one list in order of arrival. Nothing here runs an event loop, so only
 * replies sent before the post returns can be checked directly. Security and series records go to
 * shared managers instead of the fixture, and destroying the fixture does not remove them.
 */
#pragma once
// Fixture of the watch-list, stock-list, option and order-depth model tests:
// a read interface over snapshots and depths the test sets, a model linked
// to its channel as the market data centre links it, requests posted on the
// channel as the UI bridge posts them, and the answers caught on it.
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

#include "DataModelControl.h"
#include "MarketRecords.h"
#include "MarketTestSupport.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace quotemodelsb {

struct Provider : market_quote::MarketDataCenterProvider
{
    QMap<QString, market_quote::BaseQuotData> quotes;
    QMap<QString, market_quote::OrderDepthData> depths;
    // Counts every lookup, including those for symbols without a quote.
    QMap<QString, int> reads;
    QMap<QString, int> depthReads;
    int language = 2;

    const QList<market_quote::TradeTickerItem*>* getMarketData(const QString&) override { return nullptr; }
    const market_quote::BaseQuotData* getBaseQuotData(const QString& symbol) override
    {
        ++reads[symbol];
        // constFind leaves the map unchanged for an unknown symbol, where operator[] would insert
        // an empty quote. The pointer returned leads into the map, so it follows later edits of
        // the entry and ends with it.
        auto it = quotes.constFind(symbol);
        return it == quotes.constEnd() ? nullptr : &it.value();
    }
    int getLanguageType() override { return language; }
    const market_quote::OrderDepthData* getOrderDepthData(const QString& symbol) override
    {
        ++depthReads[symbol];
        auto it = depths.constFind(symbol);
        return it == depths.constEnd() ? nullptr : &it.value();
    }

    // Creates the quote or reuses the existing one, keeping fields not set here, such as the bid
    // levels. hasChange is set but change and changeRatio are not, so a test that checks them
    // fills them through the returned reference.
    market_quote::BaseQuotData& quote(const QString& symbol, double last, double preClose = 0)
    {
        market_quote::BaseQuotData& q = quotes[symbol];
        q.symbol = symbol;
        q.lastPrice = last;
        q.previousClose = preClose;
        q.hasPrice = true;
        q.hasChange = true;
        return q;
    }
};

// A model of type M on its channel, and every answer of that channel.
template <class M>
struct Linked
{
    // Must stay above the model, which receives its address: members are built in this order and
    // destroyed in reverse.
    Provider provider;
    M model{&provider};
    // Receiver for the lambda below: when the fixture dies, Qt drops the connection, so the
    // channel cannot call into a destroyed fixture.
    QObject context;
    QList<IMsgPtr> answers;
    CDataModelControl* channel = nullptr;

    explicit Linked(int channelId)
    {
        markettest::registerAll();
        channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), channelId);
        QObject::connect(channel, &CInnerMessage::inIMsgSignal, &model, &CInnerMessage::onIMsgSlot);
        QObject::connect(channel, &CInnerMessage::outIMsgSignal, &context, [this](IMsgPtr m) { answers.append(m); });
    }
    // T must be the message type that belongs to the given id. The id is set before fill runs, so
    // fill has to leave msgType alone.
    template <class T>
    void post(int type, const std::function<void(T&)>& fill = {})
    {
        auto msg = std::make_shared<T>();
        msg->msgType = type;
        if (fill)
            fill(*msg);
        emit channel->inIMsgSignal(msg);
    }
    template <class T>
    std::shared_ptr<const T> last(int type) const
    {
        // Searches from the newest answer back and yields null if none has this type. The shared
        // pointer keeps the message alive after answers is cleared.
        for (int i = answers.size() - 1; i >= 0; --i)
            if (answers.at(i)->msgType == type)
                return imsgCast<T>(answers.at(i));
        return nullptr;
    }
    QList<int> types() const
    {
        QList<int> t;
        for (const IMsgPtr& m : answers)
            t.append(m->msgType);
        return t;
    }
};

// A security with the ladder "T" (ticks of 0.5 below 100000: one decimal).
inline market_quote::SecurityInfo addSecurity(const QString& symbol, const QString& exchange, int prodType,
                                              bool withTable = true)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.prod_type = prodType;
    info.eng_name = symbol + QStringLiteral(" en");
    info.short_name = symbol + QStringLiteral(" short");
    info.leg_count = 1;
    info.spread_code = QStringLiteral("T");
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    // Without the table the record exists but its ladder is not set up here, the case in which a
    // stock row shows "--".
    if (withTable) {
        // The text for code "T" is set first, because initSpreadTable gets only the record, which
        // names its table by that code.
        CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("T"), QStringLiteral("100000,0.5")}});
        CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    }
    return info;
}

inline std::shared_ptr<ProducMaster::SeriesBaseInfo> addSeries(const QString& symbol, const QString& expiry,
                                                              double contractSize = 0)
{
    auto s = std::make_shared<ProducMaster::SeriesBaseInfo>();
    s->localSymbol = symbol;
    s->engName = symbol + QStringLiteral(" series");
    s->expiryDate = expiry;
    s->contractSize = contractSize;
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(symbol, s);
    return s;
}

} // namespace quotemodelsb
