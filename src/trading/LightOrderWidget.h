#pragma once
// The "Flash Order" page of the order-entry panel: one click sends a limit
// order at the best level of the book moved by the Hit or Join offset. The
// panel gives it the symbol, the security and every quote record, and runs
// each request it builds through the panel's checks and confirmation.
#include <QPair>
#include <QVector>
#include <QWidget>

#include "QuoteDisplayRecords.h"
#include "SecurityInfo.h"

class CCheckBox;
class CSpreadTable;
class CSubTradeWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class SymbolPriceLineView;
class SymbolQuantityLineView;

class CLightOrderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLightOrderWidget(QWidget* parent = nullptr);
    ~CLightOrderWidget() override;

    void setSubTradeWidget(CSubTradeWidget* panel) { m_subTradeWidget = panel; }
    void setSymbol(const QString& symbol);
    bool setSecurityInfo(const market_quote::SecurityInfo& info, const CSpreadTable& table);
    void updateQuotation(const QuotationDisplayData& record);
    void setAHFTChecked(bool checked);
    QCheckBox* getAHFTCheckBox() const;
    QVector<QPair<QWidget*, bool>> getFocusChain() const;
    void doJob(QWidget* current);
    void clearInputs();
    // Hot keys 7-10 press Hit Buy, Hit Sell, Join Buy and Join Sell; each
    // key is an input of its own for the panel's gate.
    void pressHotKey(uint id);

    // A level's volume text counts as tradable: "1.2K", "3m" or a number
    // above 0.
    static bool hasVolume(const QString& text);

    QPushButton* hitBuyButton() const { return m_btnBuy1; }
    QPushButton* hitSellButton() const { return m_btnSell1; }
    QPushButton* joinBuyButton() const { return m_btnBuy2; }
    QPushButton* joinSellButton() const { return m_btnSell2; }
    SymbolPriceLineView* hitOffsetLine() const { return m_spPriceGap1; }
    SymbolPriceLineView* joinOffsetLine() const { return m_spPriceGap2; }
    SymbolQuantityLineView* quantityLine() const { return m_widgetQuantity; }
    QLabel* sell1Label() const { return m_lblSell1; }
    QLabel* buy1Label() const { return m_lblBuy1; }

signals:
    void signWheelChangePrice();
    void signCkbAHFT(int state);

public slots:
    void onBtnBuy1ClickedSlot();
    void onBtnBuy2ClickedSlot();
    void onBtnSell1ClickedSlot();
    void onBtnSell2ClickedSlot();

protected:
    void changeEvent(QEvent* event) override;

private:
    enum class Button { HitBuy, HitSell, JoinBuy, JoinSell };
    // `road` names the button or key pressed: each is an order of its own,
    // only a second press on the same one within the double-click time is
    // not.
    void press(Button button, const char* road);
    void placeFlashOrder(int side, double price);
    void retranslate();
    void resetTexts();
    // Button and label texts from the stored best levels and the offsets
    // as they stand now.
    void repaintPrices();
    QString priceText(double price) const;
    bool showError(const QString& text);
    bool askWarning(const QString& text);

    QString m_symbol;
    double m_buy1Price = 0;
    double m_sell1Price = 0;
    bool m_hasBuy1 = false;
    bool m_hasSell1 = false;
    // Prices are shown only once a quote of the current symbol arrived.
    bool m_hasQuote = false;
    CSubTradeWidget* m_subTradeWidget = nullptr;

    QLabel* m_qtyLabel = nullptr;
    CCheckBox* m_ckbAHFT = nullptr;
    SymbolQuantityLineView* m_widgetQuantity = nullptr;
    QLabel* m_lblSell1 = nullptr;
    QLabel* m_lblBuy1 = nullptr;
    QLabel* m_lblPriceDiff1 = nullptr;
    QPushButton* m_btnBuy1 = nullptr;
    QPushButton* m_btnSell1 = nullptr;
    SymbolPriceLineView* m_spPriceGap1 = nullptr;
    QLabel* m_lblBuy2 = nullptr;
    QLabel* m_lblSell2 = nullptr;
    QLabel* m_lblPriceDiff2 = nullptr;
    QPushButton* m_btnBuy2 = nullptr;
    QPushButton* m_btnSell2 = nullptr;
    SymbolPriceLineView* m_spPriceGap2 = nullptr;
};
