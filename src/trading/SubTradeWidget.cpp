/*
 * Shows and drives the trading panel: account and symbol lines, the net position with Reverse and
 * Close All, and two order pages that are swapped in one layout. Trade data polled for the symbol
 * lands in m_tradeData, and the first item after a symbol change also fills the pages and sets
 * m_tradeDataReady, without which no order is built. An order first takes a hold on the press
 * gate, then checkAndFillRequest fixes a snapshot of symbol, account and market data, and
 * submitOrder compares it with the live panel around the confirmation. Reverse and Close All run
 * in two steps: they ask for the cached orders, leave m_pending waiting, and go on in
 * handleCachedOrders when the answer comes. A change of symbol or account, hiding the panel or a
 * time-out drops that wait.
 */
#include "SubTradeWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "AccountLineView.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LightOrderWidget.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderRecords.h"
#include "PositionDisplayRecords.h"
#include "PositionOperate.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "OrderMsgAnalysisManage.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"
#include "WindowId.h"

namespace {

// Shared by every panel. A null entry falls back to the manager from CUIDataManage, so one bridge
// can be replaced without the others.
CSubTradeWidget::Bridges g_bridges;

// Without this right the constructor hides both page buttons and updatePositionButtons keeps
// Reverse and Close All hidden.
constexpr int kFullOrderRight = 22;
// Longest wait for an order-cache answer. The time-out text in the constructor says 10 s, so the
// two must be changed together.
constexpr int kPendingLimitMs = 10000;

void logInfo(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CSubTradeWidget] ") + text);
}

// Ids read in this panel: 3 goes into the security name, 5 into the font size for measuring, and
// 23, when not 0, empties a page's inputs after a sent order.
int userSetting(int id)
{
    return CLoginDataManager::instance()->getViewParam(id);
}

// Used only to measure texts before they are elided. The size is set in pixels because the results
// are compared with widget widths.
QFont measureFont()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiData::getFontSize(userSetting(5)));
    return font;
}

// The chain of the Enter key lives in a TradeBaseWidget that carries the
// form: the panel itself must be the column's QWidget base, and Qt allows
// one QWidget base only.
class PanelChain : public TradeBaseWidget
{
public:
    // The panel is also the Qt parent, so the chain widget is deleted with it and m_panel needs no
    // guard of its own.
    PanelChain(CSubTradeWidget* panel) : TradeBaseWidget(panel), m_panel(panel) {}
    void doJobSlot(QWidget* widget) override { m_panel->doJobSlot(widget); }

private:
    CSubTradeWidget* m_panel;
};

} // namespace

// The panel's hold of its gate; the order's snapshot ends with it.
class CSubTradeWidget::OrderGuard
{
public:
    OrderGuard(CSubTradeWidget* panel, OrderPressGate::Press press) : m_panel(panel), m_press(std::move(press)) {}
    // The body runs before the members are destroyed, so the snapshot is gone before m_press is
    // released and the next order can't start on an old one.
    ~OrderGuard()
    {
        if (m_panel)
            m_panel->m_snapshot = Snapshot();
    }

private:
    // Guarded pointer, because an order opens message boxes with their own event loops, and the
    // panel may be deleted before the guard goes.
    QPointer<CSubTradeWidget> m_panel;
    OrderPressGate::Press m_press;
};

// Call before the first panel is built. The constructor, showEvent, hideEvent and the destructor
// look the bridges up afresh, so a swap while a panel lives would make it unregister from another
// object than the one it registered with.
void CSubTradeWidget::setBridges(const Bridges& bridges)
{
    g_bridges = bridges;
}

UiMarketDataManage* CSubTradeWidget::market() const
{
    return g_bridges.market ? g_bridges.market : CUIDataManage::instance()->getUiMarketDataManage();
}

CUIOrderDataManage* CSubTradeWidget::orderBridge()
{
    return g_bridges.orders ? g_bridges.orders : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIAccountDataManage* CSubTradeWidget::accountBridge()
{
    return g_bridges.accounts ? g_bridges.accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

CUIOrderDataManage* CSubTradeWidget::orders() const
{
    return orderBridge();
}

CUIAccountDataManage* CSubTradeWidget::accounts() const
{
    return accountBridge();
}

// A missing connection manager counts as not connected.
bool CSubTradeWidget::isTradeConnected() const
{
    CUIConnectServerManage* c = CUIDataManage::instance()->getUIConnectServerManage();
    return c && c->m_duvConnected;
}

// Order matters: the widgets must exist before the signals are connected, and both pages before
// resetPosition, whose changeTradeBtnStateSignal should reach the Normal page.
CSubTradeWidget::CSubTradeWidget(QWidget* parent) : CSubTradeWidgetBase(parent)
{
    logInfo(QStringLiteral("Init CSubTradeWidget"));
    buildForm();
    setAttribute(Qt::WA_StyledBackground, true);
    initStyleNames();
    // The id under which trade-data and order callbacks are registered and by which cache answers
    // are matched, so it is drawn before the panel can be shown.
    m_viewId = nextViewId();
    accounts()->addAccountListObserver(this);
    m_refreshTimer.setInterval(500);
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(kPendingLimitMs);
    connect(&m_pendingTimer, &QTimer::timeout, this, [this] {
        LOG_WARN("ui", QStringLiteral("[CSubTradeWidget] no order-cache answer within 10 s, position operation "
                                      "dropped"));
        // Copied first, since clearPending resets m_pending and the message still needs the
        // symbol.
        const QString symbol = m_pending.symbol;
        clearPending(QStringLiteral("time-out"));
        PositionOperate::tellNoOrdersAnswer("CSubTradeWidget", symbol);
    });
    m_dayBoundaryTimer.setSingleShot(true);
    connect(&m_dayBoundaryTimer, &QTimer::timeout, this, &CSubTradeWidget::onDayBoundary);
    connectSignals();
    // Running both click slots creates both pages at once; the second leaves the Normal page
    // selected. The hot keys and the shared after-hours box rely on the Flash page being there
    // even if it was not opened by the user.
    onBtnLightClickedSlot();
    onBtnNormalClickedSlot();
    // Hiding the two buttons leaves the user on the Normal page, which was selected just above.
    if (!CSessionInfo::instance()->hasAuthority(kFullOrderRight)) {
        m_btnLightOrder->hide();
        m_btnNormalOrder->hide();
    }
    resetPosition();
    armDayBoundaryTimer();
}

CSubTradeWidget::~CSubTradeWidget()
{
    // A box of the panel that has the focus reports its edit when it loses
    // it (the price snaps to the tick through this panel). Lost here, while
    // the panel is whole, not in QWidget's destructor, which hides the
    // window and would deliver it to the pages with this panel half gone.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    // Empties the chain while the pages and input boxes it refers to still exist; they go later,
    // in QWidget's destructor.
    m_chain->setFocusChain({});
    m_pendingQuery.drop();
    // Set only between showEvent and hideEvent, so a panel that was hidden first has nothing left
    // to remove here.
    if (m_callbacksRegistered) {
        orders()->removeOrderDataCallback(m_viewId);
        market()->removeTradeDataCallback(m_viewId);
    }
    accounts()->removeAccountListObserver(this);
}

// Lets code that knows only CSubTradeWidgetBase create this panel. Ownership follows the Qt parent
// passed in.
void CSubTradeWidget::registerCreator()
{
    setSubTradeWidgetCreator([](QWidget* parent) -> CSubTradeWidgetBase* { return new CSubTradeWidget(parent); });
}

// Everything visible is a child of m_chain, which fills the panel, so that the Enter key chain
// covers the whole form. Texts are set last by retranslate, and the pages are added to
// m_centerVLayout later.
void CSubTradeWidget::buildForm()
{
    setObjectName(QStringLiteral("CSubTradeWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(427, 415);
    auto* host = new QVBoxLayout(this);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    m_chain = new PanelChain(this);
    host->addWidget(m_chain);

    auto* outer = new QVBoxLayout(m_chain);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_titlelabel = new QLabel(m_chain);
    m_titlelabel->setMaximumHeight(28);
    outer->addWidget(m_titlelabel);
    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(14, 9, 14, -1);
    outer->addLayout(body);
    outer->addStretch(1);

    auto* lines = new QHBoxLayout;
    lines->setSpacing(12);
    m_widgetAccount = new AccountLineView(m_chain);
    m_widgetAccount->setMinimumWidth(195);
    m_widgetSymbol = new SymbolLineView(m_chain);
    m_widgetSymbol->setMinimumWidth(190);
    lines->addWidget(m_widgetAccount);
    lines->addWidget(m_widgetSymbol);
    body->addLayout(lines);

    auto* positionRow = new QHBoxLayout;
    positionRow->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* first = new QHBoxLayout;
    // The tips as wide as their texts and the lines as tall as the font
    // (at 14 px "Position:" lost its colon and the figures their descenders).
    m_lblTotalProfitTip = new QLabel(m_chain);
    m_lblTotalProfitTip->setMinimumWidth(46);
    // Despite its name this label stands beside the "Position:" tip and shows the net position
    // with its unrealized result, as in "2 PL 150.00"; m_lblTotalPNL beside "PL:" shows the pnl
    // field.
    m_lblTotalProfit = new CommonLabel(m_chain);
    m_lblTotalProfit->setMinimumWidth(125);
    m_lblTotalProfit->setMaximumWidth(200);
    first->addWidget(m_lblTotalProfitTip);
    first->addWidget(m_lblTotalProfit);
    auto* second = new QHBoxLayout;
    m_lblPositionProfitTip = new QLabel(m_chain);
    m_lblPositionProfitTip->setMinimumWidth(46);
    m_lblTotalPNL = new QLabel(m_chain);
    m_lblTotalPNL->setMinimumWidth(125);
    m_lblTotalPNL->setMaximumWidth(200);
    second->addWidget(m_lblPositionProfitTip);
    second->addWidget(m_lblTotalPNL);
    texts->addLayout(first);
    texts->addLayout(second);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_btnRevPosition = new QPushButton(m_chain);
    m_btnClearPosition = new QPushButton(m_chain);
    for (QPushButton* b : {m_btnRevPosition, m_btnClearPosition}) {
        b->setFixedSize(90, 30);
        // Without a focus policy a click leaves the keyboard focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    positionRow->addLayout(texts);
    positionRow->addStretch(1);
    positionRow->addLayout(buttons);
    body->addLayout(positionRow);

    auto* pageButtons = new QHBoxLayout;
    pageButtons->setSpacing(12);
    pageButtons->setContentsMargins(-1, 4, -1, -1);
    m_btnLightOrder = new QPushButton(m_chain);
    m_btnNormalOrder = new QPushButton(m_chain);
    for (QPushButton* b : {m_btnLightOrder, m_btnNormalOrder}) {
        b->setMinimumSize(170, 30);
        b->setMaximumHeight(30);
        b->setFocusPolicy(Qt::NoFocus);
        pageButtons->addWidget(b);
    }
    body->addLayout(pageButtons);
    m_centerVLayout = new QVBoxLayout;
    m_centerVLayout->setSpacing(0);
    body->addLayout(m_centerVLayout);
    retranslate();
}

// Holds the fixed texts only, as it runs again on each language change; the position figures are
// written by resetPosition and updatePositionItemData.
void CSubTradeWidget::retranslate()
{
    m_titlelabel->setText(tr("Trade"));
    m_lblTotalProfitTip->setText(tr("Position:"));
    m_lblPositionProfitTip->setText(tr("PL:"));
    m_btnRevPosition->setText(tr("Reverse"));
    m_btnClearPosition->setText(tr("Close All"));
    m_btnLightOrder->setText(tr("Flash Order"));
    m_btnNormalOrder->setText(tr("Normal Order"));
}

// The object names and the "Selected" property are hooks for style sheets, so renaming one here
// means changing the style sheet as well.
void CSubTradeWidget::initStyleNames()
{
    m_titlelabel->setObjectName(QStringLiteral("titlelabel"));
    m_lblTotalProfitTip->setObjectName(QStringLiteral("lblTip"));
    m_lblPositionProfitTip->setObjectName(QStringLiteral("lblTip"));
    m_lblTotalProfit->setObjectName(QStringLiteral("lblContext"));
    m_lblTotalPNL->setObjectName(QStringLiteral("lblContext"));
    QFont larger = font();
    // QFontInfo gives the real pixel size, whereas QFont::pixelSize() is -1 for a font that was
    // set in points.
    larger.setPixelSize(QFontInfo(font()).pixelSize() + 1);
    m_lblTotalProfitTip->setFont(larger);
    m_lblTotalProfit->setFont(larger);
    m_titlelabel->hide();
    for (QPushButton* b : {m_btnRevPosition, m_btnClearPosition, m_btnLightOrder, m_btnNormalOrder}) {
        b->setObjectName(QStringLiteral("btnPage"));
        b->setProperty("Selected", QStringLiteral("false"));
        // Qt doesn't reapply property selectors by itself when a dynamic property changes, hence
        // the repolish after each setProperty.
        repolishWidget(b);
    }
}

// Qt::UniqueConnection refuses a second identical connection, so a repeated call would not make a
// slot run twice per signal. It works with member functions but not with lambdas.
void CSubTradeWidget::connectSignals()
{
    connect(m_widgetAccount, &AccountLineView::accountChangeSignal, this, &CSubTradeWidget::accountChangeSlot,
            Qt::UniqueConnection);
    connect(m_widgetSymbol, &SymbolLineView::symbolChangeSignal, this, &CSubTradeWidget::symbolChangeSlot,
            Qt::UniqueConnection);
    connect(m_btnLightOrder, &QPushButton::clicked, this, &CSubTradeWidget::onBtnLightClickedSlot,
            Qt::UniqueConnection);
    connect(m_btnNormalOrder, &QPushButton::clicked, this, &CSubTradeWidget::onBtnNormalClickedSlot,
            Qt::UniqueConnection);
    connect(m_btnRevPosition, &QPushButton::clicked, this, &CSubTradeWidget::onBtnRevPositionClickedSlot,
            Qt::UniqueConnection);
    connect(m_btnClearPosition, &QPushButton::clicked, this, &CSubTradeWidget::onBtnClosePositionClickedSlot,
            Qt::UniqueConnection);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CSubTradeWidget::onUpdateSecurityInfoSlot,
            Qt::UniqueConnection);
}

// ---------------------------------------------------------------- show / hide

void CSubTradeWidget::showEvent(QShowEvent* event)
{
    // Show events can come more than once, so the flag keeps registrations paired with the
    // removals in hideEvent and the destructor.
    if (!m_callbacksRegistered) {
        market()->addTradeDataCallback(m_viewId, this);
        orders()->addOrderDataCallback(m_viewId, this);
        m_callbacksRegistered = true;
    }
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
    CSubTradeWidgetBase::showEvent(event);
}

void CSubTradeWidget::hideEvent(QHideEvent* event)
{
    if (m_callbacksRegistered) {
        market()->removeTradeDataCallback(m_viewId);
        orders()->removeOrderDataCallback(m_viewId);
        m_callbacksRegistered = false;
    }
    m_refreshTimer.stop();
    // The order callback has just been removed, so an answer could no longer arrive; without this
    // the panel would wait for the time-out with its position buttons disabled.
    clearPending(QStringLiteral("hidden"));
    CSubTradeWidgetBase::hideEvent(event);
}

void CSubTradeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        return;
    }
    CSubTradeWidgetBase::changeEvent(event);
}

// ---------------------------------------------------------------- pages

void CSubTradeWidget::onBtnLightClickedSlot()
{
    logInfo(QStringLiteral("Btn Light Clicked"));
    // The page is built on the first click only and then kept, so its inputs survive a change of
    // page. It is hidden until switchPage has placed it in the layout.
    if (!m_lightPage) {
        m_lightPage = new CLightOrderWidget(m_chain);
        m_lightPage->hide();
        m_lightPage->setSubTradeWidget(this);
        m_lightPage->setSymbol(m_symbol);
        connect(m_lightPage, &CLightOrderWidget::signWheelChangePrice, this, &CSubTradeWidget::slotWheelChangePrice);
        connect(m_lightPage, &CLightOrderWidget::signCkbAHFT, this, &CSubTradeWidget::setCkbAHFT);
    }
    setSelectedPageButton(m_btnLightOrder);
    switchPage(m_lightPage);
    updateAHFTCheckBox();
}

// Works like the Flash slot, with one link more: changeTradeBtnStateSignal tells this page when
// the net position has changed.
void CSubTradeWidget::onBtnNormalClickedSlot()
{
    logInfo(QStringLiteral("Btn Normal Clicked"));
    if (!m_normalPage) {
        m_normalPage = new CNormalOrderWidget(m_chain);
        m_normalPage->hide();
        m_normalPage->setSubTradeWidget(this);
        m_normalPage->initTradeState();
        connect(this, &CSubTradeWidget::changeTradeBtnStateSignal, m_normalPage,
                &CNormalOrderWidget::onBtnChangeTradeStateSlot);
        connect(m_normalPage, &CNormalOrderWidget::signWheelChangePrice, this, &CSubTradeWidget::slotWheelChangePrice);
        connect(m_normalPage, &CNormalOrderWidget::signCkbAHFT, this, &CSubTradeWidget::setCkbAHFT);
    }
    setSelectedPageButton(m_btnNormalOrder);
    switchPage(m_normalPage);
    // Has to follow switchPage, because updateAHFTCheckBox looks at m_currentPage to choose the
    // page whose box it updates.
    updateAHFTCheckBox();
}

void CSubTradeWidget::setSelectedPageButton(QPushButton* button)
{
    if (m_selectedPageButton == button)
        return;
    if (m_selectedPageButton) {
        m_selectedPageButton->setProperty("Selected", QStringLiteral("false"));
        repolishWidget(m_selectedPageButton);
    }
    m_selectedPageButton = button;
    button->setProperty("Selected", QStringLiteral("true"));
    repolishWidget(button);
}

// The old page is only hidden and stays in the layout, which gives hidden widgets no room. A null
// page or the current one is ignored.
void CSubTradeWidget::switchPage(QWidget* page)
{
    if (!page || page == m_currentPage)
        return;
    if (m_currentPage)
        m_currentPage->hide();
    m_centerVLayout->addWidget(page);
    page->show();
    m_currentPage = page;
    // Comes after m_currentPage is set, as the chain is built from that page.
    updateFocusChain();
}

// Enter goes through the account box, the symbol box and then the fields of the current page. Must
// run again whenever the page changes, or the chain would lead into a hidden page.
void CSubTradeWidget::updateFocusChain()
{
    QVector<FocusChainItem> chain;
    chain.append({m_widgetAccount->getAccountComboBox(), false});
    chain.append({m_widgetSymbol->lineEdit(), false});
    if (m_currentPage == m_lightPage && m_lightPage) {
        for (const auto& entry : m_lightPage->getFocusChain())
            chain.append({entry.first, entry.second});
    } else if (m_currentPage == m_normalPage && m_normalPage) {
        chain += m_normalPage->getFocusChain();
    }
    m_chain->setFocusChain(chain);
}

// Called by PanelChain for a widget of the Enter chain; only the page on display may act on it.
void CSubTradeWidget::doJobSlot(QWidget* widget)
{
    if (m_currentPage == m_lightPage && m_lightPage)
        m_lightPage->doJob(widget);
    else if (m_currentPage == m_normalPage && m_normalPage)
        m_normalPage->doJob(widget);
}

QCheckBox* CSubTradeWidget::getAHFTCheckBox()
{
    if (m_currentPage == m_lightPage && m_lightPage)
        return m_lightPage->getAHFTCheckBox();
    if (m_currentPage == m_normalPage && m_normalPage)
        return m_normalPage->getAHFTCheckBox();
    return nullptr;
}

// Returns 0x200 when the current page's box is checked and not hidden within its page, else 0. A
// box hidden by updateAHFTCheckBox for an unsupported product thus gives 0 even if its check mark
// is still set.
uint32_t CSubTradeWidget::getAfterHoursFlag()
{
    QCheckBox* box = getAHFTCheckBox();
    // The box's own state, not whether it is on screen: a panel in a hidden
    // tab still sends its after-hours order as such.
    if (box && m_currentPage && box->isVisibleTo(m_currentPage) && box->isChecked())
        return 0x200;
    return 0;
}

// Depends on the page, the product in m_tradeData and the clock, so it is called after a page
// change, after the first trade data of a symbol and at each day boundary. The Normal page applies
// its own rules.
void CSubTradeWidget::updateAHFTCheckBox()
{
    if (m_currentPage == m_normalPage && m_normalPage) {
        m_normalPage->updateT1CheckBox();
        return;
    }
    if (m_currentPage != m_lightPage || !m_lightPage)
        return;
    QAbstractButton* box = m_lightPage->getAHFTCheckBox();
    if (!checkProductSupport(m_tradeData.securityInfo)) {
        box->hide();
        return;
    }
    box->show();
    // Outside the day session the box is forced on and locked, so the user can't switch it off.
    if (isOutsideHKDayTradingTime()) {
        box->setChecked(true);
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
}

// Example in Hong Kong time: at 16:30:00 the next boundary is 16:30:01, giving 1000 ms; at 20:00
// it is 08:45 tomorrow, 12 h 45 min away, giving 45,900,000 ms. A time exactly on a boundary
// yields the following one, so the timer can't be armed with 0.
qint64 CSubTradeWidget::msecsToNextDayBoundary(const QDateTime& now)
{
    // Hong Kong is UTC+8 without daylight saving. The shifted clock is labelled UTC on both sides
    // of the comparison, so the time zone of the computer plays no part.
    const QDateTime hk = now.toUTC().addSecs(8 * 3600);
    const QDate day = hk.date();
    // 16:30:00 is still the day session; the change is at 16:30:01.
    const QList<QDateTime> boundaries = {
        QDateTime(day, QTime(8, 45), Qt::UTC), QDateTime(day, QTime(16, 30, 1), Qt::UTC),
        QDateTime(day.addDays(1), QTime(8, 45), Qt::UTC)};
    const QDateTime hkAsUtc(day, hk.time(), Qt::UTC);
    for (const QDateTime& b : boundaries) {
        if (b > hkAsUtc)
            return hkAsUtc.msecsTo(b);
    }
    return 24LL * 3600 * 1000;
}

// The cap of 24 hours, 86,400,000 ms, fits the int that QTimer takes. The timer is single-shot, so
// onDayBoundary has to arm it again.
void CSubTradeWidget::armDayBoundaryTimer()
{
    // A panel left open across 08:45 or 16:30 follows the session.
    m_dayBoundaryTimer.start(int(qMin<qint64>(msecsToNextDayBoundary(rulesNow()), 24LL * 3600 * 1000)));
}

void CSubTradeWidget::onDayBoundary()
{
    logInfo(QStringLiteral("day-session boundary: T+1 box updated"));
    updateAHFTCheckBox();
    armDayBoundaryTimer();
}

// Both pages report their box here and both are set, so the choice is the same whichever page
// sends the order. Any state but 0 counts as checked on the Flash page.
void CSubTradeWidget::setCkbAHFT(int state)
{
    if (m_lightPage)
        m_lightPage->setAHFTChecked(state != 0);
    if (m_normalPage)
        m_normalPage->t1StateChanged(state);
}

void CSubTradeWidget::slotWheelChangePrice()
{
    emit signWheelChangePrice();
}

// ---------------------------------------------------------------- account / symbol

QString CSubTradeWidget::getCurAccount() const
{
    const QString account = m_widgetAccount->getAccount();
    if (account.isEmpty())
        LOG_ERROR("ui", QStringLiteral("[CSubTradeWidget] account is empty"));
    return account;
}

// Returns false and changes nothing in the panel if the account line is locked or does not take
// the account. accountChangeSlot is called directly to move m_account and drop a pending
// operation.
bool CSubTradeWidget::setAccount(const QString& account)
{
    if (m_widgetAccount->isLocked() || !m_widgetAccount->setAccount(account))
        return false;
    accountChangeSlot(account);
    return true;
}

// The lock has no flag of its own: it is read from the symbol box, which is disabled while locked.
bool CSubTradeWidget::symbolLocked() const
{
    return !m_widgetSymbol->comboBox()->isEnabled();
}

void CSubTradeWidget::setSymbolLocked(bool locked)
{
    // The click handler toggles, so it may run only when the wanted state differs from the present
    // one.
    if (symbolLocked() != locked)
        m_widgetSymbol->onBtnSymbolLockClicked();
}

// With 0 the lock button disappears, an existing lock is released and setViewParam ignores a saved
// SymbolLock. Other values are only stored.
void CSubTradeWidget::setSymbolLockEnabled(int enabled)
{
    m_symbolLockEnabled = enabled;
    if (enabled == 0) {
        m_widgetSymbol->setLockBtnHidden(true);
        setSymbolLocked(false);
    }
}

void CSubTradeWidget::setSymbolLineShown(bool shown)
{
    m_widgetSymbol->setVisible(shown);
    if (!shown)
        setSymbolLockEnabled(0);
}

// Works from m_symbol, so that must already hold the new symbol. The data is queried at once, and
// start() restarts a running timer, which puts the next poll a full interval after this query.
void CSubTradeWidget::afterSymbolSet()
{
    resetPosition();
    if (m_lightPage)
        m_lightPage->setSymbol(m_symbol);
    if (m_normalPage)
        m_normalPage->setSymbol(m_symbol);
    market()->queryTradeData(m_viewId, m_symbol, true);
    m_refreshTimer.start();
}

bool CSubTradeWidget::setSymbol(const QString& symbol)
{
    if (!m_widgetSymbol->setSymbol(symbol))
        return false;
    afterSymbolSet();
    return true;
}

void CSubTradeWidget::symbolChangeSlot(const QString& symbol)
{
    logInfo(QStringLiteral("Symbol change,symbol=[%1]").arg(symbol));
    // Only a symbol that differs from m_symbol is marked; the flag is handed to addSymbolHistory
    // with the first trade data. onNotify sets m_symbol beforehand, so a linked symbol passing
    // through here is not marked.
    if (symbol != m_symbol)
        m_symbolChangedHere = true;
    m_symbol = symbol;
    // Blocks orders until trade data for the new symbol has arrived, since m_tradeData still holds
    // the old one's.
    m_tradeDataReady = false;
    m_netPosition = 0;
    if (m_normalPage) {
        m_normalPage->resetPrices();
        m_normalPage->setSymbol(symbol);
    }
    if (m_lightPage)
        m_lightPage->setSymbol(symbol);
    // A Reverse or Close All that waits for its answer was meant for the previous symbol.
    clearPending(QStringLiteral("symbol changed"));
    emit symbolChangeSignal(symbol);
    emit notifySignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

// Common end of each account change, whether from the user, setAccount, a linked window or a new
// account list. The position is cleared first, so the old account's size can't be used for the new
// one.
void CSubTradeWidget::accountChangeSlot(const QString& account)
{
    logInfo(QStringLiteral("Account change,account=%1").arg(account));
    resetPosition();
    m_account = account;
    clearPending(QStringLiteral("account changed"));
    emit accountChangeSignal(account);
    emit notifySignal(QVariant::fromValue(AccountMsg{QString(), account}));
}

// Puts the earlier account back if the new list still has it; otherwise the panel follows whatever
// the account line now shows. accountChangeSlot runs in both cases, so a pending operation is
// dropped even if the account stays the same.
void CSubTradeWidget::onUpdateAccountList(const QStringList& accountList)
{
    m_netPosition = 0;
    m_widgetAccount->setAccountList(accountList, false);
    if (accountList.contains(m_account)) {
        // The lock is lifted just for the selection and then restored, so a locked panel remains
        // locked.
        const bool locked = m_widgetAccount->isLocked();
        m_widgetAccount->setLockStatus(false);
        m_widgetAccount->setAccount(m_account);
        m_widgetAccount->setLockStatus(locked);
    }
    accountChangeSlot(m_widgetAccount->getAccount());
}

// Takes account, symbol and clicked price from linked windows. Locked lines ignore the first two,
// and a value equal to the present one is dropped, which keeps linked panels from answering each
// other endlessly.
void CSubTradeWidget::onNotify(const QVariant& notice)
{
    if (notice.canConvert<AccountMsg>() && notice.metaType() == QMetaType::fromType<AccountMsg>()) {
        const QString account = notice.value<AccountMsg>().account;
        if (account != m_account && !m_widgetAccount->isLocked() && m_widgetAccount->setAccount(account)) {
            logInfo(QStringLiteral("Account %1 change to %2").arg(m_account, account));
            accountChangeSlot(account);
        }
        return;
    }
    if (notice.metaType() == QMetaType::fromType<SymbolMsg>()) {
        if (symbolLocked())
            return;
        const QString symbol = notice.value<SymbolMsg>().symbol;
        if (symbol == m_symbol)
            return;
        // The ready flag falls together with m_symbol, because m_tradeData belongs to the old
        // symbol until the query started by afterSymbolSet is answered.
        m_symbol = symbol;
        m_tradeDataReady = false;
        if (m_widgetSymbol->setSymbol(symbol))
            afterSymbolSet();
        return;
    }
    if (notice.metaType() == QMetaType::fromType<SymbolPriceMsg>()) {
        const SymbolPriceMsg price = notice.value<SymbolPriceMsg>();
        // The Normal page takes clicked prices (its guard drops empty
        // levels); the Flash page has no price line of its own.
        if (price.symbol == m_widgetSymbol->getSymbol() && m_normalPage)
            m_normalPage->setSymbolPrice(price);
    }
}

void CSubTradeWidget::getViewParam(QJsonObject& params) const
{
    // The account shown, or before the account list came the one the view
    // was given: a window closed that early keeps the saved account.
    const QString shown = m_widgetAccount->getAccount();
    const QString account = shown.isEmpty() ? m_account : shown;
    if (!account.isEmpty())
        params.insert(QStringLiteral("account"), account);
    if (m_widgetAccount->isLocked())
        params.insert(QStringLiteral("AccountLock"), true);
    if (symbolLocked())
        params.insert(QStringLiteral("SymbolLock"), true);
    if (m_normalPage)
        m_normalPage->getViewParam(params);
}

// The account is kept in m_account even before the account list has come, and onUpdateAccountList
// selects it later. Values are set before their locks, so the locks close on the restored account
// and symbol.
void CSubTradeWidget::setViewParam(const QJsonObject& params)
{
    if (params.contains(QStringLiteral("account"))) {
        m_account = params.value(QStringLiteral("account")).toString();
        m_widgetAccount->setAccount(m_account);
    }
    if (params.contains(QStringLiteral("symbol"))) {
        m_symbol = params.value(QStringLiteral("symbol")).toString();
        m_widgetSymbol->setSymbol(m_symbol);
    }
    if (params.contains(QStringLiteral("AccountLock")))
        m_widgetAccount->setLockStatus(params.value(QStringLiteral("AccountLock")).toBool());
    if (params.contains(QStringLiteral("SymbolLock")) && m_symbolLockEnabled != 0)
        setSymbolLocked(params.value(QStringLiteral("SymbolLock")).toBool());
    if (m_normalPage)
        m_normalPage->setViewParam(params);
}

// ---------------------------------------------------------------- data

void CSubTradeWidget::onUpdateSecurityInfoSlot()
{
    // Runs on each tick of m_refreshTimer, every 500 ms while the panel is shown; without a symbol
    // there is nothing to ask for.
    if (!m_symbol.isEmpty())
        market()->queryTradeData(m_viewId, m_symbol, true);
}

void CSubTradeWidget::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    // An answer to a query for the previous symbol may still arrive after a change.
    if (item.symbol != m_symbol)
        return;
    // Stored on each update, so orders use the latest data, while the steps after the ready check
    // run once per symbol and don't overwrite a price the user has typed.
    m_tradeData = item;
    if (m_tradeDataReady)
        return;
    const QString name = getSecurityName(item.securityInfo, userSetting(3));
    const QFontMetrics metrics(measureFont());
    const int room = m_widgetSymbol->width() + 20;
    const QString shown = metrics.horizontalAdvance(name) > room ? metrics.elidedText(name, Qt::ElideRight, room) : name;
    m_widgetSymbol->setSymbolName(shown);
    m_widgetSymbol->setSymbolNameToolTip(name);
    if (m_lightPage)
        m_lightPage->setSecurityInfo(item.securityInfo, item.spreadTable);
    if (m_normalPage) {
        m_normalPage->setSecurityInfo(item.securityInfo, item.spreadTable);
        // The last price is filled in only for users entitled to see quotes of this security.
        if (hasQuoteDisplayRight(item.securityInfo))
            m_normalPage->setPrice(item.lastPrice);
    }
    // Needs the new m_tradeData, since the product decides whether the Flash page shows its box.
    updateAHFTCheckBox();
    m_tradeDataReady = true;
    CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_symbolChangedHere);
}

// Both pages are fed, the hidden one too, so it is up to date when the user switches to it.
void CSubTradeWidget::updateQuotation(const QuotationDisplayData& record)
{
    if (m_lightPage)
        m_lightPage->updateQuotation(record);
    if (m_normalPage)
        m_normalPage->updateQuotation(record);
}

// Securities quoted in fractions are parsed with their multipliers and decimals, the rest as plain
// decimals, where text that is no number gives 0. Uses m_tradeData, so the result is meaningful
// only for the current symbol's data.
double CSubTradeWidget::parsePriceText(const QString& text) const
{
    const market_quote::SecurityInfo& s = m_tradeData.securityInfo;
    if (s.is_converted_score)
        return parseFractionPrice(text, s.price_multiplier, s.prcice_multiplier2, s.price_decimal);
    return text.toDouble();
}

// ---------------------------------------------------------------- positions

QString CSubTradeWidget::positionKey() const
{
    return SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
}

// Shows "0 PL 0.00" and hides both position buttons. The signal goes out even if the position was
// 0 already, so the Normal page is refreshed in either case.
void CSubTradeWidget::resetPosition()
{
    m_netPosition = 0;
    const QString zero = QStringLiteral("%1 PL %2").arg(0).arg(0.0, 0, 'f', 2);
    m_lblTotalProfit->setText(zero);
    m_lblTotalProfit->setToolTip(zero);
    m_lblTotalPNL->setText(QStringLiteral("0.00"));
    emit changeTradeBtnStateSignal();
    m_btnRevPosition->hide();
    m_btnClearPosition->hide();
}

// Visibility depends on the right and on a position other than 0, enabling on no operation being
// pending. Call it after a change of m_netPosition or m_pending.
void CSubTradeWidget::updatePositionButtons()
{
    const bool shown = CSessionInfo::instance()->hasAuthority(kFullOrderRight) && m_netPosition != 0;
    m_btnRevPosition->setVisible(shown);
    m_btnClearPosition->setVisible(shown);
    const bool free = !m_pending.active;
    m_btnRevPosition->setEnabled(free);
    m_btnClearPosition->setEnabled(free);
}

void CSubTradeWidget::updatePositionItemData(const UIShowStruct::STPositionInfo& position)
{
    const QString text = QStringLiteral("%1 PL %2").arg(position.netPosition, position.unrealizedPnl);
    const QFontMetrics metrics(measureFont());
    const int room = m_lblTotalProfit->width() + 20;
    m_lblTotalProfit->setText(metrics.horizontalAdvance(text) > room ? metrics.elidedText(text, Qt::ElideRight, room)
                                                                      : text);
    updateWidgetToolTip(m_lblTotalProfit, text);
    m_lblTotalPNL->setText(position.pnl);
    const double net = position.netPosition.toDouble();
    // Quantities are doubles, hence the tolerance. Going from 2 to 3 sends the signal; an update
    // that moves only the profit, with 2 staying 2, does not.
    const bool changed = std::fabs(net - m_netPosition) > 1e-6;
    m_netPosition = net;
    if (changed)
        emit changeTradeBtnStateSignal();
    updatePositionButtons();
}

void CSubTradeWidget::onUpdatePositionList(const UIShowStruct::STAccountPositionInfo& info)
{
    // Another account's list must not size Close All.
    if (info.account != m_account)
        return;
    const QString key = positionKey();
    for (const UIShowStruct::STPositionInfo& p : info.positions) {
        if (p.symbol == key) {
            updatePositionItemData(p);
            return;
        }
    }
    // The list has no entry for this contract, which means no position: a closed one must not
    // leave its old size behind for Close All.
    resetPosition();
}

void CSubTradeWidget::onUpdatePosition(const UIShowStruct::STPositionInfo& position)
{
    if (position.account != m_account || position.symbol != positionKey())
        return;
    updatePositionItemData(position);
}

// ---------------------------------------------------------------- hot keys

void CSubTradeWidget::onHotkeyTrigger(uint id)
{
    if (!isVisible() || !m_lightPage)
        return;
    switch (id) {
    case 7:
    case 8:
    case 9:
    case 10:
        m_lightPage->pressHotKey(id);
        break;
    case 11:
        // The key does no more than the button would: a hidden or disabled button, as while an
        // operation is pending, makes it a no-op.
        if (m_btnRevPosition->isVisible() && m_btnRevPosition->isEnabled())
            startPositionOperation(Reverse, "hot key 11");
        break;
    case 12:
        if (m_btnClearPosition->isVisible() && m_btnClearPosition->isEnabled())
            startPositionOperation(CloseAll, "hot key 12");
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- order road

CSubTradeWidget::OrderInProgress CSubTradeWidget::holdOrder(const QString& road, bool isPress)
{
    const QByteArray name = road.toUtf8();
    OrderPressGate::Press press = isPress ? m_press.press(name.constData()) : m_press.resume(name.constData());
    if (!press)
        return nullptr;
    return std::make_shared<OrderGuard>(this, std::move(press));
}

// For the pages, which can't hold the guard as a local: it is kept in m_pageOrder until endOrder.
// After true, endOrder must be called on each way out, or the gate stays held.
bool CSubTradeWidget::beginOrder(const QString& road)
{
    OrderInProgress order = holdOrder(road);
    if (!order)
        return false;
    m_pageOrder = std::move(order);
    return true;
}

void CSubTradeWidget::endOrder()
{
    m_pageOrder.reset();
}

void CSubTradeWidget::notifyTradeServerDown()
{
    COrderMsgAnalysisManage::instance()->notifier()->notify(14, tr("Trade server is not  connected"), QVariant());
}

// Call only while holding an order, since the guard's end is what clears m_snapshot. Returns false
// once the user has been told why, or if symbol or account changed during the login and right
// checks.
bool CSubTradeWidget::checkAndFillRequest(STAddOrderRequest& request)
{
    if (m_symbol.isEmpty()) {
        CommonMessageBox box(1, tr("Error"), tr("The securities code is empty!"), this);
        box.exec();
        return false;
    }
    if (!m_tradeDataReady) {
        CommonMessageBox box(1, tr("Error"), tr("Failed to obtain market information, unable to trade!"), this);
        box.exec();
        return false;
    }
    // What the order is built on, fixed before any question.
    Snapshot snapshot;
    snapshot.symbol = m_symbol;
    snapshot.account = getCurAccount();
    snapshot.tradeData = m_tradeData;
    if (!PositionOperate::checkLoginAndRight(request, snapshot.tradeData.securityInfo, snapshot.account, this))
        return false;
    if (!PositionOperate::sameTargetAfterQuestion("CSubTradeWidget", "checks", snapshot.symbol, snapshot.account,
                                                  m_symbol, m_widgetAccount->getAccount()))
        return false;
    // Marked valid only after the checks passed, so a refused order leaves no snapshot for
    // submitOrder to build on.
    snapshot.valid = true;
    m_snapshot = snapshot;
    return true;
}

// During an order the data stays as it was when the checks passed, although m_tradeData goes on
// being updated. The reference ends with the snapshot, so copy it if it has to outlive the order.
const market_quote::TradeDataItem& CSubTradeWidget::orderTradeData() const
{
    return m_snapshot.valid ? m_snapshot.tradeData : m_tradeData;
}

bool CSubTradeWidget::snapshotStillCurrent(const char* road) const
{
    // With no snapshot there is nothing to compare, so the answer is true.
    if (!m_snapshot.valid)
        return true;
    return PositionOperate::sameTargetAfterQuestion("CSubTradeWidget", road, m_snapshot.symbol, m_snapshot.account,
                                                    m_symbol, m_widgetAccount->getAccount());
}

bool CSubTradeWidget::submitOrder(const STAddOrderRequest& request, QWidget* sender)
{
    return submitOrder(request, orderTradeData(), sender);
}

bool CSubTradeWidget::submitOrder(const STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                                  QWidget* sender)
{
    // Checked here and again through the callback after the confirmation, because the user or a
    // linked window may change symbol or account while the box is open.
    if (!snapshotStillCurrent("submit"))
        return false;
    // Copies: the caller's trade data may be the snapshot this call clears.
    STAddOrderRequest toSend = request;
    const market_quote::TradeDataItem data = tradeData;
    if (!PositionOperate::confirmAndSendOrder(toSend, data, [this] { return snapshotStillCurrent("confirmation"); }))
        return false;
    // Inputs are emptied only after a successful send and only for the page that sent. Reverse and
    // Close All pass the panel itself as sender, so what is typed in the pages stays.
    if (userSetting(23) != 0 && sender) {
        if (sender == m_lightPage)
            m_lightPage->clearInputs();
        else if (sender == m_normalPage)
            m_normalPage->clearInputs();
    }
    return true;
}

void CSubTradeWidget::onBtnClosePositionClickedSlot()
{
    logInfo(QStringLiteral("Btn ClearPosition Clicked"));
    startPositionOperation(CloseAll, "Close All");
}

void CSubTradeWidget::onBtnRevPositionClickedSlot()
{
    logInfo(QStringLiteral("Btn Backhand Clicked"));
    startPositionOperation(Reverse, "Reverse");
}

// First half of Reverse and Close All. The order hold ends on return, so m_pending.active is what
// bars a second operation during the wait. The request filled here is dropped after its checks;
// handleCachedOrders builds a new one from the state at that time.
void CSubTradeWidget::startPositionOperation(int operation, const char* road)
{
    if (m_pending.active) {
        logInfo(QStringLiteral("position operation ignored: one waits for its order-cache answer"));
        return;
    }
    const OrderInProgress order = holdOrder(QLatin1String(road));
    if (!order)
        return;
    if (!isTradeConnected()) {
        notifyTradeServerDown();
        return;
    }
    STAddOrderRequest request;
    if (!checkAndFillRequest(request))
        return;
    // Filled before the question is sent, as onOrderListByCache ignores answers while nothing is
    // pending.
    m_pending.active = true;
    m_pending.operation = operation;
    m_pending.symbol = m_symbol;
    m_pending.account = getCurAccount();
    m_pending.requestId = ++m_nextRequestId;
    m_pendingTimer.start();
    updatePositionButtons();
    m_pendingQuery.ask(orders(), m_viewId, m_pending.account);
}

// Safe to call with nothing pending. The log line needs the request id, so it comes before the
// reset, and the buttons come last because they read m_pending.active.
void CSubTradeWidget::clearPending(const QString& why)
{
    if (!m_pending.active)
        return;
    logInfo(QStringLiteral("position operation %1 cleared: %2").arg(m_pending.requestId).arg(why));
    m_pendingQuery.drop();
    m_pending = Pending();
    m_pendingTimer.stop();
    updatePositionButtons();
}

void CSubTradeWidget::onOrderListByCache(const QString& viewId, int type,
                                         const QList<UIShowStruct::STOrderData>& list)
{
    // takeAnswer is asked only while an operation is pending; late answers, or ones meant for
    // another query, end here.
    if (!m_pending.active || !m_pendingQuery.takeAnswer(viewId, type)) {
        logInfo(QStringLiteral("order-cache answer for %1 type %2 not asked for, ignored").arg(viewId).arg(type));
        return;
    }
    handleCachedOrders(list);
}

// No cached orders is a valid answer, so the operation continues with an empty list.
void CSubTradeWidget::onOrderDataByCacheEmpty(const QString& viewId, int type)
{
    onOrderListByCache(viewId, type, {});
}

// Second half of Reverse and Close All. Each question to the user can let the symbol, account or
// position change, so the checks are repeated after each step and any difference ends the
// operation without an order.
void CSubTradeWidget::handleCachedOrders(const QList<UIShowStruct::STOrderData>& list)
{
    // Moved out before any box opens, so the time-out can't fire during the questions and a second
    // answer finds nothing pending.
    const Pending pending = m_pending;
    m_pending = Pending();
    m_pendingTimer.stop();
    // The buttons stay disabled until this answer's questions are over.
    struct Restore
    {
        CSubTradeWidget* panel;
        ~Restore() { panel->updatePositionButtons(); }
    } restore{this};
    m_btnRevPosition->setEnabled(false);
    m_btnClearPosition->setEnabled(false);
    if (pending.symbol != m_symbol || pending.account != m_widgetAccount->getAccount()) {
        LOG_WARN("ui", QStringLiteral("[CSubTradeWidget] order-cache answer for another symbol or account, ignored"));
        return;
    }
    // Resumes instead of pressing, as this continues the user's earlier click. The hold taken then
    // ended when startPositionOperation returned.
    const OrderInProgress order = holdOrder(QStringLiteral("order-cache answer"), false);
    if (!order)
        return;
    STAddOrderRequest request;
    if (!checkAndFillRequest(request))
        return;
    // The size and the book are those the question is asked about.
    const double position = m_netPosition;
    const market_quote::TradeDataItem data = m_tradeData;
    if (!PositionOperate::confirmOpenOrders(pending.operation, list, positionKey(), position, this))
        return;
    // If the position was 5 when the open orders were confirmed and a fill has since made it 3, an
    // order for 5 would be wrong, so the operation stops.
    if (!PositionOperate::samePositionAfterQuestion("CSubTradeWidget", positionKey(), position, m_netPosition))
        return;
    if (!snapshotStillCurrent("position operation"))
        return;
    // Read after the questions, so it reflects the box as it stands when the price is worked out.
    const int flag = getAfterHoursFlag();
    if (!PositionOperate::getClosePrice(pending.operation, request, data, position, flag, this))
        return;
    submitOrder(request, data, this);
}
