#pragma once
// Order-depth model (channel 7): depth rows of HKFE futures. Requests are not answered yet.
#include "InnerMessage.h"
#include "MarketRecords.h"

class COrderDepthDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit COrderDepthDataModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
};
