// The futures page over the whole road: the sandbox quote feed (127.0.0.1),
// the market data centre with its quote-list model, bus channel 1 and the
// bridge. The page asks for the stored filters, lists the Hong Kong main
// contracts, lists a clicked series' months, and a filter change drops the
// contracts of an unticked type.
#include <QTest>
#include <gtest/gtest.h>

#include "CentreTestSupport.h"
#include "CheckBox.h"
#include "CommonTableView.h"
#include "FuturQuote.h"
#include "QuotListDataModel.h"
#include "QuoteCondit.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "UiMarketDataManage.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

QStringList symbolsOf(CQuoteDisplayView* list)
{
    QStringList out;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        out << list->getCellText(row, 1);
    return out;
}

void knowContract(const QString& symbol, const QString& series, const QString& sector)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = QStringLiteral("HKFE");
    info.series = series;
    info.prod_type = 2;
    info.leg_count = 1;
    info.spread_code = QStringLiteral("FUT1");
    info.eng_name = symbol + QStringLiteral(" name");
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    auto record = std::make_shared<ProducMaster::SeriesBaseInfo>();
    record->localSymbol = symbol;
    record->series = series;
    record->exchangeID = info.exchange;
    record->currency = QStringLiteral("HKD");
    record->sectorCode = sector;
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(symbol, record);
}

} // namespace

TEST(QuotePagesEndToEnd, HongKongListsFillAndAFilterDropsAType)
{
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr});
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("FUT1"), QStringLiteral("100000,1")}});
    // Two series, each with its main contract and three months: HSI equity
    // index, MHI filed under the other Hong Kong type.
    const QStringList hsi{"HSIZ6", "HSIH7", "HSIM7"};
    const QStringList mhi{"MHIZ6", "MHIH7", "MHIM7"};
    knowContract("HSImain", "HSI", "032002");
    knowContract("MHImain", "MHI", "032001");
    for (const QString& s : hsi)
        knowContract(s, "HSI", "032002");
    for (const QString& s : mhi)
        knowContract(s, "MHI", "032001");
    {
        QMap<QString, SecurityBaseInfoManage::FuturesPtr> futures;
        for (const char* s : {"HSI", "MHI"}) {
            auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
            f->series = QString::fromLatin1(s);
            futures.insert(f->series, f);
        }
        SecurityBaseInfoManage::instance()->setSupportedFuturesInfo(futures);
    }
    onThreadOf(c.centre.get(), [&] {
        QuotListDataModel* list = c.centre->quotListDataModel();
        list->setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"),
                                {QStringLiteral("HSImain"), QStringLiteral("MHImain")});
        list->setRelatedContractList(QStringLiteral("HSI"), QVector<QString>(hsi.begin(), hsi.end()));
        list->setRelatedContractList(QStringLiteral("MHI"), QVector<QString>(mhi.begin(), mhi.end()));
        list->onUpdataViewParamSlot(0);
    });

    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = c.centre.get();
    manager.init(sources);
    CFuturQuote page(nullptr, &manager);
    page.resize(1100, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The stored filters name Hong Kong; its main contracts fill the list.
    ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"HSImain", "MHImain"}); }, 10000))
        << symbolsOf(page.mainList()).join(',').toStdString() << " region " << page.currentRegion() << " rows "
        << page.mainList()->model()->rowCount();
    EXPECT_EQ(page.currentRegion(), 0);
    EXPECT_EQ(page.filterStack()->shownPanel(), page.filterStack()->panel(0));

    // A click lists the series' months.
    emit page.mainList()->table()->clicked(page.mainList()->model()->index(0, 1));
    ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.relatedList()) == hsi; }, 10000))
        << symbolsOf(page.relatedList()).join(',').toStdString();
    // The feed's price of the front month shows once its image arrived.
    EXPECT_TRUE(waitUntil([&] { return page.relatedList()->getCellText(0, 3) == "24150"; }, 10000))
        << page.relatedList()->getCellText(0, 3).toStdString();

    // Unticking the type of MHI drops its main contract.
    page.onBtnCollapseFilterClicked();
    CCheckBox* currencyType = page.filterStack()->panel(0)->findChild<CCheckBox*>("m_CurrencycheckBox");
    ASSERT_NE(currencyType, nullptr);
    ASSERT_TRUE(currencyType->isChecked());
    currencyType->click();
    EXPECT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"HSImain"}); }, 10000))
        << symbolsOf(page.mainList()).join(',').toStdString();
    page.hide();
    c.centre.reset();
}
