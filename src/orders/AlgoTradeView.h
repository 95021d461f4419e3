#pragma once
// The input for conditional and algorithmic orders: a style combo (LO, AO,
// MO, the two trigger orders, SLO, TSO, BBO, OCO, SMO), the lines the style
// needs, and Long/Short. A press checks the inputs, builds the request (two
// for BBO: entry first, then the attached one), asks for confirmation and
// emits addOrderSignal once with every request of the press. The owner sends
// them through sendOrderRequests, which checks all before sending the first.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "MarketRecords.h"
#include "OrderNoticeRecords.h"
#include "OrderPressGate.h"
#include "OrderRecords.h"
#include "TradeBaseWidget.h"

class AccountLineView;
class QDialog;
class CCheckBox;
class CCommonComboBox;
class CCommonDateEdit;
class OpenClosePositionBox;
class OrderDuraComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SymbolLineView;
class SymbolPriceLineView;
class SymbolQuantityLineView;
struct SymbolPriceMsg;
namespace KyMsgNotification {
class IUiMsgNotification;
}

class CAlgoTradeView : public TradeBaseWidget
{
    Q_OBJECT
public:
    // Style codes, the item data of the style combo.
    enum Style { LO = 0, AO = 1, MO = 2, TriggerByRaise = 3, TriggerByFall = 4, SLO = 5, TSO = 6, BBO = 7, OCO = 11,
                 SMO = 12 };

    explicit CAlgoTradeView(QWidget* parent = nullptr);
    ~CAlgoTradeView() override;

    void setMsgNotification(KyMsgNotification::IUiMsgNotification* notification);

    bool setSymbol(const QString& symbol);
    QString getSymbol() const { return m_symbol; }
    // Selects the account without accountChangeSignal; false when the line
    // refuses it (locked, unchanged, unknown).
    bool setAccount(const QString& account);
    QString getAccount() const;
    void setAccountList(const QStringList& accounts);
    void setAccountLock(bool locked);
    void setSymbolLock(bool locked);
    bool isAccountLocked() const;
    bool isSymbolLocked() const;
    void setPosition(double quantity);
    double position() const { return m_position; }
    void setQuantity(const QString& quantity);
    // Selects the style item of exactly this text; nothing when none has it.
    void setStyleText(const QString& text);
    void setPosClose(bool posClose) { m_posClose = posClose; }
    // A price clicked in the link group; whether a line took it.
    bool setPriceInfo(const SymbolPriceMsg& msg);
    // The first trade data after a symbol change; later ones are ignored.
    void setTradeData(const market_quote::TradeDataItem& data);
    void setLastPrice(double price);
    bool isTradeDataReady() const { return m_tradeDataReady; }
    void retranslate();

    // The style code of the current item (0 while the designer items stand).
    int currentStyle() const;
    static QString styleText(int code);
    // The Hong Kong date of the rules clock: "today" of the validity checks.
    static QDate hkToday();
    // The requests a press emitted, entry first.
    static QList<STAddOrderRequest> requestsOf(const QVariant& requests);
    // Sends a press's requests through the order gate: all are checked first
    // (verifyOrderRequest), then sent in order. When one after the first is
    // refused, boxOwner's partial-send box names the one already sent: at
    // once when the gate refuses it, when the answer comes when the gateway
    // does (the order bridge keeps the requests by request id until then).
    // True only when every request was sent.
    static bool sendOrderRequests(const QVariant& requests, TradeBaseWidget* boxOwner);

    // Widgets, for owners' layouts and for tests.
    AccountLineView* accountLine() const { return m_accountLine; }
    SymbolLineView* symbolLine() const { return m_symbolLine; }
    CCommonComboBox* styleCombo() const { return m_styleCombo; }
    OrderDuraComboBox* durationCombo() const { return m_duraCombo; }
    CCommonDateEdit* dateEdit() const { return m_dateEdit; }
    OpenClosePositionBox* openCloseBox() const { return m_openClose; }
    SymbolQuantityLineView* quantityLine() const { return m_quantityLine; }
    SymbolPriceLineView* triggerLine() const { return m_stopPrice; }
    SymbolPriceLineView* priceLine() const { return m_limitPrice; }
    SymbolPriceLineView* profitLine() const { return m_takeProfit; }
    SymbolPriceLineView* lossLine() const { return m_stopLoss; }
    SymbolPriceLineView* tolerLine() const { return m_tolerPrice; }
    SymbolPriceLineView* stepLine() const { return m_stepPrice; }
    CCheckBox* t1Box() const { return m_T1CheckBox; }
    CCheckBox* inactiveBox() const { return m_prepareCheckBox; }
    CCheckBox* shortSellBox() const { return m_shortSellCheckBox; }
    CCheckBox* prePostBox() const { return m_prePostCheckBox; }
    QPushButton* longButton() const { return m_buyBtn; }
    QPushButton* shortButton() const { return m_sellBtn; }
    QLineEdit* positionEdit() const { return m_qtyLineEdit; }

signals:
    void accountChangeSignal(const QString& account);
    void symbolChangeSignal(const QString& symbol);
    // One confirmed press: requestsOf gives its requests (two for BBO).
    void addOrderSignal(QVariant requests);
    void lockStatusChangedSignal(bool locked);
    void accountLockChangedSignal(bool locked);

public slots:
    void accountChangeSlot(const QString& account);
    void symbolChangeSlot(const QString& symbol);
    void on_m_styleCombo_currentIndexChanged(int index);
    void onExpComboBoxChange(int index);
    void onTCheckBoxClicked(bool checked);
    void on_m_buyBtn_clicked();
    void on_m_sellBtn_clicked();
    void doJobSlot(QWidget* widget) override;

public:
    OrderPressGate* orderPressGate() override { return &m_press; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateForm();
    void fillStyleList(const QString& exchange, int type, bool retranslate);
    void updateSideButtons();
    void updateT1Box();
    void alignLabelWidths();
    void prefillLines();

    struct PressInputs;
    void press(int side);
    bool entryChecks();
    void readInputs(int side, PressInputs& in);
    STAddOrderRequest baseRequest(const PressInputs& in) const;
    void baseRows(const PressInputs& in, OrderConfirmInfo& info) const;
    void lastRows(const PressInputs& in, STAddOrderRequest& r, OrderConfirmInfo& info) const;
    bool buildLimitOrder(const PressInputs& in, QList<STAddOrderRequest>& out, OrderConfirmInfo& info);
    bool buildAlgoOrder(const PressInputs& in, QList<STAddOrderRequest>& out, OrderConfirmInfo& info);
    bool checkStyle(const PressInputs& in);
    // byType: the algo path's rule (type 1 open-ended), else the LO rule
    // (Hong Kong stocks and US securities open-ended).
    bool checkValidity(const PressInputs& in, bool byType);
    bool isHoliday(const QDate& date) const;
    bool visible(const QWidget* widget) const;
    int execBox(QDialog& box);
    void showError(const QString& text);
    void showTip(const QString& text);
    bool askWarning(const QString& text);
    void notifyTip(const QString& text);

    KyMsgNotification::IUiMsgNotification* m_notification = nullptr;
    QString m_symbol;
    market_quote::TradeDataItem m_tradeData;
    market_quote::SecurityInfo m_heldSecurity;  // of the style list last built
    double m_lastPrice = 0;
    bool m_tradeDataReady = false;
    double m_position = 0;
    bool m_posClose = false;
    OrderPressGate m_press{"CAlgoTradeView"};

    QWidget* m_widgetBaseInput = nullptr;
    AccountLineView* m_accountLine = nullptr;
    SymbolLineView* m_symbolLine = nullptr;
    QLabel* m_typeLabel = nullptr;
    CCommonComboBox* m_styleCombo = nullptr;
    OrderDuraComboBox* m_duraCombo = nullptr;
    CCommonDateEdit* m_dateEdit = nullptr;
    OpenClosePositionBox* m_openClose = nullptr;
    SymbolQuantityLineView* m_quantityLine = nullptr;
    CCheckBox* m_T1CheckBox = nullptr;
    CCheckBox* m_prepareCheckBox = nullptr;
    CCheckBox* m_shortSellCheckBox = nullptr;
    CCheckBox* m_prePostCheckBox = nullptr;
    QPushButton* m_buyBtn = nullptr;
    QPushButton* m_sellBtn = nullptr;
    QWidget* m_algoCmdWidget = nullptr;
    SymbolPriceLineView* m_stopPrice = nullptr;
    QWidget* m_widgetBBO = nullptr;
    SymbolPriceLineView* m_limitPrice = nullptr;
    SymbolPriceLineView* m_takeProfit = nullptr;
    SymbolPriceLineView* m_stopLoss = nullptr;
    SymbolPriceLineView* m_tolerPrice = nullptr;
    SymbolPriceLineView* m_stepPrice = nullptr;
    QLabel* m_positionQtyLabel = nullptr;
    QLineEdit* m_qtyLineEdit = nullptr;
};
