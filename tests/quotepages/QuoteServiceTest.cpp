// The quote page container: its form, the page buttons, the symbols it
// remembers per page and region, the right-22 gate, the fold, the marker
// tip, the view parameters and the timers of its pages on the real bus.
#include <QEnterEvent>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Ccustomtradelist.h"
#include "CommonToolTip.h"
#include "CustomizeQuote.h"
#include "DataModelControl.h"
#include "FuturQuote.h"
#include "IconCheck.h"
#include "InnerMessage.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "OptionQuote.h"
#include "QuotOptionView.h"
#include "QuoteCondit.h"
#include "QuoteService.h"
#include "RequestRecorder.h"
#include "SessionInfo.h"
#include "SockQuote.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UIPositionDataManage.h"
#include "UiMarketDataManage.h"

using testsupport::waitUntil;

namespace {

struct ServiceRig
{
    UiMarketDataManage market;
    CUIPositionDataManage positions;
    std::unique_ptr<CQuoteService> service;

    explicit ServiceRig(bool show = true)
    {
        QuotOptionView::registerCreator();
        CLoginDataManager::instance()->setQuotConfig(QJsonObject());
        service = std::make_unique<CQuoteService>(nullptr, &market, &positions);
        service->resize(1300, 700);
        if (show)
            this->show();
    }
    ~ServiceRig()
    {
        service.reset();
        setQuotOptionViewCreator({});
        CLoginDataManager::instance()->setQuotConfig(QJsonObject());
    }
    void show()
    {
        service->show();
        if (!QTest::qWaitForWindowExposed(service.get()))
            ADD_FAILURE() << "the container was not exposed";
    }
    QString shown() const { return service->rightPanel()->symbol(); }
    void display(const QString& symbol, ky_quote::QuoteViewId id)
    {
        service->slotdisplayQuoteOffer(QVariant::fromValue(SymbolMsg{symbol, 0}), id);
    }
};

QString selected(QWidget* w)
{
    return w->property("SelectedWidget").toString();
}

} // namespace

TEST(QuoteService, FormAndStart)
{
    CLoginDataManager::instance()->addSymbolHistory(QStringLiteral("HHImain"), true);
    LogCapture log;
    ServiceRig rig;
    CQuoteService& s = *rig.service;
    EXPECT_EQ(s.objectName(), "CQuoteService");
    EXPECT_EQ(log.count("[CQuoteService] Init CQuoteService", "ui"), 1);
    EXPECT_EQ(s.currentPage(), s.futuresPage());
    EXPECT_EQ(s.currentPageIndex(), 1);
    EXPECT_TRUE(s.futuresPage()->isVisible());
    EXPECT_FALSE(s.watchListPage()->isVisible());
    EXPECT_FALSE(s.optionPage()->isVisible());
    EXPECT_FALSE(s.stockPage()->isVisible());
    const struct
    {
        int index;
        const char* name;
        const char* text;
        const char* selected;
        bool visible;
    } buttons[] = {{0, "btnCustomize", "WatchLists", "false", true},
                   {1, "btnFutur", "Futures", "true", true},
                   {2, "btnStock", "Stock", "false", false},
                   {3, "btnOption", "Option", "false", true}};
    for (const auto& b : buttons) {
        QPushButton* button = s.pageButton(b.index);
        EXPECT_EQ(button->objectName(), b.name);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(selected(button), b.selected) << b.name;
        EXPECT_EQ(button->isVisible(), b.visible) << b.name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(s.foldButton()->objectName(), "rightWidgetHideBtn");
    EXPECT_EQ(selected(s.foldButton()), "false");
    EXPECT_TRUE(s.foldButton()->toolTip().isEmpty());
    EXPECT_TRUE(s.foldButton()->text().isEmpty());
    // Its arrow shows in both themes, the column shown and folded away.
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture fixture(theme);
        for (int round = 0; round < 2; ++round) {
            const testui::IconReport report = testui::checkButtonIcons(s.foldButton());
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(report.checked, QStringList{QStringLiteral("rightWidgetHideBtn")});
            s.foldButton()->click();
        }
    }
    EXPECT_EQ(selected(s.foldButton()), "false");
    EXPECT_EQ(s.rightQuoteWidget()->objectName(), "rightWidget");
    EXPECT_EQ(s.rightQuoteWidget()->width(), 430);
    EXPECT_NE(s.findChild<QWidget*>("rightBtnWidget"), nullptr);
    EXPECT_NE(s.findChild<QWidget*>("rgionWidget"), nullptr);
    EXPECT_FALSE(s.markerTip()->isVisible());
    // The column starts on the first recent symbol, then follows the
    // futures page's own report of its region (none yet: id 0's).
    EXPECT_EQ(rig.shown(), QStringLiteral("HSImain"));
}

TEST(QuoteService, PageButtonsSwitchAndLog)
{
    LogCapture log;
    ServiceRig rig;
    CQuoteService& s = *rig.service;
    s.pageButton(1)->click();  // the current page: only the click line
    EXPECT_EQ(log.count("[CQuoteService] Future button clicked", "ui"), 1);
    EXPECT_EQ(s.currentPage(), s.futuresPage());

    const struct
    {
        int index;
        QWidget* page;
        const char* line;
    } steps[] = {{0, s.watchListPage(), "[CQuoteService] WatchLists button clicked"},
                 {3, s.optionPage(), "[CQuoteService] Option button clicked"},
                 {2, s.stockPage(), "[CQuoteService] Stock button clicked"},
                 {1, s.futuresPage(), "[CQuoteService] Future button clicked"}};
    QWidget* before = s.currentPage();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        if (step.index == 2)
            s.onBtnStockClicked();  // the hidden button's slot
        else
            s.pageButton(step.index)->click();
        EXPECT_EQ(s.currentPage(), step.page);
        EXPECT_EQ(s.currentPageIndex(), step.index);
        EXPECT_TRUE(step.page->isVisible());
        EXPECT_FALSE(before->isVisible());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(selected(s.pageButton(i)), i == step.index ? "true" : "false") << i;
        before = step.page;
    }
    EXPECT_EQ(log.count("[CQuoteService] Future button clicked", "ui"), 2);
    EXPECT_EQ(log.count("[CQuoteService] Stock button clicked", "ui"), 1);
}

TEST(QuoteService, RemembersTheLastSymbolPerPageAndRegion)
{
    ServiceRig rig;
    // A futures region starts on the first symbol its list shows, never on
    // a name of its own that may be on no list; until its list shows one
    // the column stays as it is.
    const struct
    {
        const char* symbol;
        ky_quote::QuoteViewId id;
        const char* listed;  // the region's list's first symbol, shown after the step
        const char* shown;
    } steps[] = {
        {"", ky_quote::FuturesHkView, nullptr, "HSImain"},
        {"", ky_quote::FuturesUsView, nullptr, "HSImain"},  // no list yet
        {"", ky_quote::FuturesUsView, "ESmain", "ESmain"},  // the region's start symbol
        {"ESZ6", ky_quote::FuturesUsView, nullptr, "ESZ6"},
        {"", ky_quote::FuturesHkView, "HHImain", "HSImain"},  // the region's own start symbol kept
        {"", ky_quote::FuturesUsView, "ZCmain", "ESZ6"},  // the clicked contract kept
        {"", ky_quote::FuturesSgView, "CNmain", "CNmain"},
        {"", ky_quote::FuturesUkView, "Bmain", "Bmain"},
        {"", ky_quote::StockHkView, nullptr, ""},  // no stock clicked yet
        {"", ky_quote::OptionView, nullptr, ""},
        {"00700", ky_quote::StockHkView, nullptr, "00700"},
        {"", ky_quote::StockUsView, nullptr, ""},
        {"", ky_quote::StockHkView, nullptr, "00700"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(step.symbol).arg(int(step.id)).toStdString());
        if (ky_quote::isFuturesView(step.id)) {
            // The region as the trader picks it: its button (asking for its symbol).
            rig.service->futuresPage()->regionButton(int(step.id) - int(ky_quote::FuturesHkView))->click();
            ASSERT_EQ(rig.service->futuresPage()->currentViewId(), step.id);
        }
        rig.display(step.symbol, step.id);
        if (step.listed)
            emit rig.service->futuresPage()->listedSymbolSignal(QString::fromLatin1(step.listed), step.id);
        EXPECT_EQ(rig.shown(), QString::fromLatin1(step.shown));
    }
    // A variant that holds no symbol record shows the id's remembered one.
    rig.service->slotdisplayQuoteOffer(QVariant(42), ky_quote::FuturesUsView);
    EXPECT_EQ(rig.shown(), "ESZ6");

    // The option page's default symbol is remembered under id 9.
    LogCapture log;
    emit rig.service->optionPage()->optionDefaultSymbolSignal("HSIZ6");
    EXPECT_EQ(rig.shown(), "HSIZ6");
    EXPECT_EQ(log.count("[CQuoteService] set default option symbol(HSIZ6)", "ui"), 1);
    rig.display("", ky_quote::StockUsView);
    rig.display("", ky_quote::OptionView);
    EXPECT_EQ(rig.shown(), "HSIZ6");
    EXPECT_EQ(rig.service->rememberedSymbol(ky_quote::OptionView), "HSIZ6");
}

TEST(QuoteService, TradingLayoutOnlyWithRightTwentyTwo)
{
    for (const char* entitlement : {"", "CORPRO.PREMIUM"}) {
        SCOPED_TRACE(entitlement);
        CSessionInfo::instance()->reset();
        STLoginInfo login;
        login.entitlement = entitlement;
        CSessionInfo::instance()->setLoginInfo(login);
        ServiceRig rig(false);
        QSignalSpy spy(rig.service.get(), &CQuoteService::displayTradeLaoutSignal);
        const QVariant msg = QVariant::fromValue(SymbolMsg{"HSIZ6", 0});
        emit rig.service->optionPage()->displayTradeLaoutSignal(msg);
        emit rig.service->futuresPage()->displayTradeLaoutSignal(msg);
        emit rig.service->watchListPage()->displayTradeLaoutSignal(msg);
        emit rig.service->stockPage()->displayTradeLaoutSignal(msg);
        EXPECT_EQ(spy.size(), *entitlement ? 4 : 0);
        if (!spy.isEmpty())
            EXPECT_EQ(spy.at(0).at(0).value<SymbolMsg>().symbol, "HSIZ6");
    }
}

TEST(QuoteService, FoldTwiceReturnsToTheStartingLook)
{
    ServiceRig rig;
    CQuoteService& s = *rig.service;
    s.foldButton()->click();
    EXPECT_TRUE(s.isRightFolded());
    EXPECT_FALSE(s.rightQuoteWidget()->isVisible());
    EXPECT_EQ(selected(s.foldButton()), "true");
    EXPECT_EQ(s.foldButton()->toolTip(), "Expand");
    s.foldButton()->click();
    EXPECT_FALSE(s.isRightFolded());
    EXPECT_TRUE(s.rightQuoteWidget()->isVisible());
    EXPECT_EQ(selected(s.foldButton()), "false");
    EXPECT_EQ(s.foldButton()->toolTip(), "Hide");
}

TEST(QuoteService, MarkerTipShowsAboveTheMarkerAndEventsGoOn)
{
    ServiceRig rig;
    QPushButton* marker = rig.service->futuresPage()->markerButton();
    marker->setGeometry(300, 5, 12, 30);
    const QPoint centre = marker->geometry().center();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The container's filter never consumes the marker's events.
    EXPECT_FALSE(static_cast<QObject*>(rig.service.get())->eventFilter(marker, &enter));
    CCommonToolTip* tip = rig.service->markerTip();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "Current futures don't show all");
    EXPECT_EQ(tip->pos(), QPoint(centre.x() - 10, centre.y() - 20));
    EXPECT_EQ(tip->height(), 50);
    EXPECT_EQ(tip->parentWidget(), rig.service.get());
    QEvent leave(QEvent::Leave);
    EXPECT_FALSE(static_cast<QObject*>(rig.service.get())->eventFilter(marker, &leave));
    EXPECT_FALSE(tip->isVisible());
    // Through the real dispatch as well.
    QCoreApplication::sendEvent(marker, &enter);
    EXPECT_TRUE(tip->isVisible());
    QCoreApplication::sendEvent(marker, &leave);
    EXPECT_FALSE(tip->isVisible());
}

// Quitting before the futures page has its filter map keeps the user's
// stored filters instead of a "RegionId" of "" and no regions.
TEST(QuoteService, ASaveBeforeTheFilterMapKeepsTheStoredFilters)
{
    ServiceRig rig;
    CLoginDataManager* store = CLoginDataManager::instance();
    ASSERT_FALSE(rig.service->futuresPage()->filterStack()->hasFilterMap());
    const QJsonObject us{{"Select", false}, {"RegionId", "US"}, {"CME", false}, {"USD", false}};
    const QJsonObject hk{{"Select", true}, {"RegionId", "HK"}};
    store->setQuotConfig(QJsonObject{{"RegionId", "US"}, {"US", us}, {"HK", hk}, {"strikes", 10}});
    rig.service->saveViewParamAndClose();
    const QJsonObject saved = store->getQuotConfig();
    EXPECT_EQ(saved.value("RegionId").toString(), "US");
    EXPECT_EQ(saved.value("US").toObject(), us);
    EXPECT_EQ(saved.value("HK").toObject(), hk);
    // The other pages still write their own state.
    EXPECT_EQ(saved.value("strikes").toInt(), 6);
}

TEST(QuoteService, SavesEveryPageAndRestoresOnlyOnNoticeZero)
{
    ServiceRig rig(false);
    CLoginDataManager* store = CLoginDataManager::instance();
    rig.service->saveViewParam();
    const QJsonObject saved = store->getQuotConfig();
    // (The futures page writes nothing before its filter map, the stock
    // and watch-list tables nothing while their layout is the default.)
    for (const char* key : {"strikes", "series", "quoteLevel"})
        EXPECT_TRUE(saved.contains(key)) << key << " in " << QJsonDocument(saved).toJson().toStdString();
    // The filter strip is collapsed at start: no "isCollapse"; expanded, the
    // key is there.
    EXPECT_FALSE(rig.service->futuresPage()->isFilterExpanded());
    EXPECT_FALSE(saved.contains("isCollapse"));
    rig.service->futuresPage()->collapseButton()->click();
    rig.service->saveViewParam();
    EXPECT_TRUE(store->getQuotConfig().value("isCollapse").toBool());
    rig.service->futuresPage()->collapseButton()->click();
    rig.service->saveViewParam();
    EXPECT_FALSE(store->getQuotConfig().contains("isCollapse"));

    QJsonObject changed = saved;
    changed.insert("strikes", 20);
    store->setQuotConfig(changed);
    auto* view = static_cast<QuotOptionView*>(rig.service->optionPage()->optionView());
    for (int type : {3, 1, 2}) {
        emit store->updataViewParamSignal(type);
        EXPECT_EQ(view->strikeCount(), 6) << type;
    }
    emit store->updataViewParamSignal(0);
    EXPECT_EQ(view->strikeCount(), 20);

    // Saved and closed for the main window's close.
    rig.show();
    rig.service->saveViewParamAndClose();
    EXPECT_FALSE(rig.service->isVisible());
    EXPECT_EQ(store->getQuotConfig().value("strikes").toInt(), 20);
}

TEST(QuoteService, HiddenContainerAsksForNothing)
{
    pagestest::RequestRecorder bus;
    ServiceRig rig(false);
    rig.service->pageButton(3)->click();  // the option page: its series poll
    bus.clear();  // what the pages ask once while being built
    EXPECT_FALSE(waitUntil([&] { return bus.any(pagestest::pagePollRequests()); }, 1000))
        << QDebug::toString(bus.types()).toStdString();

    rig.show();
    ASSERT_TRUE(waitUntil([&] { return bus.types().contains(IMsg_OptionQuote_BaseQuoteSeries_In); }, 3000));
    rig.service->pageButton(0)->click();
    ASSERT_TRUE(waitUntil([&] { return bus.types().contains(IMsg_WatchList_In); }, 3000));

    rig.service->hide();
    bus.clear();
    EXPECT_FALSE(waitUntil([&] { return bus.any(pagestest::pagePollRequests()); }, 1000))
        << QDebug::toString(bus.types()).toStdString();
}

TEST(QuoteService, LanguageChangeRetranslatesTheForm)
{
    ServiceRig rig(false);
    rig.service->foldButton()->click();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(rig.service.get(), &change);
    EXPECT_EQ(rig.service->pageButton(0)->text(), "WatchLists");
    EXPECT_EQ(rig.service->foldButton()->toolTip(), "Expand");
    EXPECT_TRUE(rig.service->foldButton()->text().isEmpty());
}

// Review grabs (written only with TERMINAL_SCREENSHOT_DIR): the container
// with each page, folded, and with the marker tip, dark and white.
TEST(QuoteService, ReviewGrabs)
{
    const QString suite = QStringLiteral("quotepages");
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        ServiceRig rig;
        CQuoteService& s = *rig.service;
        testui::grabForReview(&s, suite, QStringLiteral("container_futures"), theme);
        s.pageButton(0)->click();
        testui::grabForReview(&s, suite, QStringLiteral("container_watch_lists"), theme);
        s.pageButton(3)->click();
        COptionQuote* option = s.optionPage();
        option->updateOptionSeries({"HSI", "HHI"});
        option->updateOptionMonth("HSI", {"2026/12", "2027/01"});
        QMap<int, OptionQuotRow> rows;
        for (int i = 0; i < 5; ++i) {
            OptionQuotRow row;
            const QString strike = QString::number(24000 + 200 * i);
            row.callSymbol = "HSI" + strike + "L6";
            row.putSymbol = "HSI" + strike + "X6";
            row.strike.strikeText = strike;
            row.call.bidPrice = QString::number(420 - 60 * i);
            row.call.askPrice = QString::number(425 - 60 * i);
            row.call.lastPrice = QString::number(422 - 60 * i);
            row.put.bidPrice = QString::number(180 + 60 * i);
            row.put.askPrice = QString::number(185 + 60 * i);
            row.put.lastPrice = QString::number(182 + 60 * i);
            rows.insert(i, row);
        }
        option->updateOptionQuote(rows);
        OptionBaseQuotItem base;
        base.symbol = "HSIZ6";
        base.lastPrice = "24150";
        base.change = "+35";
        base.changeRatio = "+0.15%";
        option->updateOptionBaseQuote(base);
        testui::grabForReview(&s, suite, QStringLiteral("container_option"), theme);
        s.onBtnStockClicked();
        testui::grabForReview(&s, suite, QStringLiteral("container_stock"), theme);
        s.foldButton()->click();
        testui::grabForReview(&s, suite, QStringLiteral("container_folded"), theme);
        s.foldButton()->click();
        s.pageButton(1)->click();
        QPushButton* marker = s.futuresPage()->markerButton();
        marker->show();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(marker, &enter);
        testui::grabForReview(&s, suite, QStringLiteral("container_marker_tip"), theme);
    }
}

// Every text of the page bar and of each page is seen whole at the
// container's size, with a page current, in the three languages and both
// themes (the selected page button's bold text once overflowed its box).
TEST(QuoteService, TextFitsOnEveryPage)
{
    testui::forEachThemeAndLanguage([](int, int) {
        ServiceRig rig;
        CQuoteService& s = *rig.service;
        for (int page : {0, 3, 1}) {
            s.pageButton(page)->click();
            testui::expectTextFits(&s, QStringLiteral("page %1").arg(page));
        }
        s.onBtnStockClicked();
        testui::expectTextFits(&s, QStringLiteral("stock page"));
    });
}
