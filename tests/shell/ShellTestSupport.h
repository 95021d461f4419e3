#pragma once
// The login dialog over a real login bridge whose trade-gateway centre is not
// started: the requests it emits are recorded, and replies are delivered the
// way the centre delivers them. A temporary per-user data directory, the
// program's real configuration, and the appearance put back afterwards.
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "LoginRecords.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"

class CLoginDialog;

struct ShellFixture : ::testing::Test
{
    QTemporaryDir data;
    QString previousDataDir;
    QFont previousFont;
    QString previousSheet;
    int previousCcsSlot = -1;
    int previousGatewaySlot = -1;

    std::unique_ptr<CDuvDataCenter> duv;
    CUIConnectServerManage connection;
    std::unique_ptr<UiMsgNotifyManage> notify;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<CUILoginManage> login;
    QStringList requests;  // "<signal>:<arguments joined by |>"
    QObject context;

    void SetUp() override;
    void TearDown() override;

    // A shown dialog over the fixture's bridge.
    std::unique_ptr<CLoginDialog> makeDialog(int verifyTimeoutMs = 15000);
    // Replies as the centre hands them to the bridge.
    void deliver(uint msgType, const QVariant& payload);
    // A successful login reply, stored in the session record first as the
    // decoders do.
    void deliverLogin(const STLoginInfo& info);
    static STLoginInfo loginInfo(const QString& clientId = QStringLiteral("DEMO"),
                                 const QString& sessionId = QStringLiteral("S1"));
    static STErrResponse outcome(bool ok, int code = 0, const QString& message = QString());
    // What the boxes showed, in order.
    QStringList boxTexts() const;
    QString usersDir() const;
    // Every Qt translator off and English texts.
    static void useEnglish();
};
