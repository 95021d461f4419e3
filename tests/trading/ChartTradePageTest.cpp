// The chart-trade page on a recording chart bridge: a restored contract
// that expired rolls to its main contract only where the security store
// knows one (the layout follows by its "symbol" field), the title tip per
// side, which account and symbol roads clear marks or emit, and where a
// resize puts the quick window.
#include <QApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartBridgeRig.h"
#include "ChartMarks.h"
#include "DrawTradingTradeWidget.h"
#include "ExchangeRules.h"
#include "SecurityBaseInfoManage.h"
#include "UpQuoteMainPage.h"

namespace {

const QString kA = QStringLiteral("C1001-A");
const QString kB = QStringLiteral("C1001-B");

void know(const QString& symbol)
{
    market_quote::SecurityInfo info = chartstest::item(symbol).securityInfo;
    info.symbol = symbol;
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

QString confOf(const QString& symbol, const QString& study)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("symbol"), symbol}, {QStringLiteral("study"), study}})
            .toJson(QJsonDocument::Compact));
}

UIShowStruct::STOrderData order(const QString& number, const QString& symbol)
{
    UIShowStruct::STOrderData o;
    o.kind = 1;
    o.orderNo = number;
    o.symbol = symbol;
    o.status = 1;
    o.avgPrice = 20000;
    return o;
}

class ChartTradePageTest : public chartstest::BridgeFixture
{
protected:
    void SetUp() override
    {
        BridgeFixture::SetUp();
        // 2026-12-14, 10:00 UTC.
        setRulesClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC); });
        know(QStringLiteral("HSImain"));
        know(QStringLiteral("CN/main"));
        freshPage();
    }
    void freshPage()
    {
        owner = std::make_unique<QWidget>();
        owner->resize(1200, 600);
        page = new CUpQuoteMainPage(owner.get(), sessions.get());
        page->panel()->onUpdateAccountList({kA, kB});
    }
    void TearDown() override
    {
        owner.reset();
        setRulesClock({});
        SecurityBaseInfoManage::instance()->clear();
        BridgeFixture::TearDown();
    }

    std::unique_ptr<QWidget> owner;
    CUpQuoteMainPage* page = nullptr;
};

// A stored contract whose expiry lies before today rolls to its product's
// main contract (the last two characters, five with "/", give way to
// "main"), but only to one the security store knows; the chart's layout
// follows through its "symbol" field alone, so the contract inside other
// texts of the layout stays.
TEST_F(ChartTradePageTest, RestoreRollsAnExpiredContractToAKnownMainContract)
{
    struct Case
    {
        const char* what;
        QJsonObject params;
        QString symbol;    // chart, column and quick window
        QString chartConf; // what the chart holds
    };
    const QString stored = confOf("HSIZ6", "HSIZ6 over HSIZ61");
    const QList<Case> cases = {
        {"expired", {{"symbol", "HSIZ6"}, {"expiryDate", "2026-12-13"}, {"chartConf", stored}}, "HSImain",
         confOf("HSImain", "HSIZ6 over HSIZ61")},
        {"expired, with /", {{"symbol", "CN/Z2026"}, {"expiryDate", "2026-01-01"}, {"chartConf", confOf("CN/Z2026", "")}},
         "CN/main", confOf("CN/main", "")},
        {"expired, no main contract known", {{"symbol", "ZZZZ6"}, {"expiryDate", "2026-12-13"}, {"chartConf", confOf("ZZZZ6", "")}},
         "ZZZZ6", confOf("ZZZZ6", "")},
        {"expired, layout no JSON object", {{"symbol", "HSIZ6"}, {"expiryDate", "2026-12-13"}, {"chartConf", "HSIZ6"}},
         "HSImain", ""},
        {"expires today", {{"symbol", "HSIZ6"}, {"expiryDate", "2026-12-14"}, {"chartConf", stored}}, "HSIZ6", stored},
        {"no expiry", {{"symbol", "HSIZ6"}, {"expiryDate", ""}, {"chartConf", stored}}, "HSIZ6", stored},
        {"a main contract", {{"symbol", "HSImain"}, {"expiryDate", "2026-12-13"}}, "HSImain", ""},
        {"no symbol", {{"chartConf", stored}}, BaseConfig::instance()->getDefaultSymbol(), stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshPage();
        page->setViewParam(c.params);
        EXPECT_EQ(page->chart()->symbol(), c.symbol);
        EXPECT_EQ(page->panel()->getCurSymbol(), c.symbol);
        EXPECT_EQ(page->buySellWidget()->symbol(), c.symbol);
        EXPECT_EQ(page->chart()->chartConf(), c.chartConf);
    }
}

// The column reads its locks from the object as the page received it, also
// when the chart got a rolled copy.
TEST_F(ChartTradePageTest, RestoreHandsTheColumnTheReceivedObject)
{
    page->setViewParam({{"symbol", "HSIZ6"},
                        {"expiryDate", "2026-12-13"},
                        {"isSymbolLock", true},
                        {"isAccountLock", true},
                        {"account", kB}});
    EXPECT_EQ(page->chart()->symbol(), QStringLiteral("HSImain"));
    EXPECT_TRUE(page->isAccountLock());
    QJsonObject saved;
    page->panel()->getViewParam(saved);
    EXPECT_TRUE(saved.value("isSymbolLock").toBool());
    EXPECT_EQ(page->getCurAccount(), kB);
    EXPECT_EQ(page->buySellWidget()->account(), kB);
}

// 0 long, 1 short, anything else none; before any side a language change
// gives "Chart Trade" and both column buttons.
TEST_F(ChartTradePageTest, TitleTipFollowsTheChartsSide)
{
    QSignalSpy tips(page, &CUpQuoteMainPage::updateTipLabelText);
    page->refreshTranslation();
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), QStringLiteral("Chart Trade"));
    EXPECT_TRUE(page->panel()->longButton()->isEnabled());
    EXPECT_TRUE(page->panel()->shortButton()->isEnabled());
    const struct
    {
        int side;
        const char* tip;
        bool longOn, shortOn;
    } cases[] = {{0, "Chart Trade:Long", true, false}, {1, "Chart Trade:Short", false, true}, {-1, "Chart Trade", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        tips.clear();
        emit page->chart()->updateLongShortDirect(c.side);
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.at(0).at(0).toString(), QString::fromLatin1(c.tip));
        EXPECT_EQ(page->panel()->longButton()->isEnabled(), c.longOn);
        EXPECT_EQ(page->panel()->shortButton()->isEnabled(), c.shortOn);
        EXPECT_EQ(page->tradingSide(), c.side);
    }
    emit page->chart()->updateLongShortDirect(1);
    tips.clear();
    page->refreshTranslation();
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), QStringLiteral("Chart Trade:Short"));
}

// The owner's account (also the one shown) and one chosen in the column
// clear the chart's marks; a restore does not. Only the column's choice is
// emitted.
TEST_F(ChartTradePageTest, AccountRoadsAndTheChartsMarks)
{
    page->setSymbol(QStringLiteral("HSIZ6"));
    page->setAccount(kA);
    QSignalSpy emitted(page, &CUpQuoteMainPage::accountChangedSignal);
    const QList<UIShowStruct::STOrderData> orders = {order("1", "HSIZ6"), order("2", "HSIZ6")};
    const struct
    {
        const char* road;
        std::function<void()> change;
        bool clears;
        int emits;
    } roads[] = {
        {"owner, same account", [&] { page->setAccount(kA); }, true, 0},
        {"owner, other account", [&] { page->setAccount(kB); }, true, 0},
        {"column", [&] { page->panel()->OnAccountComboBoxIndexChangedSlot(kA); }, true, 1},
        {"restore", [&] { page->setViewParam({{"symbol", "HSIZ6"}, {"account", kB}}); }, false, 0},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        emitted.clear();
        page->setOrderDataList(orders);
        ASSERT_EQ(page->chart()->overlay()->orders().size(), 2);
        r.change();
        EXPECT_EQ(page->chart()->overlay()->orders().isEmpty(), r.clears);
        EXPECT_EQ(emitted.count(), r.emits);
    }
}

// The owner's symbol is the owner's own: nothing goes back. One typed in
// the column reaches the chart and the quick window and is emitted.
TEST_F(ChartTradePageTest, OnlyAColumnSymbolIsEmitted)
{
    QSignalSpy emitted(page, &CUpQuoteMainPage::symbolChangedSignal);
    page->setSymbol(QStringLiteral("HSIZ6"));
    EXPECT_EQ(emitted.count(), 0);
    EXPECT_EQ(page->chart()->symbol(), QStringLiteral("HSIZ6"));
    EXPECT_EQ(page->buySellWidget()->symbol(), QStringLiteral("HSIZ6"));
    emit page->panel()->symbolChangedSignal(QStringLiteral("HHIZ6"));
    ASSERT_EQ(emitted.count(), 1);
    EXPECT_EQ(emitted.at(0).at(0).toString(), QStringLiteral("HHIZ6"));
    EXPECT_EQ(page->chart()->symbol(), QStringLiteral("HHIZ6"));
    EXPECT_EQ(page->buySellWidget()->symbol(), QStringLiteral("HHIZ6"));
}

// A resize puts the quick window at (40, 65) from its chart's corner; it is
// a child of the chart, not a window of its own.
TEST_F(ChartTradePageTest, ResizePlacesTheQuickWindow)
{
    page->move(30, 20);
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
    page->setDialogParent(owner.get());
    page->resize(900, 500);
    CBuySellWidget* quick = page->buySellWidget();
    EXPECT_EQ(quick->parentWidget(), page->chart());
    EXPECT_FALSE(quick->isWindow()) << "a child of its chart";
    EXPECT_EQ(quick->pos(), QPoint(40, 65));
    EXPECT_EQ(quick->mapToGlobal(QPoint(0, 0)), page->quickWindowPoint());
    // The user's drag is kept until the next resize.
    quick->move(5, 5);
    page->resize(901, 500);
    EXPECT_EQ(quick->pos(), QPoint(40, 65));
}

// The quick window belongs over its own chart: shown anywhere else it goes
// to the resize point, a move of its view takes it along, and a view laid
// over the chart covers it (the window does not float over other views).
TEST_F(ChartTradePageTest, TheQuickWindowStaysOverItsOwnChart)
{
    QWidget workspace;
    workspace.resize(1200, 700);
    auto* view = new QWidget(&workspace);
    view->setGeometry(500, 100, 650, 450);
    auto* inView = new CUpQuoteMainPage(view, sessions.get());
    inView->setGeometry(3, 28, 640, 400);
    auto* neighbour = new QWidget(&workspace);
    neighbour->setGeometry(20, 20, 300, 300);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    inView->setDialogParent(&workspace);
    CBuySellWidget* quick = inView->buySellWidget();
    QWidget* chart = inView->chart();
    const auto onScreen = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const auto overChart = [&] { return onScreen(chart).contains(onScreen(quick)); };
    quick->hide();
    quick->move(chart->mapFromGlobal(workspace.mapToGlobal(QPoint(100, 160))));  // over the corner view
    quick->show();
    EXPECT_TRUE(overChart());
    EXPECT_EQ(quick->mapToGlobal(QPoint(0, 0)), inView->quickWindowPoint());

    // The user's drag inside the chart is kept when the view moves.
    quick->move(quick->pos() + QPoint(50, 40));
    const QPoint offset = onScreen(quick).topLeft() - chart->mapToGlobal(QPoint(0, 0));
    view->move(300, 150);
    inView->ownerMoved(QPoint(-200, 50));
    EXPECT_EQ(onScreen(quick).topLeft() - chart->mapToGlobal(QPoint(0, 0)), offset);
    EXPECT_TRUE(overChart());

    // The neighbour raised over the chart's corner: what shows at the quick
    // window's place is the neighbour, not the quick window.
    neighbour->setGeometry(view->geometry().adjusted(0, 0, -300, -200));
    neighbour->raise();
    QApplication::processEvents();
    const QPoint quickCentre = onScreen(quick).center();
    ASSERT_TRUE(onScreen(neighbour).contains(quickCentre));
    EXPECT_EQ(workspace.childAt(workspace.mapFromGlobal(quickCentre)), neighbour);
}

// A page made without an owning view (no workspace page above) works and
// lets the quick window move freely; the window goes with its page.
TEST_F(ChartTradePageTest, PageWithoutAWorkspaceAbove)
{
    CUpQuoteMainPage lone(nullptr, sessions.get());
    EXPECT_EQ(lone.buySellWidget()->moveArea(), lone.chart());
    QWidget workspace;
    auto* view = new QWidget(&workspace);
    auto* inView = new CUpQuoteMainPage(view, sessions.get());
    EXPECT_EQ(inView->buySellWidget()->moveArea(), inView->chart());
    // The window goes with its page: no window floats over a closed view.
    inView->setDialogParent(&workspace);
    QPointer<CBuySellWidget> quick = inView->buySellWidget();
    delete inView;
    EXPECT_TRUE(quick.isNull());
}

} // namespace
