// The amend and cancel dialogs show their texts whole in the three
// languages, dark and white; review grabs of the amend dialog of a limit
// order and of a BBO, the cancel dialog of a buy and a sell order, and the
// "not found" message (grabs only with TERMINAL_SCREENSHOT_DIR set).
#include <QTest>
#include <gtest/gtest.h>

#include "LoginRecords.h"
#include "MiniCancelView.h"
#include "MiniModifyOrderView.h"
#include "ModifyInputView.h"
#include "OrderDialogRig.h"
#include "OrderDialogSupport.h"
#include "SessionInfo.h"
#include "TestUi.h"
#include "UIOrderDataManage.h"
#include "UiMarketDataManage.h"

namespace {

using namespace dialogtest;

// A type of 3 adds the instruction fields of a BBO; with another value they keep their defaults
// and the order is a plain limit order. The number follows the direction, so the buy and the sell
// dialogs show different orders.
UIShowStruct::STOrderData order(int direction, int conditionalType)
{
    UIShowStruct::STOrderData o;
    o.kind = 1;
    o.account = kAccount;
    o.orderNo = direction == 0 ? QStringLiteral("SBX000001") : QStringLiteral("SBX000002");
    o.symbol = kSymbol;
    o.exchange = QStringLiteral("HKFE");
    o.direction = direction;
    o.price = kPrice;
    o.quantity = 2;
    o.status = 2;
    if (conditionalType == 3) {
        o.instruction1 = 0x8000000;
        o.orderInstruction.type = 3;
        o.orderInstruction.stopGain = 19950;
        o.orderInstruction.stopLoss = 20050;
        o.orderInstruction.toler = 2;
        o.orderInstruction.group = "BBO-C1001-A";
    }
    return o;
}

// Gives the dialogs their bridges and a logged-in session for one test. The order bridge is never
// connected to an order centre, so the dialogs work from the record handed to them.
struct GrabScope
{
    UiMarketDataManage market;
    CUIOrderDataManage orders;
    GrabScope()
    {
        orderdialogs::setBridges({&market, &orders});
        STLoginInfo login;
        login.result = true;
        login.clientId = QStringLiteral("C1001");
        CSessionInfo::instance()->setLoginInfo(login);
    }
    ~GrabScope()
    {
        // The destructor's body runs before the members are destroyed, so the dialogs' code loses
        // its pointers to the two bridges while both still exist.
        orderdialogs::setBridges({});
        CSessionInfo::instance()->reset();
    }
};

// Language 2 gets the bare name and the others an underscore and their language name, so the grabs
// of one dialog do not overwrite each other.
QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

TEST(OrderDialogGrab, AmendLimitAndBbo)
{
    GrabScope scope;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        for (int type : {0, 3}) {
            CMiniModifyOrderView dialog(1);
            // The dialog lives on the stack. Deleting itself on close would free memory it does
            // not own and destroy it a second time at the end of the loop body.
            dialog.setAttribute(Qt::WA_DeleteOnClose, false);
            // An assertion inside the lambda leaves just this theme and language; the remaining
            // combinations may still run.
            ASSERT_TRUE(dialog.setOrderData(order(type == 3 ? 1 : 0, type)));
            dialog.setWindowModality(Qt::NonModal);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // The dialog is addressed by its own view id. The trade data goes in before the grab
            // and the text check, so both see the dialog with market values filled in.
            dialog.updateTradeData(dialog.viewId(), tradeData(kPrice));
            const QString name = type == 3 ? QStringLiteral("amend_bbo") : QStringLiteral("amend_limit");
            testui::grabForReview(&dialog, "orders", name + suffixOf(language), theme);
            testui::expectTextFits(&dialog, name);
        }
    });
}

TEST(OrderDialogGrab, CancelBuyAndSellAndTheNotFoundMessage)
{
    GrabScope scope;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        for (int direction : {0, 1}) {
            CMiniCancelView dialog;
            dialog.setAttribute(Qt::WA_DeleteOnClose, false);
            dialog.setOrderData(order(direction, 0));
            dialog.setWindowModality(Qt::NonModal);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            const QString name = direction == 0 ? QStringLiteral("cancel_buy") : QStringLiteral("cancel_sell");
            testui::grabForReview(&dialog, "orders", name + suffixOf(language), theme);
            testui::expectTextFits(&dialog, name);
            // The message box is opened for the sell order alone, which gives one grab of it per
            // theme and language.
            if (direction == 1) {
                // The cache holds no such order: the message the dialog shows.
                BoxWatcher boxes;
                // Set before the click, so it is in place when the box opens. The grab has to be
                // taken from inside this callback, where the box is at hand.
                boxes.during = [&](CommonMessageBox* box) {
                    testui::grabForReview(box, "orders", "order_not_found" + suffixOf(language), theme);
                    testui::expectTextFits(box, QStringLiteral("order_not_found"));
                };
                dialog.inputView()->on_m_cancelOrderButton_clicked();
                // The answer for a missing order is delivered by hand, under the view's own id,
                // instead of waiting for an order centre that this scope does not have.
                dialog.inputView()->onOrderDataByCacheEmpty(dialog.inputView()->viewId(), 0);
                ASSERT_EQ(boxes.texts.size(), 1);
            }
        }
    });
}

} // namespace
