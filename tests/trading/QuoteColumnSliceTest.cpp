// The quote page's right-hand column with its real symbol header and history
// ticker over the whole road: the sandbox quote feed serving the scripted
// market, the sandbox history-tick service and real-time publisher (all on
// 127.0.0.1), the market data centre and the real bridge. In delayed quote
// mode the header tags the demo user's CME contract and not an HKFE future;
// the history ticker pages back to older trades and returns to live ones.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "Ccustomtradelist.h"
#include "CentreTestSupport.h"
#include "ProcessStateReset.h"
#include "QueryTickSession.h"
#include "SandboxHistoryTicker.h"
#include "SandboxTickPublisher.h"
#include "ScriptedMarket.h"
#include "SessionInfo.h"
#include "SliceSupport.h"
#include "StatisticsView.h"
#include "TickDataSession.h"
#include "TickDetailedDialog.h"
#include "TickDetailsTable.h"
#include "TradeColumnHooks.h"
#include "UIPositionDataManage.h"

using namespace markettest;
using namespace slicetest;
using testsupport::waitUntil;

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    setStatisticsViewCreator({});
    setTickDetailedDialogCreator({});
});

constexpr int kHistoryTicks = 300;

// The service's book of the day: trades numbered 1 to kHistoryTicks.
std::vector<sandbox::SandboxTick> historyBook(sandbox::SandboxTick& last, uint32_t& randomState)
{
    std::vector<sandbox::SandboxTick> book;
    last.price = 5000;
    while (last.seq < kHistoryTicks) {
        last = sandbox::nextWalkTick(last, randomState);
        book.push_back(last);
    }
    return book;
}

qint64 seqAt(const CTickDetailsTableView* grid, int key)
{
    return grid->tickModel()->ticks().value(key).seq;
}

} // namespace

TEST(QuoteColumnSlice, DelayedTagOnTheCmeContractAndHistoryTickerPagesBackAndReturnsToLive)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile(), QDate(2026, 3, 20)));
    // The demo user's watch list holds the first CME future, delayed in
    // quote mode 1.
    ASSERT_FALSE(market.symbolsOf("CME", 2).empty());
    ASSERT_FALSE(market.symbolsOf("HKFE", 2).empty());
    const sandbox::QuoteFeedSymbol* cme = market.find(market.symbolsOf("CME", 2).front());
    const sandbox::QuoteFeedSymbol* hkfe = market.find(market.symbolsOf("HKFE", 2).front());
    const QString cmeSymbol = QString::fromStdString(cme->symbol);

    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    sandbox::SandboxTick last;
    uint32_t randomState = 7;
    sandbox::SandboxHistoryTicker history;
    history.setTicks(cme->symbol, historyBook(last, randomState));
    ASSERT_TRUE(history.start());
    sandbox::SandboxTickPublisher publisher;
    ASSERT_TRUE(publisher.start());
    auto ticks = std::make_unique<CTickDataSession>();
    ticks->startUp();
    ASSERT_TRUE(waitUntil([&] { return ticks->queryTickSession()->isReady(); }));
    ticks->connectQueryServer(QStringLiteral("127.0.0.1"), history.port());
    ticks->connectSubServer(QStringLiteral("127.0.0.1"), publisher.port());

    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), ticks.get()});
    QMap<QString, QString> tables;
    for (const sandbox::QuoteFeedSymbol* s : {cme, hkfe})
        tables.insert(QString::fromStdString(s->spreadCode), QString::fromStdString(s->spreadTable));
    CSpreadTableManage::instance()->setSpreadTableMap(tables);
    knowFromMarket(*cme);
    knowFromMarket(*hkfe);
    LoadBalanceInfo delayed;
    delayed.mode = 1;
    CSessionInfo::instance()->setServerInfo(delayed);

    UiMarketDataManage manager;
    bridgeOver(manager, c.centre.get());
    CUIPositionDataManage positions;
    CStatisticsView::registerCreator();
    // The program's dialog creator takes the process's bridge; the slice's
    // dialog is the same dialog on the slice's bridge.
    setTickDetailedDialogCreator([&manager](int mode, QWidget* parent) -> CTickDetailedDialogBase* {
        return new CTickDetailedDialog(mode, parent, &manager);
    });
    Ccustomtradelist column(nullptr, &manager, &positions);
    column.resize(262, 1000);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    auto* header = qobject_cast<CStatisticsView*>(column.statisticsView());
    ASSERT_NE(header, nullptr);

    struct Case
    {
        const sandbox::QuoteFeedSymbol* symbol;
        bool delayedTag;
    };
    for (const Case& k : {Case{hkfe, false}, Case{cme, true}}) {
        SCOPED_TRACE(k.symbol->symbol);
        column.setSymbol(QString::fromStdString(k.symbol->symbol));
        const QString name = QString::fromLatin1(k.symbol->name.c_str());
        ASSERT_TRUE(waitUntil([&] { return header->nameLabel()->text().contains(name); }, 10000))
            << header->nameLabel()->text().toStdString();
        EXPECT_EQ(!header->delayButton()->isHidden(), k.delayedTag);
    }
    EXPECT_EQ(header->delayButton()->toolTip(), "Delayed at least 15 minutes");

    // The history ticker from the column's button, on the CME contract.
    column.detailsButton()->click();
    auto* dialog = qobject_cast<CTickDetailedDialog*>(column.historyDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->resize(600, 600);
    CTickDetailsTableView* grid = dialog->table();
    ASSERT_TRUE(waitUntil([&] { return grid->gridRows() == 22; }));
    const int rows = grid->gridRows();
    QScrollBar* bar = grid->horizontalScrollBar();
    // The newest trade in the bottom cell of the first column; the book
    // reaches past the first page.
    ASSERT_TRUE(waitUntil([&] { return seqAt(grid, 0) == kHistoryTicks && bar->maximum() >= bar->pageStep(); },
                          15000))
        << seqAt(grid, 0) << " " << bar->maximum();
    EXPECT_EQ(grid->symbol(), cmeSymbol);
    EXPECT_FALSE(grid->liveUpdatesStopped());

    // One page back: live updates stop and the older trades of that page
    // come from the service, each in its cell.
    dialog->onHotkeyTrigger(19);
    ASSERT_EQ(bar->value(), bar->pageStep());
    const int olderKey = CTickDetailsModel::keyOf(0, bar->pageStep(), rows);
    ASSERT_TRUE(waitUntil([&] { return grid->liveUpdatesStopped() && seqAt(grid, olderKey) != 0; }, 10000));
    EXPECT_EQ(seqAt(grid, olderKey), kHistoryTicks - olderKey);

    // Back at the first column the updates start again and new trades of
    // the publisher show at the bottom of the first column.
    dialog->onHotkeyTrigger(20);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(waitUntil([&] { return !grid->liveUpdatesStopped(); }, 10000));
    ASSERT_TRUE(waitUntil(
        [&] {
            // Published until the subscription is through (a subscriber
            // joining late misses what came before).
            last = sandbox::nextWalkTick(last, randomState);
            publisher.publishTick(cme->symbol, last);
            return seqAt(grid, 0) > kHistoryTicks;
        },
        15000))
        << seqAt(grid, 0);
    EXPECT_EQ(seqAt(grid, 1), seqAt(grid, 0) - 1);
    dialog->close();
    column.hide();
}
