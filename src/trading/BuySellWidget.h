#pragma once
// The quick buy/sell window of the chart-trade page: a small frameless tool
// window with two painted buttons ("Long" buys at the best ask, "Short" sells
// at the best bid), a quantity line between them, the contract code and a
// lock box (checked at creation: a locked window sends nothing). One press
// sends one limit order through the confirmation and the order gate. The
// user drags it by its top strip, kept inside the area the page names.
#include <QPixmap>
#include <functional>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "MarketRecords.h"
#include "ChartOrderChecks.h"

class CCheckBox;
class QLabel;
class SymbolQuantityLineView;

// The painted 110 x 60 price button. It only reports presses; the window
// decides what they do. A double click brings two presses, so it reports
// twice.
class CBuyButton : public QWidget
{
    Q_OBJECT
public:
    explicit CBuyButton(QWidget* parent = nullptr);
    ~CBuyButton() override;

    // 0 Long, anything else Short; the picture changes, no repaint.
    void setDirection(int direction);
    void setPriceText(const QString& text);

    int direction() const { return m_direction; }
    QString priceText() const { return m_priceText; }

signals:
    void btnClickedSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_direction = 0;
    QString m_priceText;
};

// Stand-in for a system cursor clip: the screen rectangle the cursor is held
// in while the left button is down on the window. Platforms give us no
// portable clip, so the window clamps its own position against it in
// mouseMoveEvent; the rectangle is what a clip would have been.
class CursorClip
{
public:
    void set(const QRect& screenRect)
    {
        m_rect = screenRect;
        m_active = true;
    }
    void clear()
    {
        m_rect = QRect();
        m_active = false;
    }
    bool isActive() const { return m_active; }
    QRect rect() const { return m_rect; }
    // The point moved into the rectangle (unchanged while inactive).
    QPoint clamp(const QPoint& screenPos) const;

private:
    QRect m_rect;
    bool m_active = false;
};

class CBuySellWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CBuySellWidget(QWidget* parent = nullptr);
    ~CBuySellWidget() override;

    // The widget that bounds dragging and showing; not owned.
    void setMoveArea(QWidget* area);
    // The window's own place: it belongs over `anchor` (its chart; not
    // owned), and `home` gives the screen point it goes to when shown
    // anywhere else. Without an anchor a window shown outside its move area
    // goes to (100, 160) from the area's corner.
    void setHome(QWidget* anchor, std::function<QPoint()> home);
    // The anchor moved by `delta` on the screen: the window goes along, and
    // home when that leaves it off its anchor.
    void followAnchor(const QPoint& delta);
    void setAccount(const QString& account);
    // Shows the contract code (a main-contract symbol as its current
    // contract), "--" on both buttons, and waits for the symbol's trade data.
    void setSymbol(const QString& symbol);
    // Every trade data of the page's symbol: both button prices, the lot.
    void updateTradeData(const market_quote::TradeDataItem& data);

    QWidget* moveArea() const { return m_moveArea; }
    QString symbol() const { return m_symbol; }
    QString account() const { return m_account; }
    bool hasMarketInfo() const { return m_hasMarketInfo; }
    // A press's warning or confirmation is open: further presses are ignored.
    bool questionOpen() const { return m_press.busy(); }
    const CursorClip& cursorClip() const { return m_clip; }

    // Parts tests and grabs reach.
    CBuyButton* buyButton() const { return m_btnBuy; }
    CBuyButton* sellButton() const { return m_btnSell; }
    CCheckBox* lockBox() const { return m_chkEnable; }
    SymbolQuantityLineView* quantityLine() const { return m_quantityWidget; }
    QLabel* codeLabel() const { return m_lblCode; }
    QWidget* titleStrip() const { return m_widgetTittle; }

signals:
    void SelectChangeSignal(QWidget* pWidget);

public slots:
    void onBtnBuyClicked();
    void onBtnSellClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void pressButton(int side);
    // The checks, the quantity warning, the confirmation and the send, at
    // the price read at the press.
    void placeOrder(int side, double price);
    void tip(const QString& text);
    void errorBox(const QString& text);
    bool sameTarget(const QString& symbol, const QString& account) const;
    QRect moveAreaOnScreen() const;
    // The window's frame and its anchor's rectangle on the screen.
    QRect frameOnScreen() const;
    bool overAnchor() const;
    void moveToScreenPoint(const QPoint& global);

    QWidget* m_widgetTittle = nullptr;
    QLabel* m_lblCode = nullptr;
    CCheckBox* m_chkEnable = nullptr;
    CBuyButton* m_btnBuy = nullptr;
    CBuyButton* m_btnSell = nullptr;
    SymbolQuantityLineView* m_quantityWidget = nullptr;

    QString m_symbol;
    QString m_account;
    market_quote::TradeDataItem m_tradeData;
    QPoint m_pressPos;
    QPoint m_windowPos;
    bool m_dragging = false;
    QPointer<QWidget> m_moveArea;
    QPointer<QWidget> m_anchor;
    std::function<QPoint()> m_home;
    bool m_hasMarketInfo = false;
    OrderPressGate m_press{"CBuySellWidget"};
    CursorClip m_clip;
};
