#pragma once
// The five inputs of a chart-trade bracket order: entry price (typed or
// following the last price, best bid or best ask), profit, loss, tolerance
// and quantity. It checks the prices before the panel sends and relays the
// edits of the three prices, so the panel can move the tool on the chart.
// It sends nothing and holds no quote: the panel writes a followed price.
#include <QString>
#include <QVector>
#include <QWidget>

#include "MarketRecords.h"
#include "SecurityInfo.h"

class CFollowPricePopWnd;
class QLineEdit;
class SymbolPriceLineView;
class SymbolQuantityLineView;
class SymbolTypePriceLineView;

class CEntryOrderWdgt : public QWidget
{
    Q_OBJECT
public:
    enum FollowPriceType { Price = 0, Latest = 1, Bid1 = 2, Ask1 = 3 };

    explicit CEntryOrderWdgt(QWidget* parent = nullptr);
    ~CEntryOrderWdgt() override;

    double getOrderPrice() const;
    double getProfitPrice() const;
    double getLossPrice() const;
    double getTolerPrice() const;
    QString getOrderPriceText() const;
    QString getProfitPriceText() const;
    QString getLossPriceText() const;
    QString getTolerPriceText() const;
    double getQuantity() const;

    bool setOrderPrice(double price);
    bool setProfitPrice(double price);
    bool setLossPrice(double price);
    bool setQuantity(double quantity);
    // 0 the quantity line, 1 the entry price line.
    void setInputFocus(int which);
    // Symbol change: quantity to its default, the four prices emptied.
    void resetInput();
    // After a sent order: quantity and the four prices emptied.
    void clearInput();
    // Entry price, profit, loss, tolerance, quantity: the Enter chain.
    QVector<QWidget*> getInputWidgets() const;
    // Once per symbol, on its first trade data: the lines' table, the
    // defaults and the lot.
    void setTradeData(const market_quote::TradeDataItem& data);
    // 0 long, 1 short: false after an "Error" box naming the first fault.
    bool checkOrderPrices(int side);
    void retranslate();

    int priceSource() const { return m_priceSource; }
    CFollowPricePopWnd* pricePopup() const { return m_popup; }
    SymbolTypePriceLineView* orderPriceLine() const { return m_spbOrderPrice; }
    SymbolPriceLineView* profitLine() const { return m_spbProfitPrice; }
    SymbolPriceLineView* lossLine() const { return m_spbLossPrice; }
    SymbolPriceLineView* tolerLine() const { return m_spbTolerPrice; }
    SymbolQuantityLineView* quantityLine() const { return m_quantityWidget; }

signals:
    void btnPriceClickedSignal(int type);
    void lossPriceChangeSignal();
    void profitPriceChangeSignal();
    void orderPriceChangeSignal();

public slots:
    void OnBtnFollowPriceClicked();
    void OnBtnPriceClicked();
    void OnBtnMarketPriceClicked();
    void OnBtnBuy1PriceClicked();
    void OnBtnSell1PriceClicked();

private:
    void choosePriceSource(int source);
    QString priceLabel(int source) const;
    bool refuse(const QString& text);

    CFollowPricePopWnd* m_popup = nullptr;
    int m_priceSource = Price;
    market_quote::SecurityInfo m_security;
    SymbolTypePriceLineView* m_spbOrderPrice = nullptr;
    SymbolPriceLineView* m_spbProfitPrice = nullptr;
    SymbolPriceLineView* m_spbLossPrice = nullptr;
    SymbolPriceLineView* m_spbTolerPrice = nullptr;
    SymbolQuantityLineView* m_quantityWidget = nullptr;
};
