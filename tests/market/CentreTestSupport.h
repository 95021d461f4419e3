#pragma once
// A quote-feed worker connected to a sandbox feed, and a market data centre
// started on its own thread with an injected clock; both retired at the end.
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>

#include <atomic>
#include <memory>
#include <mutex>

#include "DataModelControl.h"
#include "InnerMessage.h"
#include "MarketDataCenter.h"
#include "MarketDataThread.h"
#include "MarketTestSupport.h"
#include "ProducMasterSession.h"
#include "QueryTickSession.h"
#include "SandboxQuoteFeed.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "TickDataSession.h"

namespace markettest {

struct FeedWorker
{
    QObject context;
    QPointer<MarketDataThread> worker;
    bool started = false;
    bool connected = false;
    std::mutex mutex;
    QList<market_quote::BaseQuotData> rawQuotes; // as the worker emitted them
    int rawTickers = 0;

    explicit FeedWorker(uint16_t port)
    {
        registerAll();
        worker = new MarketDataThread();
        NnsMdOptions options;
        options.reconnectIntervalMs = 300;
        options.ringBytes = 1u << 20;
        worker->session().setClientOptions(options);
        QObject::connect(worker, &MarketDataThread::threadStarted, &context, [this] { started = true; });
        QObject::connect(worker, &MarketDataThread::connectQuoteSignal, &context, [this](bool ok) { connected |= ok; });
        QObject::connect(
            worker, &MarketDataThread::securityData_signal, &context,
            [this](QString, market_quote::BaseQuotData q) {
                std::lock_guard<std::mutex> lock(mutex);
                rawQuotes.append(q);
            },
            Qt::DirectConnection);
        QObject::connect(
            worker, &MarketDataThread::ticker_signal, &context,
            [this](QString, QString, QVariant) {
                std::lock_guard<std::mutex> lock(mutex);
                ++rawTickers;
            },
            Qt::DirectConnection);
        worker->startUp();
        testsupport::waitUntil([this] { return started; });
        worker->connectNns(QStringLiteral("127.0.0.1"), port);
        testsupport::waitUntil([this] { return connected; });
    }
    ~FeedWorker() { retire(); }
    // The way the session manager retires a worker: its thread ends and it
    // is deleted there.
    void retire()
    {
        if (!worker)
            return;
        worker->retire();
        testsupport::waitUntil([this] { return worker.isNull(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<market_quote::BaseQuotData> quotes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return rawQuotes;
    }
    int tickers()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return rawTickers;
    }
};

// Owns "the worker in use" as the session manager does: the centre's calls
// run under the read lock; a swap makes the new worker the one in use and
// retires the old in one write-locked step.
struct FeedOwner
{
    QReadWriteLock lock{QReadWriteLock::Recursive};
    MarketDataThread* current = nullptr;

    explicit FeedOwner(MarketDataThread* first) : current(first) {}
    MarketDataCenter::FeedAccess access()
    {
        return [this](const MarketDataCenter::FeedCall& call) {
            QReadLocker locker(&lock);
            call(current);
        };
    }
    // `retire` false leaves the old worker running (a retirement that did
    // not end in time).
    void swapTo(MarketDataThread* next, bool retire = true)
    {
        QWriteLocker locker(&lock);
        MarketDataThread* old = current;
        current = next;
        if (retire && old && old != next)
            old->retire();
    }
};

struct Centre
{
    std::atomic<qint64> clockMs{QDateTime(QDate(2026, 3, 20), QTime(10, 0)).toMSecsSinceEpoch()};
    std::atomic<quint32> storeSeconds{1000000};
    std::unique_ptr<MarketDataCenter> centre;
    QObject context;
    QList<market_quote::LevelQuot> levels;
    QList<QPair<QString, market_quote::TradeDataItem>> trades;

    explicit Centre(const MarketDataCenter::Links& links,
                    std::function<void(MarketDataCenter&)> beforeStart = {})
    {
        registerAll();
        centre = std::make_unique<MarketDataCenter>(links);
        centre->setClock([this] { return QDateTime::fromMSecsSinceEpoch(clockMs.load()); });
        centre->setStoreClock([this] { return storeSeconds.load(); });
        QObject::connect(centre.get(), &MarketDataCenter::outUpdateLevelQuotSignal, &context,
                         [this](QString, market_quote::LevelQuot l) { levels.append(l); });
        QObject::connect(centre.get(), &MarketDataCenter::outUpdateTradeDataSignal, &context,
                         [this](QString viewId, market_quote::TradeDataItem t) { trades.append({viewId, t}); });
        if (beforeStart)
            beforeStart(*centre);
        centre->startUp();
        testsupport::waitUntil([this] { return centre->isLive(); });
    }
    ~Centre() { centre.reset(); }

    // Every slot call queued so far has run once this returns.
    void sync() { onThreadOf(centre.get(), [] {}); }

    // The level quote as the centre answers it now.
    market_quote::LevelQuot askLevels(const QString& symbol)
    {
        const int before = levels.size();
        emit centre->inQueryLevelQuotSignal(QStringLiteral("view"), symbol);
        testsupport::waitUntil([&] { return levels.size() > before; });
        return levels.isEmpty() ? market_quote::LevelQuot() : levels.last();
    }

    // The trade-data answer, or none: a level-quote question asked after it
    // is answered after it, so its answer closes the wait.
    bool askTradeData(const QString& symbol, bool needPrice, market_quote::TradeDataItem* out = nullptr)
    {
        const int before = trades.size();
        emit centre->inQueryTradeDataSignal(QStringLiteral("order"), symbol, needPrice);
        askLevels(QStringLiteral("sentinel"));
        if (trades.size() == before)
            return false;
        if (out)
            *out = trades.last().second;
        return true;
    }
};

// Every answer of one channel, delivered on the test's thread.
struct Answers
{
    QObject context;
    QList<IMsgPtr> all;
    CDataModelControl* channel = nullptr;
    explicit Answers(int id)
    {
        channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), id);
        QObject::connect(channel, &CInnerMessage::outIMsgSignal, &context, [this](IMsgPtr m) { all.append(m); });
    }
    void post(const IMsgPtr& m) { emit channel->inIMsgSignal(m); }
    // The next answer of the type after `seen`, waited for.
    template <class T>
    std::shared_ptr<const T> next(int type, int& seen)
    {
        std::shared_ptr<const T> got;
        testsupport::waitUntil([&] {
            for (; seen < all.size() && !got; ++seen)
                if (all.at(seen)->msgType == type)
                    got = imsgCast<T>(all.at(seen));
            return bool(got);
        });
        return got;
    }
};

// A tick facade whose history session asks the service at `port` on
// 127.0.0.1; null when its worker did not get ready.
inline std::unique_ptr<CTickDataSession> historyTicksAt(uint16_t port)
{
    auto ticks = std::make_unique<CTickDataSession>();
    ticks->startUp();
    if (!testsupport::waitUntil([&] { return ticks->queryTickSession()->isReady(); }))
        return nullptr;
    ticks->connectQueryServer(QStringLiteral("127.0.0.1"), port);
    return ticks;
}

// A one-leg HKFE future of the series on the whole-point ladder "FUT1", as
// the product master delivers one, with its spread table; its record.
inline market_quote::SecurityInfo knowHkfeFuture(const QString& symbol, const QString& series)
{
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("FUT1"), QStringLiteral("100000,1")}});
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = QStringLiteral("HKFE");
    info.series = series;
    info.prod_type = 2;
    info.leg_count = 1;
    info.spread_code = QStringLiteral("FUT1");
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    return info;
}

// Connects a product master session to the sandbox at `port`, asking again
// until it reports the link up.
inline bool connectSession(CProducMasterSession& session, int port)
{
    bool connected = false;
    QObject guard;
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, &guard,
                     [&connected](bool ok) { connected = ok; });
    session.setIpPort(QStringLiteral("127.0.0.1"), port);
    session.startUp();
    return testsupport::waitUntil(
        [&] {
            if (!connected)
                emit session.inConnectnnsSignal();
            return connected;
        },
        10000);
}

} // namespace markettest
