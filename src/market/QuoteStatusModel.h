#pragma once
// Quote-status model (channel 4): the status bar's index strip. Each
// request 32 is answered with 33, built from the snapshots held at that
// moment; nothing is kept between requests.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "BaseConfig.h"
#include "InnerMessage.h"
#include "MarketRecords.h"

struct ST_IMsg_QuoteStatus_Out;

class CQuoteStatusModel : public CInnerMessage
{
    Q_OBJECT
public:
    // Copies the index profile of the configuration.
    explicit CQuoteStatusModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr);
    // With a profile of the caller's.
    CQuoteStatusModel(market_quote::MarketDataCenterProvider* provider, const QList<IndexProfileItem>& profile,
                      QObject* parent = nullptr);

    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

    void getQuoteStatus(ST_IMsg_QuoteStatus_Out& answer);

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void init(const QList<IndexProfileItem>& profile);

    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    QList<IndexProfileItem> m_indexProfile;
    QMap<QString, QString> m_indexMap; // series -> index symbol
    // Symbols whose missing snapshot has been logged: the strip polls four
    // times a second, so a down feed is reported once per symbol until its
    // snapshot arrives.
    QSet<QString> m_missingLogged;
};
