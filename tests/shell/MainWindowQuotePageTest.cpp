// The real quote page in the main window: its pages ask for data only while
// the main window shows it.
#include "MainWindowRig.h"

#include "Ccustomtradelist.h"
#include "DataModelControl.h"
#include "InnerMessage.h"
#include "NavigateBar.h"
#include "QuoteService.h"
#include "TestSupport.h"

#include <QDebug>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class BusRecorder : public QObject
{
public:
    QList<int> types;
    BusRecorder()
    {
        for (int id = 0; id < 8; ++id)
            connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), id), &CInnerMessage::inIMsgSignal,
                    this, [this](IMsgPtr m) { types << m->msgType; });
    }
    bool any() const
    {
        static const QList<int> polled = {IMsg_QuotList_DisplayRange, IMsg_WatchList_In, IMsg_Quotetion_Sub,
                                          IMsg_Quotetion_QueryTradeTickerData, IMsg_OptionQuote_BaseQuoteSeries_In,
                                          IMsg_OptionQuote_Month_In, IMsg_OptionQuote_Quote_In,
                                          IMsg_OptionQuote_BaseQuoteMonth_In, IMsg_Securities_Query};
        for (int t : types)
            if (polled.contains(t))
                return true;
        return false;
    }
};

} // namespace

TEST(MainWindowQuotePage, PagesPollOnlyWhileTheQuotePageShows)
{
    MainWindowRig rig;
    WexoClientMainWindow* w = rig.make();
    w->resize(1400, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    BusRecorder bus;
    EXPECT_FALSE(testsupport::waitUntil([&] { return bus.any(); }, 1000)) << "the quote page is hidden";

    w->navigateBar()->m_btnQuot->click();
    ASSERT_TRUE(w->quotePage()->isVisible());
    // The right-hand column's ticker and the option page's series poll.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return bus.types.contains(IMsg_Quotetion_QueryTradeTickerData); }, 3000));
    w->quotePage()->pageButton(3)->click();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return bus.types.contains(IMsg_OptionQuote_BaseQuoteSeries_In); }, 3000));

    w->navigateBar()->m_btnTrade->click();
    ASSERT_FALSE(w->quotePage()->isVisible());
    bus.types.clear();
    EXPECT_FALSE(testsupport::waitUntil([&] { return bus.any(); }, 1000)) << QDebug::toString(bus.types).toStdString();
}
