// The algo input, the trade dialog, a BBO's confirmation, the box naming a
// bracket's entry whose attached order the gateway refused, and the T+1
// refusal show their texts whole in the three languages, dark and white; review
// grabs of each (only with TERMINAL_SCREENSHOT_DIR set).
#include <QTimer>
#include <gtest/gtest.h>

#include "AlgoInputRig.h"
#include "CommonMessageBox.h"
#include "ProcessStateReset.h"
#include "TestUi.h"
#include "TradeConfirmDialog.h"
#include "TradeDialog.h"
#include "UIOrderDataManage.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

using namespace algotest;

namespace {

// The constant exists for its initialiser, which registers the reset while statics are set up,
// ahead of the test bodies. The connection flag sits on a process-wide singleton, so a test that
// raises it would otherwise hand it on to the next one.
const bool registered = resetProcessStateAroundEachTest([] {
    orderinputtest::resetPageState();
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
});

// Replaces the whole login in the session singleton, so each test states its own entitlement
// string and nothing of an earlier login is left in it.
void logIn(const QString& entitlement)
{
    STLoginInfo login;
    login.result = true;
    login.clientId = QStringLiteral("C1001");
    login.entitlement = entitlement;
    CSessionInfo::instance()->setLoginInfo(login);
}

// Language 2 keeps the bare grab name and the others get an underscore and the language's name, so
// the grabs of one screen don't share a name across languages.
QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

TEST(AlgoGrab, InputPerStyle)
{
    logIn(QStringLiteral("TRADE.HKFE,OE.AHFT,CORPRO.PREMIUM"));
    // A fixed Hong Kong time keeps the run independent of the real clock.
    orderinputtest::setHongKongTime(QDate(2026, 12, 14), QTime(10, 0));
    const struct
    {
        int code;
        const char* name;
        // Signed net position given to the rig: 3 is long, -3 is short, and 0 means nothing is
        // held.
        double position;
    } styles[] = {
        {CAlgoTradeView::BBO, "algo_bbo", 0},
        {CAlgoTradeView::OCO, "algo_oco", 3},
        {CAlgoTradeView::TSO, "algo_tso", 3},
        {CAlgoTradeView::SMO, "algo_smo", -3},
    };
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        for (const auto& s : styles) {
            // A new rig for each style and each theme and language, so no choice or text carries
            // over from the previous grab.
            AlgoRig r(hkfe(), 20000, s.position);
            r.view.resize(400, 420);
            r.view.show();
            r.choose(s.code);
            r.setQuantity(2);
            testui::grabForReview(&r.view, "orders", s.name + suffixOf(language), theme);
            testui::expectTextFits(&r.view, QString::fromLatin1(s.name));
        }
    });
}

TEST(AlgoGrab, TradeDialogPrefilledForAnOcoClose)
{
    logIn(QStringLiteral("TRADE.HKFE,OE.AHFT,CORPRO.PREMIUM"));
    orderinputtest::setHongKongTime(QDate(2026, 12, 14), QTime(10, 0));
    const market_quote::SecurityInfo info = hkfe();
    // The rig's constructor stores its security itself; this test builds the dialog without a rig,
    // so it has to do so here.
    orderinputtest::storeSecurity(info);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        CTradeDiaolog dialog(0);
        dialog.onUpdateAccountList({kAccount});
        dialog.resize(420, 470);
        dialog.show();
        dialog.setTradeParam(ocoCloseParams());
        // The trade data is passed with this dialog's own view id, taken afresh for each dialog.
        dialog.updateTradeData(dialog.viewId(), AlgoRig::tradeData(info, 20000));
        UIShowStruct::STPositionInfo p;
        // The same account as in the list given to the dialog above.
        p.account = kAccount;
        p.symbol = QStringLiteral("HSIZ6");
        p.netPosition = QStringLiteral("3");
        dialog.onUpdatePositionData(p);
        testui::grabForReview(&dialog, "orders", "trade_dialog_oco_close" + suffixOf(language), theme);
        testui::expectTextFits(&dialog, QStringLiteral("trade_dialog_oco_close"));
    });
}

// The confirmation a BBO press asks, with the rows the input fills.
TEST(AlgoGrab, BracketConfirmation)
{
    logIn(QStringLiteral("TRADE.HKFE,OE.AHFT,CORPRO.PREMIUM"));
    orderinputtest::setHongKongTime(QDate(2026, 12, 14), QTime(10, 0));
    // The reset registered at the top puts this back to false after the test.
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        AlgoRig r(hkfe());
        r.choose(CAlgoTradeView::BBO);
        r.setQuantity(2);
        r.press(1);
        // Guards the index 0 reads below. A failure leaves only this call of the lambda, not the
        // test function.
        ASSERT_EQ(r.notifier.confirms.size(), 1);
        // The press opens no dialog itself, because the rig's notifier only records the request
        // and answers yes. The dialog is therefore built here from the recorded info and title.
        CTradeConfirmDialog dialog;
        dialog.setConfirmInfo(QVariant::fromValue(r.notifier.confirms[0]), r.notifier.confirmTitles[0]);
        dialog.show();
        testui::grabForReview(&dialog, "orders", "algo_bbo_confirmation" + suffixOf(language), theme);
        testui::expectTextFits(&dialog, QStringLiteral("algo_bbo_confirmation"));
    });
}

// The gateway booked the entry and refused the attached order.
TEST(AlgoGrab, AttachedOrderRefusedByTheGateway)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        AlgoRig r(hkfe());
        r.view.resize(400, 420);
        r.view.show();
        OrderPartRefusal refusal;
        refusal.sent.account = kAccount;
        refusal.sent.symbol = QStringLiteral("HSIZ6");
        refusal.sent.quantity = 2;
        refusal.sent.price = 19600;
        refusal.sentOrderNo = QStringLiteral("SBX000012");
        // Copied only once the account, symbol, quantity and price are filled in, so both orders
        // share them; the next line then makes the refused one a sell (1).
        refusal.refused = refusal.sent;
        refusal.refused.orderType = 1;
        refusal.code = 9001;
        refusal.message = QStringLiteral("No attached order today");
        testui::BoxAnswerer boxes;
        // Set before the box is shown, since the grab and the text check have to happen while it
        // is open.
        boxes.during = [&](CommonMessageBox* box) {
            testui::grabOpenBoxes("orders", "algo_bbo_attached_refused" + suffixOf(language), theme);
            testui::expectTextFits(box, QStringLiteral("attached order refused box"));
        };
        TradeBaseWidget::showRefusedPartBox(&r.view, refusal);
        EXPECT_EQ(boxes.texts.size(), 1);
    });
}

TEST(AlgoGrab, T1PermissionRefusal)
{
    // The login leaves out OE.AHFT, which the other logins here carry; that is what gets the T+1
    // tick refused.
    logIn(QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM"));
    orderinputtest::setHongKongTime(QDate(2026, 12, 14), QTime(10, 0));
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        AlgoRig r(hkfe());
        r.choose(CAlgoTradeView::LO);
        r.view.show();
        bool grabbed = false;
        // Queued before the click, because the click does not return while the refusal box is
        // open; the timer fires in the box's own event loop.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CommonMessageBox*>(w);
                // Other top-level widgets, the rig's view among them, and hidden boxes are passed
                // over.
                if (!box || !box->isVisible())
                    continue;
                testui::grabForReview(box, "orders", "algo_t1_refusal" + suffixOf(language), theme);
                testui::expectTextFits(box, QStringLiteral("algo_t1_refusal"));
                grabbed = true;
                // Closing the box lets the click below return, so it comes after the grab and the
                // text check.
                box->done(QDialog::Accepted);
            }
        });
        r.view.t1Box()->click();
        // Still false if no visible box was found, so a missing refusal fails here.
        EXPECT_TRUE(grabbed);
        // The refused click must leave the box unticked.
        EXPECT_FALSE(r.view.t1Box()->isChecked());
    });
}

} // namespace
