#pragma once
// Quote-list model (channel 1). Holds the main-contract lists per (region,
// exchange) and the related-contract lists per series, from the product
// master (55, 56) or, until it answers, from the local cache. The table
// requests are not answered yet.
#include "InnerMessage.h"
#include "LocalDataLists.h"
#include "MarketRecords.h"

class QuotListDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit QuotListDataModel(QObject* parent = nullptr) : CInnerMessage(parent) {}
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }

    void setMainSymbolList(const QString& regionId, const QString& exchangeId, const QVector<QString>& symbols);
    void setRelatedContractList(const QString& series, const QVector<QString>& symbols);
    void getMainAndRelatedList(FutureMainMap& mainList, FutureRelatedMap& relatedList) const;
    // Takes both maps only while no main list came from the product master.
    void setMainAndRelatedList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList);

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    FutureMainMap m_mainList;
    FutureRelatedMap m_relatedList;
};
