#pragma once
// The Trading view of the workspace (ViewType 2, "Trade"): the order input
// panel fed with the trade data of its symbol while shown, its account list
// kept current, its symbol and account linked with the view's colour group,
// and the panel's requests handed to the order gate.
#include <QJsonObject>
#include <QTimer>

#include "MarketRecords.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"
#include "UiMarketCallbacks.h"

class CTradeInputView2;
class ToolTittleView;

class miniTradingView : public MiniCustomView, public UiTradeDataCallback, public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 2;

    explicit miniTradingView(QWidget* parent = nullptr);
    ~miniTradingView() override;

    // The second construction step: the panel, the title bar, the links.
    bool init();

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override { return m_account; }

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    CTradeInputView2* panel() const { return m_panel; }
    ToolTittleView* titleView() const { return m_title; }
    QString symbol() const { return m_symbol; }
    QString tradeDataKey() const { return m_key; }
    bool isPolling() const { return m_timer.isActive(); }

public slots:
    void onSymbolChangeSlot(const QString& symbol);
    void onAccountChangeSlot(const QString& account);
    void onAddOrderSlot(QVariant request);
    void onUpdateSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startTradeDataQuery();
    void stopTradeData();
    // The panel takes a symbol that did not come from its user.
    void applySymbol(const QString& symbol);

    CTradeInputView2* m_panel = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_account;
    QString m_symbol;
    QString m_savedAccount;
    bool m_tradeDataReceived = false;
    bool m_symbolChosenHere = false;
    bool m_observing = false;
    bool m_applyingSymbol = false;
    QTimer m_timer;
    QString m_key;
};
