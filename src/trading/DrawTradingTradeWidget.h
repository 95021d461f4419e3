#pragma once
// The order column of the chart-trade page: account and symbol lines, the
// net position and P/L with Reverse and Close All, the order type (BBO), the
// entry inputs, the best bid and ask, and Long and Short. Long and Short
// send a bracket: an entry order and an attached order on the other side
// carrying profit, loss and tolerance, both checked at the gate before the
// first leaves. The entry, loss and profit prices are exchanged with the
// chart's position tool.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>

#include "MarketRecords.h"
#include "OrderNoticeRecords.h"
#include "ChartOrderChecks.h"
#include "OrderRecords.h"
#include "PositionDisplayRecords.h"
#include "TradeBaseWidget.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"

class AccountLineView;
class CCheckBox;
class CCommonComboBox;
class CEntryOrderWdgt;
class QLabel;
class QPushButton;
class SymbolLineView;
struct SymbolPriceMsg;

class CDrawTradingTradeWdgt : public TradeBaseWidget, public IAccountListObserver, public UiOrderDataCallback
{
    Q_OBJECT
public:
    enum PendingPositionOperation { Reverse = 3, CloseAll = 4 };

    explicit CDrawTradingTradeWdgt(QWidget* parent = nullptr);
    ~CDrawTradingTradeWdgt() override;

    QString getCurAccount() const;
    QString getCurSymbol() const { return m_symbol; }
    bool isAccountLock() const;
    void setAccountLock(bool locked);
    void setSymbolLock(bool locked);
    void setAccount(const QString& account);
    // A price clicked in a linked view; whether it was taken.
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    void getViewParam(QJsonObject& params) const;
    void setViewParam(const QJsonObject& params);
    // 11 Reverse, 12 Close All, only while shown.
    void onHotkeyTrigger(int id);
    void updatePositionItemData(const UIShowStruct::STPositionInfo& record);
    void updateTradeData(const market_quote::TradeDataItem& data);
    // 0x200 when the T+1 box is shown and checked.
    uint32_t getAfterHoursFlag();
    QString viewId() const { return m_viewId; }
    OrderPressGate* orderPressGate() override { return &m_press; }

    void onUpdateAccountList(const QStringList& accounts) override;
    void onOrderDataByCache(const QString&, int, const UIShowStruct::STOrderData&) override {}
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;

    // Parts tests and grabs reach.
    CEntryOrderWdgt* entryInputs() const { return m_pWdgtEntryOrder; }
    AccountLineView* accountLine() const { return m_accountWidget; }
    SymbolLineView* symbolLine() const { return m_symbolWidget; }
    QPushButton* longButton() const { return m_btnBuy; }
    QPushButton* shortButton() const { return m_btnSell; }
    QPushButton* reverseButton() const { return m_btnRevPosition; }
    QPushButton* closeAllButton() const { return m_btnClearPosition; }
    CCheckBox* t1Box() const { return m_ckbAHFT; }
    QLabel* positionLabel() const { return m_lblTotalProfit; }
    QLabel* pnlLabel() const { return m_lblTotalPNL; }
    QLabel* quoteLabel() const { return m_lblBuySellPrice; }
    bool hasMarketInfo() const { return m_marketInfo; }
    bool positionOperationPending() const { return m_pending.active; }

signals:
    void accountChangedSignal(const QString& account);
    void symbolChangedSignal(const QString& symbol);
    void UpdateStopLossProfitPrice(double limitPrice, double lossPrice, double profitPrice);
    void lockStatusChangedSignal(bool locked);
    void accountLockChangedSignal(bool locked);

public slots:
    void setSymbol(const QString& symbol);
    void onUpdateLongShortDirect(int direction);
    void onUpdateStopLossProfitPrice(double limitPrice, double lossPrice, double profitPrice);
    void onChartPressTabSlot();
    void OnFollowPriceBtnClicked(int type);
    void OnAccountComboBoxIndexChangedSlot(const QString& account);
    void OnSymbolChangedSlot(const QString& symbol);
    void OnBtnBuyClicked();
    void OnBtnSellClicked();
    void OnBtnRevPositionClicked();
    void OnBtnClearPositionClicked();
    void OnEntryOrderWdgtSpbLossPriceValueChanged();
    void OnEntryOrderWdgtSpbProfitPriceValueChanged();
    void OnEntryOrderWdgtOrderPriceValueChanged();
    void doJobSlot(QWidget* widget) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pending
    {
        bool active = false;
        int operation = 0;
        QString symbol;
        QString account;
    };
    void buildForm();
    void retranslate();
    void setStyleNames();
    void resetPosition();
    void updatePositionButtons();
    void resetQuoteLabel();
    void updateQuoteLabel(bool coloured);
    void updateT1Box();
    void refillEntryPrice();
    void submitOrder(int side);
    // The group id, the attached order and both commands; the rows of the
    // confirmation.
    OrderConfirmInfo buildBracket(int side, STAddOrderRequest& entry, STAddOrderRequest& attached) const;
    // `road`: the button or hot key pressed, each an input of its own.
    void startPositionOperation(int operation, const char* road);
    void clearPending(const QString& why);
    void handleCachedOrders(const QList<UIShowStruct::STOrderData>& orders);
    bool tradeConnected() const;
    void tip(const QString& text);
    void errorBox(const QString& text);
    // Gateway link, symbol and its trade data; false after the tip or box.
    bool readyToTrade();
    bool sameTarget(const QString& symbol, const QString& account, const char* road) const;
    void emitPrices(int edited);
    bool symbolLocked() const;

    bool m_marketInfo = false;
    market_quote::TradeDataItem m_tradeData;
    double m_positionQuantity = 0;
    QString m_account;
    QString m_symbol;
    QString m_viewId;
    int m_followType = 0;
    bool m_callbackRegistered = false;
    OrderPressGate m_press{"CDrawTradingTradeWdgt"};
    Pending m_pending;
    OrderCacheQuery m_pendingQuery{this};
    QTimer m_pendingTimer;

    AccountLineView* m_accountWidget = nullptr;
    SymbolLineView* m_symbolWidget = nullptr;
    QLabel* m_lblTotalProfitTip = nullptr;
    QLabel* m_lblTotalProfit = nullptr;
    CCheckBox* m_ckbAHFT = nullptr;
    QLabel* m_lblPositionProfitTip = nullptr;
    QLabel* m_lblTotalPNL = nullptr;
    QPushButton* m_btnRevPosition = nullptr;
    QPushButton* m_btnClearPosition = nullptr;
    QLabel* m_lblType = nullptr;
    CCommonComboBox* m_cmbType = nullptr;
    CEntryOrderWdgt* m_pWdgtEntryOrder = nullptr;
    QLabel* m_lblBuySellPrice = nullptr;
    QPushButton* m_btnBuy = nullptr;
    QPushButton* m_btnSell = nullptr;
};
