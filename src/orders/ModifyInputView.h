#pragma once
// The amendment form of one working order: offers only the lines its kind
// can change, checks the entries, rebuilds a conditional order's
// instruction text and emits the change request. From OK until the attempt
// ends the button takes no second press and one set of cache questions is
// open; answers that match no open question are dropped.
#include <QDate>
#include <QVariant>

#include <memory>

#include "MarketRecords.h"
#include "OrderDialogSupport.h"
#include "STOrderData.h"
#include "TradeBaseWidget.h"
#include "UIOrderDataManage.h"

class CCommonDateEdit;
class CommonLineView;
class QPushButton;
class SymbolPriceLineView;
class SymbolQuantityLineView;

class CModifyInputView : public TradeBaseWidget, public UiOrderDataCallback
{
    Q_OBJECT
public:
    explicit CModifyInputView(QWidget* parent = nullptr);
    ~CModifyInputView() override;

    // Loads the order; false when it cannot be amended (after saying so).
    bool setOrderData(const UIShowStruct::STOrderData& order);
    void onTradeData(const market_quote::TradeDataItem& item);
    void refreshTranslation();
    QString viewId() const { return m_viewId; }

    // The lines, for the dialog's owner and tests.
    enum class Line { Price, Trigger, Toler, Step, Profit, Loss };
    SymbolPriceLineView* priceLine(Line line) const;
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    CCommonDateEdit* dateLine() const { return m_dateEditEnd; }
    QPushButton* modifyButton() const { return m_modifyBtn; }

    void onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order) override;
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;

signals:
    // A STChangeOrderRequest to send, or the int 0: close after a message.
    void modifyOrderSignal(QVariant request);

public slots:
    void on_modifyBtn_clicked();
    void doJobSlot(QWidget* widget) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void resetInputs();
    void initInputs();
    void loadValidity();
    void handleCachedOrder(int type, const QList<UIShowStruct::STOrderData>& found);
    void sendChangeRequest();
    bool applyValidity(STChangeOrderRequest& request);
    bool checkValidity();
    bool checkOrderQuantity();
    bool checkPrices(int type);
    double getOrderPrice() const;
    bool isConditional() const;
    // The expiry text gives a date after 1970-01-01.
    bool hasExpiryDate() const;
    QDate expiryDate() const;
    bool fail(const QString& text);
    bool failWithoutWaiting(const QString& text);
    void endAttempt();

    CommonLineView* m_widgetAccount = nullptr;
    CommonLineView* m_widgetOrderNo = nullptr;
    SymbolPriceLineView* m_widgetPrice = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    SymbolPriceLineView* m_widgetStopPrice = nullptr;
    QWidget* m_widgetBBO = nullptr;
    SymbolPriceLineView* m_widgetTakeProfit = nullptr;
    SymbolPriceLineView* m_widgetStopLoss = nullptr;
    SymbolPriceLineView* m_widgetTolerPrice = nullptr;
    SymbolPriceLineView* m_widgetStepPrice = nullptr;
    CCommonDateEdit* m_dateEditEnd = nullptr;
    QPushButton* m_modifyBtn = nullptr;

    STOrderInstruction m_instruction;
    double m_curPrice = 0;
    UIShowStruct::STOrderData m_order;
    std::unique_ptr<UIShowStruct::STOrderData> m_groupPartner;
    double m_openPrice = 0;
    bool m_useCurPrice = true;
    bool m_securityLoaded = false;
    market_quote::SecurityInfo m_security;
    QString m_viewId;
    orderdialogs::CacheQuestions m_questions;
};
