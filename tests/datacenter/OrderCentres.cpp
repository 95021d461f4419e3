/*
 * Brings up the two centres in dependency order: positions gets only the gateway link, orders gets
 * that link and positions, and the gateway connects once both inits have run.
 */
#include "OrderCentres.h"

#include "TestSupport.h"

bool OrderCentres::start(CentreRig& rig)
{
    positions = std::make_unique<CPositionDataCenter>();
    positions->setLinks({rig.duv.get()});
    orders = std::make_unique<COrderDataCenter>();
    orders->setLinks({rig.duv.get(), positions.get()});
    bool orderRan = false;
    bool positionRan = false;
    // Dies before the flags the lambdas write to, which ends both connections.
    QObject context;
    QObject::connect(orders.get(), &COrderDataCenter::initFinishedSignal, &context, [&] { orderRan = true; });
    QObject::connect(positions.get(), &CPositionDataCenter::initFinishedSignal, &context, [&] { positionRan = true; });
    if (!positions->startUp() || !orders->startUp())
        return false;
    if (!testsupport::waitUntil([&] { return orderRan && positionRan; }))
        return false;
    return rig.connectGateway();
}
