#pragma once
// Quote-status model (channel 4): the status bar's index strip. Requests are not answered yet.
#include "InnerMessage.h"
#include "MarketRecords.h"

class CQuoteStatusModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CQuoteStatusModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
};
