#pragma once
// The single-symbol order input of the Trading view: account, symbol,
// price, trigger and tolerance lines, quantity, order type, duration with
// its validity date, open/close and the T+1, Inactive, L/S Sell and
// Pre/Post boxes, and the Long and Short buttons. A press checks the
// inputs, builds one add request, asks the user and hands the request to
// the owning view through addOrderSignal; the view sends it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "MarketRecords.h"
#include "OrderInputRules.h"
#include "OrderPressGate.h"
#include "OrderRecords.h"
#include "TradeBaseWidget.h"

class AccountLineView;
class CCheckBox;
class CCommonComboBox;
class CCommonDateEdit;
class OpenClosePositionBox;
class OrderDuraComboBox;
class QLabel;
class QPushButton;
class SymbolLineView;
class SymbolPriceLineView;
class SymbolQuantityLineView;
struct OrderConfirmInfo;
struct SymbolPriceMsg;

namespace KyMsgNotification {
class IUiMsgNotification;
}

class CTradeInputView2 : public TradeBaseWidget
{
    Q_OBJECT
public:
    // Order type codes: the item data of the order-type combo.
    enum OrderStyle { LO = 0, AO = 1, TriggerByRaise = 3, TriggerByFall = 4, ELO = 8, OddLot = 9, ALO = 10 };

    explicit CTradeInputView2(QWidget* parent = nullptr);
    ~CTradeInputView2() override;

    void setNotifyManage(KyMsgNotification::IUiMsgNotification* notify);
    bool setSymbol(const QString& symbol);
    void setTradeData(const market_quote::TradeDataItem& item);
    void setCurrentPrice(double price);
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    bool setAccount(const QString& account);
    void setAccountList(const QStringList& accounts);
    void setAccountLock(bool locked);
    bool isAccountLocked() const;
    void setSymbolLock(bool locked);
    bool isSymbolLocked() const;
    QString getAccount() const;
    QString getSymbol() const;
    void clearInput();
    void retranslate();

    // Whether a press's checks or questions are under way: a second press
    // is ignored meanwhile.
    bool isOrderInProgress() const { return m_press.busy(); }
    bool isTradeDataReady() const { return m_tradeDataReady; }
    int currentStyle() const;

    // Widgets, for the view and for tests.
    AccountLineView* accountLine() const { return m_widgetAccount; }
    SymbolLineView* symbolLine() const { return m_widgetSymbol; }
    SymbolPriceLineView* priceLine() const { return m_widgetPrice; }
    SymbolPriceLineView* triggerLine() const { return m_widgetStopPrice; }
    SymbolPriceLineView* tolerLine() const { return m_widgetTolerPrice; }
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    CCommonComboBox* styleCombo() const { return m_styleCombo; }
    OrderDuraComboBox* duraWidget() const { return m_duraWidget; }
    CCommonDateEdit* dateWidget() const { return m_dateWidget; }
    OpenClosePositionBox* openCloseBox() const { return m_openClose; }
    CCheckBox* t1Box() const { return m_t1CheckBox; }
    CCheckBox* inactiveBox() const { return m_prepareCheckBox; }
    CCheckBox* shortSellBox() const { return m_shortSell; }
    CCheckBox* prePostBox() const { return m_prePostCheckBox; }
    QPushButton* buyButton() const { return m_pushbuttonBuy; }
    QPushButton* sellButton() const { return m_pushbuttonSell; }

signals:
    void symbolChangeSignal(const QString& symbol);
    void accountChangeSignal(const QString& account);
    void addOrderSignal(QVariant request);

public slots:
    void accountChangeSlot(const QString& account);
    void symbolChangeSlot(const QString& symbol);
    void on_m_pushbuttonBuy_clicked();
    void on_m_pushbuttonSell_clicked();
    void onTCheckBoxClicked(bool checked);
    void onStyleComboCurrentIndexChanged(int index);
    void onDuraComBoxChange(int index);
    void doJobSlot(QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using ExchangeClass = orderrules::ExchangeClass;

    void buildForm();
    void initWidgets();
    void retranslateForm();
    void updateStyleCombo(const QString& exchange, int securityType, bool keepIndex);
    void updateT1CheckBox();
    void resetLines();
    QDate tomorrow() const;

    void placeOrder(bool isBuy);
    bool conditionOrderCheck(int style);
    bool checkValidity(STAddOrderRequest& request);
    bool fillOrderRequest(STAddOrderRequest& request, bool isBuy);
    void applyInactiveFlag(STAddOrderRequest& request);
    void applyShortSellFlag(STAddOrderRequest& request, bool isBuy);
    void applyT1Flag(STAddOrderRequest& request);
    QString triggerJson(int style) const;
    void fillConfirmInfo(const STAddOrderRequest& request, bool isBuy, OrderConfirmInfo& info) const;
    void showError(const QString& text);
    bool askWarning(const QString& text);
    void tip(const QString& text);
    // The symbol and account the press started with are still the panel's.
    bool pressStillCurrent(const char* step) const;

    AccountLineView* m_widgetAccount = nullptr;
    SymbolLineView* m_widgetSymbol = nullptr;
    SymbolPriceLineView* m_widgetPrice = nullptr;
    SymbolPriceLineView* m_widgetStopPrice = nullptr;
    SymbolPriceLineView* m_widgetTolerPrice = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    QLabel* m_labelType = nullptr;
    CCommonComboBox* m_styleCombo = nullptr;
    OrderDuraComboBox* m_duraWidget = nullptr;
    CCommonDateEdit* m_dateWidget = nullptr;
    OpenClosePositionBox* m_openClose = nullptr;
    CCheckBox* m_t1CheckBox = nullptr;
    CCheckBox* m_prepareCheckBox = nullptr;
    CCheckBox* m_shortSell = nullptr;
    CCheckBox* m_prePostCheckBox = nullptr;
    QWidget* m_buySellWidget = nullptr;
    QLabel* m_labelBuyable = nullptr;
    QLabel* m_labelBuyableVolume = nullptr;
    QLabel* m_labelSellable = nullptr;
    QLabel* m_labelSellableVolume = nullptr;
    QPushButton* m_pushbuttonBuy = nullptr;
    QPushButton* m_pushbuttonSell = nullptr;

    market_quote::TradeDataItem m_tradeData;
    bool m_securityHeld = false;  // m_tradeData holds a security (its class decides the rows)
    double m_lastPrice = 0.0;
    bool m_tradeDataReady = false;
    QString m_symbol;
    KyMsgNotification::IUiMsgNotification* m_notify = nullptr;

    OrderPressGate m_press{"CTradeInputView2"};
    QString m_pressSymbol;
    QString m_pressAccount;
};
