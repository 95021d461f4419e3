// The account, position (under "All") and close-position views with data of
// two accounts: texts whole in the three languages, dark and white, and a
// review grab of each (only with TERMINAL_SCREENSHOT_DIR set).
#include <QApplication>
#include <QCoreApplication>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "InfoViewRig.h"
#include "MiniAccountView.h"
#include "MiniOpenClosePositionView.h"
#include "MiniPositionView.h"
#include "PositionViewA.h"
#include "TestUi.h"
#include "LoginDataManager.h"
#include "TitleBars.h"

using namespace infotest;

namespace {

// Three builders return records whose values are already formatted text, and the test plays them
// through the rig's centre signals into one view after another. Each pass of theme and language
// makes a new rig and new views, so no rows carry over between passes. Within a pass the order is
// fixed: account list, view, show, records, event processing, then grab and fit checks.
UIShowStruct::STPushAccountInfo figures()
{
    UIShowStruct::STPushAccountInfo r;
    r.account = kAccountA;
    r.currency = "HKD";
    r.marginRatio = "245.18%";
    r.bodTradeLimit = "1,250,000.00";
    r.tradeLimit = "1,183,420.50";
    r.creditLimit = "500,000.00";
    r.PNL = "-12,480.00";
    r.cashBalance = "986,210.35";
    r.bodCashBalance = "998,690.35";
    r.requiredMargin = "402,600.00";
    r.maintenanceMagrin = "322,080.00";
    r.marginCall = "0.00";
    r.equity = "987,110.35";
    r.withdrawBalance = "583,610.35";
    r.depositCashAmt = "100,000.00";
    r.withdrawCashAmt = "20,000.00";
    r.holdFundAmt = "0.00";
    r.updateTime = "10:42:07";
    return r;
}

UIShowStruct::STPositionInfo position(const QString& account, const QString& symbol, const QString& net,
                                      const QString& price)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = symbol;
    p.name = symbol.startsWith("HSI") ? "Hang Seng Index" : "Mini Hang Seng";
    p.netPosition = net;
    // The sign in the net text picks the side: "5" gives long "5" and short "0", while "-2" gives
    // long "0" and short "2", the minus cut off by mid(1).
    p.dayLong = net.startsWith('-') ? "0" : net;
    p.dayShort = net.startsWith('-') ? net.mid(1) : "0";
    p.avgPrice = price;
    p.unrealizedPnl = "1,250.00";
    p.pnl = "1,250.00";
    p.currency = "HKD";
    return p;
}

ClosePositionInfo closed(const QString& account, const QString& symbol, const QString& tradeNo, const QString& pnl)
{
    ClosePositionInfo r;
    r.account = account;
    r.symbol = symbol;
    r.tradeNo = tradeNo;
    // Translated when the record is built, so the record has to be made inside a pass, while that
    // pass's language is in force.
    r.directionText = QCoreApplication::translate("COrderConversion", "Buy");
    r.quantityText = "2";
    r.openPriceText = "19,820";
    r.closePriceText = "19,905";
    r.pnlText = pnl;
    r.currency = "HKD";
    r.closeTimeText = "2026-12-14 10:15:32";
    return r;
}

TEST(InfoViewsGrabTest, AccountPositionAndClosePositionWithData)
{
    // Held around all passes, so the column widths stay those of one font setting; the previous
    // setting returns when the test ends.
    infotest::FontScope font;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        // Declared before the views, so it is destroyed after them and the bridges stay installed
        // for as long as a view lives.
        InfoViewRig rig;
        rig.accountList({kAccountA, kAccountB});
        {
            MiniAccountView view;
            // The width the size table gives the middle font, capped at the
            // view's maximum; set here as other tests change the font.
            view.resize(400, 530);
            view.show();
            // A failed ASSERT here returns from the lambda only, not from the test body.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            // Sent only after the view is shown, because a hidden account view subscribes to
            // nothing and would stay empty. The record is for the first listed account, which a
            // new view selects.
            rig.accountRecord(figures());
            QApplication::processEvents();
            testui::grabForReview(&view, "infoviews", "account" + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("account view"));
            testui::expectTextFits(testui::itemTextFitFaults(view.content()->table()), QStringLiteral("figures"));
        }
        {
            MiniPositionView view;
            view.resize(1100, 300);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            // Entry 0 covers both listed accounts, which the next line confirms before rows of
            // both are sent.
            view.titleView()->accountComboBox()->setCurrentIndex(0);
            ASSERT_EQ(view.titleView()->getSelectedAccounts().size(), 2);
            rig.positionList({kAccountA, {position(kAccountA, "HSIZ6", "5", "19,850.00"),
                                          position(kAccountA, "MHIZ6", "-2", "19,902.00")}});
            // A list for one account leaves the other's rows in place: 2 rows and then 1 make the
            // 3 expected below, with HSIZ6 held once per account.
            rig.positionList({kAccountB, {position(kAccountB, "HSIZ6", "3", "19,790.00")}});
            QApplication::processEvents();
            EXPECT_EQ(view.table()->model()->rowsHeld(), 3);
            testui::grabForReview(&view, "infoviews", "position_all" + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("position view"));
        }
        {
            MiniOpenClosePositionView view;
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            // The page must carry this view's own key, or the view ignores it. The map keys are
            // row numbers, and 0 to 2 lie within the row count of 3; rows past the count would be
            // dropped.
            rig.closedPage(view.dataKey(),
                           {{0, closed(kAccountA, "HSIZ6", "T000183", "8,500.00")},
                            {1, closed(kAccountA, "MHIZ6", "T000190", "-1,020.00")},
                            {2, closed(kAccountA, "HSIZ6", "T000204", "2,150.00")}},
                           3);
            QApplication::processEvents();
            testui::grabForReview(&view, "infoviews", "close_position" + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("close-position view"));
            testui::expectTextFits(testui::itemTextFitFaults(view.table()->tableView()),
                                   QStringLiteral("closed positions"));
        }
    });
}

} // namespace
