#pragma once
// Watch-list model (channel 2): rows of the user's watch groups. Requests are not answered yet.
#include "InnerMessage.h"
#include "MarketRecords.h"

class WatchListDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit WatchListDataModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
};
