// The quote column over the whole road: the sandbox quote feed serving the
// scripted market and the sandbox product master (127.0.0.1), the market
// data centre with its quotation and ticker models, bus channel 3 and the
// real bridge. A Hong Kong stock shows the feed's broker queue, a United
// States stock one level and no brokers, and a delivered future the
// contract fields of the product master in the table.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "BrokerViews.h"
#include "CentreTestSupport.h"
#include "ContractInfo.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "ScriptedMarket.h"
#include "SliceSupport.h"
#include "SpreadTableManage.h"
#include "TradeColumnTestSupport.h"

using namespace markettest;
using namespace slicetest;
using testsupport::waitUntil;

namespace {

QString bookPrice(Ccustomtradelist& c, int row, int column)
{
    const QAbstractItemModel& m = *c.levelView()->model();
    return m.data(m.index(row, column)).toString();
}

} // namespace

TEST(TradeColumnSlice, HongKongUsAndDeliveredFutureFromTheSandboxFeed)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile(), QDate(2026, 3, 20)));
    const sandbox::QuoteFeedSymbol* hk = market.find("00700");
    const sandbox::QuoteFeedSymbol* us = market.find("AAPL");
    ASSERT_NE(hk, nullptr);
    ASSERT_NE(us, nullptr);
    ASSERT_FALSE(market.symbolsOf("COMEX", 2).empty());
    const sandbox::QuoteFeedSymbol* gold = market.find(market.symbolsOf("COMEX", 2).front());

    PmsSandboxServer server;
    CProducMasterSession session;
    ASSERT_NO_FATAL_FAILURE(serveProductMaster(server, session));
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr, &session});
    QMap<QString, QString> tables;
    for (const sandbox::QuoteFeedSymbol* s : {hk, us, gold})
        tables.insert(QString::fromStdString(s->spreadCode), QString::fromStdString(s->spreadTable));
    CSpreadTableManage::instance()->setSpreadTableMap(tables);
    // Stocks come from the local database in the program; here as it
    // would store them.
    knowFromMarket(*hk);
    knowFromMarket(*us);
    // The futures from the product master, as at start-up.
    const QString goldSymbol = QString::fromStdString(gold->symbol);
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, c.centre.get(),
                     &MarketDataCenter::outQueryProducMasterSlot);
    emit session.outConnectStatusSignal(true);
    ASSERT_TRUE(waitUntil(
        [&] {
            market_quote::SecurityInfo info;
            return SecurityBaseInfoManage::instance()->getSecurityInfo(goldSymbol, info) &&
                   !info.first_notice_date.isEmpty() &&
                   !SecurityBaseInfoManage::instance()->snapshotSupportedFutures().isEmpty();
        },
        15000));
    market_quote::SecurityInfo goldInfo;
    SecurityBaseInfoManage::instance()->getSecurityInfo(goldSymbol, goldInfo);

    UiMarketDataManage manager;
    bridgeOver(manager, c.centre.get());
    CUIPositionDataManage positions;
    columntest::registerStandIns();
    Ccustomtradelist column(nullptr, &manager, &positions);
    column.resize(262, 1000);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    auto* header = static_cast<columntest::RecordingStatisticsView*>(column.statisticsView());

    // Hong Kong: the feed's bid queue (its broker numbers in order) and a
    // five-level book from the feed's image.
    column.setSymbol(QStringLiteral("00700"));
    ASSERT_TRUE(waitUntil([&] { return header->nameLabel()->text() == "TENCENT" && !bookPrice(column, 0, 1).startsWith("--"); }, 10000))
        << header->nameLabel()->text().toStdString() << " / " << bookPrice(column, 0, 1).toStdString() << " / "
        << header->calls().join(',').toStdString();
    EXPECT_TRUE(column.brokerWidget()->isVisible());
    EXPECT_FALSE(column.contractInfo()->isVisible());
    const QAbstractItemModel& bids = *column.brokerViewB()->bidModel();
    ASSERT_TRUE(waitUntil([&] { return bids.data(bids.index(0, 0)).toString() == "1799"; }, 10000))
        << bids.data(bids.index(0, 0)).toString().toStdString();
    EXPECT_EQ(column.levelView()->levelCount(), 5);

    // United States: one level, no brokers, no contract table.
    column.setSymbol(QStringLiteral("AAPL"));
    EXPECT_EQ(column.levelView()->levelCount(), 1);
    EXPECT_EQ(column.moreButton()->text(), "1");
    ASSERT_TRUE(waitUntil([&] { return header->nameLabel()->text() == "APPLE INC"; }, 10000));
    EXPECT_FALSE(column.brokerWidget()->isVisible());
    EXPECT_FALSE(column.contractInfo()->isVisible());

    // The delivered future: its contract fields, brokers hidden.
    column.OnBtnTenGearClicked();
    column.setSymbol(goldSymbol);
    CContractInfo* table = column.contractInfo();
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && table->valueText(CContractInfo::SymbolRow) == goldSymbol; }, 10000));
    EXPECT_FALSE(column.brokerWidget()->isVisible());
    EXPECT_EQ(table->valueText(CContractInfo::ExchangeRow), "COMEX");
    EXPECT_EQ(table->valueText(CContractInfo::UnderlyingRow), "GC");
    EXPECT_EQ(table->valueText(CContractInfo::FirstNoticeDayRow), goldInfo.first_notice_date);
    EXPECT_EQ(table->valueText(CContractInfo::LastNoticeDayRow), goldInfo.last_notice_date);
    EXPECT_EQ(table->valueText(CContractInfo::FirstDeliveryDayRow), goldInfo.first_delivery_date);
    EXPECT_EQ(table->valueText(CContractInfo::LastDeliveryDayRow), goldInfo.last_delivery_date);
    EXPECT_EQ(table->valueText(CContractInfo::ContractNameRow).isEmpty(), false);
    // The series' texts of the product master: trading hours, wrapped.
    EXPECT_EQ(table->valueText(CContractInfo::TradePeriodRow).remove('\n'), "06:00-05:00");
    EXPECT_EQ(table->valueText(CContractInfo::CurrencyRow), "USD");
    EXPECT_FALSE(table->table()->isRowHidden(CContractInfo::FirstNoticeDayRow));
    EXPECT_TRUE(table->table()->isRowHidden(CContractInfo::MaintenanceMarginRow));
    // Ten levels asked, the feed's image has ten a side.
    ASSERT_TRUE(waitUntil([&] { return !bookPrice(column, 9, 1).startsWith("--"); }, 10000));
    column.hide();
}
