#pragma once
// Base of every order-entry input: Enter moves the focus along a chain the
// input declares and runs the input's action on an action item, plus the two
// rules all inputs share: the box for an order sent while its partner was not,
// and the guard on clicked prices.
#include <QVector>
#include <QWidget>

class OrderPressGate;
class QDialog;
struct OrderPartRefusal;
struct STAddOrderRequest;

struct FocusChainItem
{
    QWidget* widget = nullptr;  // not owned
    bool isJob = false;         // Enter runs the input's action
};

// Drops the key events of a physical press that began at or before a
// moment (KeyPresses::lastSerial()), bar the press event that began it:
// what is held from before answers nothing. The press gate installs it on
// the application for Enter, Return and Space while a press is in its
// questions; a question box takes it for every key.
class HeldKeyFilter : public QObject
{
public:
    enum Keys { AnswerKeys, AllKeys };
    explicit HeldKeyFilter(Keys keys = AnswerKeys, QObject* parent = nullptr);
    // Presses begun up to now are held from here on.
    void holdPressesSoFar();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Keys m_keys;
    quint64 m_since = 0;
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
    // (when above 0). It takes only keys pressed after it appeared (or a
    // click): the key that opened it, held, does not answer it.
    static int execQuestion(QDialog& box, int pixelSize);

signals:
    void doJobSignal(QWidget* widget);

public slots:
    virtual void doJobSlot(QWidget* widget);

private:
    void releaseChain();

    QVector<FocusChainItem> m_focusChain;
};
