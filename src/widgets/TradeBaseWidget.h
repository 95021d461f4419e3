#pragma once
// Base of every order-entry input: Enter moves the focus along a chain the
// input declares and runs the input's action on an action item, plus the two
// rules all inputs share: the box for an order sent while its partner was not,
// and the guard on clicked prices.
#include <QVector>
#include <QWidget>

#include "FreshInput.h"

class OrderPressGate;
class QDialog;
struct OrderPartRefusal;
struct STAddOrderRequest;

struct FocusChainItem
{
    QWidget* widget = nullptr;  // not owned
    bool isJob = false;         // Enter runs the input's action
};

class TradeBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TradeBaseWidget(QWidget* parent = nullptr);
    ~TradeBaseWidget() override;

    // Replaces the chain: the filter moves from the old widgets to the new
    // ones, so calling it again (a page switch) is safe. Chain buttons lose
    // autoDefault/default: Enter already runs their action here, and a
    // dialog host must not click them a second time.
    void setFocusChain(const QVector<FocusChainItem>& chain);
    const QVector<FocusChainItem>& focusChain() const { return m_focusChain; }

    // The next enabled, shown item after `index`, wrapping around; never the
    // item itself.
    void focusNextInput(int index);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // One order of two was sent and the other was not: an "Error" box naming
    // the sent order (account, side, quantity, symbol, price or "Market") and
    // the symbol left out. Every input reports it through this box.
    void showPartialSendBox(const STAddOrderRequest& sent, const QString& notSentSymbol);
    static QString partialSendText(const STAddOrderRequest& sent, const QString& notSentSymbol);
    // The gateway refused a later request after the first had gone out
    // (the answer comes after the press): the same box, naming the order
    // that stands, its order number when known, and the gateway's reason.
    // While it is open the owner's press gate is held, so no press of the
    // owner sends; an owner closed meanwhile leaves the box without parent.
    static void showRefusedPartBox(TradeBaseWidget* owner, const OrderPartRefusal& refusal);
    static QString refusedPartText(const OrderPartRefusal& refusal);
    // The gate the input's presses go through, when it has one.
    virtual OrderPressGate* orderPressGate() { return nullptr; }

    // Whether a price clicked in a linked view may fill this input: a price
    // of 0 (an empty level) changes nothing. Every input asks before it
    // touches a line, the quantity or the focus.
    static bool takesClickedPrice(double price);

    // Runs a question or message box modally with the input's font size
    // (when above 0). It takes only a key or click begun after it appeared
    // (takeOnlyFreshInput): the key that opened it, held, and the second
    // click of the double click that opened it do not answer it.
    static int execQuestion(QDialog& box, int pixelSize);

signals:
    void doJobSignal(QWidget* widget);

public slots:
    virtual void doJobSlot(QWidget* widget);

private:
    void releaseChain();

    QVector<FocusChainItem> m_focusChain;
};
