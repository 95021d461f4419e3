#pragma once
// Symbol search model (channel 0). It keeps the searchable symbol list,
// reloaded from the security store whenever the product master or the cache
// brought new records, and answers a search with up to six symbols that
// begin with the typed text.
#include <QStringList>

#include "InnerMessage.h"
#include "MarketRecords.h"

class QStringListModel;
class QSortFilterProxyModel;

class CFuzzyMatchingModule : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CFuzzyMatchingModule(QObject* parent = nullptr);
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }

    // Takes every symbol of the security store.
    void refreshSymbolList();
    QStringList symbolList() const;
    int refreshCount() const { return m_refreshCount; }

    void sendSearchResults();

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void setSearchText(const QString& text);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QStringListModel* m_symbolModel = nullptr;
    QSortFilterProxyModel* m_filterModel = nullptr;
    // The typed text is used as a pattern; one that does not compile matches nothing.
    bool m_patternValid = true;
    int m_refreshCount = 0;
};
