#pragma once
// Option-chain model (channel 5). Holds the option chains (underlying
// futures contract -> strikes) and the contract months per series, from the
// product master (57) or, until it answers, from the local cache; and the
// user's positions for the exposure. The view requests are not answered yet.
#include <QStringList>

#include "InnerMessage.h"
#include "LocalDataLists.h"
#include "MarketRecords.h"
#include "ProducMasterRecords.h"

class COptionQuoteModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit COptionQuoteModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }

    void setOptionInfo(const QList<ProducMaster::OptionsChainBySeries>& entries);
    void setOptionInfoMap(const FuturesMemberMap& map);
    FuturesMemberMap getOptionInfoMap() const { return m_futuresMembers; }
    QMap<QString, QStringList> seriesMonths() const { return m_seriesMonths; }

    void setAllPositionData(const AccountPositionMap& positions) { m_positions = positions; }
    void setPositionData(const STPushAccountPosition& position);
    const AccountPositionMap& positions() const { return m_positions; }

    // One member per chain: the first half of the options are the calls, the
    // last half the puts, paired by position; rows from the last pair down.
    static QList<FuturesMember> parseOptionChain(const QList<ProducMaster::OptionsChain>& chains);

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QMap<QString, QStringList> m_seriesMonths;
    FuturesMemberMap m_futuresMembers;
    AccountPositionMap m_positions;
};
