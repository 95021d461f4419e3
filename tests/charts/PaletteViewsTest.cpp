// Every button of the workspace's palette whose view a library registers
// opens its view, with no ERROR line; the tick chart's and the Chart Trade
// view's buttons are among them.
#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ChartViews.h"
#include "CustomTool.h"
#include "InfoMiniViews.h"
#include "LogCapture.h"
#include "MiniCustomView.h"
#include "MiniViewCreators.h"
#include "SessionInfo.h"
#include "TickChartView.h"
#include "TradeMiniViews.h"

namespace {

// Walks view type ids 0 to 40, asks the tool for each id's button, and builds the view of each
// button found through the same registry that decides whether the button is enabled. Ids without a
// button are skipped, and disabled ones are collected so that the final check can report them
// together.
TEST(PaletteViewsTest, EveryRegisteredKindOpensItsView)
{
    STLoginInfo login;
    login.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM"); // every kind offered
    CSessionInfo::instance()->setLoginInfo(login);
    // The stub source ignores reads and stops, so a tick chart opened below gets no ticks.
    TickChartView::setTickSource({[](const QString&, const QString&, int, UiQuotationDataCallBack*) {},
                                  [](const QString&) {}});
    infoviews::registerMiniViews();
    tradeviews::registerMiniViews();
    charts::registerMiniViews();
    LogCapture log;
    CustomTool tool(nullptr);
    // Availability is read from the creator registry, so the three registrations above have to
    // come before the buttons are looked up.
    tool.setViewTypeAvailable([](int type) { return CMiniViewCreators::isRegistered(type); });
    QWidget page;
    QList<int> opened, greyed;
    for (int type = 0; type <= 40; ++type) {
        QToolButton* button = tool.buttonForViewType(type);
        if (!button)
            continue;
        if (!button->isEnabled()) {
            greyed << type;
            continue;
        }
        MiniCustomView* view = CMiniViewCreators::createView(type, &page);
        ASSERT_NE(view, nullptr) << type;
        EXPECT_EQ(view->getViewType(), type);
        opened << type;
        delete view;
        // A null receiver means all objects: whatever the deleted view left to deleteLater goes
        // now, before the next type is built.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(opened.contains(24));
    EXPECT_TRUE(opened.contains(26)) << "the Chart Trade view";
    EXPECT_TRUE(greyed.isEmpty()) << "every button opens its view";
    EXPECT_EQ(log.allText().count(QStringLiteral("ERROR")), 0) << log.allText().toStdString();
    QStringList report;
    for (int t : opened)
        report << QString::number(t);
    report << QStringLiteral("grey:");
    for (int t : greyed)
        report << QString::number(t);
    std::cout << "palette: opened " << report.join(' ').toStdString() << std::endl;
    // The registry, tick source and login are process-wide, so they are emptied for the tests that
    // follow.
    CMiniViewCreators::clear();
    TickChartView::setTickSource({});
    CSessionInfo::instance()->setLoginInfo(STLoginInfo());
}

} // namespace
