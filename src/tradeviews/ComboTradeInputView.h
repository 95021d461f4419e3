#pragma once
// The order input of the combination view: one account line over two legs
// side by side (left Buy, right the opposite of the left) and Submit. Submit
// checks both legs, asks once for both, has the order gate check both
// requests and only then hands them on, left first. A right leg refused
// after the left went out is named in the partial-send box.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "OrderPressGate.h"
#include "TradeBaseWidget.h"

class AccountLineView;
class QPushButton;
class SingleTradeInputView;
struct SymbolPriceMsg;
namespace market_quote {
struct TradeDataItem;
}
namespace KyMsgNotification {
class IUiMsgNotification;
}

class ComboTradeInputView : public TradeBaseWidget
{
    Q_OBJECT
public:
    explicit ComboTradeInputView(QWidget* parent = nullptr);
    ~ComboTradeInputView() override;

    void setNotifyManage(KyMsgNotification::IUiMsgNotification* notify);
    // The account line's account, given to both legs as well.
    QString getAccount();
    bool setAccount(const QString& account);
    void setAccountList(const QStringList& accounts);
    bool isAccountLocked() const;
    void setAccountLock(bool locked);
    QString getLeftSymbol() const;
    QString getRightSymbol() const;
    bool setLeftSymbol(const QString& symbol);
    bool setRightSymbol(const QString& symbol);
    bool isLeftSymbolLocked() const;
    bool isRightSymbolLocked() const;
    void setSymbolLock(bool locked, bool left);
    bool setSymbolPrice(const SymbolPriceMsg& msg);
    void resetInputs();
    bool updateLeftTradeData(const market_quote::TradeDataItem& item);
    bool updateRightTradeData(const market_quote::TradeDataItem& item);
    void retranslate();

    // The receiver of addOrderSignal reports here whether the request went
    // out; the input sends the right leg only after the left was sent.
    void setSendResult(bool sent) { m_sendResult = sent; }
    bool isOrderInProgress() const { return m_press.busy(); }

    SingleTradeInputView* leftInput() const { return m_leftInput; }
    SingleTradeInputView* rightInput() const { return m_rightInput; }
    AccountLineView* accountLine() const { return m_widgetAccount; }
    QPushButton* submitButton() const { return m_submitButton; }

signals:
    void symbolChangeSignal(const QString& symbol, bool left);
    void accountChangeSignal(const QString& account);
    void addOrderSignal(QVariant request);
    // Both requests of one submission went out.
    void pairSentSignal();

public slots:
    void accountChangeSlot(const QString& account);
    void leftSymbolChangeSlot(const QString& symbol);
    void rightSymbolChangeSlot(const QString& symbol);
    void addOrder();
    void doJobSlot(QWidget* widget) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct PressState
    {
        QString account, leftSymbol, rightSymbol;
        int leftData = 0, rightData = 0;
    };
    PressState pressState() const;
    // Nothing is sent when the account, a leg's symbol or its trade data
    // changed while a box or question was open.
    bool stillCurrent(const PressState& press, const char* step) const;
    bool sendOne(const QVariant& request);

    AccountLineView* m_widgetAccount = nullptr;
    SingleTradeInputView* m_leftInput = nullptr;
    SingleTradeInputView* m_rightInput = nullptr;
    QPushButton* m_submitButton = nullptr;
    KyMsgNotification::IUiMsgNotification* m_notify = nullptr;
    OrderPressGate m_press{"ComboTradeInputView"};
    bool m_sendResult = false;
};
