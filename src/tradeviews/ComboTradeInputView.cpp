/*
 * Builds a form for two order legs under one account and sends them as two separate requests, left
 * leg first. An account change is pushed to both legs before it is passed on, while a symbol
 * change in a leg goes out with a flag telling which side it came from. Submitting runs in a fixed
 * order: connection, left check, right check, one confirmation for both, request verification,
 * then the two sends. The account, symbols and quote generations are noted at the start and
 * compared again after each step that may have shown a question. A send's outcome comes back
 * through a member that is read right after the signal.
 */
#include "ComboTradeInputView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "LogThread.h"
#include "OrderInputRules.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "PositionOperate.h"
#include "SingleTradeInputView.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotification.h"

namespace {

// Both numbers go to notify() as the kind of message. The answer to the first is ignored; the
// answer to the second decides whether the pair is sent.
constexpr int kTipNotice = 14;
constexpr int kComboConfirmNotice = 15;
// The mask limits what the right leg takes over from the left. If the left leg ends with only
// DeviationConfirmed set, the right leg gets that bit and can still ask about its quantity.
constexpr int kCarriedWarnings = SingleTradeInputView::DeviationConfirmed | SingleTradeInputView::QuantityConfirmed;

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[ComboTradeInputView] ") + text);
}

// A vertical line is fixed at 1 pixel wide and a horizontal one is held at 1 pixel high; the other
// dimension is left to the layout.
QFrame* separator(QWidget* parent, bool vertical)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("line"));
    if (vertical) {
        line->setFixedWidth(1);
    } else {
        line->setMinimumSize(0, 1);
        line->setMaximumHeight(1);
    }
    line->setFrameShape(QFrame::StyledPanel);
    line->setFrameShadow(QFrame::Raised);
    return line;
}

} // namespace

ComboTradeInputView::ComboTradeInputView(QWidget* parent) : TradeBaseWidget(parent)
{
    uiLog(QStringLiteral("Init ComboTradeInputView"));
    setObjectName(QStringLiteral("ComboTradeInputView"));
    resize(512, 419);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, layout->contentsMargins().top(), 0, 9);

    auto* accountRow = new QHBoxLayout();
    accountRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    accountRow->setSpacing(0);
    accountRow->setContentsMargins(20, 0, accountRow->contentsMargins().right(), accountRow->contentsMargins().bottom());
    m_widgetAccount = new AccountLineView(this);
    m_widgetAccount->setObjectName(QStringLiteral("m_widgetAccount"));
    m_widgetAccount->setMinimumHeight(28);
    m_widgetAccount->setMaximumHeight(56);
    accountRow->addWidget(m_widgetAccount);
    accountRow->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(accountRow);
    layout->addWidget(separator(this, false));

    auto* legsRow = new QHBoxLayout();
    legsRow->setObjectName(QStringLiteral("horizontalLayout"));
    legsRow->setSpacing(0);
    legsRow->setContentsMargins(0, legsRow->contentsMargins().top(), 0, 0);
    auto* legs = new QWidget(this);
    legs->setObjectName(QStringLiteral("widget_2"));
    auto* legsLayout = new QHBoxLayout(legs);
    legsLayout->setContentsMargins(0, 0, 0, 0);
    m_leftInput = new SingleTradeInputView(legs);
    m_rightInput = new SingleTradeInputView(legs);
    legsLayout->addWidget(m_leftInput);
    legsLayout->addWidget(separator(legs, true));
    legsLayout->addWidget(m_rightInput);
    legsRow->addWidget(legs);
    layout->addLayout(legsRow);
    layout->addWidget(separator(this, false));

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    buttonRow->setSpacing(0);
    buttonRow->setContentsMargins(buttonRow->contentsMargins().left(), 6, 10, buttonRow->contentsMargins().bottom());
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_submitButton = new QPushButton(this);
    m_submitButton->setObjectName(QStringLiteral("btnSell"));
    m_submitButton->setFixedSize(80, 28);
    m_submitButton->setFocusPolicy(Qt::StrongFocus);
    buttonRow->addWidget(m_submitButton);
    layout->addLayout(buttonRow);
    retranslate();
    // The button text is not part of retranslate(), so it is set here and again in changeEvent().
    m_submitButton->setText(tr("Submit"));

    connect(m_widgetAccount, &AccountLineView::accountChangeSignal, this, &ComboTradeInputView::accountChangeSlot);
    connect(m_leftInput, &SingleTradeInputView::symbolChangeSignal, this, &ComboTradeInputView::leftSymbolChangeSlot);
    connect(m_rightInput, &SingleTradeInputView::symbolChangeSignal, this,
            &ComboTradeInputView::rightSymbolChangeSlot);
    connect(m_submitButton, &QPushButton::clicked, this, &ComboTradeInputView::addOrder);
    // The right leg gets its starting direction before the legs are linked. Only left to right is
    // connected here: a change in the left leg reaches the right one, and nothing here carries a
    // change back.
    m_rightInput->setDirection(1);
    connect(m_leftInput, &SingleTradeInputView::directionChangeSignal, m_rightInput,
            &SingleTradeInputView::directionChangeSlot);

    // The order is account, left leg, right leg, button. The button is the one entry added here
    // with true, and it is also the one widget doJobSlot() acts on.
    QVector<FocusChainItem> chain{{m_widgetAccount->getAccountComboBox(), false}};
    chain += m_leftInput->getFocusChain();
    chain += m_rightInput->getFocusChain();
    chain.append({m_submitButton, true});
    setFocusChain(chain);
}

ComboTradeInputView::~ComboTradeInputView() = default;

void ComboTradeInputView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        m_leftInput->retranslate();
        m_rightInput->retranslate();
        m_submitButton->setText(tr("Submit"));
    }
    TradeBaseWidget::changeEvent(event);
}

void ComboTradeInputView::retranslate()
{
    setWindowTitle(tr("Form"));
}

void ComboTradeInputView::setNotifyManage(KyMsgNotification::IUiMsgNotification* notify)
{
    // A null pointer is ignored, so a notifier set earlier stays in use.
    if (notify)
        m_notify = notify;
}

// More than a getter: it also writes the account into both legs, and addOrder() calls it for that
// effect.
QString ComboTradeInputView::getAccount()
{
    const QString account = m_widgetAccount->getAccount();
    m_leftInput->setAccount(account);
    m_rightInput->setAccount(account);
    return account;
}

bool ComboTradeInputView::setAccount(const QString& account)
{
    return m_widgetAccount->setAccount(account);
}

void ComboTradeInputView::setAccountList(const QStringList& accounts)
{
    m_widgetAccount->setAccountList(accounts, false);
}

bool ComboTradeInputView::isAccountLocked() const
{
    return m_widgetAccount->isLocked();
}

void ComboTradeInputView::setAccountLock(bool locked)
{
    m_widgetAccount->setLockStatus(locked);
}

QString ComboTradeInputView::getLeftSymbol() const
{
    return m_leftInput->getSymbol();
}

QString ComboTradeInputView::getRightSymbol() const
{
    return m_rightInput->getSymbol();
}

bool ComboTradeInputView::setLeftSymbol(const QString& symbol)
{
    m_leftInput->setSymbol(symbol);
    return true;
}

bool ComboTradeInputView::setRightSymbol(const QString& symbol)
{
    m_rightInput->setSymbol(symbol);
    return true;
}

bool ComboTradeInputView::isLeftSymbolLocked() const
{
    return m_leftInput->isSymbolLocked();
}

bool ComboTradeInputView::isRightSymbolLocked() const
{
    return m_rightInput->isSymbolLocked();
}

void ComboTradeInputView::setSymbolLock(bool locked, bool left)
{
    (left ? m_leftInput : m_rightInput)->setSymbolLock(locked);
}

// Both legs get every price message, and the result is false whatever they do with it.
bool ComboTradeInputView::setSymbolPrice(const SymbolPriceMsg& msg)
{
    m_leftInput->setSymbolPrice(msg);
    m_rightInput->setSymbolPrice(msg);
    return false;
}

// Clears the legs only; the account line is not touched.
void ComboTradeInputView::resetInputs()
{
    m_leftInput->clearInput();
    m_rightInput->clearInput();
}

bool ComboTradeInputView::updateLeftTradeData(const market_quote::TradeDataItem& item)
{
    m_leftInput->updateTradeData(item);
    return true;
}

bool ComboTradeInputView::updateRightTradeData(const market_quote::TradeDataItem& item)
{
    m_rightInput->updateTradeData(item);
    return true;
}

void ComboTradeInputView::accountChangeSlot(const QString& account)
{
    // The legs are updated before the signal, so a listener that reads them finds the new account.
    m_leftInput->setAccount(account);
    m_rightInput->setAccount(account);
    emit accountChangeSignal(account);
}

void ComboTradeInputView::leftSymbolChangeSlot(const QString& symbol)
{
    emit symbolChangeSignal(symbol, true);
}

void ComboTradeInputView::rightSymbolChangeSlot(const QString& symbol)
{
    emit symbolChangeSignal(symbol, false);
}

void ComboTradeInputView::doJobSlot(QWidget* widget)
{
    if (widget == m_submitButton)
        addOrder();
}

// Reads the account line directly instead of through getAccount(), so taking a snapshot changes
// nothing in the legs.
ComboTradeInputView::PressState ComboTradeInputView::pressState() const
{
    return {m_widgetAccount->getAccount(), m_leftInput->getSymbol(), m_rightInput->getSymbol(),
            m_leftInput->tradeDataGeneration(), m_rightInput->tradeDataGeneration()};
}

// Compares the form with the snapshot from the start of the press. A new quote generation in
// either leg is enough to fail, even when account and symbols are the same. On failure it tells
// the user itself, so callers just return.
bool ComboTradeInputView::stillCurrent(const PressState& press, const char* step) const
{
    const PressState now = pressState();
    if (now.account == press.account && now.leftSymbol == press.leftSymbol && now.rightSymbol == press.rightSymbol &&
        now.leftData == press.leftData && now.rightData == press.rightData)
        return true;
    // All six texts go into one arg() call, so a percent sign inside an account or symbol is not
    // taken for a placeholder.
    PositionOperate::tellNothingSent("ComboTradeInputView",
                                     tr("The account, a leg's symbol or a leg's quote changed while the question was "
                                        "open (%1 %2/%3; now %4 %5/%6).")
                                         .arg(press.account, press.leftSymbol, press.rightSymbol, now.account,
                                              now.leftSymbol, now.rightSymbol),
                                     step, m_notify);
    return false;
}

// Works only with a directly connected receiver that sets the result before emit returns. With no
// receiver, or a queued one, the value is still false and counts as a failed send. The reset keeps
// the left leg's success from being read as the right leg's.
bool ComboTradeInputView::sendOne(const QVariant& request)
{
    m_sendResult = false;
    emit addOrderSignal(request);
    return m_sendResult;
}

void ComboTradeInputView::addOrder()
{
    // The result is kept in a named variable so that it lives until the function returns, across
    // the questions and both sends; a temporary would be gone after this line.
    const OrderPressGate::Press held = m_press.press("Submit");
    if (!held)
        return;

    CUIConnectServerManage* connection = CUIDataManage::instance()->getUIConnectServerManage();
    if (!connection || !connection->m_duvConnected) {
        if (m_notify)
            m_notify->notify(kTipNotice, tr("Trade server is not  connected"), QVariant());
        return;
    }
    // Must come before the snapshot and the checks, so that both legs work with the account shown
    // in the account line.
    getAccount();
    const PressState press = pressState();
    // Clears what an earlier press left behind, so warnings confirmed then do not count for this
    // order.
    m_leftInput->setCheckFlags(SingleTradeInputView::Passed);
    m_rightInput->setCheckFlags(SingleTradeInputView::Passed);
    m_leftInput->checkOrder();
    // Zero flags mean the leg was refused. The comparison is then skipped, so the user gets no
    // second message about changed data.
    if (m_leftInput->checkFlags() == 0 || !stillCurrent(press, "left leg's check"))
        return;
    // Warnings the user confirmed for the left leg are not asked again.
    m_rightInput->setCheckFlags(m_rightInput->checkFlags() | (m_leftInput->checkFlags() & kCarriedWarnings));
    m_rightInput->checkOrder();
    if (m_rightInput->checkFlags() == 0 || !stillCurrent(press, "right leg's check"))
        return;

    // Each leg's request is fixed at its own check.
    const STAddOrderRequest left = m_leftInput->request();
    // Held by value, like the left one: edits to the legs while the confirmation is open cannot
    // alter what is verified and sent.
    const STAddOrderRequest right = m_rightInput->request();
    if (m_leftInput->confirmInfo().symbol.isEmpty() || m_rightInput->confirmInfo().symbol.isEmpty())
        return;
    QList<ComboOrderConfirmInfo> rows;
    ComboOrderConfirmInfo row;
    // Assigns only the OrderConfirmInfo part of the row; the fields ComboOrderConfirmInfo adds
    // keep their initial values. The list stores a copy, so reusing the row for the right leg
    // leaves the first entry intact.
    static_cast<OrderConfirmInfo&>(row) = m_leftInput->confirmInfo();
    rows << row;
    static_cast<OrderConfirmInfo&>(row) = m_rightInput->confirmInfo();
    rows << row;
    // Without a notifier this is false, so no pair leaves unconfirmed.
    const bool confirmed =
        m_notify && m_notify->notify(kComboConfirmNotice, m_leftInput->getTypeText(), QVariant::fromValue(rows));
    if (!confirmed || !stillCurrent(press, "confirmation"))
        return;

    // Both requests pass the gate's checks before the first leaves.
    COrderMsgAnalysisManage* gate = COrderMsgAnalysisManage::instance();
    if (!gate->verifyOrderRequest(QVariant::fromValue(left)) || !gate->verifyOrderRequest(QVariant::fromValue(right)))
        return;
    // If the left send fails, the right one is not tried, so a lone right leg cannot result.
    if (!sendOne(QVariant::fromValue(left)))
        return;
    // Here the left request has already been accepted and is not taken back, so the user is told
    // about the half-sent pair and pairSentSignal is not emitted.
    if (!sendOne(QVariant::fromValue(right))) {
        showPartialSendBox(left, right.symbol);
        return;
    }
    emit pairSentSignal();
}
