#pragma once
// The "Normal Order" page of the order-entry panel: a limit order with its
// period, expiry date and Bidding/Inactive/T+1 flags, or with Advanced one of
// seven conditional types. Long and Short check the inputs, build one add
// request (the instruction JSON in `algocommand` for Advanced) and hand it to
// the panel, which confirms and sends it.
//
// The page reaches its panel only through CNormalOrderHost below, which the
// panel implements: the page (and its tests, with a small host of their own)
// does not depend on the panel class.
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "MarketRecords.h"
#include "OrderRecords.h"
#include "SecurityInfo.h"
#include "SpreadTable.h"
#include "TradeBaseWidget.h"

class CCheckBox;
class CCommonComboBox;
class CCommonDateEdit;
class CFollowPricePopWnd;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class SymbolPriceLineView;
class SymbolQuantityLineView;
class SymbolTypePriceLineView;
struct QuotationDisplayData;
struct SymbolPriceMsg;

// What the page needs of the panel that hosts it.
class CNormalOrderHost
{
public:
    virtual ~CNormalOrderHost() = default;

    // Fills account, client id, symbol (the main contract) and runner;
    // false after showing its own refusal (no symbol, no trade data, no
    // login or trading right).
    virtual bool checkAndFillRequest(STAddOrderRequest& request) = 0;
    // Confirm and send with the panel's own trade data, or with the given
    // one (a pair leg of another symbol). True when the request was sent;
    // false when the user declined or a check refused it.
    virtual bool submitOrder(const STAddOrderRequest& request, QWidget* sender) = 0;
    virtual bool submitOrder(const STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                             QWidget* sender) = 0;
    // 0x200 when the current page's T+1 box is set (visible to its page and
    // checked), else 0.
    virtual uint32_t getAfterHoursFlag() = 0;
    virtual QString getCurSymbol() const = 0;
    virtual QString getCurAccount() const = 0;
    // Net position of the current account and symbol: > 0 long, < 0 short.
    virtual double netPosition() const = 0;
    // The security information and spread table of the symbol arrived.
    virtual bool tradeDataReady() const = 0;
    virtual const market_quote::TradeDataItem& tradeData() const = 0;
    // A price text of the quote record, fractions by the security's format.
    virtual double parsePriceText(const QString& text) const = 0;
    // The current page's T+1 box.
    virtual QCheckBox* getAHFTCheckBox() = 0;
    // One order in progress across every road of the panel: false (and
    // logged by the host) while another press's question or confirmation
    // is open; true takes the guard until endOrder().
    virtual bool beginOrder(const QString& road) = 0;
    virtual void endOrder() = 0;
};

class CNormalOrderWidget : public TradeBaseWidget
{
    Q_OBJECT
public:
    enum AdvancedOrderType { MO = 0, TriggerByRaise = 1, TriggerByFall = 2, SLO = 3, TSO = 4, SMO = 5, OCO = 6 };
    enum OrderPeriod { Day = 0, GTC = 1, GTD = 2, FAK = 3, FOK = 4 };
    enum FollowPriceType { Specified = 0, FollowMarket = 1, FollowBuy1 = 2, FollowSell1 = 3 };

    explicit CNormalOrderWidget(QWidget* parent = nullptr);
    ~CNormalOrderWidget() override;

    // The panel, in the order it calls them. The panel connects its own
    // "trade buttons changed" signal to onBtnChangeTradeStateSlot.
    void setSubTradeWidget(CNormalOrderHost* host);
    void initTradeState();
    void setSymbol(const QString& symbol);
    bool setSecurityInfo(const market_quote::SecurityInfo& security, const CSpreadTable& spreadTable);
    void setPrice(double price);
    void updateQuotation(const QuotationDisplayData& quote);
    // A price clicked in a linked view; whether it was taken.
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    void clearInputs();
    void resetPrices();
    void updateT1CheckBox();
    QCheckBox* getAHFTCheckBox() const;
    QVector<FocusChainItem> getFocusChain() const;
    void doJob(QWidget* current);

    // Saved with the panel's view: Advanced, type, period, price source.
    void getViewParam(QJsonObject& params) const;
    void setViewParam(const QJsonObject& params);

    // The special pair road runs when the configured flag is "1" and the
    // symbol is "H12main"; the flag is read from the configuration unless
    // set here.
    void setSpecialOrderFlag(const QString& flag, const QString& level = QString());

    bool isICEProduct() const;
    const market_quote::SecurityInfo& security() const { return m_security; }

    // Widgets, for the panel's layout and for tests.
    CCheckBox* advancedBox() const { return m_ckbStopLoss; }
    CCheckBox* biddingBox() const { return m_ckbBidding; }
    CCheckBox* inactiveBox() const { return m_prepareCheckBox; }
    CCheckBox* t1Box() const { return m_ckbAHFT; }
    CCommonComboBox* typeList() const { return m_cmbStopType; }
    CCommonComboBox* periodList() const { return m_cmbTradeType; }
    SymbolPriceLineView* triggerLine() const { return m_spbStopPrice; }
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    SymbolQuantityLineView* marketQuantityLine() const { return m_marketQuantity; }
    SymbolPriceLineView* tolerLine() const { return m_ocoTolerPirce; }
    SymbolTypePriceLineView* orderPriceLine() const { return m_spbOrderPrice; }
    SymbolPriceLineView* profitLine() const { return m_spbProfitPirce; }
    SymbolPriceLineView* lossLine() const { return m_spbLossPrice; }
    SymbolPriceLineView* stepLine() const { return m_spbStepPrice; }
    CCommonDateEdit* expiryDate() const { return m_expiryDate; }
    CCommonDateEdit* expiryDate2() const { return m_expiryDate_m; }
    QLabel* priceLabel() const { return m_lblPrice; }
    QLabel* rightColumnLabel() const { return m_expiryDatlable; }
    QPushButton* buy1Button() const { return m_lblBuy1; }
    QPushButton* sell1Button() const { return m_lblSell1; }
    QPushButton* longButton() const { return m_btnBuy; }
    QPushButton* shortButton() const { return m_btnSell; }
    CFollowPricePopWnd* pricePopup() const { return m_popup; }
    int advancedType() const { return m_advancedType; }
    uint32_t periodFlag() const { return m_periodFlag; }
    uint32_t priceSource() const { return m_priceSource; }

    static QString getItemText(int kind, int code);

signals:
    void signWheelChangePrice();
    void signCkbAHFT(int state);

public slots:
    void t1StateChanged(int state);
    void onTradeTypeIndexChangedSlot(int index);
    void onStopLossStateChangedSlot(int state);
    void onStopTypeIndexChangedSlot(int index);
    void onManualStateChangedSlot(int state);
    void onBiddingStateChangedSlot(int state);
    void onBtnChangeTradeStateSlot();
    void onOrderPriceValueChangedSlot();
    void onStopPriceValueChangedSlot();
    void slotWheelChangePrice();
    void slotChangeQuantity();
    void slotQuantityTextChange(QString text);
    void slotDataTimeChange(const QDateTime& dateTime);
    void onBtnSell1ClickedSlot();
    void onBtnBuy1ClickedSlot();
    void onBtnFollowPriceClickedSlot();
    void onBtnPriceClickedSlot();
    void onBtnMarketPriceClickedSlot();
    void onBtnBuy1PriceClickedSlot();
    void onBtnSell1PriceClickedSlot();
    void onBtnBuyClickedSlot();
    void onBtnSellClickedSlot();
    void doJobSlot(QWidget* widget) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct BestPrices
    {
        double buy1 = 0;
        double sell1 = 0;
        double last = 0;
    };

    void buildForm();
    void retranslateForm();
    void setStyleNames();
    void fillComboBox(int kind, const QVector<int>& codes);
    void selectComboItem(int kind, int code);
    void retranslateComboItems();
    void updatePeriodList();
    void updateTradeButtons();
    void updateBiddingVisible(const QString& exchange, int securityType);
    void resetPriceLines(bool isOCO);
    void initPriceLines(bool isOCO, const market_quote::SecurityInfo& security, const CSpreadTable& table);
    void updateBestPrices(const QuotationDisplayData& quote);
    void updateFollowPrice();
    void refillEmptyPrices();
    void snapToTick(SymbolPriceLineView* line);
    void choosePriceSource(uint32_t source);
    void updatePriceLabel();
    void showTypeListState();
    void setDateBounds();
    void scheduleClockBoundary();
    bool hasQuoteRight() const;
    double last() const;
    QString formatPrice(double price) const;
    int currentCode(int kind) const;
    bool isAdvanced() const;

    void press(int side);
    void submitOrder(int side);
    bool checkAdvancedOrder(int side, STOrderInstruction& out, QString& json);
    void submitPairOrder(int side);
    bool resolveLeg(const QString& product, STAddOrderRequest& leg, market_quote::TradeDataItem& data);
    bool tradeServerConnected() const;
    bool askWarning(const QString& text);
    void showError(const QString& text, int type = 1, const QString& title = QString());
    bool stillSameTarget(const QString& symbol, const QString& account) const;

    CNormalOrderHost* m_host = nullptr;
    uint32_t m_periodFlag = 0;
    int m_advancedType = -1;
    uint32_t m_priceSource = 0;
    CFollowPricePopWnd* m_popup = nullptr;
    BestPrices m_bestPrices;
    market_quote::SecurityInfo m_security;
    QString m_specialFlag;
    QString m_specialLevel;
    bool m_specialFlagSet = false;
    // While a pair is sent the panel's clear after a leg waits for the pair.
    bool m_holdClear = false;
    bool m_clearPending = false;
    QTimer* m_clockTimer = nullptr;
    QString m_buy1Style;
    QString m_sell1Style;

    CCheckBox* m_ckbStopLoss = nullptr;
    CCheckBox* m_ckbBidding = nullptr;
    CCheckBox* m_prepareCheckBox = nullptr;
    CCheckBox* m_ckbAHFT = nullptr;
    QWidget* m_widgetType = nullptr;
    QLabel* m_tradeTypelabel = nullptr;
    CCommonComboBox* m_cmbStopType = nullptr;
    QLabel* m_lblPriceTips = nullptr;
    SymbolPriceLineView* m_spbStopPrice = nullptr;
    QWidget* m_widgetQtyPrice = nullptr;
    QLabel* m_qtyLabel = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    QLabel* m_lblPrice = nullptr;
    SymbolPriceLineView* m_ocoTolerPirce = nullptr;
    SymbolTypePriceLineView* m_spbOrderPrice = nullptr;
    QWidget* m_widetPriceStepToler = nullptr;
    QLabel* m_lblProfitPirceTips = nullptr;
    SymbolPriceLineView* m_spbProfitPirce = nullptr;
    QLabel* m_lblLossTips = nullptr;
    SymbolPriceLineView* m_spbLossPrice = nullptr;
    QWidget* m_widgetPeriod = nullptr;
    QLabel* m_lblPeriod = nullptr;
    CCommonComboBox* m_cmbTradeType = nullptr;
    QLabel* m_expiryDatlable = nullptr;
    SymbolQuantityLineView* m_marketQuantity = nullptr;
    SymbolPriceLineView* m_spbStepPrice = nullptr;
    CCommonDateEdit* m_expiryDate = nullptr;
    QWidget* m_widgetExpiryDate = nullptr;
    QLabel* m_expiryDatlable_m = nullptr;
    CCommonDateEdit* m_expiryDate_m = nullptr;
    QPushButton* m_lblBuy1 = nullptr;
    QPushButton* m_lblSell1 = nullptr;
    QPushButton* m_btnBuy = nullptr;
    QPushButton* m_btnSell = nullptr;
};
