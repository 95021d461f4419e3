#pragma once
// The chart view's test fixture on the recording bridge rig.
#include <memory>

#include "ChartBridgeRig.h"

class ChartsView;

namespace chartstest {

class ChartsFixture : public BridgeFixture
{
protected:
    void TearDown() override;
    std::unique_ptr<ChartsView> makeView();
    // A view whose page reported ready and confirmed the symbol's data.
    std::unique_ptr<ChartsView> readyView(const market_quote::TradeDataItem& data);
    void send(ChartsView& view, const QString& function, QJsonObject fields = {});
};

} // namespace chartstest
