#pragma once
// The combination view of the workspace (ViewType 22, "ComboTrade"): the
// two-leg input fed with each leg's trade data while shown, its account list
// kept current, account and symbols linked with the view's colour group, and
// the requests of a submission handed to the order gate.
#include <QJsonObject>
#include <QTimer>

#include "MarketRecords.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"
#include "UiMarketCallbacks.h"

class ComboTradeInputView;
class ToolTittleView;

class MiniComboTradingView : public MiniCustomView, public UiTradeDataCallback, public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 22;
    // Registers the view type with the workspace.
    static void registerCreator();

    explicit MiniComboTradingView(QWidget* parent = nullptr);
    ~MiniComboTradingView() override;

    // The second construction step: the input, the title bar, the links.
    bool init();

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override { return m_account; }

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    ComboTradeInputView* input() const { return m_input; }
    ToolTittleView* titleView() const { return m_title; }
    QString tradeDataKey() const { return m_dataKey; }
    bool isPolling() const { return m_timer.isActive(); }
    bool isLeftReady() const { return m_leftReady; }
    bool isRightReady() const { return m_rightReady; }

public slots:
    void onSymbolChangeSlot(const QString& symbol, bool left);
    void onAccountChangeSlot(const QString& account);
    void onAddOrderSlot(QVariant request);
    void onUpdateSecurityInfo();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void queryMissingTradeData();
    void stopTradeData();

    ComboTradeInputView* m_input = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_account;
    QString m_templateAccount;
    QString m_leftSymbol;
    QString m_rightSymbol;
    bool m_leftReady = false;
    bool m_rightReady = false;
    bool m_addToHistory = false;
    bool m_observing = false;
    QTimer m_timer;
    QString m_dataKey;
};
