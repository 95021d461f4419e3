#pragma once
// Option-chain model (channel 5). Holds the option chains (underlying
// futures contract -> strikes) and the contract months per series, from the
// product master (57) or, until it answers, from the local cache; and the
// user's positions for the portfolio delta. Answers the series, months, base
// quote and T-quote requests of the option views from the current snapshots.
#include <QStringList>

#include "InnerMessage.h"
#include "LocalDataLists.h"
#include "MarketRecords.h"
#include "ProducMasterRecords.h"
#include "QuoteDisplayRecords.h"

class COptionQuoteModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit COptionQuoteModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }

    // Chain loading (OptionChainLoading.cpp).
    void setOptionInfo(const QList<ProducMaster::OptionsChainBySeries>& entries);
    void setOptionInfoMap(const FuturesMemberMap& map);
    FuturesMemberMap getOptionInfoMap() const { return m_futuresMembers; }
    QMap<QString, QStringList> seriesMonths() const { return m_seriesMonths; }

    // One member per chain: the first half of the options are the calls, the
    // last half the puts, paired by position; rows from the last pair down.
    // A chain without options gives no member.
    static QList<FuturesMember> parseOptionChain(const QList<ProducMaster::OptionsChain>& chains);

    // Positions and the portfolio delta (OptionExposure.cpp).
    void setAllPositionData(const AccountPositionMap& positions) { m_positions = positions; }
    void setPositionData(const STPushAccountPosition& position);
    const AccountPositionMap& positions() const { return m_positions; }
    void setCurrentSeries(const QString& series) { m_currentSeries = series; }
    QString currentSeries() const { return m_currentSeries; }
    void getExposureOn(QString& text, QList<OptionExposureItem>& rows);

    // Requests (OptionQuoteModel.cpp).
    void sendOptionSeries(const QString& viewId);
    void sendOptionMonth(const QString& viewId, const QString& series);
    void getOptionMonth(const QString& series, QStringList& months) const;
    void getBaseQuotData(const QString& viewId, const QString& code, OptionBaseQuotItem& item);

    // T-quote (OptionTQuote.cpp).
    void getFuturesOptionQuot(const QString& code, int strikeCount, int firstRow, int lastRow,
                              QMap<int, OptionQuotRow>& rows);
    void getFuturesMember(QList<OptionStrikeRow>& list, const QString& code, int& gear, int strikeCount);
    static QMap<QString, OptionStrikeEntry> getOptionStrikeMap(const QList<OptionStrikeRow>& list);
    void getOptionQuot(OptionQuotItem& item, const QString& symbol, bool fill);

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void sendBaseQuote(const QString& viewId, const QString& code);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QMap<QString, QStringList> m_seriesMonths;
    FuturesMemberMap m_futuresMembers;
    AccountPositionMap m_positions;
    QMap<QString, QString> m_viewSeries;
    QString m_currentSeries;
};
