#pragma once
// Securities list model (channel 6): the Hong Kong (1) and United States (2)
// stock lists of the security store, answered as a count and a row range.
#include <QMap>
#include <QString>

#include "InnerMessage.h"
#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"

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

    // Rows [beginRow, min(endRow, list size)); false when the market has no
    // list or the begin row lies outside it.
    bool getUiShowSecurityList(int marketId, int beginRow, int endRow, QMap<int, SecuritiesDisplayData>& rows);
    void clearCacheData(int marketId);

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void fillRow(int marketId, const QString& symbol, SecuritiesDisplayData& row);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QMap<int, QMap<QString, market_quote::BaseQuotData>> m_lastQuoteMap;
};
