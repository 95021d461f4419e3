#pragma once
// Securities list model (channel 6): the Hong Kong and United States stock lists. Requests are not answered yet.
#include "InnerMessage.h"
#include "MarketRecords.h"

class CSecuritiesDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CSecuritiesDataModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
};
