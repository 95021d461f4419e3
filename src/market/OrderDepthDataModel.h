/*
 * Takes an order-depth request in its slot and turns it into two lists of rows, one per side, with
 * a static builder for each display mode.
 */
#pragma once
// Order-depth model (channel 7): the depth rows of HKFE futures in three
// display modes, built afresh from the stored depth on every request.
#include <QList>
#include <QString>

#include "InnerMessage.h"
#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"

// The request carries the mode as a plain int that is matched against these values, so renumbering
// them changes which rows a sender gets.
enum OrderDepthMode { IndicatesMode = 0, BasicMode = 1, DistributedMode = 2 };

class COrderDepthDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    explicit COrderDepthDataModel(market_quote::MarketDataCenterProvider* provider = nullptr, QObject* parent = nullptr)
        : CInnerMessage(parent), m_provider(provider)
    {
    }
    // The provider is borrowed: this class does not delete it, so it has to outlive its use here.
    // With null, requests for futures are answered with empty lists.
    void setProvider(market_quote::MarketDataCenterProvider* provider) { m_provider = provider; }
    market_quote::MarketDataCenterProvider* provider() const { return m_provider; }

    void updateOrderDepth(const QString& viewId, const QString& symbol, int mode);

    // The builders work from their arguments alone and append to the lists without clearing them.
    static void buildDepthRows(const market_quote::OrderDepthData& depth, const QString& symbol,
                               QList<OrderDepthRow>& bidRows, QList<OrderDepthRow>& askRows);
    static void buildBasicRows(const QVector<market_quote::OrderDepthItem>& side, const QString& symbol,
                               QList<OrderDepthRow>& rows);
    static void buildDistributedRows(const QVector<market_quote::OrderDepthItem>& side, const QString& symbol,
                                     QList<OrderDepthRow>& rows);

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
};
