// The "Cancel Order" dialog end to end against the sandbox book, and the
// hooks through which the order bridges open both order dialogs.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CheckBox.h"
#include "LogCapture.h"
#include "LoginRecords.h"
#include "LoginDataManager.h"
#include "MiniCancelView.h"
#include "MiniModifyOrderView.h"
#include "ModifyInputView.h"
#include "OrderDialogHooks.h"
#include "OrderDialogRig.h"
#include "PriceLines.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotifyManage.h"

namespace {

using namespace dialogtest;
using testsupport::waitUntil;

constexpr uint32_t kCancel = 300003;

using CancelTest = DialogTest;

// Buy and sell: the button follows the side; OK cancels the order at the
// gateway and, with the box ticked, switches the confirmation off once.
TEST_F(CancelTest, CancelsABuyOrASellOrder)
{
    const QStringList numbers = load({bookOrder(0), bookOrder(1)});
    BoxWatcher boxes;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        rig->gateway.clearRequestLogs();
        auto dialog = openCancel(record(numbers[side]));
        ASSERT_TRUE(dialog);
        CCancelInputView* form = dialog->inputView();
        EXPECT_EQ(form->okButton()->property("buy").toString(), side == 0 ? "true" : "false");
        QSignalSpy confirmOff(dialog.data(), &CMiniCancelView::confirmSettingChanged);
        form->settingBox()->setChecked(side == 1);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return requests(kCancel).size() == 1; }));
        EXPECT_EQ(requests(kCancel).front().orderNo, numbers[side].toStdString());
        EXPECT_EQ(confirmOff.size(), side);
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_TRUE(pushed(numbers[side], 5));
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Filled or cancelled after the dialog opened, or unknown to the cache (an
// empty record): a message, no request, and the ticked box changes nothing.
TEST_F(CancelTest, AnOrderThatCannotBeCancelledIsRefused)
{
    const QStringList numbers = load({bookOrder(0), bookOrder(1)});
    ASSERT_TRUE(rig->gateway.fillOrder(numbers[0].toStdString(), -1));
    ASSERT_TRUE(rig->gateway.cancelBookOrder(numbers[1].toStdString()));
    ASSERT_TRUE(pushed(numbers[0], 4));
    ASSERT_TRUE(pushed(numbers[1], 5));
    UIShowStruct::STOrderData unknown = record(numbers[0]);
    unknown.orderNo = QStringLiteral("SBX999999");
    struct Case
    {
        UIShowStruct::STOrderData order;
        QString text;
    };
    const Case cases[] = {
        {record(numbers[0]), QStringLiteral("This order(%1) doesn't be allowed to cancel.").arg(numbers[0])},
        {record(numbers[1]), QStringLiteral("This order(%1) doesn't be allowed to cancel.").arg(numbers[1])},
        {unknown, QStringLiteral("Failed to find this order(SBX999999) info.")},
    };
    BoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        boxes.texts.clear();
        auto dialog = openCancel(c.order);
        QSignalSpy confirmOff(dialog.data(), &CMiniCancelView::confirmSettingChanged);
        dialog->inputView()->settingBox()->setChecked(true);
        QTest::mouseClick(dialog->inputView()->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(boxes.texts, QStringList(c.text));
        EXPECT_EQ(confirmOff.size(), 0);
    }
    EXPECT_TRUE(requests(kCancel).empty());
}

// OK waits for its question: a second click and a direct second press while
// the cache question is open send one cancel.
TEST_F(CancelTest, OkIsDisabledWhileTheCacheQuestionIsOpen)
{
    const QStringList numbers = load({bookOrder()});
    auto dialog = openCancel(record(numbers[0]));
    QPushButton* ok = dialog->inputView()->okButton();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    dialog->inputView()->on_m_cancelOrderButton_clicked();
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    ASSERT_TRUE(pushed(numbers[0], 5));
    EXPECT_EQ(requests(kCancel).size(), 1u);
}

// A request the order gate refuses leaves either dialog open with OK usable:
// pressed again once the cause is gone, the request goes out.
TEST_F(CancelTest, AGateRefusalKeepsTheDialogOpenForAnotherTry)
{
    const QStringList numbers = load({bookOrder(), bookOrder(1)});
    auto amend = openAmend(numbers[0]);
    auto cancel = openCancel(record(numbers[1]));
    ASSERT_TRUE(amend && cancel);
    QPushButton* amendOk = amend->inputView()->modifyButton();
    QPushButton* cancelOk = cancel->inputView()->okButton();
    // Logged in without a client id: the gate refuses an empty runner.
    STLoginInfo login;
    login.result = true;
    CSessionInfo::instance()->setLoginInfo(login);
    QTest::mouseClick(amendOk, Qt::LeftButton);
    QTest::mouseClick(cancelOk, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate->notifier.tips().size() == 2; }));
    EXPECT_EQ(gate->notifier.tips(), QStringList({"Runner is empty!", "Runner is empty!"}));
    EXPECT_TRUE(waitUntil([&] { return amendOk->isEnabled() && cancelOk->isEnabled(); }));
    EXPECT_FALSE(amend.isNull() || cancel.isNull());
    EXPECT_TRUE(rig->gateway.requestLog(kClient).empty());

    login.clientId = kClient;
    CSessionInfo::instance()->setLoginInfo(login);
    QTest::mouseClick(amendOk, Qt::LeftButton);
    QTest::mouseClick(cancelOk, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return amend.isNull() && cancel.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return requests(300002).size() == 1 && requests(kCancel).size() == 1; }));
}

// Keys on either order dialog as it opens: the focus is never on the
// title's close button; Return sends the dialog's request once (the change
// dialog's Return walks its fields to its OK, as on every order input),
// Escape closes it and sends nothing.
TEST_F(CancelTest, ReturnInEitherOrderDialogSendsItsRequestAndEscapeCloses)
{
    struct Case
    {
        const char* name;
        bool amend;
        Qt::Key key;
        uint32_t request;  // 0: none
    };
    const Case cases[] = {
        {"cancel, Return", false, Qt::Key_Return, kCancel},
        {"cancel, Enter", false, Qt::Key_Enter, kCancel},
        {"cancel, Escape", false, Qt::Key_Escape, 0},
        {"change, Return", true, Qt::Key_Return, 300002},
        {"change, Escape", true, Qt::Key_Escape, 0},
    };
    std::vector<sandbox::SandboxOrder> book;
    for (size_t i = 0; i < std::size(cases); ++i)
        book.push_back(bookOrder(int(i % 2)));
    const QStringList numbers = load(book);
    BoxWatcher boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        rig->gateway.clearRequestLogs();
        QPointer<QDialog> dialog;
        if (c.amend) {
            auto amend = openAmend(numbers[int(i)]);
            ASSERT_TRUE(amend);
            amend->inputView()->priceLine(CModifyInputView::Line::Price)->getLineEdit()->setText("20004");
            dialog = amend.data();
        } else {
            dialog = openCancel(record(numbers[int(i)])).data();
        }
        ASSERT_TRUE(dialog);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Each key where the keyboard's focus is, until the dialog has acted.
        for (int presses = 0; presses < 12 && dialog && dialog->isVisible(); ++presses) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            ASSERT_NE(focus->objectName(), QStringLiteral("commonPushButtonClose"));
            QTest::keyClick(focus, c.key);
            if (c.request && waitUntil([&] { return !requests(c.request).empty(); }, 200))
                break;
        }
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); })) << "still open";
        if (c.request) {
            ASSERT_TRUE(waitUntil([&] { return requests(c.request).size() == 1; }));
            EXPECT_EQ(requests(c.request).front().orderNo, numbers[int(i)].toStdString());
        }
        // Nothing else goes out.
        EXPECT_FALSE(waitUntil([&] { return rig->gateway.requestLog(kClient).size() > (c.request ? 1u : 0u); }, 300));
        if (dialog)
            delete dialog.data();
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

// The order bridges open the dialogs through the hooks the program registers;
// unset, each says so in an ERROR line and opens nothing.
TEST_F(CancelTest, BridgesOpenTheDialogsThroughTheRegisteredHooks)
{
    const QStringList numbers = load({bookOrder()});
    const UIShowStruct::STOrderData order = record(numbers[0]);
    store->setViewParam(13, 1);  // cancellations are confirmed
    UiMsgNotifyManage::Sources sources;
    sources.store = store.get();
    UiMsgNotifyManage notifier(sources);
    auto openDialogs = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if ((qobject_cast<CMiniModifyOrderView*>(w) || qobject_cast<CMiniCancelView*>(w)) && w->isVisible())
                ++n;
        }
        return n;
    };
    {
        LogCapture log(1);  // error lines only
        orderdialogs::unregisterOrderDialogs();
        orders->UiGridOrderControlSlot(1, QVariant::fromValue(QList<UIShowStruct::STOrderData>{order}), false);
        EXPECT_FALSE(notifier.notify(2, QString(), QVariant::fromValue(order)));
        EXPECT_EQ(log.count("[CUIOrderDataManage] No amend-order dialog registered", "ui"), 1);
        EXPECT_EQ(log.count("[UiMsgNotifyManage] no cancel view registered.", "ui"), 1);
        EXPECT_EQ(openDialogs(), 0);
    }
    orderdialogs::registerOrderDialogs();
    orders->UiGridOrderControlSlot(1, QVariant::fromValue(QList<UIShowStruct::STOrderData>{order}), false);
    EXPECT_FALSE(notifier.notify(2, QString(), QVariant::fromValue(order)));
    EXPECT_TRUE(waitUntil([&] { return openDialogs() == 2; }));
    // "Don't show it again" with a sent cancel switches the setting off.
    CMiniCancelView* cancel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* c = qobject_cast<CMiniCancelView*>(w))
            cancel = c;
    }
    ASSERT_TRUE(cancel);
    cancel->inputView()->settingBox()->setChecked(true);
    testui::clickNow(cancel->inputView()->okButton());
    ASSERT_TRUE(waitUntil([&] { return requests(kCancel).size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return store->getViewParam(13) == 0; }));
    orderdialogs::unregisterOrderDialogs();
}

} // namespace

namespace {

// Dialogs and forms register under ids of the process-wide view-id counter,
// never their addresses: each its own, a late answer for a gone dialog
// reaches no new one.
TEST(OrderDialogIds, ComeFromTheViewIdCounter)
{
    CMiniModifyOrderView amend(0);
    CMiniCancelView cancel;
    const QList<QPair<QString, const void*>> ids = {
        {amend.viewId(), &amend},
        {amend.inputView()->viewId(), amend.inputView()},
        {cancel.inputView()->viewId(), cancel.inputView()},
    };
    QSet<QString> seen;
    for (const auto& id : ids) {
        bool ok = false;
        EXPECT_GE(id.first.toLongLong(&ok), 1000000);
        EXPECT_TRUE(ok);
        EXPECT_NE(id.first, QString::number(quintptr(id.second)));
        seen.insert(id.first);
    }
    EXPECT_EQ(seen.size(), ids.size());
}

} // namespace
