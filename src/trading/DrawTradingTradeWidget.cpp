/*
 * Builds the order column of the chart-trade page and keeps its labels, buttons and inputs in step
 * with the account, the symbol, the quotes and the position records. A symbol change wipes the
 * figures of the old symbol and drops a waiting position operation; the first trade data for the
 * new symbol then sets up the inputs, and m_marketInfo marks that this has happened. Later records
 * refresh the quotes and re-apply the followed price. Entry, loss and profit prices pass between
 * the inputs and the chart in both directions, snapped to the spread table. A position operation
 * waits for the order cache under m_pending and a timer, and hiding the page ends it.
 */
#include "DrawTradingTradeWidget.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>

#include "AccountLineView.h"
#include "AlgoTradeView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "EntryOrderWidget.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SubTradeWidget.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"
#include "WindowId.h"

namespace {

constexpr uint32_t kAfterHoursBit = 0x200;
// Ten seconds, in milliseconds. The warning logged on time-out spells out "10 s" in its own text,
// so a change here needs a change there.
constexpr int kPendingLimitMs = 10000;

void logDebug(const QString& text)
{
    LOG_DEBUG("ui", QStringLiteral("[CDrawTradingTradeWdgt] ") + text);
}

// Asks the login data at each call and keeps no copy, so a changed setting shows the next time a
// caller uses it: the font size with the next position record, the name form with the first trade
// data after a symbol change.
int userSetting(int id)
{
    return CLoginDataManager::instance()->getViewParam(id);
}

// The room a field's name keeps before its value, as the order inputs below
// keep it.
constexpr int kNameGap = 3;

// The position and P/L names one width, the widest name's and its gap (at
// least the form's 50 px), so that their values start in one column.
void alignNames(QLabel* first, QLabel* second)
{
    const auto needs = [](QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + kNameGap; };
    const int width = qMax(50, qMax(needs(first), needs(second)));
    first->setMinimumWidth(width);
    second->setMinimumWidth(width);
}

} // namespace

CDrawTradingTradeWdgt::CDrawTradingTradeWdgt(QWidget* parent) : TradeBaseWidget(parent)
{
    // Has to come first: the calls below use the child widgets it creates. The view id likewise
    // has to exist before the order callback is registered under it.
    buildForm();
    m_viewId = nextViewId();
    setStyleNames();
    m_cmbType->addItem(tr("BBO"));
    resetQuoteLabel();
    m_ckbAHFT->setChecked(isOutsideHKDayTradingTime());
    // The user cannot tick the box; its state comes from the clock and the product, through
    // updateT1Box.
    m_ckbAHFT->setEnabled(false);
    CSubTradeWidget::accountBridge()->addAccountListObserver(this);
    CSubTradeWidget::orderBridge()->addOrderDataCallback(m_viewId, this);
    // Records that the bridge holds this object, so that showEvent does not register it a second
    // time and hideEvent and the destructor know whether there is something to remove.
    m_callbackRegistered = true;

    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(kPendingLimitMs);
    connect(&m_pendingTimer, &QTimer::timeout, this, [this] {
        LOG_WARN("ui", QStringLiteral("[CDrawTradingTradeWdgt] no order-cache answer within 10 s, position "
                                      "operation dropped"));
        // Copied before clearPending runs, so that the message can still name the symbol whatever
        // becomes of m_pending.
        const QString symbol = m_pending.symbol;
        clearPending(QStringLiteral("time-out"));
        PositionOperate::tellNoOrdersAnswer("CDrawTradingTradeWdgt", symbol);
    });

    connect(m_btnBuy, &QPushButton::clicked, this, &CDrawTradingTradeWdgt::OnBtnBuyClicked);
    connect(m_btnSell, &QPushButton::clicked, this, &CDrawTradingTradeWdgt::OnBtnSellClicked);
    connect(m_btnRevPosition, &QPushButton::clicked, this, &CDrawTradingTradeWdgt::OnBtnRevPositionClicked);
    connect(m_btnClearPosition, &QPushButton::clicked, this, &CDrawTradingTradeWdgt::OnBtnClearPositionClicked);
    connect(m_accountWidget, &AccountLineView::accountChangeSignal, this,
            &CDrawTradingTradeWdgt::OnAccountComboBoxIndexChangedSlot);
    connect(m_symbolWidget, &SymbolLineView::symbolChangeSignal, this, &CDrawTradingTradeWdgt::OnSymbolChangedSlot);
    // Signal connected to signal: a change of either lock is passed on unchanged, with no slot of
    // this class in between.
    connect(m_symbolWidget, &SymbolLineView::lockStatusChangedSignal, this,
            &CDrawTradingTradeWdgt::lockStatusChangedSignal);
    connect(m_accountWidget, &AccountLineView::lockStatusChangedSignal, this,
            &CDrawTradingTradeWdgt::accountLockChangedSignal);
    connect(m_pWdgtEntryOrder, &CEntryOrderWdgt::btnPriceClickedSignal, this,
            &CDrawTradingTradeWdgt::OnFollowPriceBtnClicked);
    connect(m_pWdgtEntryOrder, &CEntryOrderWdgt::lossPriceChangeSignal, this,
            &CDrawTradingTradeWdgt::OnEntryOrderWdgtSpbLossPriceValueChanged);
    connect(m_pWdgtEntryOrder, &CEntryOrderWdgt::profitPriceChangeSignal, this,
            &CDrawTradingTradeWdgt::OnEntryOrderWdgtSpbProfitPriceValueChanged);
    connect(m_pWdgtEntryOrder, &CEntryOrderWdgt::orderPriceChangeSignal, this,
            &CDrawTradingTradeWdgt::OnEntryOrderWdgtOrderPriceValueChanged);
    // The other half of refillEntryPrice: while the user is editing the line it holds back, and
    // this signal gives it another chance once the user has left.
    connect(m_pWdgtEntryOrder->orderPriceLine(), &SymbolPriceLineView::userLeftSignal, this,
            &CDrawTradingTradeWdgt::refillEntryPrice);

    // The order of the appends is the order of the chain: account, symbol, type, the entry inputs,
    // then Long and Short. The two entries marked true are the two buttons that doJobSlot acts on.
    QVector<FocusChainItem> chain;
    chain.append({m_accountWidget->getAccountComboBox(), false});
    chain.append({m_symbolWidget->lineEdit(), false});
    chain.append({m_cmbType, false});
    for (QWidget* input : m_pWdgtEntryOrder->getInputWidgets())
        chain.append({input, false});
    chain.append({m_btnBuy, true});
    chain.append({m_btnSell, true});
    setFocusChain(chain);
    // Starts with a flat position, which also hides Reverse and Close All until a position record
    // arrives.
    resetPosition();
}

CDrawTradingTradeWdgt::~CDrawTradingTradeWdgt()
{
    // Both bridges were handed this pointer, so it has to be taken back before the object goes.
    // The order callback may already have been removed when the page was hidden, hence the flag.
    CSubTradeWidget::accountBridge()->removeAccountListObserver(this);
    if (m_callbackRegistered)
        CSubTradeWidget::orderBridge()->removeOrderDataCallback(m_viewId);
}

void CDrawTradingTradeWdgt::buildForm()
{
    setObjectName(QStringLiteral("CDrawTradingTradeWdgt"));
    resize(272, 489);
    setMinimumSize(270, 0);
    // 16777215 is Qt's largest widget size, which means no limit on the height; the width stays
    // between 270 and 272.
    setMaximumSize(272, 16777215);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    outer->addLayout(column);
    // The stretch takes up the spare height, so the column stays at the top when the page is
    // taller than its content.
    outer->addStretch(1);

    auto* lines = new QVBoxLayout;
    lines->setObjectName(QStringLiteral("verticalLayout_3"));
    lines->setSpacing(0);
    lines->setContentsMargins(14, 6, 14, 0);
    m_accountWidget = new AccountLineView(this);
    m_accountWidget->setObjectName(QStringLiteral("m_accountWidget"));
    m_accountWidget->setFixedHeight(52);
    m_symbolWidget = new SymbolLineView(this);
    m_symbolWidget->setObjectName(QStringLiteral("m_symbolWidget"));
    m_symbolWidget->setFixedHeight(52);
    lines->addWidget(m_accountWidget);
    lines->addWidget(m_symbolWidget);
    column->addLayout(lines);

    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setSpacing(0);
    body->setContentsMargins(14, 0, 14, 0);
    auto* positionRow = new QHBoxLayout;
    positionRow->setContentsMargins(0, 0, 20, 0);
    m_lblTotalProfitTip = new QLabel(this);
    m_lblTotalProfitTip->setMinimumWidth(50);
    m_lblTotalProfitTip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblTotalProfit = new CommonLabel(this);
    m_lblTotalProfit->setMinimumSize(120, 30);
    m_lblTotalProfit->setMaximumHeight(30);
    m_ckbAHFT = new CCheckBox(this);
    // Keeps the box out of keyboard and mouse focus, as is done for Reverse and Close All below,
    // so that using them does not take the focus from an input.
    m_ckbAHFT->setFocusPolicy(Qt::NoFocus);
    positionRow->addWidget(m_lblTotalProfitTip);
    positionRow->addWidget(m_lblTotalProfit);
    positionRow->addStretch(1);
    positionRow->addWidget(m_ckbAHFT);
    body->addLayout(positionRow);

    auto* pnlRow = new QHBoxLayout;
    m_lblPositionProfitTip = new QLabel(this);
    m_lblPositionProfitTip->setMinimumWidth(50);
    m_lblPositionProfitTip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblTotalPNL = new QLabel(this);
    m_lblTotalPNL->setFixedHeight(30);
    pnlRow->addWidget(m_lblPositionProfitTip);
    pnlRow->addWidget(m_lblTotalPNL);
    pnlRow->addStretch(1);
    body->addLayout(pnlRow);

    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->setSpacing(12);
    buttonsRow->setContentsMargins(0, 2, 30, 10);
    buttonsRow->addStretch(1);
    m_btnRevPosition = new QPushButton(this);
    m_btnRevPosition->setObjectName(QStringLiteral("btnRevPosition"));
    m_btnClearPosition = new QPushButton(this);
    m_btnClearPosition->setObjectName(QStringLiteral("btnClearOpsition"));
    for (QPushButton* b : {m_btnRevPosition, m_btnClearPosition}) {
        b->setFixedSize(85, 28);
        b->setFocusPolicy(Qt::NoFocus);
        buttonsRow->addWidget(b);
    }
    body->addLayout(buttonsRow);

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(1);
    typeRow->setContentsMargins(0, 0, 0, 6);
    m_lblType = new QLabel(this);
    m_lblType->setFixedWidth(30);
    m_lblType->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_cmbType = new CCommonComboBox(this);
    m_cmbType->setMinimumSize(182, 28);
    m_cmbType->setMaximumHeight(28);
    typeRow->addWidget(m_lblType);
    typeRow->addWidget(m_cmbType);
    typeRow->addStretch(1);
    body->addLayout(typeRow);

    m_pWdgtEntryOrder = new CEntryOrderWdgt(this);
    m_pWdgtEntryOrder->setObjectName(QStringLiteral("m_pWdgtEntryOrder"));
    m_pWdgtEntryOrder->setMaximumWidth(270);
    body->addWidget(m_pWdgtEntryOrder);
    column->addLayout(body);

    m_lblBuySellPrice = new QLabel(this);
    m_lblBuySellPrice->setAlignment(Qt::AlignCenter);
    column->addWidget(m_lblBuySellPrice);

    auto* buttonHost = new QWidget(this);
    buttonHost->setObjectName(QStringLiteral("widget"));
    auto* sideRow = new QHBoxLayout(buttonHost);
    sideRow->setSpacing(12);
    sideRow->setContentsMargins(0, 10, 0, 10);
    m_btnBuy = new QPushButton(buttonHost);
    m_btnSell = new QPushButton(buttonHost);
    for (QPushButton* b : {m_btnBuy, m_btnSell}) {
        b->setFixedSize(110, 34);
        sideRow->addWidget(b);
    }
    column->addWidget(buttonHost);
    // Comes last because it sets texts on labels and buttons from all the rows above, which have
    // to exist by then.
    retranslate();
}

// Sets the texts again from tr(), since a text set earlier does not follow a new language by
// itself. It serves both the first build and changeEvent, and ends by measuring the two names anew
// because their lengths change with the language.
void CDrawTradingTradeWdgt::retranslate()
{
    setWindowTitle(tr("Form"));
    m_lblTotalProfitTip->setText(tr("Position:"));
    m_ckbAHFT->setText(tr("T+1"));
    m_lblPositionProfitTip->setText(tr("P/L:"));
    m_btnRevPosition->setText(tr("Reverse"));
    m_btnClearPosition->setText(tr("Colse All"));
    m_lblType->setText(tr("Type"));
    m_btnBuy->setText(tr("Long"));
    m_btnSell->setText(tr("Short"));
    alignNames(m_lblTotalProfitTip, m_lblPositionProfitTip);
}

// Gives the widgets the object names that style sheet rules can select by. Several widgets share
// one name, so a name does not identify a single child.
void CDrawTradingTradeWdgt::setStyleNames()
{
    m_lblType->setObjectName(QStringLiteral("lblTip"));
    m_cmbType->setObjectName(QStringLiteral("comboBox"));
    m_btnSell->setObjectName(QStringLiteral("btnSell"));
    m_btnBuy->setObjectName(QStringLiteral("btnBuy"));
    m_ckbAHFT->setObjectName(QStringLiteral("chkManual"));
    m_lblTotalProfitTip->setObjectName(QStringLiteral("lblTip"));
    m_lblTotalProfit->setObjectName(QStringLiteral("lblContext"));
    m_lblPositionProfitTip->setObjectName(QStringLiteral("lblTip"));
    m_lblTotalPNL->setObjectName(QStringLiteral("lblContext"));
    m_lblBuySellPrice->setObjectName(QStringLiteral("lblBuySellPrice"));
    for (QPushButton* b : {m_btnRevPosition, m_btnClearPosition}) {
        // Replaces the separate names that buildForm gave these two buttons; after construction
        // they can no longer be found under those.
        b->setObjectName(QStringLiteral("btnPage"));
        b->setProperty("Selected", QStringLiteral("false"));
        // Qt does not re-evaluate style sheet rules when a dynamic property changes on a widget
        // that is already polished; taking the style off and putting it on again makes the new
        // property count.
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    QFont larger = font();
    // pixelSize() is -1 for a font whose size was set in points. Adding 1 would then give 0, which
    // QFont does not accept, so such a font is used as it is.
    if (larger.pixelSize() > 0)
        larger.setPixelSize(larger.pixelSize() + 1);
    m_lblTotalProfitTip->setFont(larger);
    m_lblTotalProfit->setFont(larger);
    // The position name has just received the larger font, so the width worked out in buildForm
    // may be too small for it.
    alignNames(m_lblTotalProfitTip, m_lblPositionProfitTip);
}

// ---------------------------------------------------------------- the page

QString CDrawTradingTradeWdgt::getCurAccount() const
{
    return m_accountWidget->getAccount();
}

bool CDrawTradingTradeWdgt::isAccountLock() const
{
    return m_accountWidget->isLocked();
}

void CDrawTradingTradeWdgt::setAccountLock(bool locked)
{
    m_accountWidget->setLockStatus(locked);
}

// The page keeps no lock flag of its own for the symbol; a disabled combo box is what counts as
// locked.
bool CDrawTradingTradeWdgt::symbolLocked() const
{
    return !m_symbolWidget->comboBox()->isEnabled();
}

void CDrawTradingTradeWdgt::setSymbolLock(bool locked)
{
    // The click handler toggles the lock, so it may be called only when the state differs; calling
    // it on a line already in the wanted state would undo the lock.
    if (symbolLocked() != locked)
        m_symbolWidget->onBtnSymbolLockClicked();
}

void CDrawTradingTradeWdgt::setAccount(const QString& account)
{
    // When the line does not switch to the account, the wish is kept in m_account, and the next
    // onUpdateAccountList whose list contains it selects it.
    if (m_accountWidget->isLocked() || account == m_accountWidget->getAccount() ||
        !m_accountWidget->setAccount(account))
        m_account = account;
    resetPosition();
}

bool CDrawTradingTradeWdgt::setSymbolPrice(const SymbolPriceMsg& msg)
{
    // False means the message is for another symbol. A price that takesClickedPrice turns down
    // still returns true and leaves the inputs as they were.
    if (msg.symbol != m_symbolWidget->getSymbol())
        return false;
    if (!takesClickedPrice(msg.price))
        return true;
    // Whole quantities are compared before and after the message, and the result picks the focus:
    // with 5 before and 5 after, setInputFocus gets 1; with 5 before and 8 after, it gets 0.
    const int before = int(m_pWdgtEntryOrder->getQuantity());
    m_pWdgtEntryOrder->setOrderPrice(msg.price);
    m_pWdgtEntryOrder->setQuantity(msg.quantity);
    m_pWdgtEntryOrder->setInputFocus(int(m_pWdgtEntryOrder->getQuantity()) == before ? 1 : 0);
    return true;
}

void CDrawTradingTradeWdgt::getViewParam(QJsonObject& params) const
{
    params.insert(QStringLiteral("isAccountLock"), isAccountLock());
    params.insert(QStringLiteral("isSymbolLock"), symbolLocked());
    params.insert(QStringLiteral("account"), getCurAccount());
}

void CDrawTradingTradeWdgt::setViewParam(const QJsonObject& params)
{
    // A lock whose key is absent stays as it is. The account that getViewParam writes is not
    // applied here.
    if (params.contains(QStringLiteral("isAccountLock")))
        setAccountLock(params.value(QStringLiteral("isAccountLock")).toBool());
    if (params.contains(QStringLiteral("isSymbolLock")))
        setSymbolLock(params.value(QStringLiteral("isSymbolLock")).toBool());
}

void CDrawTradingTradeWdgt::onHotkeyTrigger(int id)
{
    if (!isVisible())
        return;
    // The buttons are disabled while a position operation waits: a held
    // key sends no second query.
    // Each key is an input of its own, apart from the button it stands for.
    if (id == 11 && m_btnRevPosition->isEnabled())
        startPositionOperation(Reverse, "hot key 11");
    else if (id == 12 && m_btnClearPosition->isEnabled())
        startPositionOperation(CloseAll, "hot key 12");
}

void CDrawTradingTradeWdgt::onUpdateAccountList(const QStringList& accounts)
{
    const bool locked = m_accountWidget->isLocked();
    // The lock is lifted while the list is replaced and the remembered account chosen, then put
    // back as it was found.
    m_accountWidget->setLockStatus(false);
    m_accountWidget->setAccountList(accounts, false);
    if (accounts.contains(m_account))
        m_accountWidget->setAccount(m_account);
    m_accountWidget->setLockStatus(locked);
    // Read back from the line, because the remembered account may be missing from the new list.
    // The signal that follows goes out even when the account is the same as before.
    m_account = m_accountWidget->getAccount();
    emit accountChangedSignal(m_account);
}

void CDrawTradingTradeWdgt::OnAccountComboBoxIndexChangedSlot(const QString& account)
{
    logDebug(QStringLiteral("Account change,account=%1").arg(account));
    m_account = account;
    resetPosition();
    // The operation was asked for under the previous account, so an answer that comes now must not
    // be carried out for the new one.
    clearPending(QStringLiteral("account changed"));
    emit accountChangedSignal(account);
}

void CDrawTradingTradeWdgt::OnSymbolChangedSlot(const QString& symbol)
{
    // The same symbol again changes nothing; without this return, the inputs and a waiting
    // operation would be lost for no change.
    if (symbol == m_symbol)
        return;
    logDebug(QStringLiteral("Symbol change,symbol=[%1]").arg(symbol));
    m_symbol = symbol;
    resetPosition();
    resetQuoteLabel();
    // Until the next record for the new symbol arrives, m_tradeData still holds the old one. The
    // cleared flag stops the price following and the refill from using it, and makes
    // updateTradeData set up the inputs again.
    m_marketInfo = false;
    m_pWdgtEntryOrder->resetInput();
    clearPending(QStringLiteral("symbol changed"));
    // Sent last, so that a receiver asking this page finds the new symbol and the cleared state.
    emit symbolChangedSignal(symbol);
}

// The way in for a symbol set from outside. It resets the same state as OnSymbolChangedSlot but
// does not emit symbolChangedSignal, so the change is not reported back. A locked symbol line
// refuses it.
void CDrawTradingTradeWdgt::setSymbol(const QString& symbol)
{
    if (symbolLocked() || symbol == m_symbol)
        return;
    resetPosition();
    m_symbol = symbol;
    {
        // Blocks the signals of the symbol line for this scope, so that OnSymbolChangedSlot does
        // not run for a change made here.
        const QSignalBlocker quiet(m_symbolWidget);
        m_symbolWidget->setSymbol(symbol);
    }
    m_pWdgtEntryOrder->resetInput();
    resetQuoteLabel();
    m_marketInfo = false;
    clearPending(QStringLiteral("symbol changed"));
}

void CDrawTradingTradeWdgt::resetQuoteLabel()
{
    m_lblBuySellPrice->setText(tr("Bid1:") + QStringLiteral("--") + tr(" / Ask1:") + QStringLiteral("--"));
}

void CDrawTradingTradeWdgt::updateQuoteLabel(bool coloured)
{
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    const bool right = !coloured || hasQuoteDisplayRight(security);
    // Gives the text for one side of the book from its first level. An empty side, a volume of
    // zero or less, or a price the spread table does not accept shows as "--"; a first level with
    // price 100 and volume 0 therefore shows no price.
    auto level = [&](const QVector<market_quote::LevelItem>& levels) {
        if (levels.isEmpty() || !right)
            return QStringLiteral("--");
        const market_quote::LevelItem& first = levels.first();
        if (first.volume <= 0 || !m_tradeData.spreadTable.isValidPrice(first.price))
            return QStringLiteral("--");
        return formatPriceBySecurity(security, m_tradeData.spreadTable, first.price, 0);
    };
    const QString bid = level(m_tradeData.levelQuot.bidLevels);
    const QString ask = level(m_tradeData.levelQuot.askLevels);
    if (coloured)
        m_lblBuySellPrice->setText(tr("Bid1:") + QStringLiteral("<font color = #0078FF>%1</font>").arg(bid) +
                                   tr(" / Ask1:") + QStringLiteral("<font color = #FFA800>%1</font>").arg(ask));
    else
        m_lblBuySellPrice->setText(tr("Bid1:") + bid + tr(" / Ask1:") + ask);
}

void CDrawTradingTradeWdgt::updateTradeData(const market_quote::TradeDataItem& data)
{
    if (data.symbol == m_symbol) {
        m_tradeData = data;
        updateQuoteLabel(true);
        // Done once per symbol, on its first record. Later records leave the inputs and the name
        // alone and only replace m_tradeData and the quotes.
        if (!m_marketInfo) {
            m_pWdgtEntryOrder->setTradeData(data);
            const QString name = getSecurityName(data.securityInfo, userSetting(3));
            m_symbolWidget->setSymbolName(name);
            m_symbolWidget->setSymbolNameToolTip(name);
            updateT1Box();
        }
        m_marketInfo = true;
    }
    // Applies the last chosen price source to the stored record, so the entry price moves with the
    // market. It has to come after m_marketInfo is set, or the first record would be ignored.
    OnFollowPriceBtnClicked(m_followType);
}

void CDrawTradingTradeWdgt::updateT1Box()
{
    // Shown for the HKFE products that trade after hours; ticked outside
    // the Hong Kong day session, by the rules clock, at every press.
    const bool supported = checkProductSupport(m_tradeData.securityInfo);
    m_ckbAHFT->setVisible(supported);
    // The tick is cleared along with hiding the box, so an unsupported product cannot keep the
    // tick of the symbol before it.
    m_ckbAHFT->setChecked(supported && isOutsideHKDayTradingTime());
}

uint32_t CDrawTradingTradeWdgt::getAfterHoursFlag()
{
    // The clock may have crossed a session border since the last update, so the box is brought up
    // to date before it is read.
    if (m_marketInfo)
        updateT1Box();
    // isHidden() is true only when the box itself was hidden. isVisible() would also be false
    // whenever the page around it is not shown, and the flag would then be lost.
    return !m_ckbAHFT->isHidden() && m_ckbAHFT->isChecked() ? kAfterHoursBit : 0;
}

void CDrawTradingTradeWdgt::OnFollowPriceBtnClicked(int type)
{
    if (!m_marketInfo)
        return;
    // Remembered so that updateTradeData can repeat the choice with each record. A type that
    // matches none of the cases, or a side with no levels, leaves the entry price as it is.
    m_followType = type;
    const auto& bids = m_tradeData.levelQuot.bidLevels;
    const auto& asks = m_tradeData.levelQuot.askLevels;
    if (type == CEntryOrderWdgt::Bid1 && !bids.isEmpty())
        m_pWdgtEntryOrder->setOrderPrice(bids.first().price);
    else if (type == CEntryOrderWdgt::Ask1 && !asks.isEmpty())
        m_pWdgtEntryOrder->setOrderPrice(asks.first().price);
    else if (type == CEntryOrderWdgt::Latest)
        m_pWdgtEntryOrder->setOrderPrice(m_tradeData.lastPrice);
    // Catches a source that gave no usable price: if the best bid is 0, the entry line would hold
    // 0, and the last price takes its place.
    refillEntryPrice();
}

void CDrawTradingTradeWdgt::refillEntryPrice()
{
    if (!m_marketInfo)
        return;
    // An emptied entry price takes the last price, but not under the user's
    // hands: the digits typed next would join the refilled text (the line
    // refills when the user leaves it).
    const double entry = m_pWdgtEntryOrder->getOrderPrice();
    // The narrow range around zero stands for an empty line and allows for rounding. 0.01 counts
    // as a real price, and so does a negative one such as -0.5.
    if (entry > -1e-7 && entry < 1e-6 && !m_pWdgtEntryOrder->orderPriceLine()->isInUserHands())
        m_pWdgtEntryOrder->setOrderPrice(m_tradeData.lastPrice);
}

// ---------------------------------------------------------------- position

void CDrawTradingTradeWdgt::resetPosition()
{
    m_positionQuantity = 0;
    m_lblTotalProfit->setText(QStringLiteral("0 PL 0.00"));
    m_lblTotalProfit->setToolTip(QStringLiteral("0 PL 0.00"));
    m_lblTotalPNL->setText(QStringLiteral("0.00"));
    // Hidden directly, since the quantity has just been set to 0; whether they are enabled is left
    // to updatePositionButtons.
    m_btnRevPosition->hide();
    m_btnClearPosition->hide();
}

void CDrawTradingTradeWdgt::updatePositionItemData(const UIShowStruct::STPositionInfo& record)
{
    // Records are matched by main contract, not by m_symbol itself; those for other contracts are
    // ignored.
    if (SecurityBaseInfoManage::instance()->getMainContract(m_symbol) != record.symbol)
        return;
    const QString text = QStringLiteral("%1 PL %2").arg(record.netPosition, record.unrealizedPnl);
    // This font serves only to measure the text and is not set on the label.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(UiData::getFontSize(userSetting(5)));
    const QFontMetrics metrics(font);
    // The room is the label's width plus 10 px: at 120 px, a text of 125 px stays whole and one of
    // 140 px is cut to 130 with an ellipsis. The tooltip is given the full text either way.
    const int room = m_lblTotalProfit->width() + 10;
    m_lblTotalProfit->setText(metrics.horizontalAdvance(text) > room ? metrics.elidedText(text, Qt::ElideRight, room)
                                                                     : text);
    updateWidgetToolTip(m_lblTotalProfit, text);
    m_lblTotalPNL->setText(record.pnl);
    m_positionQuantity = record.netPosition.toDouble();
    updatePositionButtons();
}

void CDrawTradingTradeWdgt::updatePositionButtons()
{
    int type = m_tradeData.securityInfo.prod_type;
    // A position record can arrive before the first trade data, when m_tradeData does not yet
    // describe this symbol. The product type then comes from the base information, and if that has
    // none, type 2 is assumed, which lets Reverse be shown.
    if (!m_marketInfo) {
        market_quote::SecurityInfo info;
        type = SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info) ? info.prod_type : 2;
    }
    // The sign only tells long from short, so -2 counts as held just as 2 does; the tolerance
    // absorbs rounding around zero.
    const bool held = std::fabs(m_positionQuantity) > 1e-9;
    m_btnRevPosition->setVisible(held && (type == 2 || type == 3));
    m_btnClearPosition->setVisible(held);
    // While an operation waits, both buttons are disabled, and onHotkeyTrigger relies on this same
    // state to refuse its keys.
    m_btnRevPosition->setEnabled(!m_pending.active);
    m_btnClearPosition->setEnabled(!m_pending.active);
}

// ---------------------------------------------------------------- chart link

void CDrawTradingTradeWdgt::emitPrices(int edited)
{
    double prices[3] = {m_pWdgtEntryOrder->getOrderPrice(), m_pWdgtEntryOrder->getLossPrice(),
                        m_pWdgtEntryOrder->getProfitPrice()};
    prices[edited] = m_tradeData.spreadTable.adjustToValidPrice(prices[edited], 1);
    emit UpdateStopLossProfitPrice(prices[0], prices[1], prices[2]);
}

void CDrawTradingTradeWdgt::OnEntryOrderWdgtOrderPriceValueChanged() { emitPrices(0); }
void CDrawTradingTradeWdgt::OnEntryOrderWdgtSpbLossPriceValueChanged() { emitPrices(1); }
void CDrawTradingTradeWdgt::OnEntryOrderWdgtSpbProfitPriceValueChanged() { emitPrices(2); }

void CDrawTradingTradeWdgt::onUpdateStopLossProfitPrice(double limitPrice, double lossPrice, double profitPrice)
{
    const CSpreadTable table = m_tradeData.spreadTable;
    m_pWdgtEntryOrder->setOrderPrice(table.adjustToValidPrice(limitPrice, 1));
    m_pWdgtEntryOrder->setLossPrice(table.adjustToValidPrice(lossPrice, 1));
    m_pWdgtEntryOrder->setProfitPrice(table.adjustToValidPrice(profitPrice, 1));
    // What the lines hold is what a press books. When that is not what the
    // chart drew (a price snapped to the table, one the line refused), the
    // chart's handles go to the booked prices; prices that came on the grid
    // are not sent back, so the two sides never echo each other.
    const double booked[3] = {m_pWdgtEntryOrder->getOrderPrice(), m_pWdgtEntryOrder->getLossPrice(),
                              m_pWdgtEntryOrder->getProfitPrice()};
    const double drawn[3] = {limitPrice, lossPrice, profitPrice};
    for (int i = 0; i < 3; ++i) {
        // Written as a negated comparison so that a NaN on either side also counts as a
        // difference. If the chart drew 100.03 and the line holds 100.05, all three prices go back
        // at once, so the first difference ends the loop.
        if (!(std::fabs(booked[i] - drawn[i]) <= 1e-9)) {
            emit UpdateStopLossProfitPrice(booked[0], booked[1], booked[2]);
            return;
        }
    }
}

void CDrawTradingTradeWdgt::onChartPressTabSlot()
{
    m_accountWidget->getAccountComboBox()->setFocus(Qt::OtherFocusReason);
}

void CDrawTradingTradeWdgt::onUpdateLongShortDirect(int direction)
{
    // Direction 0 leaves only Long enabled and 1 only Short; any other value enables both.
    m_btnBuy->setEnabled(direction != 1);
    m_btnSell->setEnabled(direction != 0);
}

void CDrawTradingTradeWdgt::doJobSlot(QWidget* widget)
{
    // Keyboard activation runs the same slots as a mouse click, so both ways send an order by the
    // same path. Other widgets are ignored.
    if (widget == m_btnBuy)
        OnBtnBuyClicked();
    else if (widget == m_btnSell)
        OnBtnSellClicked();
}

// ---------------------------------------------------------------- events

void CDrawTradingTradeWdgt::showEvent(QShowEvent* event)
{
    // The constructor has already registered, so the first show usually finds nothing to do; this
    // is for a page shown again after hideEvent removed the callback. The view id stays the same
    // throughout.
    if (!m_callbackRegistered) {
        CSubTradeWidget::orderBridge()->addOrderDataCallback(m_viewId, this);
        m_callbackRegistered = true;
    }
    TradeBaseWidget::showEvent(event);
}

void CDrawTradingTradeWdgt::hideEvent(QHideEvent* event)
{
    if (m_callbackRegistered) {
        CSubTradeWidget::orderBridge()->removeOrderDataCallback(m_viewId);
        m_callbackRegistered = false;
    }
    // With the callback removed, the order cache can no longer answer this page, so a waiting
    // operation is dropped now and does not run on to its time-out.
    clearPending(QStringLiteral("hidden"));
    TradeBaseWidget::hideEvent(event);
}

void CDrawTradingTradeWdgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The list holds a single entry, so index 0 is the one to rename; changing its text in
        // place keeps the selection.
        m_cmbType->setItemText(0, tr("BBO"));
        m_pWdgtEntryOrder->retranslate();
        if (m_marketInfo)
            updateQuoteLabel(false);
        else
            resetQuoteLabel();
    }
    TradeBaseWidget::changeEvent(event);
}
