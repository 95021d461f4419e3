/*
 * Turns clicks on a price ladder into order and cancel requests for one symbol and one account.
 * The owner pushes symbol, account, security data, quotes and orders in through the setters, while
 * edits in the input lines arrive as slots and leave as change signals; m_applying tells the two
 * apart. A new symbol clears m_marketInfoReady, and orders are refused until applyTradeData has
 * filled m_tradeData and m_exchange for it. An order or cancel takes a press from m_press, runs
 * its checks, fixes its values in locals, asks the user, confirms that symbol and account have not
 * changed, and then emits.
 */
#include "OneClickTradeInputView.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LevelQuoteViewC.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"
#include "PositionDisplayRecords.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

namespace {

// The quantity is a whole number turned into a double, so 0 falls below this bound and 1 lies well
// above it.
constexpr double kZero = 1e-9;
constexpr int kAfterHoursRight = 1;
// Goes into instruction2 when the T+1 box is shown and ticked; otherwise that field is 0.
constexpr uint32_t kAfterHoursBit = 0x200;
constexpr int kLanguageSetting = 3;

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[COneClickTradeInputView] ") + text);
}

} // namespace

// buildForm has to come first, because the connections below use the widgets it creates.
COneClickTradeInputView::COneClickTradeInputView(QWidget* parent) : TradeBaseWidget(parent)
{
    uiLog(QStringLiteral("Init COneClickTradeInputView"));
    buildForm();
    connect(m_ladder, &LevelQuoteViewC::PriceClickedSignal, this, &COneClickTradeInputView::on_oneClick_addOrder);
    connect(m_ladder, &LevelQuoteViewC::cancellOrderSingal, this,
            &COneClickTradeInputView::on_oneClick_cancelOrder);
    connect(m_widgetAccount, &AccountLineView::accountChangeSignal, this,
            &COneClickTradeInputView::accountChangeSlot);
    connect(m_widgetSymbol, &SymbolLineView::symbolChangeSignal, this, &COneClickTradeInputView::symbolChangeSlot);
    // The boxes are connected by clicked, which Qt emits for the user's action but not for
    // setChecked. The setters can therefore change a box without entering these slots.
    connect(m_tCheckBox, &QCheckBox::clicked, this, &COneClickTradeInputView::onTCheckBoxClicked);
    connect(m_keepCenterCheckBox, &QCheckBox::clicked, this, &COneClickTradeInputView::onCenterCheckBoxClicked);
    connect(m_doubleClickCheckBox, &QCheckBox::clicked, this,
            &COneClickTradeInputView::onDoubleClickCheckBoxClicked);
    // buildForm ticked the box before any connection existed, so the ladder has to be told the
    // starting state here.
    m_ladder->setDoubleClickTrade(m_doubleClickCheckBox->isChecked());
    // Enter only moves the focus: the ladder is the one place that trades.
    setFocusChain({{m_widgetAccount->getAccountComboBox(), false},
                   {m_widgetSymbol->lineEdit(), false},
                   {m_widgetQuantity->getLineEdit(), false}});
}

// The focus chain is emptied while the input lines still exist; as child widgets they are deleted
// later, by the QWidget destructor.
COneClickTradeInputView::~COneClickTradeInputView()
{
    uiLog(QStringLiteral("delete COneClickTradeInputView"));
    setFocusChain({});
}

// Creates the widgets, with Qt parents that delete them, so nothing here needs a delete of its
// own. The boxes get their starting state here and the values their first zeros only with
// resetValues.
void COneClickTradeInputView::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("COneClickTradeInputView"));
    resize(390, 458);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(6);
    outer->addLayout(inner);

    m_infowidget = new QWidget(this);
    m_infowidget->setObjectName(QStringLiteral("m_infowidget"));
    // As tall as its rows: a fixed height spread its spare pixels as gaps.
    m_infowidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_infowidget->setMinimumWidth(240);
    auto* info = new QVBoxLayout(m_infowidget);
    info->setSpacing(6);
    info->setContentsMargins(8, 4, 8, 4);
    m_widgetAccount = new AccountLineView(m_infowidget);
    m_widgetAccount->setMinimumHeight(48);
    m_widgetAccount->setMaximumHeight(52);
    m_widgetSymbol = new SymbolLineView(m_infowidget);
    m_widgetSymbol->setMinimumHeight(48);
    m_widgetSymbol->setMaximumHeight(52);
    m_widgetQuantity = new SymbolQuantityLineView(m_infowidget);
    m_widgetQuantity->setFixedHeight(24);
    m_widgetQuantity->setMinimumWidth(100);
    m_widgetQuantity->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    info->addWidget(m_widgetAccount);
    info->addWidget(m_widgetSymbol);
    info->addWidget(m_widgetQuantity);

    auto* positionRow = new QHBoxLayout;
    positionRow->setSpacing(2);
    m_tCheckBox = new CCheckBox(m_infowidget);
    m_tCheckBox->setObjectName(QStringLiteral("TCheckBox"));
    m_tCheckBox->setCheckable(true);
    m_tCheckBox->setIconSize(QSize(18, 20));
    m_positionLabel = new QLabel(m_infowidget);
    m_positionValLabel = new QLabel(m_infowidget);
    m_pnlLabel = new QLabel(m_infowidget);
    m_pnlValLabel = new CommonLabel(m_infowidget);
    positionRow->addWidget(m_tCheckBox);
    positionRow->addItem(new QSpacerItem(4, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    positionRow->addWidget(m_positionLabel);
    positionRow->addWidget(m_positionValLabel);
    info->addLayout(positionRow);
    // The unrealized P/L on a line of its own: beside the position it had
    // no room for a five-figure loss and was cut.
    auto* pnlRow = new QHBoxLayout;
    pnlRow->setSpacing(2);
    pnlRow->addStretch();
    pnlRow->addWidget(m_pnlLabel);
    pnlRow->addWidget(m_pnlValLabel);
    info->addLayout(pnlRow);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(6);
    modeRow->addItem(new QSpacerItem(4, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_keepCenterCheckBox = new CCheckBox(m_infowidget);
    m_keepCenterCheckBox->setObjectName(QStringLiteral("m_keepCenterCheckBox"));
    m_keepCenterCheckBox->setChecked(false);
    m_doubleClickCheckBox = new CCheckBox(m_infowidget);
    m_doubleClickCheckBox->setObjectName(QStringLiteral("m_doubleClickCheckBox"));
    m_doubleClickCheckBox->setChecked(true);
    modeRow->addWidget(m_keepCenterCheckBox);
    modeRow->addWidget(m_doubleClickCheckBox);
    info->addLayout(modeRow);
    // Right to left puts the tick box to the right of its text.
    for (QCheckBox* box : {m_tCheckBox, m_keepCenterCheckBox, m_doubleClickCheckBox})
        box->setLayoutDirection(Qt::RightToLeft);
    inner->addWidget(m_infowidget);

    m_verticalLayoutLevel = new QVBoxLayout;
    m_verticalLayoutLevel->setContentsMargins(0, 0, 0, 3);
    m_ladder = new LevelQuoteViewC(this);
    m_verticalLayoutLevel->addWidget(m_ladder);
    // Stretch 1 gives the ladder the spare height, as the info panel above is fixed to the height
    // of its rows.
    inner->addLayout(m_verticalLayoutLevel, 1);

    m_positionLabel->setObjectName(QStringLiteral("positionLabel"));
    m_positionValLabel->setObjectName(QStringLiteral("positionValLabel"));
    m_pnlLabel->setObjectName(QStringLiteral("pnlLabel"));
    m_pnlValLabel->setObjectName(QStringLiteral("pnlValLabel"));
    // Comes last, since it writes to labels and boxes created above.
    retranslate();
}

// Sets the fixed captions only. The position and P/L values are left alone, so a language change
// while trading does not wipe them.
void COneClickTradeInputView::retranslate()
{
    setWindowTitle(tr("Form"));
    m_tCheckBox->setText(tr("T+1"));
    m_positionLabel->setText(tr("Position:"));
    m_pnlLabel->setText(tr("Unrealized P/L:"));
    m_keepCenterCheckBox->setText(tr("KeepCenter"));
    m_doubleClickCheckBox->setText(tr("DoubleClick"));
}

void COneClickTradeInputView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TradeBaseWidget::changeEvent(event);
}

// The base class's job slot starts nothing in this input, so it places no order.
void COneClickTradeInputView::doJobSlot(QWidget*) {}

// ------------------------------------------------------------ owner's calls

void COneClickTradeInputView::resetValues()
{
    // Zeros and not "--": updatePosition skips fields that hold "--", so a symbol without a
    // position goes on showing these values.
    m_positionValLabel->setText(QStringLiteral("0"));
    m_pnlValLabel->setText(QStringLiteral("0.00"));
    m_pnlValLabel->setToolTip(QStringLiteral("0.00"));
}

// Returns false, with nothing touched, for the current symbol or a locked line. After true
// everything of the old symbol is gone, and clicks send no order until applyTradeData accepts an
// item of the new one. No symbolChangeSignal is sent, as the owner already knows.
bool COneClickTradeInputView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol || isSymbolLocked())
        return false;
    // What the owner sets is not the user's change: the lines' signals stay
    // inside.
    m_applying = true;
    m_widgetSymbol->setSymbol(symbol);
    m_applying = false;
    m_marketInfoReady = false;
    m_symbol = symbol;
    m_exchange.clear();
    m_tradeData = market_quote::TradeDataItem();
    m_widgetQuantity->resetQuantity();
    m_ladder->clearData();
    resetValues();
    return true;
}

bool COneClickTradeInputView::setAccount(const QString& account)
{
    // The orders go before the lock is tested, so even a false result leaves the ladder without
    // orders until the next setOrderList.
    m_ladder->clearOrders();
    const QString before = m_widgetAccount->getAccount();
    if (m_widgetAccount->isLocked())
        return false;
    m_applying = true;
    const bool selected = m_widgetAccount->setAccount(account);
    m_applying = false;
    // True only for a real change: selecting the account that is already shown gives false.
    return selected && m_widgetAccount->getAccount() != before;
}

// If refilling the list moves the selection, accountChangeSlot still clears the orders and the
// position values, but m_applying keeps the signal from the owner.
void COneClickTradeInputView::setAccountList(const QStringList& accounts)
{
    m_applying = true;
    m_widgetAccount->setAccountList(accounts, false);
    m_applying = false;
}

QString COneClickTradeInputView::getAccount() const
{
    return m_widgetAccount->getAccount();
}

// True means the item belongs to the current symbol, not that it was used: once one item has been
// applied, later ones are ignored until the symbol changes. False marks an item of another symbol,
// such as one arriving late after a switch.
bool COneClickTradeInputView::applyTradeData(const market_quote::TradeDataItem& item)
{
    if (item.symbol != m_symbol)
        return false;
    if (m_marketInfoReady)
        return true;
    m_tradeData = item;
    const market_quote::SecurityInfo& security = item.securityInfo;
    m_exchange = security.exchange;
    const QString name = getSecurityName(security, CLoginDataManager::instance()->getViewParam(kLanguageSetting));
    m_widgetSymbol->setSymbolName(name);
    m_widgetSymbol->setSymbolNameToolTip(name);
    m_widgetQuantity->setLotSize(int(security.lot_size));
    m_ladder->setSpreadTable(item.spreadTable);
    m_ladder->setSecurityInfo(security);
    // Reads m_tradeData, so it must follow the assignment above.
    updateT1CheckBox();
    // Set last, because this flag opens the order path, which relies on the exchange and the
    // spread table being in place.
    m_marketInfoReady = true;
    return true;
}

// Runs when the security data arrives and again for each order that gets past its checks, as the
// session may have turned between the two.
void COneClickTradeInputView::updateT1CheckBox()
{
    if (!checkProductSupport(m_tradeData.securityInfo)) {
        m_tCheckBox->hide();
        return;
    }
    m_tCheckBox->show();
    // The disabled state remembers who ticked the box. At night it is ticked and disabled; the
    // first call by day finds it disabled, clears the tick and enables it; a second call by day
    // finds it enabled and keeps whatever the user chose.
    if (isOutsideHKDayTradingTime()) {
        m_tCheckBox->setChecked(true);
        m_tCheckBox->setEnabled(false);
    } else {
        // A box the night ticked and locked is the user's again by day,
        // released: the day session sends no after-hours flag unasked.
        if (!m_tCheckBox->isEnabled())
            m_tCheckBox->setChecked(false);
        m_tCheckBox->setEnabled(true);
    }
}

// isHidden reports the box's own hide flag, so the box still counts as shown while the whole view
// is off screen. It does not report a hidden parent, which is why compact mode is asked
// separately.
bool COneClickTradeInputView::t1Visible() const
{
    return !m_tCheckBox->isHidden() && !isCompact();
}

// The panel's own hide flag is the state of the compact mode; there is no second flag to keep in
// step.
bool COneClickTradeInputView::isCompact() const
{
    return m_infowidget->isHidden();
}

// "--" stands for no value, and the field then keeps what it showed. With net position "5" and P/L
// "--", the position becomes 5 and the P/L stays as it was.
void COneClickTradeInputView::updatePosition(const UIShowStruct::STPositionInfo& position)
{
    const QString none = QStringLiteral("--");
    if (position.netPosition != none)
        m_positionValLabel->setText(position.netPosition);
    if (position.unrealizedPnl == none)
        return;
    const QString& text = position.unrealizedPnl;
    m_pnlValLabel->setText(text);
    updateWidgetToolTip(m_pnlValLabel, text);
}

void COneClickTradeInputView::setLevelQuot(const market_quote::LevelQuot& quote)
{
    m_ladder->updateLevelQuot(quote);
}

void COneClickTradeInputView::setOrderList(const QList<UIShowStruct::STOrderData>& orders)
{
    m_ladder->updateOrders(orders);
}

void COneClickTradeInputView::setSymbolName(const QString& name)
{
    m_widgetSymbol->setSymbolName(name);
    m_widgetSymbol->setSymbolNameToolTip(name);
}

// A null is ignored and the earlier notifier stays. The notifier is not deleted here, so it must
// outlive its use. Until one is set no order or cancel leaves, because the confirmations go
// through it.
void COneClickTradeInputView::setNotifier(KyMsgNotification::IUiMsgNotification* notifier)
{
    if (notifier)
        m_notifier = notifier;
}

void COneClickTradeInputView::clearQuantity()
{
    m_widgetQuantity->clearQuantity();
}

// setChecked emits no clicked, so the ladder is told directly.
void COneClickTradeInputView::setKeepCenter(bool on)
{
    m_keepCenterCheckBox->setChecked(on);
    m_ladder->setKeepCenter(on);
}

bool COneClickTradeInputView::isKeepCenter() const
{
    return m_keepCenterCheckBox->isChecked();
}

// The early return is enough because the constructor, this setter and the click slot each pass the
// box's state on to the ladder.
void COneClickTradeInputView::setDoubleClick(bool on)
{
    if (on == m_doubleClickCheckBox->isChecked())
        return;
    m_doubleClickCheckBox->setChecked(on);
    m_ladder->setDoubleClickTrade(on);
}

bool COneClickTradeInputView::isDoubleClick() const
{
    return m_doubleClickCheckBox->isChecked();
}

// The call used here is the lock button's toggle, so it may run only when the state differs;
// otherwise it would undo the wanted lock.
void COneClickTradeInputView::setSymbolLock(bool locked)
{
    if (isSymbolLocked() != locked)
        m_widgetSymbol->onBtnSymbolLockClicked();
}

// The lock is read from the combo box's enabled state. Disabling that box for some other reason
// would count as a lock and make setSymbol refuse.
bool COneClickTradeInputView::isSymbolLocked() const
{
    return !m_widgetSymbol->comboBox()->isEnabled();
}

void COneClickTradeInputView::setAccountLock(bool locked)
{
    m_widgetAccount->setLockStatus(locked);
}

bool COneClickTradeInputView::isAccountLocked() const
{
    return m_widgetAccount->isLocked();
}

// ------------------------------------------------------------ user's changes

void COneClickTradeInputView::symbolChangeSlot(const QString& symbol)
{
    // Drops the echo of setSymbol and a repeated choice of the same symbol, which would otherwise
    // throw away loaded data.
    if (m_applying || symbol == m_symbol)
        return;
    m_marketInfoReady = false;
    m_symbol = symbol;
    m_exchange.clear();
    m_tradeData = market_quote::TradeDataItem();
    m_widgetQuantity->resetQuantity();
    m_ladder->clearData();
    resetValues();
    // Comes after the clearing, so data the owner pushes in while handling the signal is not wiped
    // again.
    emit symbolChangeSignal(symbol);
}

// The clearing also applies to changes made by the owner; only the signal is held back for them.
void COneClickTradeInputView::accountChangeSlot(const QString& account)
{
    m_ladder->clearOrders();
    resetValues();
    if (!m_applying)
        emit accountChangeSignal(account);
}

// Without the right the box ends unticked whichever way it was clicked, and it is cleared before
// the message opens.
void COneClickTradeInputView::onTCheckBoxClicked(bool)
{
    uiLog(QStringLiteral("TCheckBox Clicked"));
    if (CSessionInfo::instance()->hasAuthority(kAfterHoursRight))
        return;
    m_tCheckBox->setChecked(false);
    showError(tr("No T+1 permission!"));
}

void COneClickTradeInputView::onCenterCheckBoxClicked()
{
    uiLog(QStringLiteral("KeepCenterCheckBox Clicked"));
    m_ladder->setKeepCenter(m_keepCenterCheckBox->isChecked());
}

void COneClickTradeInputView::onDoubleClickCheckBoxClicked()
{
    uiLog(QStringLiteral("DoubleClickCheckBox Clicked"));
    m_ladder->setDoubleClickTrade(m_doubleClickCheckBox->isChecked());
}

// Switches between the full panel and the ladder alone. The title then carries the hidden inputs,
// for example "A1 | 700 | 100" for account A1, symbol 700 and quantity 100; going back sends an
// empty title. With no account, no symbol or quantity 0 the call does nothing.
void COneClickTradeInputView::onChangeMod(const QString&)
{
    const QString account = getAccount();
    const int quantity = m_widgetQuantity->getQuantity();
    if (account.isEmpty() || m_symbol.isEmpty() || quantity == 0)
        return;
    if (m_infowidget->isHidden()) {
        m_infowidget->show();
        emit updateTitleInfo(QString());
    } else {
        m_infowidget->hide();
        emit updateTitleInfo(QStringLiteral("%1 | %2 | %3").arg(account, m_symbol).arg(quantity));
    }
}

// ------------------------------------------------------------ orders

void COneClickTradeInputView::showError(const QString& text)
{
    CommonMessageBox box(1, tr("Error"), text, this);
    execQuestion(box, 0);
}

// Without a notifier the text is dropped.
void COneClickTradeInputView::tip(const QString& text)
{
    if (m_notifier)
        m_notifier->notify(14, text, QVariant());
}

// Compares the symbol and account taken before a question with those shown now, as either may
// change while the question is open.
bool COneClickTradeInputView::stillCurrent(const QString& symbol, const QString& account, const char* step) const
{
    return PositionOperate::sameTargetAfterQuestion("COneClickTradeInputView", step, symbol, account, m_symbol,
                                                    getAccount(), m_notifier);
}

namespace {

// A missing connection manager counts as not connected.
bool tradeConnected()
{
    CUIConnectServerManage* connection = CUIDataManage::instance()->getUIConnectServerManage();
    return connection && connection->m_duvConnected;
}

// A free function has no tr() of the class, so the context is named by hand. The source text is
// the translation key, its double space included.
void notifyTradeServerDown()
{
    if (auto* notifier = COrderMsgAnalysisManage::instance()->notifier())
        notifier->notify(14, QCoreApplication::translate("COneClickTradeInputView", "Trade server is not  connected"),
                         QVariant());
}

} // namespace

// The gate is asked before the connection, so a press it ignores does not bring up the server
// message either.
OrderPressGate::Press COneClickTradeInputView::startRequest(const char* what)
{
    OrderPressGate::Press press = m_press.press(what);
    if (!press)
        return nullptr;
    if (!tradeConnected()) {
        notifyTradeServerDown();
        return nullptr;
    }
    return press;
}

void COneClickTradeInputView::on_oneClick_addOrder(int direction, double price, double)
{
    uiLog(QStringLiteral("levelQuoteViewC price clicked"));
    // The buy and the sell column are inputs of their own: a double click
    // on one right after an order from the other is an order too.
    const OrderPressGate::Press press = startRequest(direction == 0 ? "buy column click" : "sell column click");
    // The press stays in this local until the function returns, which keeps questionOpen true
    // through the questions below.
    if (!press)
        return;
    if (m_symbol.isEmpty()) {
        showError(tr("The securities code is empty!"));
        return;
    }
    if (!m_marketInfoReady) {
        tip(tr("Failed to obtain market information, unable to trade!"));
        return;
    }
    // The price is the one the ladder recorded for the pressed row; an empty
    // row or a price off the contract's steps sends nothing.
    if (!takesClickedPrice(price) || !m_tradeData.spreadTable.isValidPrice(price)) {
        uiLog(QStringLiteral("clicked price %1 is no price of %2, nothing sent").arg(price).arg(m_symbol));
        return;
    }
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        tip(tr("Failed to obtain user information"));
        return;
    }
    QString refusal;
    // The refusal text decides here, not the return value, so it has to start out empty.
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, m_exchange);
    if (!refusal.isEmpty()) {
        showError(refusal);
        return;
    }
    // Everything the request carries is fixed here, before any question.
    const QString symbol = m_symbol;
    const QString account = getAccount();
    const market_quote::SecurityInfo security = m_tradeData.securityInfo;
    // The order goes to the main contract, while the ladder's own symbol is kept for stillCurrent;
    // comparing the contract with m_symbol would fail wherever the two differ.
    const QString orderSymbol = SecurityBaseInfoManage::instance()->getMainContract(symbol);
    const double quantity = double(m_widgetQuantity->getQuantity());
    if (quantity < kZero) {
        showError(tr("The quantity is empty!"));
        return;
    }
    // Must precede the two reads below, since it can show, hide, tick or release the box.
    updateT1CheckBox();
    const bool t1Shown = t1Visible();
    const bool t1 = t1Shown && m_tCheckBox->isChecked();

    STAddOrderRequest request;
    request.account = account;
    request.clientId = login.clientId;
    request.symbol = orderSymbol;
    // Direction 0 is the buy side and any other value the sell side, the same split as in the
    // press names and the Long or Short text.
    request.orderType = direction == 0 ? 0 : 1;
    request.quantity = quantity;
    request.price = price;
    request.instruction = 0;
    request.instruction2 = t1 ? kAfterHoursBit : 0;
    request.exchange = m_exchange;
    request.runner = login.clientId;

    OrderConfirmInfo info;
    info.account = account;
    info.symbol = orderSymbol;
    // Only the text in the question is converted; the request keeps the clicked number.
    info.price = security.is_converted_score
                     ? formatFractionPrice(price, security.price_multiplier, security.price_decimal)
                     : formatDouble(price);
    info.quantity = formatDouble(quantity);
    info.direction = direction == 0 ? tr("Long") : tr("Short");
    if (t1Shown)
        info.tPlusOne = t1 ? tr("Yes") : tr("No");

    QString warning;
    if (checkQuantityWarning(orderSymbol.toUtf8(), quantity, warning)) {
        CommonMessageBox box(0, tr("Warning"), warning);
        if (execQuestion(box, QFontInfo(font()).pixelSize()) != QDialog::Accepted
            || !stillCurrent(symbol, account, "quantity warning"))
            return;
    }
    // A missing notifier counts as a no, so an order never leaves without its confirmation.
    if (!m_notifier || !m_notifier->notify(9, QString(), QVariant::fromValue(info)))
        return;
    if (!stillCurrent(symbol, account, "confirmation"))
        return;
    // The request was filled before the questions, so a quantity edited meanwhile does not alter
    // what was confirmed.
    emit addOrderSignal(QVariant::fromValue(request));
}

// Does not ask for market data, exchange rights or a quantity, so orders can be cancelled before
// the security data has arrived.
void COneClickTradeInputView::on_oneClick_cancelOrder(int direction, const QStringList& orderNumbers, int kind)
{
    const OrderPressGate::Press press = startRequest(direction == 0 ? "buy column cancel" : "sell column cancel");
    if (!press)
        return;
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        tip(tr("Failed to obtain user information"));
        return;
    }
    // The orders are those of the gesture, each once.
    QStringList numbers;
    // Keeps the first of each number in order: "7", "", "7", "9" becomes "7", "9".
    for (const QString& number : orderNumbers) {
        if (!number.isEmpty() && !numbers.contains(number))
            numbers.append(number);
    }
    if (numbers.isEmpty()) {
        uiLog(QStringLiteral("cancel gesture without orders, nothing asked"));
        return;
    }
    const QString symbol = m_symbol;
    const QString account = getAccount();
    const QString side = direction == 0 ? tr("long") : tr("short");
    // The kind changes only the wording of the question; the same collected numbers are cancelled
    // either way.
    const bool asked = kind != 0
                           ? m_notifier && m_notifier->notify(
                                 10, tr("Do you want to cancel %1 direction orders?").arg(side), QVariant())
                           : m_notifier && m_notifier->notify(
                                 11, tr("Do you want to cancel all %1 direction orders?").arg(side), QVariant());
    if (!asked || !stillCurrent(symbol, account, "cancel confirmation"))
        return;
    // One signal goes out per order, carrying the order number and the client but no symbol or
    // account.
    for (const QString& number : numbers) {
        STCancelOrderRequest cancel;
        cancel.runner = login.clientId;
        cancel.clientId = login.clientId;
        cancel.orderNo = number;
        emit cancelOrderSignal(QVariant::fromValue(cancel));
    }
}
