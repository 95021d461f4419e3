#pragma once
// The floating "Algo" dialog: an algorithmic order input fed with what a
// stand-alone input would fetch for itself (account list, the position of
// the shown symbol in the shown account, trade data and last price). The
// position area opens it for an OCO close of a position, the chart-trade
// view for its account and symbol; each owner keeps one and shows it again.
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVariant>

#include "CommonDialog.h"
#include "PositionDisplayRecords.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class CAlgoTradeView;
class QTimer;

class CTradeDiaolog : public CommonDialog,
                      public UiTradeDataCallback,
                      public IPositionDataObserver,
                      public IAccountListObserver
{
    Q_OBJECT
public:
    // fromChartTrade: 1 when the chart-trade view owns the dialog, 0 for the
    // position area.
    explicit CTradeDiaolog(int fromChartTrade, QWidget* parent = nullptr);
    ~CTradeDiaolog() override;

    // Keys "symbol", "account", "quantity", "tradeType" and, when present,
    // "isPosClose".
    void setTradeParam(const QJsonObject& params);
    void setSymbol(const QString& symbol);
    void setAccountLock(bool locked);
    void setSymbolLock(bool locked);

    QString viewId() const { return m_viewId; }
    QString symbol() const { return m_symbol; }
    QString account() const { return m_account; }
    CAlgoTradeView* input() const { return m_input; }
    QTimer* quoteTimer() const { return m_timer; }

    // Bridge callbacks.
    void updateTradeData(QString viewId, const market_quote::TradeDataItem& data) override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onUpdateAccountList(const QStringList& accounts) override;
    void retranslate() override;

signals:
    void closeSignal();
    void symbolChangeSignal(const QString& symbol);
    void accountChangeSignal(const QString& account);
    void lockStatusChangedSignal(bool locked);
    void accountLockChangedSignal(bool locked);

public slots:
    void onSymbolChange(const QString& symbol);
    void onAccountChange(const QString& account);
    void onAddOrderSlot(QVariant requests);
    void onUpdateSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startQuotes();
    void subscribePositions();
    void showPositionOfSymbol();

    CAlgoTradeView* m_input = nullptr;
    QString m_viewId;
    QTimer* m_timer = nullptr;
    QString m_symbol;
    bool m_firstTradeData = false;
    QString m_account;
    QMap<QString, double> m_positions;  // by symbol, of the shown account
    int m_fromChartTrade = 0;
};
