// The notification manager through the fake dialog runner: gates, the
// "Don't show it again" choices, order confirmations and the delayed-quote
// question, the cancel view hook, the order-error cascade, and the sounds.
#include "CommonMessageBox.h"
#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "LoadBalanceInfo.h"
#include "LoginRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"
#include "OrderNoticeRecords.h"
#include "STOrderData.h"
#include "SoundPlayer.h"
#include "TestSupport.h"
#include "UiMsgNotifyManage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testui::FakeDialogRunner;

// The store and the clock are declared before the manager, which keeps a pointer to one and a
// callback reading the other, so they outlive it. The destructor body runs before any member goes,
// which means prompts are closed while the manager is still there to count them off.
struct NotifyRig
{
    CLoginDataManager store;
    // Atomic because the throttling test lets several threads read it through the manager. Time
    // stands still until a test assigns a new value.
    std::atomic<qint64> clock{1'000'000};
    QStringList delayedSymbols;
    QStringList askedDelayed;
    std::unique_ptr<UiMsgNotifyManage> manager;
    std::shared_ptr<FakeDialogRunner> runner = std::make_shared<FakeDialogRunner>();
    std::unique_ptr<QSignalSpy> sounds;

    // With realDelayCheck the isDelayed source stays empty and the manager falls back on its own
    // check against the security store and session record. Otherwise delayedSymbols decides.
    explicit NotifyRig(bool realDelayCheck = false)
    {
        // Every confirmation starts switched on, so a box that fails to show is never explained by
        // a default of the store.
        for (int id = 12; id <= 22; ++id)
            store.setViewParam(id, 1);
        // The sound settings: 26 for submitting, 27 for fills, 29 and 30 for the trade and quote
        // connections.
        for (int id = 26; id <= 30; ++id)
            store.setViewParam(id, 1);
        UiMsgNotifyManage::Sources sources;
        sources.store = &store;
        if (!realDelayCheck) {
            sources.isDelayed = [this](const QString& symbol) {
                askedDelayed << symbol;
                return delayedSymbols.contains(symbol);
            };
        }
        manager = std::make_unique<UiMsgNotifyManage>(sources, [this] { return clock.load(); });
        manager->setDialogRunner(runner);
        sounds = std::make_unique<QSignalSpy>(manager->soundPlayer(), &SoundPlayer::playSoundSignal);
    }
    ~NotifyRig()
    {
        // The factory is static and may capture a test's locals by reference, so it must not stay
        // registered once the test ends.
        UiMsgNotifyManage::setCancelViewFactory({});
        closeEveryPrompt();
    }

    // Prompts outlive the manager (the prompt box owns them): close them so
    // the next test starts with none.
    static void closeEveryPrompt()
    {
        // Prompts still queued open first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // QPointer goes null on deletion, which is the condition awaited below. Hiding is not
        // enough here: the wait ends early only when each listed box has been deleted.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CommonMessageBox*>(w) && w->isVisible())
                open << w;
        for (const auto& w : open)
            w->close();
        testsupport::waitUntil([&] {
            for (const auto& w : open)
                if (w)
                    return false;
            return true;
        }, 3000);
    }

    QStringList soundNames() const
    {
        QStringList out;
        for (const QList<QVariant>& call : *sounds)
            out << call.at(0).toString().section('/', -1);
        return out;
    }
};

// Each row gets a fresh rig and goes through accept, refuse and, where there is a gate, the
// setting switched off. With the gate off, notify() returns true without a box, so callers proceed
// as if the user had agreed.
TEST(UiMsgNotifyManageTest, GatesTitlesAndAnswers)
{
    struct Case
    {
        int type;
        int setting;          // 0: no gate
        // Types 0, 6, 7 and 8 replace the caller's text with their own; the other rows show it
        // unchanged, hence the separate shownText.
        QString text;
        QString shownText;    // what the box says
        bool checkBox;
        // Object names of the visible buttons, the accepting one first. In the type 16 row that is
        // CancelBtn, so the name alone does not tell what a button answers.
        QStringList buttons;
    };
    const QStringList two = {"OKBtn", "CancelBtn"};
    const QList<Case> cases = {
        {0, 0, "ignored", "Exit the program?", false, two},
        {3, 15, "deactivate?", "deactivate?", true, two},
        {4, 14, "activate?", "activate?", true, two},
        {6, 18, "ignored", "Cancel all order?", true, two},
        {7, 17, "ignored", "Set all order Inactive?", true, two},
        {8, 16, "ignored", "Set all order Active?", true, two},
        {10, 21, "cancel one?", "cancel one?", true, two},
        {11, 22, "cancel all?", "cancel all?", true, two},
        {2, 13, "cancel by text?", "cancel by text?", true, two},
        {12, 0, "question?", "question?", false, two},
        {14, 0, "tip", "tip", false, {"OKBtn"}},
        {16, 0, "buy more", "buy more", false, {"CancelBtn", "goBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NotifyRig rig;
        // OK-labelled button first: accepted.
        rig.runner->queue({c.buttons.first(), false, {}});
        EXPECT_TRUE(rig.manager->notify(c.type, c.text, QVariant()));
        ASSERT_EQ(rig.runner->seen().size(), 1);
        const auto& seen = rig.runner->seen().first();
        EXPECT_EQ(seen.content, c.shownText);
        EXPECT_EQ(seen.checkBoxShown, c.checkBox);
        EXPECT_EQ(seen.visibleButtons, c.buttons);
        // Type 16 is left out because its CancelBtn accepts, as the step above has just shown;
        // expecting a refusal from it would contradict that.
        if (c.buttons.size() == 2 && c.type != 16) {
            rig.runner->queue({"CancelBtn", false, {}});
            EXPECT_FALSE(rig.manager->notify(c.type, c.text, QVariant()));
            rig.runner->queue({"", false, {}});
            EXPECT_FALSE(rig.manager->notify(c.type, c.text, QVariant()));
        }
        if (c.setting) {
            rig.store.setViewParam(c.setting, 0);
            // No answer is queued for this call, so the unchanged count is what proves that no box
            // was asked for.
            const int before = rig.runner->seen().size();
            EXPECT_TRUE(rig.manager->notify(c.type, c.text, QVariant()));
            EXPECT_EQ(rig.runner->seen().size(), before);
        }
    }
    // Types without a meaning show nothing and allow.
    NotifyRig rig;
    for (int type : {5, 17, -1})
        EXPECT_TRUE(rig.manager->notify(type, "x", QVariant()));
    EXPECT_TRUE(rig.runner->seen().isEmpty());
    // Type 2 with an empty text and no order: refused without a box.
    EXPECT_FALSE(rig.manager->notify(2, QString(), QVariant()));
    EXPECT_TRUE(rig.runner->seen().isEmpty());
}

// Pressing goBtn both returns true and emits the link signal once. Setting 5 at 3 gives a 16 pixel
// font in the box.
TEST(UiMsgNotifyManageTest, PurchaseLinkIsForwardedAndFontFollowsTheSetting)
{
    NotifyRig rig;
    QSignalSpy link(rig.manager.get(), &UiMsgNotifyManage::linkActivedSignal);
    rig.store.setViewParam(5, 3);
    rig.runner->queue({"goBtn", false, {}});
    EXPECT_TRUE(rig.manager->notify(16, "buy", QVariant(1)));
    EXPECT_EQ(link.count(), 1);
    // Precondition for the next check: without an active window the box is expected to have no
    // parent. A window left active by another test would make the parent check meaningless.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(rig.runner->seen().first().parent, nullptr);
    EXPECT_EQ(rig.runner->seen().first().fontPixelSize, 16);
}

// The setting to switch off must be fixed when the box opens. If it were read from currentType()
// at the time of the answer, the error arriving in between would send the tick to the wrong place.
TEST(UiMsgNotifyManageTest, DontShowAgainSwitchesOffTheBoxOwnSetting)
{
    struct Case
    {
        int type;
        int setting;
    };
    const QList<Case> cases = {{3, 15}, {4, 14}, {6, 18}, {7, 17}, {8, 16}, {10, 21}, {11, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NotifyRig rig;
        // An order error arrives while the box is open: it changes the
        // latest type, not the box's own.
        FakeDialogRunner::Answer answer{"OKBtn", true, [&] {
                                            rig.manager->notify(13, "order error", QVariant());
                                        }};
        rig.runner->queue(answer);
        EXPECT_TRUE(rig.manager->notify(c.type, "text", QVariant()));
        EXPECT_EQ(rig.manager->currentType(), 13);
        // For type 4, for example, 14 must read 0 and the other ten settings from 12 to 22 must
        // still read 1.
        for (int id = 12; id <= 22; ++id)
            EXPECT_EQ(rig.store.getViewParam(id), id == c.setting ? 0 : 1) << id;
        // The next one goes ahead at once.
        EXPECT_TRUE(rig.manager->notify(c.type, "text", QVariant()));
        // Still one box after three notices: the order error does not go through the dialog
        // runner, and the repeated notice finds its gate off.
        EXPECT_EQ(rig.runner->seen().size(), 1);
    }
    // Ticked and cancelled: nothing changes.
    NotifyRig rig;
    // The tick counts only together with an accepting answer. A cancelled box leaves its setting
    // on, so the user is asked again next time.
    rig.runner->queue({"CancelBtn", true, {}});
    EXPECT_FALSE(rig.manager->notify(4, "text", QVariant()));
    EXPECT_EQ(rig.store.getViewParam(14), 1);
}

// The remaining fields are fixed, since only the symbol decides whether the delayed-quote question
// comes up.
OrderConfirmInfo order(const QString& symbol)
{
    OrderConfirmInfo info;
    info.account = "ACC001";
    info.symbol = symbol;
    info.quantity = "1";
    info.direction = "Long";
    return info;
}

// Follows an order through its stages: the delayed-quote question first, then the confirmation
// dialog if its setting is on, then the submit sound if setting 26 is on. A refusal at either
// stage returns false, shows no further box and plays nothing.
TEST(UiMsgNotifyManageTest, OrderConfirmationsSoundsAndTheDelayedQuestion)
{
    struct Case
    {
        const char* label;
        int type;
        // Each order type has a switch of its own: 12 for type 1, 20 for type 9 and 19 for type
        // 15. The delayed question does not depend on it, as the row with the confirmation off
        // shows.
        int confirmSetting;
        bool confirmOn;
        bool remindOn;
        QStringList delayed;
        QList<FakeDialogRunner::Answer> answers;
        QStringList expectSeen;   // object names of the boxes, in order
        bool result;
        QStringList sounds;
        // Says what to expect of the setting; the tick itself is the second value of the queued
        // answer. A row that ticks must set both.
        bool tick = false;
    };
    // The question is an ordinary message box, so its object name is enough to tell it from the
    // two confirmation dialogs.
    const QString question = "CommonMessageBox";
    const QList<Case> cases = {
        {"single: off, remind on", 1, 12, false, true, {}, {}, {}, true, {"orderSubmit.wav"}},
        {"single: on, Cancel", 1, 12, true, true, {}, {{"cancelButton"}}, {"CTradeConfirmDialog"}, false, {}},
        {"single: on, OK", 1, 12, true, true, {}, {{"longButton"}}, {"CTradeConfirmDialog"}, true,
         {"orderSubmit.wav"}},
        {"single: on, OK, remind off", 1, 12, true, false, {}, {{"longButton"}}, {"CTradeConfirmDialog"},
         true, {}},
        {"single: ticked", 1, 12, true, true, {}, {{"longButton", true}}, {"CTradeConfirmDialog"}, true,
         {"orderSubmit.wav"}, true},
        {"single: delayed, refused", 1, 12, true, true, {"DLY"}, {{"CancelBtn"}}, {question}, false, {}},
        {"single: delayed, confirmation off, asked", 1, 12, false, true, {"DLY"}, {{"OKBtn"}}, {question},
         true, {"orderSubmit.wav"}},
        {"one click: on, OK", 9, 20, true, true, {}, {{"longButton"}}, {"CTradeConfirmDialog"}, true,
         {"orderSubmit.wav"}},
        {"one click: ticked", 9, 20, true, false, {"DLY"}, {{"OKBtn"}, {"longButton", true}},
         {question, "CTradeConfirmDialog"}, true, {}, true},
        {"combo: on, OK", 15, 19, true, true, {}, {{"shortButton"}}, {"CComboTradeConfirmDialog"}, true,
         {"orderSubmit.wav"}},
        {"combo: ticked", 15, 19, true, true, {}, {{"shortButton", true}}, {"CComboTradeConfirmDialog"},
         true, {"orderSubmit.wav"}, true},
        {"combo: delayed refused", 15, 19, true, true, {"DLY"}, {{""}}, {question}, false, {}},
        {"combo: off", 15, 19, false, true, {}, {}, {}, true, {"orderSubmit.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NotifyRig rig;
        rig.delayedSymbols = c.delayed;
        rig.store.setViewParam(c.confirmSetting, c.confirmOn ? 1 : 0);
        rig.store.setViewParam(26, c.remindOn ? 1 : 0);
        for (const auto& a : c.answers)
            rig.runner->queue(a);
        QVariant data;
        if (c.type == 15) {
            // Both legs carry the same symbol so that the question has a duplicate to fold. In
            // rows without a delayed list the symbol is not delayed at all, and no question comes.
            ComboOrderConfirmInfo a{order("DLY")}, b{order("DLY")};
            data = QVariant::fromValue(QList<ComboOrderConfirmInfo>{a, b});
        } else {
            data = QVariant::fromValue(order(c.delayed.isEmpty() ? "HSI" : "DLY"));
        }
        EXPECT_EQ(rig.manager->notify(c.type, "LO", data), c.result);
        QStringList seen;
        for (const auto& s : rig.runner->seen())
            seen << s.objectName;
        EXPECT_EQ(seen, c.expectSeen);
        if (!c.delayed.isEmpty()) {
            // Named once although both legs carry it.
            EXPECT_EQ(rig.runner->seen().first().content,
                      "The DLY quote on your device is delayed for at least 15 minutes. Do you "
                      "confirm that you still want to send it out?");
        }
        // The list must match exactly: empty after a refusal or with the reminder off, one submit
        // sound otherwise, even when two boxes were answered on the way.
        EXPECT_EQ(rig.soundNames(), c.sounds);
        // A ticked and accepted dialog leaves 0; in every other row the setting keeps the value
        // the row started with.
        EXPECT_EQ(rig.store.getViewParam(c.confirmSetting), c.tick ? 0 : (c.confirmOn ? 1 : 0));
        // An answer left in the queue would mean that an expected box was never asked for.
        EXPECT_EQ(rig.runner->pendingAnswers(), 0);
    }
}

// The delayed-quote question with the real security store and session
// record: asked for a known non-HKFE symbol while quotes are delayed.
TEST(UiMsgNotifyManageTest, DelayedQuestionFromTheRealStore)
{
    // The security store and the session are process-wide. Clearing them on entry and again from
    // the destructor protects this test and the ones after it, even if an assertion returns early.
    struct Reset
    {
        Reset() { run(); }
        ~Reset() { run(); }
        static void run()
        {
            SecurityBaseInfoManage::instance()->clear();
            CSessionInfo::instance()->reset();
        }
    } reset;
    market_quote::SecurityInfo stock;
    stock.symbol = "700";
    stock.exchange = "SEHK";
    stock.prod_type = 1;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(stock);
    // Copied from the stock, so only the symbol, exchange and product type differ between the two
    // records.
    market_quote::SecurityInfo future = stock;
    future.symbol = "HSIZ4";
    future.exchange = "HKFE";
    future.prod_type = 2;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(future);
    struct Case
    {
        const char* symbol;
        int quoteMode;
        bool asked;
    };
    // Mode 1 marks delayed quotes. Only 700 in mode 1 is asked about; the same stock in mode 0,
    // the HKFE future and a symbol missing from the store all go ahead without a question.
    for (const Case& c : {Case{"700", 1, true}, Case{"700", 0, false}, Case{"HSIZ4", 1, false},
                          Case{"UNKNOWN", 1, false}}) {
        SCOPED_TRACE(c.symbol);
        LoadBalanceInfo addresses;
        addresses.valid = true;
        addresses.mode = c.quoteMode;
        CSessionInfo::instance()->setServerInfo(addresses);
        NotifyRig rig(true);
        rig.store.setViewParam(12, 0);  // asked even with the confirmation off
        // Refusing makes the two outcomes differ: if the question is asked, notify() returns
        // false; if not, nothing else can stop the order and it returns true with the answer
        // unused.
        rig.runner->queue({"CancelBtn"});
        EXPECT_EQ(rig.manager->notify(1, "", QVariant::fromValue(order(c.symbol))), !c.asked);
        EXPECT_EQ(rig.runner->seen().size(), c.asked ? 1 : 0);
    }
}

// A type 2 notice that carries an order goes to a registered view instead of the text box. The
// manager hands the view a callback for switching the confirmation off, since it cannot see a tick
// made inside it.
TEST(UiMsgNotifyManageTest, CancelViewHook)
{
    UIShowStruct::STOrderData orderData;
    const QVariant data = QVariant::fromValue(orderData);
    {
        NotifyRig rig;
        LogCapture log;
        // Without a factory the cancel is refused and logged; it does not fall back on the plain
        // text box, even though a text was given.
        EXPECT_FALSE(rig.manager->notify(2, "text", data));
        EXPECT_EQ(log.count("[UiMsgNotifyManage] no cancel view registered.", "ui"), 1);
        EXPECT_TRUE(rig.runner->seen().isEmpty());
    }
    NotifyRig rig;
    std::function<void()> switchOff;
    QWidget* view = nullptr;
    UiMsgNotifyManage::setCancelViewFactory([&](const QVariant& order, std::function<void()> cb) {
        EXPECT_EQ(order.userType(), qMetaTypeId<UIShowStruct::STOrderData>());
        // Kept so that it can be called after notify() has returned, as a view that stays open
        // would do.
        switchOff = cb;
        view = new QWidget;
        return view;
    });
    // False although the view was shown, so a caller must not read it as a sign that nothing
    // opened.
    EXPECT_FALSE(rig.manager->notify(2, "text", data));
    ASSERT_EQ(rig.runner->shown().size(), 1);
    EXPECT_EQ(rig.runner->shown().first(), view);
    // Ticked in the view after another notice changed the latest type.
    rig.manager->notify(5, "", QVariant());
    ASSERT_TRUE(switchOff);
    // The callback is bound to setting 13. The type 5 notice in between has no effect on it, and
    // neighbouring 12 stays on.
    switchOff();
    EXPECT_EQ(rig.store.getViewParam(13), 0);
    EXPECT_EQ(rig.store.getViewParam(12), 1);
    // Showing the view does not hand it over to the runner, so the test deletes it.
    delete view;
}

QList<CommonMessageBox*> openPrompts()
{
    QList<CommonMessageBox*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<CommonMessageBox*>(w); box && box->isVisible())
            out << box;
    return out;
}

// At most five error prompts are open at a time. A closed prompt gives back its place and the next
// error takes it; errors beyond five get no prompt, though notify() still returns true.
TEST(UiMsgNotifyManageTest, OrderErrorCascadeAndTexts)
{
    NotifyRig rig;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(rig.manager->notify(13, QStringLiteral("error %1").arg(i), QVariant()));
    // Already 5 before the boxes are awaited: a place is taken when the error is accepted, not
    // when its box opens. Otherwise a burst could pass the limit while the openings are still
    // queued.
    EXPECT_EQ(rig.manager->errorPopupCount(), 5);
    ASSERT_TRUE(testsupport::waitUntil([] { return openPrompts().size() == 5; }, 3000))
        << openPrompts().size();
    // Lets the event loop run a little longer, so that a sixth box opened late would be noticed.
    QTest::qWait(20);
    EXPECT_EQ(openPrompts().size(), 5);  // the sixth was dropped
    // An Escape frees one place; the next error shows again.
    CommonMessageBox* last = nullptr;
    // Counting from 0, "error 4" is the fifth and last place. It has to be found by text because
    // the order of the widget list is not defined.
    for (CommonMessageBox* box : openPrompts())
        if (box->findChild<QLabel*>("contentLabel")->text() == "error 4")
            last = box;
    ASSERT_NE(last, nullptr);
    // Read before the key press, since the box may be deleted once it closes.
    const QPoint lastPos = last->pos();
    QTest::keyClick(last, Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.manager->errorPopupCount() == 4; }, 3000));
    rig.manager->notify(13, "error again", QVariant());
    ASSERT_TRUE(testsupport::waitUntil([] { return openPrompts().size() == 5; }, 3000));
    for (CommonMessageBox* box : openPrompts())
        if (box->findChild<QLabel*>("contentLabel")->text() == "error again")
            EXPECT_EQ(box->pos(), lastPos);  // the 200 px place again

    // Texts of the two payloads; anything else shows and plays nothing.
    rig.sounds->clear();
    STOrderInfo rejected;
    rejected.orderNo = "ORD7";
    // A code with no translation, so the prompt shows the free text as it came.
    rejected.errcode = 98765;
    rejected.freetext = "Price out of range";
    // All five places are taken at this point, yet both payloads still play their sound: the sound
    // does not depend on a prompt finding room. The texts are therefore checked in a second round,
    // once the boxes are closed.
    rig.manager->onUpdateOrderError(0, QVariant::fromValue(rejected));
    STErrResponse response;
    response.returnCode = 55;
    response.returnMsg = "busy";
    rig.manager->onUpdateOrderError(0, QVariant::fromValue(response));
    rig.manager->onUpdateOrderError(0, QVariant(42));
    EXPECT_EQ(rig.soundNames(), QStringList({"order_error.wav", "order_error.wav"}));
    for (CommonMessageBox* box : openPrompts())
        box->close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.manager->errorPopupCount() == 0; }, 3000));
    // First the order, then the response. The outer fromValue() returns a QVariant unchanged, so
    // the handler receives the payload itself and not a variant inside a variant.
    for (int i = 0; i < 2; ++i)
        rig.manager->onUpdateOrderError(0, QVariant::fromValue(i ? QVariant::fromValue(response)
                                                                   : QVariant::fromValue(rejected)));
    QStringList texts;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        texts.clear();
        for (CommonMessageBox* box : openPrompts())
            texts << box->findChild<QLabel*>("contentLabel")->text();
        return texts.size() == 2;
    }, 3000));
    // Sorted because the widgets come in no fixed order; "Deal" then precedes "Error".
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Deal order ORD7 abnormal. error code:98765, error message:Price out of range",
                                  "Error code:55, error message:busy"}));
    for (CommonMessageBox* box : openPrompts())
        box->close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.manager->errorPopupCount() == 0; }, 3000));
}

// A sound may repeat only when more than 15 seconds have passed since the last one for the same
// setting and kind, and the manager's creation counts as the first mark. Trade and quote
// connections, and losing and regaining them, are timed apart.
TEST(UiMsgNotifyManageTest, ConnectionSoundsAreThrottledPerSettingAndKind)
{
    NotifyRig rig;
    const qint64 start = rig.clock;
    struct Step
    {
        // Offset from the clock value at creation, not from the previous step.
        qint64 atMs;
        bool trade;   // trade gateway, else quote server
        bool ok;
        QStringList sounds;
    };
    // The last row comes 30'002 - 15'001 = 15'001 ms after the previous trade disconnect sound,
    // just over the limit. It plays only because the silent attempt at 25'000 did not restart the
    // window.
    const QList<Step> steps = {
        {10'000, true, false, {}},                        // within 15 s of creation
        {15'000, true, false, {}},                        // not strictly greater
        {15'001, true, false, {"systemDisconnect.wav"}},
        {25'000, true, false, {}},                        // 10 s after the last one
        {25'000, true, true, {"order_fill.wav"}},         // its own window
        {25'000, false, false, {"systemDisconnect.wav"}}, // the quote server's own
        {30'002, true, false, {"systemDisconnect.wav"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atMs);
        rig.sounds->clear();
        rig.clock = start + s.atMs;
        s.trade ? rig.manager->onTradeServerStatus(s.ok) : rig.manager->onQuoteServerStatus(s.ok);
        EXPECT_EQ(rig.soundNames(), s.sounds);
    }
    // A setting off: no sound, the window untouched.
    rig.store.setViewParam(29, 0);
    rig.clock = start + 100'000;
    rig.sounds->clear();
    rig.manager->onTradeServerStatus(false);
    EXPECT_TRUE(rig.sounds->isEmpty());
    // A trade fill plays the fill sound while setting 27 is on.
    rig.manager->onTradeFilled();
    // Switched off between two fills at the same clock time, so the single sound in the list
    // belongs to the first call.
    rig.store.setViewParam(27, 0);
    rig.manager->onTradeFilled();
    EXPECT_EQ(rig.soundNames(), QStringList({"order_fill.wav"}));

    // Both centres' threads at once: one sound per pair and window.
    rig.store.setViewParam(29, 1);
    // Far beyond the last disconnect sounds, at 30'002 for trade and 25'000 for quotes, so each
    // pair has exactly one sound to give.
    rig.clock = start + 200'000;
    std::atomic<bool> go{false};
    // Every thread spins until go is set, so that the calls overlap and do not run one thread
    // after the other.
    auto hammer = [&](bool trade) {
        while (!go) {}
        for (int i = 0; i < 500; ++i)
            trade ? rig.manager->onTradeServerStatus(false) : rig.manager->onQuoteServerStatus(false);
    };
    // Kind 7 is the disconnect sound; 29 and 30 are the trade and quote settings. The earlier
    // steps have already raised these counts, so only the difference is compared.
    const int tradeBefore = rig.manager->remindState(29, 7).playCount;
    const int quoteBefore = rig.manager->remindState(30, 7).playCount;
    // Two threads per connection, each calling 500 times, make 1000 attempts for one sound.
    // Checking the window and marking it used must therefore be a single step: done apart, two
    // threads could both find it open.
    std::thread a(hammer, true), b(hammer, false), c(hammer, true), d(hammer, false);
    go = true;
    // The counts are read only after all four threads have ended.
    a.join(); b.join(); c.join(); d.join();
    EXPECT_EQ(rig.manager->remindState(29, 7).playCount, tradeBefore + 1);
    EXPECT_EQ(rig.manager->remindState(30, 7).playCount, quoteBefore + 1);
}

// Kinds 2 and 6 share the fill sound, 3 and 5 the error sound. Kinds 0 and 8 lie outside the known
// range and give an empty path.
TEST(UiMsgNotifyManageTest, SoundResourcesAreShipped)
{
    struct Case
    {
        int kind;
        QString resource;
    };
    const QList<Case> cases = {
        {1, ":/Resources/sounds/orderSubmit.wav"},       {2, ":/Resources/sounds/order_fill.wav"},
        {6, ":/Resources/sounds/order_fill.wav"},        {3, ":/Resources/sounds/order_error.wav"},
        {5, ":/Resources/sounds/order_error.wav"},       {7, ":/Resources/sounds/systemDisconnect.wav"},
        {0, ""}, {8, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiMsgNotifyManage::soundResource(c.kind), c.resource) << c.kind;
        // A ":/" path is looked up in the resources built into the test program, so a file left
        // out of the resource list fails here even if it exists on disk. Kinds without a sound
        // have nothing to look up.
        if (!c.resource.isEmpty())
            EXPECT_TRUE(QFile::exists(c.resource)) << c.kind;
    }
}

} // namespace
