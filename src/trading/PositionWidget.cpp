/*
 * Shows one of six trading tables at a time above a row of buttons, and links them with a trade
 * dialog and the outside. Data comes in through setAccount, the view parameters and the position
 * updates; symbol, account and lock changes go out as message variants through notifySignal.
 * selectTab is the one road for switching, from buttons, hot keys and init alike. A shared flag
 * records whether the position list is current: a switch to or from that table or a new account
 * clears it, a full list for the chosen account sets it, and the dialogs opened from the table
 * depend on it.
 */
#include "PositionWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "CCYAccountInfoWidget.h"
#include "CurrentOrderViewB.h"
#include "FreshInput.h"
#include "HisOrderWidget.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "MiniModifyOrderView.h"
#include "PositionViewA.h"
#include "SymbolMsg.h"
#include "TradeDialog.h"
#include "TransOrderWidget.h"

namespace {

// Fixed data of one button: the object name it gets while the form is built, the line selectTab
// logs (also when a hot key made the switch), and its width limit in pixels.
struct TabLook
{
    const char* formName;
    const char* logText;
    int maxWidth;
};

// In button order (left to right) = the Tab enum.
const TabLook kTabs[CPositionWidget::TabCount] = {
    {"m_btnPosition", "[CPositionWidget] Position button clicked", 100},
    {"m_btnOrder", "[CPositionWidget] Order button clicked", 100},
    {"m_btnRecored", "[CPositionWidget] TradeRecored button clicked", 120},
    {"m_btnAccount", "[CPositionWidget] Account button clicked", 150},
    {"m_btnHisOrder", "[CPositionWidget] HisOrder button clicked", 150},
    {"m_btnHisTrans", "[CPositionWidget] HisTrnas button clicked", 150},
};

// The property is the text "true" or "false" for style sheet selectors to match. Qt does not
// restyle a widget when a dynamic property changes, so it is unpolished and polished again.
void setSelected(QPushButton* button, bool selected)
{
    button->setProperty("SelectedWidget", selected ? "true" : "false");
    button->style()->unpolish(button);
    button->style()->polish(button);
    // The selected look may size the text differently: the bar lays out again.
    button->updateGeometry();
}

} // namespace

CPositionWidget::CPositionWidget(QWidget* parent) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CPositionWidget] Init CPositionWidget"));
    // Creates the container widgets and buttons that the lines below rename, so it has to run
    // first.
    setupUi();
    // Without this attribute a QWidget subclass does not paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);
    // Names the style sheets know.
    m_mainwidget->setObjectName(QStringLiteral("mainwidget"));
    m_Optionwidget->setObjectName(QStringLiteral("Optionwidget"));
    for (int t = 0; t < TabCount; ++t) {
        // These names replace the ones setupUi took from the table; every button except Order
        // shares one name, so a rule for it styles five buttons.
        m_buttons[t]->setObjectName(t == OrderTab ? QStringLiteral("btnOrder") : QStringLiteral("btnPosition"));
        m_buttons[t]->setProperty("SelectedWidget", "false");
        m_buttons[t]->setCursor(Qt::PointingHandCursor);
    }
}

CPositionWidget::~CPositionWidget()
{
    LOG_INFO("ui", QStringLiteral("[CPositionWidget] delete CPositionWidget"));
    // The dialog goes with the Qt children; it must not call back into a
    // half-destroyed area.
    if (m_tradeDialog)
        disconnect(m_tradeDialog, nullptr, this, nullptr);
}

void CPositionWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPositionWidget"));
    resize(677, 454);
    // 16777215 is Qt's largest widget size, so this sets no limit.
    setMaximumSize(16777215, 16777215);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(1, 0, 0, 1);
    m_mainwidget = new QWidget(this);
    m_mainwidget->setObjectName(QStringLiteral("m_mainwidget"));
    auto* verticalLayout_3 = new QVBoxLayout(m_mainwidget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Holds just the shown table; it stays empty until init selects the first one.
    mainverticalLayout = new QVBoxLayout;
    mainverticalLayout->setObjectName(QStringLiteral("mainverticalLayout"));
    mainverticalLayout->setSpacing(6);
    verticalLayout_3->addLayout(mainverticalLayout);
    verticalLayout->addWidget(m_mainwidget);
    m_Optionwidget = new QWidget(this);
    m_Optionwidget->setObjectName(QStringLiteral("m_Optionwidget"));
    m_Optionwidget->setMinimumSize(0, 36);
    // Equal minimum and maximum heights fix the button bar at 36 pixels.
    m_Optionwidget->setMaximumSize(1146, 36);
    auto* horizontalLayout = new QHBoxLayout(m_Optionwidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    for (int t = 0; t < TabCount; ++t) {
        auto* b = new QPushButton(m_Optionwidget);
        b->setObjectName(QString::fromLatin1(kTabs[t].formName));
        b->setMinimumSize(80, 0);
        b->setMaximumSize(kTabs[t].maxWidth, 30);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // A click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        horizontalLayout->addWidget(b);
        m_buttons[t] = b;
    }
    // Takes the spare width, which keeps the buttons at the left.
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(m_Optionwidget);
    retranslateUi();
}

// Runs at the end of setupUi and again on each language change, so it touches only what exists
// before init.
void CPositionWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_buttons[PositionTab]->setText(tr("Position"));
    m_buttons[OrderTab]->setText(tr("Order"));
    m_buttons[FillTab]->setText(tr("Transaction"));
    m_buttons[CurrencyTab]->setText(tr("Multi-currency"));
    m_buttons[HistoryOrderTab]->setText(tr("History Orders"));
    m_buttons[HistoryFillTab]->setText(tr("History Trans"));
}

// Builds the six tables, wires them and shows the first. It belongs before setAccount and the view
// parameter calls, which reach the tables only once they exist, and it is meant to run once, since
// each run creates and connects a new set.
void CPositionWidget::init(int firstTab)
{
    m_orderTab = new Currentorderviewb(this);
    m_positionTab = new PositionViewA(0, this);
    // The account is chosen outside: the table's account column stays off.
    m_positionTab->excludeAccountColumn();
    m_fillTab = new TransOrderWidget(this);
    m_hisOrderTab = new CHisOrderWidget(this);
    m_hisTransTab = new CHisTransWidget(this);
    m_currencyTab = new CCYAccountInfoWidget(this);

    connect(m_buttons[PositionTab], &QPushButton::clicked, this, &CPositionWidget::ShowPosition);
    connect(m_buttons[OrderTab], &QPushButton::clicked, this, &CPositionWidget::ShowOrderWidget);
    connect(m_buttons[FillTab], &QPushButton::clicked, this, &CPositionWidget::ShowTradeRecoredWidget);
    connect(m_buttons[CurrencyTab], &QPushButton::clicked, this, &CPositionWidget::ShowAccountWidget);
    connect(m_buttons[HistoryOrderTab], &QPushButton::clicked, this, &CPositionWidget::ShowHistoryOrderWidget);
    connect(m_buttons[HistoryFillTab], &QPushButton::clicked, this, &CPositionWidget::ShowHistoryTransWidget);
    // The lambda drops the second argument, as clickedProcess takes the symbol alone.
    connect(m_positionTab, &PositionViewA::DoubleClickedSignal, this,
            [this](const QString& symbol, const QString&) { clickedProcess(symbol); });
    connect(m_positionTab, &PositionViewA::createTradeViewSignal, this, &CPositionWidget::onCreateTradeView);
    connect(m_positionTab, &PositionViewA::createModifyOrderViewSignal, this,
            &CPositionWidget::onCreateModifyOrderView);
    // Goes straight out as a message: unlike clicks in the other tables, it does not pass through
    // clickedProcess and so does not change the trade dialog's symbol.
    connect(m_orderTab, &Currentorderviewb::symbolChangedSignal, this, &CPositionWidget::notifySignal);
    connect(m_fillTab, &TransOrderWidget::clickedSignal, this, &CPositionWidget::clickedProcess);
    connect(m_hisOrderTab, &CHisListWidgetBase::clickedSignal, this, &CPositionWidget::clickedProcess);
    connect(m_hisTransTab, &CHisListWidgetBase::clickedSignal, this, &CPositionWidget::clickedProcess);

    // Children not hidden explicitly would appear together with the area, outside the layout;
    // selectTab shows just the chosen one.
    for (int t = 0; t < TabCount; ++t)
        tab(Tab(t))->hide();
    // Only 1 opens Position; any other value, such as 0 or 2, opens Order.
    selectTab(firstTab == 1 ? PositionTab : OrderTab);
}

CTradeDiaolog* CPositionWidget::tradeDialog() const
{
    return m_tradeDialog.data();
}

// Gives null for a value outside the six tabs, and for each tab before init has created it.
QWidget* CPositionWidget::tab(Tab t) const
{
    switch (t) {
    case PositionTab: return m_positionTab;
    case OrderTab: return m_orderTab;
    case FillTab: return m_fillTab;
    case CurrencyTab: return m_currencyTab;
    case HistoryOrderTab: return m_hisOrderTab;
    case HistoryFillTab: return m_hisTransTab;
    default: return nullptr;
    }
}

// Marks the button first and swaps the table after. Choosing the tab already shown therefore logs
// and restyles, but keeps the table and the current state of the position list.
void CPositionWidget::selectTab(Tab t)
{
    LOG_INFO("ui", QString::fromLatin1(kTabs[t].logText));
    if (m_selectedButton)
        setSelected(m_selectedButton, false);
    m_selectedButton = m_buttons[t];
    setSelected(m_selectedButton, true);
    QWidget* next = tab(t);
    if (!next || next == m_currentTab)
        return;
    if (m_currentTab) {
        m_currentTab->hide();
        // Takes the table out of the layout only; the object lives on with its contents and is
        // added back when chosen again.
        mainverticalLayout->removeWidget(m_currentTab);
    }
    // A position table that was not shown missed the pushes meanwhile: it
    // is current again only after the next full list merged.
    if (m_currentTab == m_positionTab || next == m_positionTab)
        m_positionsCurrent = false;
    // Also moves the table under the main widget, the layout's parent. The explicit show is needed
    // because init or an earlier switch hid it.
    mainverticalLayout->addWidget(next);
    next->show();
    m_currentTab = next;
}

void CPositionWidget::ShowOrderWidget() { selectTab(OrderTab); }
void CPositionWidget::ShowPosition() { selectTab(PositionTab); }
void CPositionWidget::ShowTradeRecoredWidget() { selectTab(FillTab); }
void CPositionWidget::ShowAccountWidget() { selectTab(CurrencyTab); }
void CPositionWidget::ShowHistoryOrderWidget() { selectTab(HistoryOrderTab); }
void CPositionWidget::ShowHistoryTransWidget() { selectTab(HistoryFillTab); }

// Hands a new account to all six tables and the open dialog. The same account again returns early,
// which keeps a position list that is already current from being marked stale.
void CPositionWidget::setAccount(const QString& account)
{
    if (account == m_account)
        return;
    m_account = account;
    // The rows still belong to the previous account until a full list for the new one arrives.
    m_positionsCurrent = false;
    // init creates the tables together, so this one pointer stands for all six.
    if (!m_orderTab)
        return;
    m_orderTab->setAccount(account);
    m_positionTab->setAccount(account);
    m_fillTab->setAccount(account);
    m_hisOrderTab->setAccount(account);
    m_hisTransTab->setAccount(account);
    m_currencyTab->setAccount(account);
    if (m_tradeDialog)
        m_tradeDialog->onAccountChange(account);
}

// Remembered as well as passed on, so that a dialog created later starts with the same lock.
void CPositionWidget::setAccountLock(bool isLock)
{
    m_accountLock = isLock;
    if (m_tradeDialog)
        m_tradeDialog->setAccountLock(isLock);
}

void CPositionWidget::setViewParam(const QJsonObject& json)
{
    if (!m_orderTab)
        return;
    m_orderTab->setViewParam(json);
    m_positionTab->setViewParam(json);
    m_fillTab->setViewParam(json);
    m_currencyTab->setViewParam(json);
    m_hisOrderTab->setViewParam(json);
    m_hisTransTab->setViewParam(json);
}

// All six tables write into the same object, so their keys must differ: if two wrote the same key,
// the later one in this order would win.
void CPositionWidget::getViewParam(QJsonObject& json) const
{
    if (!m_orderTab)
        return;
    m_orderTab->getViewParam(json);
    m_positionTab->getViewParam(json);
    m_fillTab->getViewParam(json);
    m_currencyTab->getViewParam(json);
    m_hisOrderTab->getViewParam(json);
    m_hisTransTab->getViewParam(json);
}

// Merges a full list, but only while the table is visible. The list makes the table current only
// if it is for the chosen account: with A chosen, a list for B is still passed to the table but
// leaves the flag as it was.
void CPositionWidget::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    if (!m_positionTab || !m_positionTab->isVisible())
        return;
    m_positionTab->updatePositionList(info);
    if (info.account == m_account)
        m_positionsCurrent = true;
}

// A single change does not set the current flag, because it says nothing about the other rows.
void CPositionWidget::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (m_positionTab && m_positionTab->isVisible())
        m_positionTab->updatePosition(position);
}

// Notes that the dialog was open, so that showTradeDialog brings back only a dialog hidden here
// and not one that was already out of sight.
void CPositionWidget::hideTradeDialog()
{
    if (m_tradeDialog && m_tradeDialog->isVisible()) {
        m_dialogHiddenWithView = true;
        m_tradeDialog->hide();
    }
}

void CPositionWidget::showTradeDialog()
{
    if (m_tradeDialog && m_dialogHiddenWithView)
        m_tradeDialog->show();
    // Cleared even when nothing was shown, so one hide leads to at most one restore.
    m_dialogHiddenWithView = false;
}

// Works only while the area is visible. Types 0 to 3, 5 and 6 choose a tab, 4 goes to the position
// table, and 13 to 16 go to the order table whichever tab is showing.
void CPositionWidget::onHotkeyTrigger(int type)
{
    if (!isVisible())
        return;
    switch (type) {
    case 0: selectTab(PositionTab); break;
    case 1: selectTab(OrderTab); break;
    case 2: selectTab(FillTab); break;
    case 3: selectTab(CurrencyTab); break;
    case 4:
        // The hot key would act on rows that may be out of date, so it waits for the full list.
        if (!m_positionsCurrent) {
            LOG_INFO("ui", QStringLiteral("[CPositionWidget] position hot key ignored: the list is not current yet"));
            return;
        }
        m_positionTab->onHotkeyTrigger(4);
        break;
    case 5: selectTab(HistoryOrderTab); break;
    case 6: selectTab(HistoryFillTab); break;
    case 13:
    case 14:
    case 15:
    case 16: m_orderTab->onHotkeyTrigger(uint(type)); break;
    default: break;
    }
}

// Takes a symbol from a table click or from the trade dialog, and tells the two apart by sender().
// A table click is pushed into the dialog first and then sent out; a change made in the dialog is
// only sent out.
void CPositionWidget::clickedProcess(QString symbol)
{
    // The dialog reports the symbol it was just given: one click, one message.
    if (m_pushingSymbol && sender() == m_tradeDialog)
        return;
    if (m_tradeDialog && sender() != m_tradeDialog) {
        // If setSymbol emits symbolChangeSignal while it runs, this slot is entered again and
        // returns at the check above, so a click on one fill gives one message, not two.
        m_pushingSymbol = true;
        m_tradeDialog->setSymbol(symbol);
        m_pushingSymbol = false;
    }
    SymbolMsg msg;
    msg.symbol = symbol;
    msg.reserved = 0;
    emit notifySignal(QVariant::fromValue(msg));
}

// Creates the dialog on first use and reuses it while the pointer is kept. A request made while it
// is visible is dropped, so what the user has entered there is not replaced.
void CPositionWidget::onCreateTradeView(QJsonObject obj)
{
    // A table that missed pushes while another tab showed would open the
    // dialog with the quantity held before the last fills.
    if (!m_positionsCurrent) {
        LOG_INFO("ui", QStringLiteral("[CPositionWidget] trade dialog not opened: the position list is not current"));
        return;
    }
    if (!m_tradeDialog) {
        m_tradeDialog = new CTradeDiaolog(0, this);
        m_tradeDialog->setAccountLock(m_accountLock);
        connect(m_tradeDialog, &CTradeDiaolog::closeSignal, this, &CPositionWidget::onTradeDialogClose);
        connect(m_tradeDialog, &CTradeDiaolog::symbolChangeSignal, this, &CPositionWidget::clickedProcess);
        connect(m_tradeDialog, &CTradeDiaolog::accountChangeSignal, this, &CPositionWidget::onAccountChangedSlot);
        connect(m_tradeDialog, &CTradeDiaolog::lockStatusChangedSignal, this,
                &CPositionWidget::onSymbolLockStatusChanged);
        connect(m_tradeDialog, &CTradeDiaolog::accountLockChangedSignal, this,
                &CPositionWidget::onAccountLockStatusChanged);
    }
    if (m_tradeDialog->isVisible())
        return;
    // Opening it anew settles any pending restore from hideTradeDialog.
    m_dialogHiddenWithView = false;
    m_tradeDialog->setTradeParam(obj);
    m_tradeDialog->show();
}

void CPositionWidget::onCreateModifyOrderView(UIShowStruct::STOrderData order)
{
    if (!m_positionsCurrent) {
        LOG_INFO("ui", QStringLiteral("[CPositionWidget] amend dialog not opened: the position list is not current"));
        return;
    }
    auto* dialog = new CMiniModifyOrderView(0, nullptr);
    // A refused order never reaches exec, so the dialog, which has no parent to delete it, is
    // deleted here.
    if (!dialog->setOrderData(order)) {
        delete dialog;
        return;
    }
    // Its submit sends the change: the rest of the click that opened it
    // (a double click's second click) does not.
    takeOnlyFreshInput(dialog, FreshInputBox::Form);
    dialog->exec();
}

// Forgets the dialog, so the next request builds a new one with its connections and the remembered
// account lock.
void CPositionWidget::onTradeDialogClose()
{
    m_tradeDialog = nullptr;
}

// Only reports the choice: the tables and m_account change when setAccount is called with it.
void CPositionWidget::onAccountChangedSlot(const QString& account)
{
    AccountMsg msg;
    msg.account = account;
    emit notifySignal(QVariant::fromValue(msg));
}

// Unlike the account lock, the symbol lock is passed on without being kept here.
void CPositionWidget::onSymbolLockStatusChanged(bool isLock)
{
    SymbolLockMsg msg;
    msg.locked = isLock;
    emit notifySignal(QVariant::fromValue(msg));
}

void CPositionWidget::onAccountLockStatusChanged(bool isLock)
{
    // Kept so that a dialog created after this one is closed opens with the same lock.
    m_accountLock = isLock;
    AccountLockMsg msg;
    msg.locked = isLock;
    emit notifySignal(QVariant::fromValue(msg));
}

void CPositionWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // A language change can come before init, when only the buttons exist; one pointer is
        // tested for all six tables.
        if (m_positionTab) {
            m_positionTab->refreshTranslation();
            m_orderTab->refreshTranslation();
            m_fillTab->retranslate();
            m_hisOrderTab->retranslate();
            m_currencyTab->refreshTranslation();
            m_hisTransTab->retranslate();
        }
        return;
    }
    QWidget::changeEvent(event);
}
