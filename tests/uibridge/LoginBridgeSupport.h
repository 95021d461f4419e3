#pragma once
// A login bridge over a trade-gateway centre, a connection-state manager, a
// notification manager whose boxes a fake runner answers, and the test's
// store; recorders of what reaches the observers and the centre.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"

struct LoginRecorder : ILoginProcessObserver
{
    void onLoginInfo(const STLoginInfo& info) override { calls << QStringLiteral("info:") + info.sessionId; }
    void onLoginProcessResult(int type, const STErrResponse& r) override
    {
        calls << QStringLiteral("result:%1:%2:%3:%4").arg(type).arg(r.result).arg(r.returnCode).arg(r.returnMsg);
    }
    QStringList calls;
};

struct QuitRecorder : IQuitAppObserver
{
    void onQuitApp() override { ++quits; }
    int quits = 0;
};

struct LoginBridgeFixture : UserFolderTest
{
    std::unique_ptr<CDuvDataCenter> duv;
    CUIConnectServerManage connection;
    std::unique_ptr<UiMsgNotifyManage> notify;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<CUILoginManage> login;
    LoginRecorder observer;
    QuitRecorder quit;
    QStringList requests;  // "<signal>:<arguments joined by |>"
    QObject context;
    int savedCcsSlot = -1;
    int savedGatewaySlot = -1;

    void SetUp() override;
    void TearDown() override;
    // Makes the bridge over the given centre (a fresh unstarted one when null).
    void makeBridge(CDuvDataCenter* centre = nullptr);
    // What the boxes showed, in order.
    QStringList boxTexts() const;
    // Delivers a result the way the centre does.
    void deliver(uint msgType, const QVariant& payload);
    // Stores a successful login result in the session record.
    static void storeLogin(const QString& clientId, const QString& sessionId, const QString& expireTime);
};
