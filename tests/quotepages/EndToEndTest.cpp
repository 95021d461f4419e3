// The futures page over the whole road: the sandbox quote feed and product
// master (127.0.0.1), the market data centre with its quote-list model, bus
// channel 1 and the bridge. The page asks for the stored filters, lists the
// Hong Kong, United States and Singapore main contracts, lists a clicked
// series' months, a filter change drops the contracts of an unticked type,
// and the saved view parameters bring the ticks and the region back on a
// page and a centre built anew, as do the lists' column layouts against the
// program's shipped default layouts. The stock page lists the stocks of a
// LocalData.db loaded as at start-up.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

#include "CentreTestSupport.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "CommonTableView.h"
#include "FuturQuote.h"
#include "LocalDataManage.h"
#include "LoginDataManager.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "QuotListDataModel.h"
#include "QuoteCondit.h"
#include "QuoteDisplayModle.h"
#include "QuoteBaseModel.h"
#include "QuoteDisplayView.h"
#include "SecurityBaseInfoManage.h"
#include "SliceSupport.h"
#include "ScriptedMarket.h"
#include "SockQuote.h"
#include "Sqlite3LocalDataClient.h"
#include "SpreadTableManage.h"
#include "TestUi.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

using namespace markettest;
using namespace slicetest;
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

// Connects the centre to the product master, waits until the main lists of
// the three regions and the series' months are in its quote-list model, and
// applies the stored view parameters to that model.
bool loadProductMaster(Centre& c, CProducMasterSession& session)
{
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, c.centre.get(),
                     &MarketDataCenter::outQueryProducMasterSlot);
    emit session.outConnectStatusSignal(true);
    const bool loaded = waitUntil(
        [&] {
            FutureMainMap main;
            FutureRelatedMap related;
            onThreadOf(c.centre.get(), [&] { c.centre->quotListDataModel()->getMainAndRelatedList(main, related); });
            return main.contains({"HK", "HKFE"}) && main.contains({"US", "NYMEX"}) && main.contains({"SG", "SGX"})
                && related.contains("GC") && related.contains("CN")
                && !SecurityBaseInfoManage::instance()->snapshotSupportedFutures().isEmpty();
        },
        15000);
    onThreadOf(c.centre.get(), [&] { c.centre->quotListDataModel()->onUpdataViewParamSlot(0); });
    return loaded;
}

QStringList relatedOf(Centre& c, const QString& series)
{
    FutureMainMap main;
    FutureRelatedMap related;
    onThreadOf(c.centre.get(), [&] { c.centre->quotListDataModel()->getMainAndRelatedList(main, related); });
    const QVector<QString> list = related.value(series);
    return QStringList(list.begin(), list.end());
}

CCheckBox* box(CFuturQuote& page, int region, const char* name)
{
    return page.filterStack()->panel(region)->findChild<CCheckBox*>(QString::fromLatin1(name));
}

// The program folder with the shipped default client configuration (its
// default column layouts), a stored configuration of the current layout
// version and the first of the four font types; all go back after.
class ShippedLayoutsScope
{
public:
    ShippedLayoutsScope()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("conf"));
        ok = QFile::copy(QStringLiteral(TERMINAL_SOURCE_DIR "/resources/conf/defaultClientConfig.data"),
                         m_dir.filePath(QStringLiteral("conf/defaultClientConfig.data")));
        BaseConfig::instance()->setApplicationDir(m_dir.path());
        CLoginDataManager::instance()->initConfig(QJsonObject{{"version", "1.2.3.01"}});
        m_fontType = CLoginDataManager::instance()->getViewParam(5);
        CLoginDataManager::instance()->setViewParam(5, 0);
    }
    ~ShippedLayoutsScope()
    {
        CLoginDataManager::instance()->setViewParam(5, m_fontType);
        CLoginDataManager::instance()->initConfig(QJsonObject());
        BaseConfig::instance()->setApplicationDir(QCoreApplication::applicationDirPath());
    }
    bool ok = false;

private:
    QTemporaryDir m_dir;
    int m_fontType = 0;
};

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
    bridgeOver(manager, c.centre.get());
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

TEST(QuotePagesEndToEnd, RegionListsFromTheProductMasterAndTheirFiltersComeBackAfterARebuild)
{
    PmsSandboxServer server;
    CProducMasterSession session;
    ASSERT_NO_FATAL_FAILURE(serveProductMaster(server, session));
    // The feed quotes the front gold month on its own exchange.
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0));
    feed.setSymbols({{"GCH6", "COMEX", 2, "GOLD MAR26", "", "", 2451.3, 1}});
    ASSERT_TRUE(feed.start());

    // The stored "Quot" object reaches the quote-list model as at start-up.
    QuotListDataModel::setQuotConfigProvider([] { return CLoginDataManager::instance()->getQuotConfig(); });
    struct Unhook
    {
        ~Unhook() { QuotListDataModel::setQuotConfigProvider(nullptr); }
    } unhook;

    QJsonObject saved;
    {
        FeedWorker worker(feed.port());
        Centre c({worker.worker.data(), nullptr, &session});
        ASSERT_TRUE(loadProductMaster(c, session));

        UiMarketDataManage manager;
        bridgeOver(manager, c.centre.get());
        CFuturQuote page(nullptr, &manager);
        page.resize(1100, 800);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

        // Only supported series are listed: HHI is not (MCH, its mini, has no
        // main contract of its own).
        ASSERT_TRUE(waitUntil(
            [&] { return symbolsOf(page.mainList()) == QStringList({"HSImain", "MHImain", "CUSmain"}); }, 10000))
            << symbolsOf(page.mainList()).join(',').toStdString();

        // The United States: one main contract per exchange, in exchange order.
        page.regionButton(1)->click();
        const QStringList us{"ESmain", "GCmain", "ZCmain", "CLmain"};
        ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == us; }, 10000))
            << symbolsOf(page.mainList()).join(',').toStdString();
        const int gold = symbolsOf(page.mainList()).indexOf("GCmain");
        emit page.mainList()->table()->clicked(page.mainList()->model()->index(gold, 1));
        // The series' months; the micro gold months the product master
        // relates to it are left out, as MGC is no supported series.
        const QStringList goldMonths{"GCH6", "GCJ6", "GCK6", "GCM6", "GCU6"};
        ASSERT_TRUE(relatedOf(c, "GC").contains("MGCH6")) << relatedOf(c, "GC").join(',').toStdString();
        ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.relatedList()) == goldMonths; }, 10000))
            << symbolsOf(page.relatedList()).join(',').toStdString();
        EXPECT_TRUE(waitUntil([&] { return page.relatedList()->getCellText(0, 3) == "2451.3"; }, 10000))
            << page.relatedList()->getCellText(0, 3).toStdString();

        // Unticking energy drops crude oil.
        page.onBtnCollapseFilterClicked();
        CCheckBox* energy = box(page, 1, "m_EnergycheckBox");
        ASSERT_NE(energy, nullptr);
        ASSERT_TRUE(energy->isChecked());
        energy->click();
        ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"ESmain", "GCmain", "ZCmain"}); },
                              10000))
            << symbolsOf(page.mainList()).join(',').toStdString();

        // Singapore.
        page.regionButton(2)->click();
        ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"CNmain"}); }, 10000))
            << symbolsOf(page.mainList()).join(',').toStdString();

        // Saved as the quote page saves at close.
        page.getViewParam(saved);
        CLoginDataManager::instance()->setQuotConfig(saved);
        page.hide();
    }
    EXPECT_EQ(saved.value("RegionId").toString(), "SG");
    EXPECT_EQ(saved.value("US").toObject().value("031004"), QJsonValue(false))
        << QJsonDocument(saved).toJson().toStdString();

    // The next login: a new centre reads the stored parameters, a new page
    // takes its own.
    Centre c({nullptr, nullptr, &session});
    ASSERT_TRUE(loadProductMaster(c, session));
    UiMarketDataManage manager;
    bridgeOver(manager, c.centre.get());
    CFuturQuote page(nullptr, &manager);
    page.setViewParam(CLoginDataManager::instance()->getQuotConfig());
    page.resize(1100, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"CNmain"}); }, 10000))
        << symbolsOf(page.mainList()).join(',').toStdString();
    EXPECT_EQ(page.currentRegion(), 2);
    EXPECT_TRUE(page.isFilterExpanded());
    EXPECT_EQ(page.filterStack()->shownPanel(), page.filterStack()->panel(2));
    ASSERT_FALSE(box(page, 1, "m_EnergycheckBox")->isChecked());
    EXPECT_TRUE(box(page, 1, "m_MatelcheckBox")->isChecked());
    page.regionButton(1)->click();
    EXPECT_TRUE(waitUntil([&] { return symbolsOf(page.mainList()) == QStringList({"ESmain", "GCmain", "ZCmain"}); },
                          10000))
        << symbolsOf(page.mainList()).join(',').toStdString();
    page.hide();
}

// The texts of a list row, every column.
QStringList rowTexts(CQuoteDisplayView* list, int row)
{
    QStringList out;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        out << list->getCellText(row, column);
    return out;
}

// The futures page as a user sees it: the shipped column layouts, the
// product master's data and the scripted market's quotes with the product's
// colours, in the three languages and both themes (grabs written only with
// TERMINAL_SCREENSHOT_DIR). Index futures show whole points, the currency
// future four decimals; nothing shows as a fraction.
TEST(QuotePagesEndToEnd, FuturesPageOverTheSandboxMarketInEveryLanguageAndTheme)
{
    ShippedLayoutsScope layouts;
    ASSERT_TRUE(layouts.ok);
    PmsSandboxServer server;
    CProducMasterSession session;
    ASSERT_NO_FATAL_FAILURE(serveProductMaster(server, session));
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile(), QDate(2026, 3, 20)));
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(50));
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr, &session});
    ASSERT_TRUE(loadProductMaster(c, session));
    UiMarketDataManage manager;
    bridgeOver(manager, c.centre.get());

    // The models name the contracts in the language of view parameter 3.
    int names = 2;
    BaseConfig::instance()->setViewParamProvider([&names](int id) { return id == 3 ? names : 0; });
    const QRegularExpression wholePoints(QStringLiteral("^24[0-9]{3}$"));
    const QRegularExpression fourDecimals(QStringLiteral("^7\\.18[0-9]{2}$"));
    const struct
    {
        int type;
        const char* name;
    } languages[] = {{2, "en"}, {0, "zh_CN"}, {1, "zh_TW"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        names = language.type;
        UiData::instance()->setLanguage(language.type);
        for (int theme : testui::reviewThemes()) {
            SCOPED_TRACE(theme);
            testui::UiThemeScope scope(theme);
            CFuturQuote page(nullptr, &manager);
            page.resize(1280, 760);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            CQuoteDisplayView* main = page.mainList();
            ASSERT_TRUE(waitUntil(
                [&] { return symbolsOf(main) == QStringList({"HSImain", "MHImain", "CUSmain"}); }, 10000))
                << symbolsOf(main).join(',').toStdString();
            EXPECT_TRUE(waitUntil([&] { return !rowTexts(main, 0).filter(wholePoints).isEmpty(); }, 10000))
                << rowTexts(main, 0).join('|').toStdString();
            const int currency = symbolsOf(main).indexOf("CUSmain");
            EXPECT_TRUE(waitUntil([&] { return !rowTexts(main, currency).filter(fourDecimals).isEmpty(); }, 10000))
                << rowTexts(main, currency).join('|').toStdString();
            // The currency future's months, priced to four decimals.
            emit main->table()->clicked(main->model()->index(currency, 1));
            CQuoteDisplayView* months = page.relatedList();
            EXPECT_TRUE(waitUntil([&] { return months->model()->rowCount() > 0
                                               && !rowTexts(months, 0).filter(fourDecimals).isEmpty(); },
                                  10000))
                << rowTexts(months, 0).join('|').toStdString();
            for (CQuoteDisplayView* list : {main, months})
                for (int row = 0; row < list->model()->rowCount(); ++row)
                    EXPECT_TRUE(rowTexts(list, row).filter(QStringLiteral("'")).isEmpty())
                        << rowTexts(list, row).join('|').toStdString();
            testui::grabForReview(&page, QStringLiteral("quotepages"),
                                  QStringLiteral("futures_sandbox_hk_%1").arg(QLatin1String(language.name)), theme);
            page.hide();
        }
    }
    UiData::instance()->setLanguage(2); // the tests' English
    BaseConfig::instance()->setViewParamProvider(nullptr);
    c.centre.reset();
}

TEST(QuotePagesEndToEnd, StockListsFromTheLocalDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixture: 600 Hong Kong and 300 United States stocks as the
    // product-master cache stores them.
    {
        CSqlite3LocalDataClient client(dir.path());
        LocalDataManage opener(&client, 600000);
        ASSERT_TRUE(opener.isDatabaseReady());
        SeriesBaseInfoMap series;
        auto add = [&series](const QString& symbol, const char* region, const char* exchange, const QString& name) {
            auto r = std::make_shared<ProducMaster::SeriesBaseInfo>();
            r->localSymbol = r->globalSymbol = symbol;
            r->regionID = QString::fromLatin1(region);
            r->exchangeID = QString::fromLatin1(exchange);
            r->productType = QStringLiteral("1");
            r->engName = r->CHI_Name = r->GB_Name = name;
            series.insert(symbol, r);
        };
        for (int i = 1; i <= 600; ++i) {
            const QString symbol = QString::number(i).rightJustified(5, QLatin1Char('0'));
            add(symbol, "HK", "SEHK", symbol + QStringLiteral(" Holdings"));
        }
        for (int i = 0; i < 300; ++i) {
            const QString symbol = QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'));
            add(symbol, "US", "USSE", symbol + QStringLiteral(" Inc"));
        }
        ASSERT_TRUE(client.writeSeriesBaseInfo(series));
    }
    QThreadPool::globalInstance()->waitForDone();

    // The next start reads it before any service answers.
    CSqlite3LocalDataClient client(dir.path());
    LocalDataManage local(&client, 600000);
    ASSERT_TRUE(local.load());
    ASSERT_EQ(SecurityBaseInfoManage::instance()->getSecuritiesCount(1), 600);
    ASSERT_EQ(SecurityBaseInfoManage::instance()->getSecuritiesCount(2), 300);
    Centre c({nullptr, nullptr, nullptr, &local});
    UiMarketDataManage manager;
    bridgeOver(manager, c.centre.get());
    CSockQuote page(nullptr, &manager);
    page.resize(1280, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    auto cell = [](CSecuritiesQuoteView* list, int row, int field) {
        CQuoteBaseModel* m = list->model();
        return m->data(m->index(row, m->columnOfField(field)), Qt::DisplayRole).toString();
    };
    using namespace SecuritiesQuoteField;
    CSecuritiesQuoteView* hk = page.hkView();
    ASSERT_TRUE(waitUntil([&] { return hk->model()->rowCount() == 600 && cell(hk, 0, Symbol) == "00001"; }, 10000))
        << hk->model()->rowCount() << " " << cell(hk, 0, Symbol).toStdString();
    EXPECT_EQ(cell(hk, 0, Name), "00001 Holdings");
    EXPECT_EQ(cell(hk, 0, Seq), "1");
    // Rows below the view come only when scrolled to.
    EXPECT_TRUE(cell(hk, 300, Symbol).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return hk->table()->verticalScrollBar()->maximum() >= 300; }));
    hk->table()->verticalScrollBar()->setValue(300);
    EXPECT_TRUE(waitUntil([&] { return cell(hk, 300, Symbol) == "00301"; }, 10000))
        << cell(hk, 300, Symbol).toStdString();
    EXPECT_EQ(cell(hk, 300, Seq), "301");

    page.usButton()->click();
    CSecuritiesQuoteView* us = page.usView();
    ASSERT_TRUE(waitUntil([&] { return us->model()->rowCount() == 300 && cell(us, 0, Symbol) == "U000"; }, 10000))
        << us->model()->rowCount() << " " << cell(us, 0, Symbol).toStdString();
    EXPECT_EQ(cell(us, 0, Name), "U000 Inc");
    page.hide();
    c.centre.reset();
    QThreadPool::globalInstance()->waitForDone();
}

TEST(QuotePagesEndToEnd, ColumnLayoutsComeBackOnPagesBuiltAnew)
{
    ShippedLayoutsScope layouts;
    ASSERT_TRUE(layouts.ok);
    UiMarketDataManage manager;
    QJsonObject saved;
    {
        CFuturQuote futures(nullptr, &manager);
        CSockQuote stocks(nullptr, &manager);
        // The shipped widths apply; an untouched layout saves nothing.
        EXPECT_EQ(stocks.hkView()->table()->columnWidth(0), 50);
        EXPECT_EQ(stocks.usView()->table()->columnWidth(2), 100);
        QJsonObject untouched;
        futures.getViewParam(untouched);
        stocks.getViewParam(untouched);
        for (const char* key : {"FuturesMain", "RelatedContracot", "HkStockQuoteView", "UKStockQuoteView"})
            EXPECT_FALSE(untouched.contains(key)) << key;

        futures.mainList()->table()->setColumnWidth(3, 141);
        futures.relatedList()->table()->setColumnHiddenChecked(19, true);
        stocks.hkView()->table()->setColumnWidth(2, 180);
        stocks.usView()->table()->horizontalHeader()->moveSection(3, 5);
        futures.getViewParam(saved);
        stocks.getViewParam(saved);
    }
    for (const char* key : {"FuturesMain", "RelatedContracot", "HkStockQuoteView", "UKStockQuoteView"})
        ASSERT_TRUE(saved.contains(key)) << key << QJsonDocument(saved).toJson().toStdString();

    CFuturQuote futures(nullptr, &manager);
    CSockQuote stocks(nullptr, &manager);
    futures.setViewParam(saved);
    stocks.setViewParam(saved);
    EXPECT_EQ(futures.mainList()->table()->columnWidth(3), 141);
    EXPECT_TRUE(futures.relatedList()->table()->isColumnHidden(19));
    EXPECT_FALSE(futures.mainList()->table()->isColumnHidden(19));
    EXPECT_EQ(stocks.hkView()->table()->columnWidth(2), 180);
    EXPECT_EQ(stocks.hkView()->table()->columnWidth(0), 50);
    EXPECT_EQ(stocks.usView()->table()->horizontalHeader()->visualIndex(3), 5);
    EXPECT_EQ(stocks.hkView()->table()->horizontalHeader()->visualIndex(3), 3);
}
