// The connection-state manager's observers and route flag, and the registry
// wiring every manager to its centre.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "AccountDataCenter.h"
#include "DataCenterManage.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "LoginRecords.h"
#include "MarketDataCenter.h"
#include "SessionManagement.h"
#include "UIAccountDataManage.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"

namespace {

// Turns each callback into a short text such as "duv:1" or "ccs:0" and keeps them in arrival
// order, so a test can compare the exact sequence heard, including that nothing extra came.
struct StatusRecorder : IConnectStatusObserver
{
    // The base's m_immediateReport decides whether addObserver itself reports the gateway state: 1
    // asks for it, 0 waits for the next signal.
    explicit StatusRecorder(int immediate) { m_immediateReport = immediate; }
    void onConnectStatusDuv(bool c) override { calls << QStringLiteral("duv:%1").arg(c); }
    void onUpdateQuoteServerStatus(bool ok) override { calls << QStringLiteral("quote:%1").arg(ok); }
    void onConnectCustomerCenter(bool c) override { calls << QStringLiteral("ccs:%1").arg(c); }
    QStringList calls;
};

// The manager is declared after the two centres it is given pointers to, so it is destroyed before
// them.
struct ConnectServerManageTest : ::testing::Test
{
    CDuvDataCenter duv;  // not started: its signals reach the manager directly
    MarketDataCenter market{MarketDataCenter::Links()};
    CUIConnectServerManage manager;
    // A failed init is a fatal failure here, so the test body is skipped rather than run on an
    // unconnected manager.
    void SetUp() override { ASSERT_TRUE(manager.init({&duv, &market})); }
};

} // namespace

// Gateway and customer centre reports are passed on even when the value repeats, while a quote
// report is passed on only when it differs from the stored state.
TEST_F(ConnectServerManageTest, ObserversHearEveryGatewayAndCustomerCentreReportButOnlyQuoteChanges)
{
    StatusRecorder status(1);  // the status bar: wants the gateway state at once
    StatusRecorder dialog(0);
    // Sent before anyone is registered, so the "duv:1" that status hears can only come from the
    // state the manager stored.
    emit duv.outConnectStatusDuvSignal(true);
    manager.addObserver(&status);
    manager.addObserver(&dialog);
    manager.addObserver(&status);  // a second registration: no entry, no report
    EXPECT_EQ(QStringList{"duv:1"}, status.calls);
    EXPECT_TRUE(dialog.calls.isEmpty());

    struct Step
    {
        const char* what;
        bool value;
        const char* heard;  // what each observer hears; empty: nothing
    };
    // The steps share one manager, so order matters: the closing quote false is heard only because
    // the second step set the state to true.
    const Step steps[] = {
        {"quote", false, ""},  // equals the initial state: nobody is called
        {"quote", true, "quote:1"},
        {"quote", true, ""},
        {"duv", true, "duv:1"},  // a repeat is reported
        {"duv", false, "duv:0"},
        {"ccs", true, "ccs:1"},
        {"ccs", true, "ccs:1"},
        {"quote", false, "quote:0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(s.what).arg(s.value).toStdString());
        status.calls.clear();
        dialog.calls.clear();
        const QString what = QString::fromLatin1(s.what);
        // Any label other than "quote" or "duv" is sent as a customer centre report.
        if (what == "quote")
            emit market.outUpdateQuoteServerStatusSignal(s.value);
        else if (what == "duv")
            emit duv.outConnectStatusDuvSignal(s.value);
        else
            emit duv.outConnectCustomerCenterSignal(s.value);
        // An empty text must become an empty list; a list holding one empty string would not equal
        // a recorder that heard nothing.
        const QStringList expected = *s.heard ? QStringList{s.heard} : QStringList{};
        EXPECT_EQ(expected, status.calls);
        EXPECT_EQ(expected, dialog.calls);
    }
    // The stored flags equal the last value sent on each channel: duv false, ccs true, quote
    // false.
    EXPECT_FALSE(manager.m_duvConnected);
    EXPECT_TRUE(manager.m_ccsConnected);
    EXPECT_FALSE(manager.m_quoteServerOk);

    manager.removeObserver(&status);
    manager.removeObserver(&status);  // not registered any more: nothing happens
    status.calls.clear();
    dialog.calls.clear();
    // The dialog still hears this, which shows that the double removal took out only its own
    // observer.
    emit duv.outConnectStatusDuvSignal(true);
    EXPECT_EQ(QStringList{"duv:1"}, dialog.calls);
    EXPECT_TRUE(status.calls.isEmpty());
}

// The route flag moves from 0 to 1 on the first failed customer centre report and stays there,
// although m_ccsConnected follows the later recovery back to true.
TEST_F(ConnectServerManageTest, OneCustomerCentreFailureKeepsTheGatewayRouteForGood)
{
    LogCapture log;
    EXPECT_EQ(0, manager.m_gatewayRoute);
    emit duv.outConnectCustomerCenterSignal(true);
    EXPECT_EQ(0, manager.m_gatewayRoute);
    emit duv.outConnectCustomerCenterSignal(false);
    EXPECT_EQ(1, manager.m_gatewayRoute);
    emit duv.outConnectCustomerCenterSignal(true);
    EXPECT_EQ(1, manager.m_gatewayRoute);
    EXPECT_TRUE(manager.m_ccsConnected);
    const QString text = log.text("ui");
    // Each report writes one line: true, false, true gives two OK lines and one fail line. The
    // whole log text is printed if a count is wrong.
    EXPECT_EQ(2, log.count("[CUIConnectServerManage] CCS server status:OK", "ui")) << text.toStdString();
    EXPECT_EQ(1, log.count("[CUIConnectServerManage] CCS server status:fail", "ui")) << text.toStdString();
}

// Both observers are registered when the signal is emitted, and the first removes itself and its
// successor during its own call. Walking a plain copy of the list would still call the second one.
TEST_F(ConnectServerManageTest, AnObserverMayLeaveWhileBeingCalled)
{
    struct Leaver : StatusRecorder
    {
        // The successor is held as a reference to a pointer because it does not exist yet when the
        // Leaver is built; the test fills the pointer in before emitting.
        Leaver(CUIConnectServerManage& m, StatusRecorder*& next)
            : StatusRecorder(0), manager(m), other(next) {}
        void onConnectStatusDuv(bool c) override
        {
            // Records first, so the test can prove that this call arrived before the removals.
            StatusRecorder::onConnectStatusDuv(c);
            manager.removeObserver(this);
            manager.removeObserver(other);  // the one after it is gone too
        }
        CUIConnectServerManage& manager;
        StatusRecorder*& other;
    };
    StatusRecorder* second = nullptr;
    Leaver first(manager, second);
    StatusRecorder after(0);
    second = &after;
    manager.addObserver(&first);
    manager.addObserver(&after);
    emit duv.outConnectStatusDuvSignal(true);
    EXPECT_EQ(QStringList{"duv:1"}, first.calls);
    EXPECT_TRUE(after.calls.isEmpty());
}

// Sends the same kinds of signal before and after start, so that only start can account for the
// managers reacting.
TEST_F(UserFolderTest, RegistryStartWiresEachManagerToItsCentre)
{
    CSessionManagement::Options options;
    options.useConfig = false;
    CSessionManagement sessions(options);
    // Built on the sessions and the store by pointer, so both must outlive it.
    CDataCenterManage centres({&sessions, store.get(), nullptr});
    CUIDataManage registry;
    CUILoginManage* login = registry.getUILoginManage();
    CUIConnectServerManage* connection = registry.getUIConnectServerManage();
    CUIAccountDataManage* accounts = registry.getUIAccountDataManage();
    ASSERT_TRUE(login && connection && accounts);

    // Before start nothing is connected and every state is false.
    emit centres.getDuvDataCenter()->outConnectStatusDuvSignal(true);
    emit centres.getAccountDataCenter()->outAccountListSignal({"EARLY"});
    // Runs queued deliveries, so the checks below cannot pass merely because a signal was still
    // waiting.
    QCoreApplication::processEvents();
    EXPECT_FALSE(connection->m_duvConnected || connection->m_ccsConnected || connection->m_quoteServerOk);
    EXPECT_EQ(nullptr, login->m_connectServerManage);
    EXPECT_TRUE(accounts->accountList().isEmpty());

    UiMsgNotifyManage::Sources sources;
    sources.store = store.get();
    UiMsgNotifyManage notify(sources);
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    notify.setDialogRunner(runner);
    EXPECT_TRUE(registry.start(&centres, store.get(), &notify));
    // Start also links the login manager to the registry's own connection manager, the pointer
    // that was null before.
    EXPECT_EQ(connection, login->m_connectServerManage);
    emit centres.getDuvDataCenter()->outConnectStatusDuvSignal(true);
    emit centres.getDuvDataCenter()->outConnectCustomerCenterSignal(true);
    emit centres.getMarketDataCenter()->outUpdateQuoteServerStatusSignal(true);
    emit centres.getAccountDataCenter()->outAccountListSignal({"C1001-A"});
    struct Observer : ILoginProcessObserver
    {
        void onLoginInfo(const STLoginInfo&) override {}
        void onLoginProcessResult(int type, const STErrResponse&) override { types << type; }
        QList<int> types;
    } observer;
    login->addObserver(&observer);
    STErrResponse outcome;
    // The message type must reach the observer unchanged, with the outcome unpacked from the
    // QVariant.
    emit centres.getDuvDataCenter()->outLoginLoginProcessSignal(200009, QVariant::fromValue(outcome));
    QCoreApplication::processEvents();
    EXPECT_TRUE(connection->m_duvConnected && connection->m_ccsConnected && connection->m_quoteServerOk);
    // Only the later account is present, so the "EARLY" list was neither kept nor replayed by
    // start.
    EXPECT_EQ(QStringList{"C1001-A"}, accounts->accountList());
    EXPECT_EQ(QList<int>{200009}, observer.types);
    // The observer is a local that is destroyed before the registry, so it is unregistered while
    // still alive.
    login->removeObserver(&observer);

    // The store's watch-group limit tip becomes a notice of its type.
    emit store->notificationTipSignal(14, "Too many items");
    // Fatal on a mismatch, because first() on the next line needs a non-empty list.
    ASSERT_EQ(1, runner->seen().size());
    EXPECT_EQ("Too many items", runner->seen().first().content);
}
