#pragma once
// One leg of a combination order: symbol, price, quantity, order type,
// duration with its validity date, open/close, direction and the T+1,
// Inactive and LongSell/ShortSell boxes. The leg adapts its order types and
// rows to the class of its symbol, checks its own inputs and on success
// keeps one add request and one confirmation record for the combination.
#include <QString>
#include <QVector>
#include <QWidget>

#include "MarketRecords.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"
#include "TradeBaseWidget.h"

class CCheckBox;
class CCommonComboBox;
class CCommonDateEdit;
class OpenClosePositionBox;
class OrderDuraComboBox;
class QLabel;
class SymbolLineView;
class SymbolPriceLineView;
class SymbolQuantityLineView;
struct SymbolPriceMsg;

class SingleTradeInputView : public QWidget
{
    Q_OBJECT
public:
    // Order type codes, read from the type combo's text.
    enum OrderStyle { LO = 0, AO = 1, MO = 2, ELO = 8, OddLot = 9, ALO = 10, Unknown = 13 };
    // Bits of the check result beside "passed".
    enum CheckFlag { Passed = 1, DeviationConfirmed = 2, QuantityConfirmed = 4 };

    explicit SingleTradeInputView(QWidget* parent = nullptr);
    ~SingleTradeInputView() override;

    void setAccount(const QString& account) { m_account = account; }
    QString account() const { return m_account; }
    void setDirection(int index);
    int direction() const;
    void setCheckFlags(int flags) { m_checkFlags = flags; }
    int checkFlags() const { return m_checkFlags; }
    // Runs the checks; the outcome is checkFlags(), request() and
    // confirmInfo() (the last two change only when the check passes).
    void checkOrder();
    const STAddOrderRequest& request() const { return m_request; }
    const OrderConfirmInfo& confirmInfo() const { return m_confirmInfo; }
    QString getTypeText() const;
    int getOrderType() const;
    QString getSymbol() const;
    bool setSymbol(const QString& symbol);
    bool isSymbolLocked() const;
    void setSymbolLock(bool locked);
    void clearInput();
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    bool updateTradeData(const market_quote::TradeDataItem& item);
    bool isTradeDataReady() const { return m_tradeDataReady; }
    // Changes with every symbol change and every trade data applied: a
    // combination compares it across its questions.
    int tradeDataGeneration() const { return m_generation; }
    void retranslate();
    QVector<FocusChainItem> getFocusChain() const;

    // The MO command {"Type":"MO","Level":n}: n is `level` when it reads as
    // a positive integer, else 5.
    static QString marketCommand(const QString& level);

    // Widgets, for the combination and for tests.
    SymbolLineView* symbolLine() const { return m_widgetSymbol; }
    SymbolPriceLineView* priceLine() const { return m_widgetPrice; }
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    CCommonComboBox* styleCombo() const { return m_styleCombo; }
    OrderDuraComboBox* duraWidget() const { return m_duraWidget; }
    CCommonDateEdit* dateWidget() const { return m_dateWidget; }
    OpenClosePositionBox* openCloseBox() const { return m_openClose; }
    CCommonComboBox* directionCombo() const { return m_directionCombo; }
    CCheckBox* t1Box() const { return m_t1CheckBox; }
    CCheckBox* inactiveBox() const { return m_prepareCheckBox; }
    CCheckBox* shortSellBox() const { return m_shortSell; }

signals:
    void symbolChangeSignal(const QString& symbol);
    void directionChangeSignal(int index);

public slots:
    void symbolChangeSlotRight(const QString& symbol);
    void onTCheckBoxClickedRight(bool checked);
    void onStyleComboCurrentIndexChangedRight(int index);
    void onDuraComBoxChangeRight(int index);
    void directionChangeSlot(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateForm();
    void updateStyleCombo(const QString& exchange, int securityType, bool keepIndex);
    void updateT1CheckBox();
    void resetLines();
    bool fillOrderTypeFields(STAddOrderRequest& request, bool isSell);
    bool checkValidity(STAddOrderRequest& request);
    void fillConfirmInfo(const STAddOrderRequest& request, OrderConfirmInfo& info) const;
    void showError(const QString& text);
    bool askWarning(const QString& text);
    void fail(const QString& text);

    SymbolLineView* m_widgetSymbol = nullptr;
    SymbolPriceLineView* m_widgetPrice = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    QLabel* m_labelType = nullptr;
    CCommonComboBox* m_styleCombo = nullptr;
    OrderDuraComboBox* m_duraWidget = nullptr;
    CCommonDateEdit* m_dateWidget = nullptr;
    OpenClosePositionBox* m_openClose = nullptr;
    QLabel* m_directionLabel = nullptr;
    CCommonComboBox* m_directionCombo = nullptr;
    CCheckBox* m_t1CheckBox = nullptr;
    CCheckBox* m_prepareCheckBox = nullptr;
    CCheckBox* m_shortSell = nullptr;
    QWidget* m_buySellWidget = nullptr;
    QLabel* m_labelBuyable = nullptr;
    QLabel* m_labelBuyableVolume = nullptr;
    QLabel* m_labelSellable = nullptr;
    QLabel* m_labelSellableVolume = nullptr;

    QString m_symbol;
    QString m_account;
    double m_lastPrice = 0.0;
    bool m_tradeDataReady = false;
    bool m_securityHeld = false;  // m_tradeData holds a security
    market_quote::TradeDataItem m_tradeData;
    OrderConfirmInfo m_confirmInfo;
    STAddOrderRequest m_request;
    int m_checkFlags = Passed;
    int m_generation = 0;
};
