// The real quote page in the main window: its pages ask for data only while
// the main window shows it.
#include "MainWindowRig.h"

#include "Ccustomtradelist.h"
#include "DataModelControl.h"
#include "InnerMessage.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "RequestRecorder.h"
#include "TestSupport.h"

#include <QDebug>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(MainWindowQuotePage, PagesPollOnlyWhileTheQuotePageShows)
{
    MainWindowRig rig;
    WexoClientMainWindow* w = rig.make();
    w->resize(1400, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    pagestest::RequestRecorder bus;
    EXPECT_FALSE(testsupport::waitUntil([&] { return bus.any(pagestest::pagePollRequests()); }, 1000))
        << "the quote page is hidden";

    w->navigateBar()->m_btnQuot->click();
    ASSERT_TRUE(w->quotePage()->isVisible());
    // The right-hand column's ticker and the option page's series poll.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return bus.types().contains(IMsg_Quotetion_QueryTradeTickerData); }, 3000));
    w->quotePage()->pageButton(3)->click();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return bus.types().contains(IMsg_OptionQuote_BaseQuoteSeries_In); }, 3000));

    w->navigateBar()->m_btnTrade->click();
    ASSERT_FALSE(w->quotePage()->isVisible());
    bus.clear();
    EXPECT_FALSE(testsupport::waitUntil([&] { return bus.any(pagestest::pagePollRequests()); }, 1000))
        << QDebug::toString(bus.types()).toStdString();
}
