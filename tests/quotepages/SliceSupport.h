#pragma once
// What the slices over the whole road share: the product-master sandbox with
// a session connected to it, the bridge over the market centre, and symbols
// of the scripted market made known.
#include <functional>
#include <gtest/gtest.h>

#include "CentreTestSupport.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "QuoteFeedLines.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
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

// A symbol of the scripted market made known as the local database would
// store it, with its spread table; `more` adds fields of the test's own.
inline void knowFromMarket(const sandbox::QuoteFeedSymbol& s, std::function<void(market_quote::SecurityInfo&)> more = {})
{
    market_quote::SecurityInfo info;
    info.symbol = QString::fromStdString(s.symbol);
    info.exchange = QString::fromStdString(s.exchange);
    info.prod_type = s.securityType;
    info.lot_size = s.lotSize;
    info.series = QString::fromStdString(s.series);
    info.currency = QString::fromStdString(s.currency);
    // The names the terminal shows in every language.
    info.eng_name = info.gb_name = info.chi_name = QString::fromLatin1(s.name.c_str());
    info.spread_code = QString::fromStdString(s.spreadCode);
    info.leg_count = 1;
    if (more)
        more(info);
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
}

} // namespace slicetest
