#pragma once
// Watch-list model (channel 2): the rows of the user's watch groups, sorted
// per view and group, built from the security record, the latest snapshot
// and the spread table of each symbol.
#include <QList>
#include <QMap>
#include <QString>

#include <vector>

#include "InnerMessage.h"
#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"
#include "WatchRecords.h"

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

    // Sort order of a sort word's high half.
    enum SortOrder { Ascending = 0, Descending = 1, Unsorted = 2 };

    // The rows of [beginRow, min(endRow, group size)) of the group, sorted by
    // the view's word; false (nothing to send) for a bad range or no provider.
    bool buildRows(const QString& viewId, int beginRow, int endRow, int groupId, QMap<int, WatchListDisplayData>& rows);

    // The group's positions in the order of the column, with the keys read
    // once per symbol (stable: equal keys keep the group's order; order 2
    // keeps the group's order).
    std::vector<int> sortedPositions(const QList<WatchSymbolInfo>& list, int column, int order) const;
    // The list itself put in that order.
    void sortSymbols(QList<WatchSymbolInfo>& list, int column, int order) const;

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;
    void outUpdateWatchListSlot(QString viewId, unsigned int groupId, int columnId, int order);

private:
    WatchListDisplayData buildRow(int position, const WatchSymbolInfo& entry);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QList<WatchGroupInfo> m_watchGroupList;
    QMap<QString, quint64> m_sortDataMap;
    QMap<QString, market_quote::BaseQuotData> m_lastQuoteMap;
};
