// The stock page against the scripted securities model on channel 6: its
// paging, list switching, view ids, clicks, removal questions, layouts and
// an answer that comes after the page is gone.
#include <QHeaderView>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonTableView.h"
#include "LoginDataManager.h"
#include "QuoteBaseModel.h"
#include "QuotePagesTestSupport.h"
#include "SockQuote.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiMarketDataManage.h"

using namespace pagestest;
using testsupport::waitUntil;

namespace {

// Holds a page with the scripted model that answers it. The page is declared last and so destroyed
// first, while the manager it was given still exists.
struct StockRig
{
    ScriptedModel model;
    UiMarketDataManage manager;
    std::unique_ptr<CSockQuote> page;
    StockRig()
    {
        page = std::make_unique<CSockQuote>(nullptr, &manager);
        page->resize(1200, 600);
    }
    // The requests made so far for one market. The shared pointers keep them readable even after a
    // test clears the model's request list.
    QList<std::shared_ptr<const ST_IMsg_Securities_In>> queries(int market) const
    {
        QList<std::shared_ptr<const ST_IMsg_Securities_In>> out;
        for (const auto& q : model.of<ST_IMsg_Securities_In>(IMsg_Securities_Query))
            if (q->listKey == market)
                out << q;
        return out;
    }
};

} // namespace

TEST(SockQuote, PagesTheShownListEveryQuarterSecondAndOnScroll)
{
    StockRig rig;
    // Set up before show(), because showing the page is what must announce the first view id.
    QSignalSpy ids(rig.page.get(), &CSockQuote::displayQuoteSelectSignal);
    rig.page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.page.get()));
    EXPECT_EQ(rig.page->shownView(), rig.page->hkView());
    EXPECT_EQ(rig.page->hkButton()->objectName(), "btnHkSock");
    // Both buttons carry the same object name, so a lookup by name cannot tell them apart; use the
    // accessors.
    EXPECT_EQ(rig.page->usButton()->objectName(), "btnHkSock");
    EXPECT_EQ(rig.page->hkButton()->property("SelectedWidget").toString(), "true");
    ASSERT_GE(ids.count(), 1);
    EXPECT_EQ(ids.last().at(1).value<ky_quote::QuoteViewId>(), ky_quote::StockHkView);

    // Four requests a second for the rows in view, market 1 only.
    ASSERT_TRUE(waitUntil([&] { return rig.queries(1).size() >= 3; }, 2000));
    EXPECT_TRUE(rig.queries(2).isEmpty());
    CCommonTableView* table = rig.page->hkView()->table();
    // intValue2 is the first row asked for and intValue3 the number of rows.
    EXPECT_EQ(rig.queries(1).last()->intValue2, 0);
    EXPECT_EQ(rig.queries(1).last()->intValue3, table->visibleRowCount(0));

    // Rows arrive; a scroll asks for its range at once.
    rig.model.answerSecurities(1, 600, stockRows(0, 30));
    ASSERT_TRUE(waitUntil([&] { return rig.page->hkView()->model()->rowCount() == 600; }));
    // The scroll range follows the rows through a posted layout pass.
    ASSERT_TRUE(waitUntil([&] { return table->verticalScrollBar()->maximum() >= 300; }));
    rig.model.requests.clear();
    table->verticalScrollBar()->setValue(300);
    // No events are processed after setValue(), so the refresh timer cannot have sent this
    // request; it comes from the scroll itself.
    ASSERT_FALSE(rig.queries(1).isEmpty());
    EXPECT_GE(rig.queries(1).first()->intValue2, 299);

    // Switching: the hidden list stops and sends 44 for its market.
    rig.model.requests.clear();
    rig.page->usButton()->click();
    EXPECT_EQ(rig.page->shownView(), rig.page->usView());
    EXPECT_FALSE(rig.page->hkView()->refreshTimer().isActive());
    EXPECT_TRUE(rig.page->usView()->refreshTimer().isActive());
    const auto clears = rig.model.of<ST_IMsg_Securities_In>(IMsg_Securities_ClearCacheData);
    ASSERT_EQ(clears.size(), 1);
    EXPECT_EQ(clears.at(0)->listKey, 1);
    EXPECT_EQ(ids.last().at(1).value<ky_quote::QuoteViewId>(), ky_quote::StockUsView);
    // A list switch announces the view with an empty symbol, as no row has been chosen in it.
    EXPECT_EQ(ids.last().at(0).value<SymbolMsg>().symbol, "");
    EXPECT_EQ(rig.page->hkButton()->property("SelectedWidget").toString(), "false");
    // The list already shown: only the view id again.
    const int n = ids.count();
    rig.page->usButton()->click();
    EXPECT_EQ(ids.count(), n + 1);
    // Still the one request from the switch: clicking the shown list must not clear anything
    // again.
    EXPECT_EQ(rig.model.of<ST_IMsg_Securities_In>(IMsg_Securities_ClearCacheData).size(), 1);
}

TEST(SockQuote, ClicksDoubleClicksAndRemovalQuestions)
{
    StockRig rig;
    rig.page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.page.get()));
    // Five rows in the count but three delivered leaves rows 3 and 4 without data, which the
    // checks on row 4 rely on.
    rig.model.answerSecurities(1, 5, stockRows(0, 3));
    CSecuritiesQuoteView* view = rig.page->hkView();
    ASSERT_TRUE(waitUntil([&] { return view->model()->cachedRowCount() == 3; }));
    // Created after the page is shown, so the view id sent on showing is not counted among the
    // clicks.
    QSignalSpy quotes(rig.page.get(), &CSockQuote::displayQuoteSelectSignal);
    QSignalSpy layouts(rig.page.get(), &CSockQuote::displayTradeLaoutSignal);
    emit view->table()->clicked(view->model()->index(1, 4));
    ASSERT_EQ(quotes.count(), 1);
    EXPECT_EQ(quotes.at(0).at(0).value<SymbolMsg>().symbol, "00001");
    EXPECT_EQ(quotes.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::StockHkView);
    emit view->table()->doubleClicked(view->model()->index(2, 4));
    ASSERT_EQ(layouts.count(), 1);
    EXPECT_EQ(layouts.at(0).at(0).value<SymbolMsg>().symbol, "00002");
    // The double-clicked symbol must stand at the front of the history.
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "00002");
    // A row not delivered yet: nothing at all.
    emit view->table()->clicked(view->model()->index(4, 4));
    emit view->table()->doubleClicked(view->model()->index(4, 4));
    EXPECT_EQ(quotes.count(), 1);
    EXPECT_EQ(layouts.count(), 1);

    QList<QPair<int, QString>> removed;
    // The login manager is a singleton that outlives this test, and the lambda writes to a local
    // list. Declared after that list, guard is destroyed first and ends the connection in time.
    QObject guard;
    QObject::connect(CLoginDataManager::instance(),
                     qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals), &guard,
                     [&](int g, QString s) { removed.append({g, s}); });
    // The removal acts on the selected row, here symbol 00001.
    view->table()->selectRow(1);
    const struct
    {
        int group;
        const char* button;
        const char* textStart;
        // A running total over the cases: confirming adds one removal each time, from 1 to 2, and
        // cancelling leaves it at 2.
        int removedAfter;
    } cases[] = {
        {0, "OKBtn", "The current group is the default group.", 1},
        {4, "OKBtn", "The selected content will be deleted from this group.", 2},
        {4, "CancelBtn", "The selected content will be deleted from this group.", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Must exist before the slot is called, because the slot opens a modal question and does
        // not return until it is answered.
        testui::ModalDriver driver(QString::fromLatin1(c.button));
        view->onDeleteOptionalSlot(c.group);
        EXPECT_TRUE(driver.answered());
        EXPECT_TRUE(driver.contentText().startsWith(QLatin1String(c.textStart))) << driver.contentText().toStdString();
        EXPECT_EQ(removed.size(), c.removedAfter);
    }
    // Entry 1 comes from the confirmed case for group 4.
    EXPECT_EQ(removed.at(1), qMakePair(4, QStringLiteral("00001")));
}

// The securities registry holds plain pointers: an answer queued before the
// page went must find nobody (run under ASan in CI).
TEST(SockQuote, AnswerAfterThePageIsGone)
{
    ScriptedModel model;
    UiMarketDataManage manager;
    {
        CSockQuote page(nullptr, &manager);
        model.answerSecurities(1, 10, stockRows(0, 5));
        model.answerSecurities(2, 10, stockRows(0, 5));
    }
    // Runs the event loop so that the answers queued for both markets are handed out while no page
    // exists.
    QTest::qWait(20);
    // A new page registers afresh and gets its answers.
    CSockQuote page(nullptr, &manager);
    // The count 7 differs from the 10 of the earlier answers, so a late one cannot satisfy the
    // wait below.
    model.answerSecurities(2, 7, stockRows(0, 2));
    EXPECT_TRUE(waitUntil([&] { return page.usView()->model()->rowCount() == 7; }));
}
