#pragma once
// The road the settings window's commits travel in the tests: the sandbox
// customer centre and gateway behind the real gateway centre, the
// connection-state manager, the notifier and the login bridge, over the
// test's own user folder and store.
#include <QObject>
#include <memory>

#include <gtest/gtest.h>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"

struct SettingsRoadTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CDuvDataCenter> centre;
    CUIConnectServerManage connection;
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<UiMsgNotifyManage> notify;
    std::unique_ptr<CUILoginManage> login;
    QObject context;
    int savedCcsSlot = -1;
    int savedGatewaySlot = -1;

protected:
    // English view, both peers started and connected, the bridge ready; a
    // failure is fatal (check HasFatalFailure() after the call).
    void startRoad();
    // Takes the road down and puts back the receive-thread slots and the
    // session record.
    void stopRoad();
};
