#pragma once
// What the slices over the whole road share: the product-master sandbox with
// a session connected to it, and the bridge over the market centre.
#include <gtest/gtest.h>

#include "CentreTestSupport.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "UiMarketDataManage.h"

namespace slicetest {

// The sandbox serves its data set of 20 March 2026 on 127.0.0.1; call under
// ASSERT_NO_FATAL_FAILURE.
inline void serveProductMaster(PmsSandboxServer& server, CProducMasterSession& session)
{
    ASSERT_TRUE(server.loadDataSet(PmsSandboxServer::defaultDataSetPath(), 2026, 3, 20));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(markettest::connectSession(session, server.port()));
}

inline void bridgeOver(UiMarketDataManage& manager, MarketDataCenter* centre)
{
    UiMarketDataManage::Sources sources;
    sources.market = centre;
    manager.init(sources);
}

} // namespace slicetest
