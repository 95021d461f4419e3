/*
 * Lets a quote model run on data written in the test and gathers what it sends back. A test sets
 * view parameters and securities first, hands the provider to its model, posts a request and then
 * searches the collected answers. Parameters and securities go through singletons, so what one
 * test leaves there reaches the next.
 */
#pragma once
// The quote models' fixture: a read interface over snapshots the test sets,
// answers caught on the channels' outIMsgSignal, and view parameters (language
// 3, up/down colour 11) set for one test and put back.
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "DataModelControl.h"
#include "MarketRecords.h"
#include "MarketTestSupport.h"
#include "SecurityBaseInfoManage.h"

namespace quotemodelstest {

// Reads are counted per symbol; a symbol without snapshot reads null.
struct SnapshotProvider : market_quote::MarketDataCenterProvider
{
    QMap<QString, market_quote::BaseQuotData> quotes;
    // Both readers add to this one counter, and before the lookup, so a miss counts too.
    QMap<QString, int> reads;
    // The items are not deleted here; the test keeps them alive and frees them.
    QMap<QString, QList<market_quote::TradeTickerItem*>> trades;
    int language = 2;

    const QList<market_quote::TradeTickerItem*>* getMarketData(const QString& symbol) override
    {
        ++reads[symbol];
        auto it = trades.constFind(symbol);
        return it == trades.constEnd() ? nullptr : &it.value();
    }
    const market_quote::BaseQuotData* getBaseQuotData(const QString& symbol) override
    {
        ++reads[symbol];
        auto it = quotes.constFind(symbol);
        return it == quotes.constEnd() ? nullptr : &it.value();
    }
    int getLanguageType() override { return language; }
    const market_quote::OrderDepthData* getOrderDepthData(const QString&) override { return nullptr; }

    // Replaces the symbol's whole record, dropping fields set by hand before. The change is stored
    // as passed, not worked out: quote(s, 101, 100) gives change 0 with hasChange true.
    void quote(const QString& symbol, double last, double preClose, double change = 0, double ratio = 0)
    {
        market_quote::BaseQuotData q;
        q.symbol = symbol;
        q.lastPrice = last;
        q.previousClose = preClose;
        q.change = change;
        q.changeRatio = ratio;
        q.hasPrice = true;
        q.hasChange = true;
        quotes.insert(symbol, q);
    }
};

// Every answer of one channel, in order.
struct ChannelAnswers
{
    QObject context;
    QList<IMsgPtr> answers;
    explicit ChannelAnswers(int channel)
    {
        markettest::registerAll();
        CDataModelControl* c = CDataModelControl::getChannel(CDataModelControl::channelMap(), channel);
        // Direct, so the answer is in the list when the emit returns; the end of context cuts the
        // connection before the captured this goes stale.
        QObject::connect(c, &CInnerMessage::outIMsgSignal, &context, [this](IMsgPtr m) { answers.append(m); },
                         Qt::DirectConnection);
    }
    template <class T>
    std::shared_ptr<const T> last(int type) const
    {
        // Backwards, so the newest match wins. Only msgType is compared: T must be the struct sent
        // under that type.
        for (int i = answers.size() - 1; i >= 0; --i)
            if (answers.at(i)->msgType == type)
                return imsgCast<T>(answers.at(i));
        return nullptr;
    }
};

struct ViewParams
{
    QMap<int, int> values;
    // The lambda holds this, so the object must stay where it was built; ids not listed read 0.
    ViewParams(std::initializer_list<std::pair<const int, int>> v) : values(v)
    {
        BaseConfig::instance()->setViewParamProvider([this](int id) { return values.value(id, 0); });
    }
    // Leaves no provider rather than the earlier one, so two of these must not overlap.
    ~ViewParams() { BaseConfig::instance()->setViewParamProvider(nullptr); }
};

inline market_quote::SecurityInfo security(const QString& symbol, const QString& exchange, const QString& series = {},
                                          int prodType = 2)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.series = series;
    info.prod_type = prodType;
    info.eng_name = symbol + QStringLiteral(" en");
    info.short_name = symbol + QStringLiteral(" short");
    info.gb_name = symbol + QStringLiteral(" gb");
    return info;
}

inline void addSecurity(const market_quote::SecurityInfo& info)
{
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

} // namespace quotemodelstest
