/*
 * Builds the chain from the test peers through the data centre to the notifier and the login
 * bridge, and takes it down again. Each part is linked to the ones made before it by plain
 * pointers, so they are created from the rig upwards and released in the opposite order.
 * startRoad() returns only once both peers are seen as connected, or after a fatal failure.
 */
#include "SettingsRoadTest.h"

#include "LoginDataManager.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"

void SettingsRoadTest::startRoad()
{
    store->setViewParam(3, 2);
    // Read before the rig exists, so stopRoad() writes back the values from before the peers ran.
    savedCcsSlot = CThreadStateRegistry::instance()->getState(ThreadSlot::CustomerCenterReceive);
    savedGatewaySlot = CThreadStateRegistry::instance()->getState(ThreadSlot::GatewayReceive);
    rig = std::make_unique<CentreRig>();
    store->registerSeams(rig->ccsSession());
    rig->start();
    centre = std::make_unique<CDuvDataCenter>();
    centre->setLinks({rig->duv.get(), rig->ccsSession(), store.get()});
    // Shared, not a local: the connection outlives this call.
    auto ran = std::make_shared<bool>(false);
    // Connected before startUp(), so a run that finishes early is still noticed.
    QObject::connect(centre.get(), &CDuvDataCenter::runFinishedSignal, &context, [ran] { *ran = true; });
    ASSERT_TRUE(connection.init({centre.get(), nullptr}));
    UiMsgNotifyManage::Sources sources;
    sources.store = store.get();
    notify = std::make_unique<UiMsgNotifyManage>(sources);
    notify->setDialogRunner(runner);
    login = std::make_unique<CUILoginManage>();
    CUILoginManage::Links links;
    links.duv = centre.get();
    links.store = store.get();
    links.notify = notify.get();
    ASSERT_TRUE(login->init(links));
    login->m_connectServerManage = &connection;
    ASSERT_TRUE(centre->startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return *ran; }));
    ASSERT_TRUE(rig->connectCustomerCenter());
    ASSERT_TRUE(rig->connectGateway());
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection.m_ccsConnected && connection.m_duvConnected; }));
}

void SettingsRoadTest::stopRoad()
{
    // The bridge goes first because it holds pointers to the notifier and the centre; the rig goes
    // last because the centre is linked to its session.
    login.reset();
    notify.reset();
    centre.reset();
    rig.reset();
    CThreadStateRegistry::instance()->setState(ThreadSlot::CustomerCenterReceive, savedCcsSlot);
    CThreadStateRegistry::instance()->setState(ThreadSlot::GatewayReceive, savedGatewaySlot);
    CSessionInfo::instance()->reset();
}
