#pragma once
// Symbol search model (channel 0). It keeps the searchable symbol list,
// reloaded from the security store whenever the product master or the cache
// brought new records. Search requests are not answered yet.
#include <QStringList>

#include "InnerMessage.h"
#include "MarketRecords.h"

class CFuzzyMatchingModule : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CFuzzyMatchingModule(QObject* parent = nullptr) : CInnerMessage(parent) {}
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }

    // Takes every symbol of the security store.
    void refreshSymbolList();
    const QStringList& symbolList() const { return m_symbols; }
    int refreshCount() const { return m_refreshCount; }

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QStringList m_symbols;
    int m_refreshCount = 0;
};
