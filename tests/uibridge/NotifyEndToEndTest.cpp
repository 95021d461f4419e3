// The notification manager over the real order centre and store against the
// sandbox trade gateway and customer centre: a rejected order becomes an
// order-error prompt with its code and (translated) text and the error
// sound; "Don't show it again" ticked in an activation box while an order
// error arrives switches the activation confirmation off in the
// configuration the customer centre stores.
#include "CentreRig.h"
#include "CommonMessageBox.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "LoginRecords.h"
#include "OrderDataCenter.h"
#include "OrderRecords.h"
#include "SessionInfo.h"
#include "SoundPlayer.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotifyManage.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Collects boxes by visibility because a closed box can live on as a hidden widget until it is
// deleted. Any visible CommonMessageBox counts, a confirmation box as well as an error prompt, so
// a test that may have both on screen has to tell them apart by text.
QList<CommonMessageBox*> visiblePrompts()
{
    QList<CommonMessageBox*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<CommonMessageBox*>(w); box && box->isVisible())
            out << box;
    return out;
}

// Boxes without a contentLabel child are skipped, so the list can be shorter than
// visiblePrompts(). Its order is that of QApplication::allWidgets(), which promises none: use
// first() only when exactly one prompt is known to be open.
QStringList promptTexts()
{
    QStringList out;
    for (CommonMessageBox* box : visiblePrompts())
        if (auto* label = box->findChild<QLabel*>("contentLabel"))
            out << label->text();
    return out;
}

// Members are declared in the order they depend on each other: the centres hold raw pointers into
// the rig, and the manager and the spy come after the centres. Keep that order, as TearDown() and
// the implicit destruction both run it backwards.
struct NotifyEndToEndTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CDuvDataCenter> duvCentre;
    std::unique_ptr<COrderDataCenter> orderCentre;
    std::unique_ptr<UiMsgNotifyManage> manager;
    // Shared with the manager, so a test can queue answers before a notice and read afterwards
    // which boxes were asked for.
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<QSignalSpy> sounds;

    // The order matters: links are set before startUp(), both centres report finished before the
    // customer centre and gateway connect, and the manager comes last because it takes raw
    // pointers to the order centre and the store.
    void SetUp() override
    {
        UserFolderTest::SetUp();
        rig = std::make_unique<CentreRig>();
        store->registerSeams(rig->ccsSession());
        rig->start();
        duvCentre = std::make_unique<CDuvDataCenter>();
        duvCentre->setLinks({rig->duv.get(), rig->ccsSession(), store.get()});
        orderCentre = std::make_unique<COrderDataCenter>();
        orderCentre->setLinks({rig->duv.get(), nullptr});
        bool duvRan = false;
        bool orderRan = false;
        // Scopes the two connections below to SetUp(). The lambdas capture local flags by
        // reference; context is declared after the flags and so destroyed before them, which
        // disconnects the lambdas in time. It also makes them run in the test's thread.
        QObject context;
        QObject::connect(duvCentre.get(), &CDuvDataCenter::runFinishedSignal, &context, [&] { duvRan = true; });
        QObject::connect(orderCentre.get(), &COrderDataCenter::initFinishedSignal, &context,
                         [&] { orderRan = true; });
        // Both signals are connected before either centre starts, so a finish reported early is
        // not missed.
        ASSERT_TRUE(duvCentre->startUp());
        ASSERT_TRUE(orderCentre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return duvRan && orderRan; }));
        ASSERT_TRUE(rig->connectCustomerCenter());
        ASSERT_TRUE(rig->connectGateway());

        // The sandbox session and the login record below carry the same client and session id.
        // Change one and the other must follow, or requests made under this login match no session
        // the sandbox knows.
        rig->ccs.addSession(kClient, "S-http");
        STLoginInfo login;
        login.clientId = kClient;
        login.sessionId = "S-http";
        login.result = true;
        CSessionInfo::instance()->setLoginInfo(login);
        store->setLoginInfo(login);
        store->setCcsRetCode(0);
        store->setViewParam(3, 2);  // English texts
        // 14 gates the activation confirmation and 28 the error sound; both start switched on so
        // that a test can watch them being turned off.
        for (int id : {14, 28})
            store->setViewParam(id, 1);

        UiMsgNotifyManage::Sources sources;
        sources.order = orderCentre.get();
        sources.store = store.get();
        // No symbol counts as delayed, which keeps the delayed-quote question out of these tests.
        sources.isDelayed = [](const QString&) { return false; };
        manager = std::make_unique<UiMsgNotifyManage>(sources);
        manager->setDialogRunner(runner);
        sounds = std::make_unique<QSignalSpy>(manager->soundPlayer(), &SoundPlayer::playSoundSignal);
    }
    // Takes things down in reverse of SetUp(): the manager goes before the centre it points to,
    // and the centres before the rig. The login record is process-wide, so it is blanked for the
    // next test.
    void TearDown() override
    {
        closePrompts();
        sounds.reset();
        manager.reset();
        orderCentre.reset();
        duvCentre.reset();
        rig.reset();
        CSessionInfo::instance()->setLoginInfo(STLoginInfo{});
        UserFolderTest::TearDown();
    }
    // The prompts outlive the manager: close them so the next test starts
    // with none.
    void closePrompts()
    {
        // Delivers queued calls for every receiver first. A prompt whose opening is still queued
        // would otherwise appear after the list is taken and survive the clean-up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // QPointer turns null when a box is deleted, so the wait below can treat both a deleted
        // and a hidden box as closed.
        QList<QPointer<CommonMessageBox>> open;
        for (CommonMessageBox* box : visiblePrompts())
            open << box;
        for (const auto& box : open)
            box->close();
        // The outcome is not checked here. Callers that need a free cascade wait for
        // errorPopupCount() to reach 0 as well.
        testsupport::waitUntil([&] {
            for (const auto& box : open)
                if (box && box->isVisible())
                    return false;
            return true;
        }, 3000);
    }
    // Only the symbol varies because the sandbox gateway picks its refusal by symbol: register it
    // with rejectSymbol() before calling this. The order goes in through the centre's signal.
    void sendOrder(const QString& symbol)
    {
        STAddOrderRequest req;
        req.account = "C1001-A";
        req.clientId = kClient;
        req.runner = kClient;
        req.symbol = symbol;
        req.exchange = "HKEX";
        req.quantity = 100;
        req.price = 350.2;
        emit orderCentre->inAddOrderSignal(QVariant::fromValue(req));
    }
    // Reduces each played resource to what follows the last slash:
    // ":/Resources/sounds/order_error.wav" becomes "order_error.wav".
    QStringList soundNames() const
    {
        QStringList out;
        for (const QList<QVariant>& call : *sounds)
            out << call.at(0).toString().section('/', -1);
        return out;
    }
};

} // namespace

TEST_F(NotifyEndToEndTest, RejectedOrderGivesAPromptWithItsCodeAndTextAndTheErrorSound)
{
    rig->gateway.rejectSymbol("SUSP", 30001, "Symbol suspended");
    // A code the shipped table knows shows in the user's language, not the
    // server's words.
    rig->gateway.rejectSymbol("BADID", 101004, "raw server words");
    struct Case
    {
        const char* symbol;
        const char* expected;  // the prompt's text after the order number
    };
    const QList<Case> cases = {
        {"SUSP", " abnormal. error code:30001, error message:Symbol suspended"},
        {"BADID", " abnormal. error code:101004, error message:Incorrect client ID or password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        closePrompts();
        // The cascade count can lag behind the closing of the boxes, so it is awaited separately
        // before the next order is sent.
        ASSERT_TRUE(testsupport::waitUntil([&] { return manager->errorPopupCount() == 0; }, 3000));
        sounds->clear();
        sendOrder(c.symbol);
        ASSERT_TRUE(testsupport::waitUntil([] { return promptTexts().size() == 1; }, 5000));
        const QString text = promptTexts().first();
        // The order number is not known in advance, so the text is matched by its start and its
        // end.
        EXPECT_TRUE(text.startsWith("Deal order ")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.expected))) << text.toStdString();
        // Comparing the whole list also catches a second sound for the same order.
        EXPECT_EQ(soundNames(), QStringList({"order_error.wav"}));
        EXPECT_EQ(manager->errorPopupCount(), 1);
        // Closing the prompt frees its place in the cascade.
        visiblePrompts().first()->close();
        EXPECT_TRUE(testsupport::waitUntil([&] { return manager->errorPopupCount() == 0; }, 3000));
    }
    // The error sound follows its setting; the prompt shows regardless.
    store->setViewParam(28, 0);
    // The loop closed its last prompt, so the single prompt awaited here can only come from this
    // order.
    sounds->clear();
    sendOrder("SUSP");
    ASSERT_TRUE(testsupport::waitUntil([] { return promptTexts().size() == 1; }, 5000));
    EXPECT_TRUE(sounds->isEmpty());
}

// An exchange rejection comes as two pushes (400000, then 400004), each
// with status -1: one prompt and one sound for the one order. A later
// refusal's prompt marks the end of what the first order brought.
TEST_F(NotifyEndToEndTest, ARejectionPushedAtTwoStagesGivesOnePromptAndOneSound)
{
    rig->gateway.rejectSymbol("XREJ", 30002, "Rejected by the exchange", sandbox::SandboxGateway::RejectAt::Exchange);
    rig->gateway.rejectSymbol("SUSP", 30001, "Symbol suspended");
    closePrompts();
    ASSERT_TRUE(testsupport::waitUntil([&] { return manager->errorPopupCount() == 0; }, 3000));
    sounds->clear();
    sendOrder("XREJ");
    sendOrder("SUSP");
    // At least two, not exactly two: a surplus prompt then reaches the counts below, which print
    // the texts.
    ASSERT_TRUE(testsupport::waitUntil([] { return promptTexts().size() >= 2; }, 5000));
    ASSERT_TRUE(testsupport::waitUntil([] {
        for (const QString& t : promptTexts())
            if (t.contains("Symbol suspended"))
                return true;
        return false;
    }));
    // One snapshot serves both counts, so they describe the same moment.
    const QStringList texts = promptTexts();
    EXPECT_EQ(texts.filter("Rejected by the exchange").size(), 1) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_EQ(soundNames(), QStringList({"order_error.wav", "order_error.wav"}));
}

// The prompt of a refused history query, in each theme and language.
TEST_F(NotifyEndToEndTest, RefusedHistoryQueryPromptGrab)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        closePrompts();
        ASSERT_TRUE(testsupport::waitUntil([&] { return manager->errorPopupCount() == 0; }, 3000));
        // No query is run: the text is built by the order data manager's helper and handed to the
        // manager as an order-error notice (type 13).
        manager->notify(13, CUIOrderDataManage::hisQueryFailedText(30050, "History service busy"), QVariant());
        ASSERT_TRUE(testsupport::waitUntil([] { return promptTexts().size() == 1; }, 5000));
        // Language 2 keeps the plain name; the others get an underscore and their language name as
        // suffix, so the grabs do not overwrite each other.
        const QString name = QStringLiteral("history_query_failed_prompt")
                             + (language == 2 ? QString()
                                              : QLatin1Char('_') + testui::LanguageScope::languageName(language));
        testui::grabOpenBoxes(QStringLiteral("uibridge"), name, theme);
        for (CommonMessageBox* box : visiblePrompts())
            testui::expectTextFits(box, name);
        EXPECT_TRUE(promptTexts().first().contains("30050"));
    });
    // Each pass clears only what the previous one left, so the last prompt is still open here.
    closePrompts();
}

TEST_F(NotifyEndToEndTest, DontShowAgainTickedWhileAnOrderErrorArrivesReachesTheStoredConfiguration)
{
    rig->gateway.rejectSymbol("SUSP", 30001, "Symbol suspended");
    // Earlier steps may already have uploaded, so the wait further down asks for one request more
    // than this count.
    const size_t uploadsBefore = rig->ccs.http().requestCount(sandbox::SandboxCustomerCenter::kOwnDataUpdate);
    // Snapshot of the neighbouring settings, to show that the tick changes 14 and nothing else in
    // 12 to 22.
    QMap<int, int> others;
    for (int id = 12; id <= 22; ++id)
        if (id != 14)
            others[id] = store->getViewParam(id);
    bool errorSeen = false;
    // While the activation box is open an order is rejected: its prompt
    // arrives (the latest notice is now an order error), then the user
    // ticks the box and confirms.
    runner->queue({"OKBtn", true, [&] {
                       // Runs while notify(4, ...) is still waiting for its answer, which is what
                       // makes the error the latest notice before the tick is applied.
                       sendOrder("SUSP");
                       // The open box is a visible box too: wait for the error's own.
                       errorSeen = testsupport::waitUntil([] {
                           for (const QString& text : promptTexts())
                               if (text.contains("error code:30001"))
                                   return true;
                           return false;
                       }, 5000);
                   }});
    EXPECT_TRUE(manager->notify(4, "Activate the order?", QVariant()));
    EXPECT_TRUE(errorSeen);
    // Type 13 proves the error overtook the activation notice. Setting 14 being 0 then shows that
    // the tick follows the type the box was opened for, not the latest one.
    EXPECT_EQ(manager->currentType(), 13);
    EXPECT_EQ(store->getViewParam(14), 0);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        EXPECT_EQ(store->getViewParam(it.key()), it.value()) << it.key();

    ASSERT_TRUE(rig->ccs.http().waitForRequests(uploadsBefore + 1,
                                                sandbox::SandboxCustomerCenter::kOwnDataUpdate));
    // A received request need not be stored yet. isDouble() is true only once the entry exists as
    // a JSON number; toInt() alone would give 0 for a missing entry too and let the check below
    // pass too early.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return at(rig->ccs.storedConfig(kClient), "Settings/Trade/OrderActiveConfirm").isDouble();
    }));
    EXPECT_EQ(at(rig->ccs.storedConfig(kClient), "Settings/Trade/OrderActiveConfirm").toInt(), 0);

    // The next activation goes ahead without a box.
    const int seen = runner->seen().size();
    EXPECT_TRUE(manager->notify(4, "Activate the order?", QVariant()));
    EXPECT_EQ(runner->seen().size(), seen);
}

// Feeds the error handler directly, without an order. The same manager serves all three languages,
// so the message has to be looked up when the error arrives, not when the manager is built.
TEST_F(NotifyEndToEndTest, KnownErrorCodesShowInTheUsersLanguage)
{
    struct Case
    {
        int language;
        const char* message;
    };
    const QList<Case> cases = {
        {0, "客户号或密码错误"},
        {1, "客戶號或密碼錯誤"},
        {2, "Incorrect client ID or password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        closePrompts();
        ASSERT_TRUE(testsupport::waitUntil([&] { return manager->errorPopupCount() == 0; }, 3000));
        store->setViewParam(3, c.language);
        STErrResponse response;
        response.returnCode = 101004;
        response.returnMsg = "raw server words";
        manager->onUpdateOrderError(0, QVariant::fromValue(response));
        ASSERT_TRUE(testsupport::waitUntil([] { return promptTexts().size() == 1; }, 3000));
        // This payload has no order number, so the whole text can be compared. Only the looked-up
        // message follows setting 3; the words around it are the same in the three cases.
        EXPECT_EQ(promptTexts().first(),
                  QStringLiteral("Error code:101004, error message:") + QString::fromUtf8(c.message));
    }
}
