#pragma once
// The position and order centres on their own threads over a rig's gateway
// link, as the order-road widget tests use them.
#include <memory>

#include "CentreRig.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"

struct OrderCentres
{
    std::unique_ptr<CPositionDataCenter> positions;
    std::unique_ptr<COrderDataCenter> orders;

    // Creates both over the rig's link, starts them, waits until both ran
    // their init and connects the gateway; false when a step failed.
    bool start(CentreRig& rig);
};
