/*
 * Builds the order entry panel and keeps its rows in step with the symbol and the order type. A
 * new symbol empties the lines and marks the market data as not ready; the next setTradeData loads
 * limits, prices and the list of types for it, then runs the handler of the type combo, which
 * picks the rows to show. m_tradeData is shared by these steps and by the order checks, and is
 * valid for the current symbol only while m_tradeDataReady is true. The type list must be refilled
 * before the new record is stored, and the rows chosen after.
 */
#include "TradeInputView2.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "UiData.h"
#include "UiMsgNotification.h"

using namespace orderrules;

namespace {

constexpr int kFullOrderRight = 22;
// A minimum far below zero for the tolerance line, so that this limit does not bar zero or
// negative entries; conditionOrderCheck refuses whatever is not above 0 at the press.
constexpr double kTolerLowerBound = -10000000.0;

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CTradeInputView2] ") + text);
}

} // namespace

// The order counts: buildForm creates the widgets that the later steps address, initWidgets sets
// their first state while no slot of the panel is connected yet, and the focus chain comes last
// because it needs their inner editors.
CTradeInputView2::CTradeInputView2(QWidget* parent) : TradeBaseWidget(parent)
{
    uiLog(QStringLiteral("Init CTradeInputView2"));
    buildForm();
    setAttribute(Qt::WA_StyledBackground, true);
    initWidgets();

    connect(m_widgetAccount, &AccountLineView::accountChangeSignal, this, &CTradeInputView2::accountChangeSlot);
    connect(m_widgetSymbol, &SymbolLineView::symbolChangeSignal, this, &CTradeInputView2::symbolChangeSlot);
    connect(m_t1CheckBox, &QCheckBox::clicked, this, &CTradeInputView2::onTCheckBoxClicked);
    connect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CTradeInputView2::onStyleComboCurrentIndexChanged);
    connect(m_duraWidget, &OrderDuraComboBox::currentIndexChange, this, &CTradeInputView2::onDuraComBoxChange);
    connect(m_pushbuttonBuy, &QPushButton::clicked, this, &CTradeInputView2::on_m_pushbuttonBuy_clicked);
    connect(m_pushbuttonSell, &QPushButton::clicked, this, &CTradeInputView2::on_m_pushbuttonSell_clicked);
    m_styleCombo->installEventFilter(this);

    setFocusChain({{m_widgetAccount->getAccountComboBox(), false},
                   {m_widgetSymbol->lineEdit(), false},
                   {m_widgetPrice->getLineEdit(), false},
                   {m_widgetStopPrice->getLineEdit(), false},
                   {m_widgetTolerPrice->getLineEdit(), false},
                   {m_widgetQuantity->getLineEdit(), false},
                   {m_styleCombo, false},
                   {m_duraWidget->comboBox(), false},
                   {m_dateWidget->getDateEdit(), false},
                   {m_openClose->comboBox(), false},
                   {m_pushbuttonBuy, true},
                   {m_pushbuttonSell, true}});
}

// Needs no code: the widgets have the panel or one of its children as parent, and Qt deletes them
// with it.
CTradeInputView2::~CTradeInputView2() = default;

void CTradeInputView2::buildForm()
{
    setObjectName(QStringLiteral("CTradeInputView2"));
    resize(293, 402);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    // A gap on the left: the field names otherwise touch the view's frame.
    layout->setContentsMargins(6, 5, 0, 5);

    m_widgetAccount = new AccountLineView(this);
    m_widgetAccount->setObjectName(QStringLiteral("m_widgetAccount"));
    m_widgetAccount->setMinimumHeight(28);
    m_widgetAccount->setMaximumHeight(56);
    m_widgetSymbol = new SymbolLineView(this);
    m_widgetSymbol->setObjectName(QStringLiteral("m_widgetSymbol"));
    m_widgetSymbol->setMinimumHeight(28);
    m_widgetSymbol->setMaximumHeight(56);
    m_widgetPrice = new SymbolPriceLineView(this);
    m_widgetPrice->setObjectName(QStringLiteral("m_widgetPrice"));
    m_widgetPrice->setFixedHeight(28);
    m_widgetStopPrice = new SymbolPriceLineView(this);
    m_widgetStopPrice->setObjectName(QStringLiteral("m_widgetStopPrice"));
    m_widgetTolerPrice = new SymbolPriceLineView(this);
    m_widgetTolerPrice->setObjectName(QStringLiteral("m_widgetTolerPrice"));
    m_widgetQuantity = new SymbolQuantityLineView(this);
    m_widgetQuantity->setObjectName(QStringLiteral("m_widgetQuantity"));
    m_widgetQuantity->setFixedHeight(28);
    for (QWidget* w : {static_cast<QWidget*>(m_widgetAccount), static_cast<QWidget*>(m_widgetSymbol),
                       static_cast<QWidget*>(m_widgetPrice), static_cast<QWidget*>(m_widgetStopPrice),
                       static_cast<QWidget*>(m_widgetTolerPrice), static_cast<QWidget*>(m_widgetQuantity)})
        layout->addWidget(w);

    auto* typeRow = new QHBoxLayout();
    typeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    typeRow->setSpacing(1);
    m_labelType = new QLabel(this);
    m_labelType->setObjectName(QStringLiteral("m_labelType"));
    m_labelType->setMinimumWidth(30);
    m_labelType->setMaximumWidth(60);
    m_styleCombo = new CCommonComboBox(this);
    m_styleCombo->setObjectName(QStringLiteral("m_styleCombo"));
    m_styleCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_styleCombo->setFixedHeight(28);
    typeRow->addWidget(m_labelType);
    typeRow->addWidget(m_styleCombo);
    typeRow->addSpacerItem(new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addLayout(typeRow);

    m_duraWidget = new OrderDuraComboBox(this);
    m_duraWidget->setObjectName(QStringLiteral("m_duraWidget"));
    m_duraWidget->setFixedHeight(28);
    layout->addWidget(m_duraWidget);
    m_dateWidget = new CCommonDateEdit(this);
    m_dateWidget->setObjectName(QStringLiteral("m_dateWidget"));
    m_dateWidget->setFixedHeight(28);
    layout->addWidget(m_dateWidget);
    m_openClose = new OpenClosePositionBox(this);
    m_openClose->setObjectName(QStringLiteral("m_openClose"));
    layout->addWidget(m_openClose);

    auto* optionRow = new QHBoxLayout();
    optionRow->setObjectName(QStringLiteral("horizontalLayout"));
    optionRow->setContentsMargins(0, 0, 20, 0);
    m_t1CheckBox = new CCheckBox(this);
    m_t1CheckBox->setObjectName(QStringLiteral("TCheckBox"));
    m_t1CheckBox->setCheckable(true);
    m_t1CheckBox->setIconSize(QSize(18, 20));
    m_t1CheckBox->setLayoutDirection(Qt::RightToLeft);
    m_prepareCheckBox = new CCheckBox(this);
    m_prepareCheckBox->setObjectName(QStringLiteral("m_prepareCheckBox"));
    m_prepareCheckBox->setLayoutDirection(Qt::RightToLeft);
    optionRow->addWidget(m_t1CheckBox);
    optionRow->addStretch();
    optionRow->addWidget(m_prepareCheckBox);
    layout->addLayout(optionRow);

    auto* checkRow = new QHBoxLayout();
    checkRow->setObjectName(QStringLiteral("m_checkBoxLayout"));
    checkRow->setSpacing(1);
    checkRow->setContentsMargins(0, 0, 20, 0);
    m_shortSell = new CCheckBox(this);
    m_shortSell->setObjectName(QStringLiteral("m_shortSell"));
    m_shortSell->setLayoutDirection(Qt::RightToLeft);
    m_prePostCheckBox = new CCheckBox(this);
    m_prePostCheckBox->setObjectName(QStringLiteral("m_prePostCheckBox"));
    m_prePostCheckBox->setLayoutDirection(Qt::RightToLeft);
    m_prePostCheckBox->setMinimumHeight(20);
    m_prePostCheckBox->setChecked(true);
    checkRow->addWidget(m_shortSell);
    checkRow->addStretch();
    checkRow->addWidget(m_prePostCheckBox);
    layout->addLayout(checkRow);

    m_buySellWidget = new QWidget(this);
    m_buySellWidget->setObjectName(QStringLiteral("buySellWidget"));
    m_buySellWidget->setMaximumHeight(25);
    auto* grid = new QGridLayout(m_buySellWidget);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_labelBuyable = new QLabel(m_buySellWidget);
    m_labelBuyable->setObjectName(QStringLiteral("m_labelBuyable"));
    m_labelBuyable->setFixedSize(30, 20);
    m_labelBuyableVolume = new QLabel(m_buySellWidget);
    m_labelBuyableVolume->setObjectName(QStringLiteral("m_labelBuyableVolume"));
    m_labelSellable = new QLabel(m_buySellWidget);
    m_labelSellable->setObjectName(QStringLiteral("m_labelSellable"));
    m_labelSellable->setFixedSize(30, 20);
    m_labelSellableVolume = new QLabel(m_buySellWidget);
    m_labelSellableVolume->setObjectName(QStringLiteral("m_labelSellableVolume"));
    grid->addWidget(m_labelBuyable, 0, 0);
    grid->addWidget(m_labelBuyableVolume, 0, 1);
    grid->addWidget(m_labelSellable, 0, 2);
    grid->addWidget(m_labelSellableVolume, 0, 3);
    layout->addWidget(m_buySellWidget);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_10"));
    buttonRow->setSpacing(10);
    buttonRow->setContentsMargins(10, 0, 10, 0);
    m_pushbuttonBuy = new QPushButton(this);
    m_pushbuttonBuy->setObjectName(QStringLiteral("m_pushbuttonBuy"));
    m_pushbuttonBuy->setFixedHeight(28);
    m_pushbuttonSell = new QPushButton(this);
    m_pushbuttonSell->setObjectName(QStringLiteral("m_pushbuttonSell"));
    m_pushbuttonSell->setFixedHeight(28);
    buttonRow->addWidget(m_pushbuttonBuy);
    buttonRow->addWidget(m_pushbuttonSell);
    layout->addLayout(buttonRow);
    retranslateForm();
}

// Runs once after buildForm and replaces several of the object names given there, so a style sheet
// or a findChild call must use the names set here. The rows that depend on the security stay
// hidden until the type handler shows them.
void CTradeInputView2::initWidgets()
{
    // The theme style sheets address these names.
    m_labelType->setObjectName(QStringLiteral("labelType"));
    m_labelBuyable->setObjectName(QStringLiteral("labelBuyable"));
    m_labelSellable->setObjectName(QStringLiteral("labelSellable"));
    m_labelBuyableVolume->setObjectName(QStringLiteral("labelBuyableVolume"));
    m_labelSellableVolume->setObjectName(QStringLiteral("labelSellableVolume"));
    m_pushbuttonBuy->setObjectName(QStringLiteral("btnBuy"));
    m_pushbuttonSell->setObjectName(QStringLiteral("btnSell"));
    m_styleCombo->setObjectName(QStringLiteral("styleCombo"));

    m_buySellWidget->hide();
    m_shortSell->hide();
    m_dateWidget->hide();
    m_openClose->hide();
    m_widgetStopPrice->hide();
    m_widgetTolerPrice->hide();
    m_t1CheckBox->hide();
    m_prePostCheckBox->hide();
    m_widgetTolerPrice->setMinPrice(kTolerLowerBound);
    m_widgetPrice->setLabelText(tr("Price"));
    m_widgetStopPrice->setLabelText(tr("Trigger.P"));
    m_widgetTolerPrice->setLabelText(tr("Toler"));
    m_dateWidget->setDate(tomorrow());
}

void CTradeInputView2::retranslateForm()
{
    m_labelType->setText(tr("Type"));
    m_t1CheckBox->setText(tr("T+1"));
    m_prepareCheckBox->setText(tr("Inactive"));
    m_shortSell->setText(tr("L/S Sell"));
    m_prePostCheckBox->setText(tr("Pre/Post"));
    m_labelBuyable->setText(tr("Available"));
    m_labelSellable->setText(tr("Marketable"));
    m_labelBuyableVolume->setText(QStringLiteral("0.00"));
    m_labelSellableVolume->setText(QStringLiteral("0.00"));
    m_pushbuttonBuy->setText(tr("Long"));
    m_pushbuttonSell->setText(tr("Short"));
}

void CTradeInputView2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateForm();
    TradeBaseWidget::changeEvent(event);
}

// Goes further than the LanguageChange event, which refreshes the texts of retranslateForm only:
// the labels of the price lines and the entries of the type combo are translated here. The combo
// is refilled with its position kept, so the chosen type does not change.
void CTradeInputView2::retranslate()
{
    retranslateForm();
    m_widgetPrice->setLabelText(tr("Price"));
    m_widgetStopPrice->setLabelText(tr("Trigger.P"));
    m_widgetTolerPrice->setLabelText(tr("Toler"));
    if (m_securityHeld)
        updateStyleCombo(m_tradeData.securityInfo.exchange, m_tradeData.securityInfo.prod_type, true);
}

// Counts from the date hongKongToday gives, as checkValidity does, so the default date and the
// check rest on the same day.
QDate CTradeInputView2::tomorrow() const
{
    return orderrules::hongKongToday().addDays(1);
}

// The code comes from the item's data, because positions differ between lists: index 1 is LO for
// an SEHK security but AO for HKFE. With nothing selected the result is -1, which callers must
// expect.
int CTradeInputView2::currentStyle() const
{
    if (m_styleCombo->currentIndex() < 0)
        return -1;
    return m_styleCombo->currentData(Qt::UserRole).toInt();
}

// ------------------------------------------------------------ view operations

void CTradeInputView2::setNotifyManage(KyMsgNotification::IUiMsgNotification* notify)
{
    // Null is ignored, so a notify object once set cannot be removed through this method.
    if (notify)
        m_notify = notify;
}

bool CTradeInputView2::setSymbol(const QString& symbol)
{
    if (!m_widgetSymbol->setSymbol(symbol))
        return false;
    // symbolChangeSlot has run inside the line's signal; repeat the resets
    // the view relies on whatever the line did.
    resetLines();
    m_lastPrice = 0;
    m_tradeDataReady = false;
    return true;
}

void CTradeInputView2::resetLines()
{
    m_widgetPrice->resetPrice();
    m_widgetStopPrice->resetPrice();
    m_widgetTolerPrice->resetPrice();
    m_widgetQuantity->resetQuantity();
    m_labelBuyableVolume->setText(QStringLiteral("0"));
    m_labelSellableVolume->setText(QStringLiteral("0"));
}

// State is reset before the signal goes out, so a listener that answers with setTradeData at once
// finds m_tradeDataReady false and is accepted. The type combo is locked until that record
// arrives, as its list still belongs to the former security.
void CTradeInputView2::symbolChangeSlot(const QString& symbol)
{
    m_symbol = symbol;
    resetLines();
    m_lastPrice = 0;
    m_tradeDataReady = false;
    m_styleCombo->setEnabled(false);
    m_dateWidget->setDate(tomorrow());
    emit symbolChangeSignal(symbol);
}

void CTradeInputView2::accountChangeSlot(const QString& account)
{
    emit accountChangeSignal(account);
}

// Takes only the first record after a symbol change; later ones return at once, so prices and
// dates the user has entered are not overwritten. The live price goes through setCurrentPrice
// instead.
void CTradeInputView2::setTradeData(const market_quote::TradeDataItem& item)
{
    if (m_tradeDataReady)
        return;
    m_tradeDataReady = true;

    orderrules::showSecurityName(m_widgetSymbol, item.securityInfo, width() - 10);

    m_widgetPrice->setSecurityInfo(item.securityInfo, item.spreadTable);
    m_widgetStopPrice->setSecurityInfo(item.securityInfo, item.spreadTable);
    m_widgetTolerPrice->setSecurityInfo(item.securityInfo, item.spreadTable);
    m_widgetQuantity->setLotSize(item.securityInfo.lot_size);

    const QDate next = tomorrow();
    m_dateWidget->setDate(next);
    m_dateWidget->setMinimumDate(next);
    // The limit has to be cleared for a security without maturity, or the date of the contract
    // shown before would still cap the choice.
    if (item.securityInfo.maturity_date.isValid())
        m_dateWidget->setMaximumDate(item.securityInfo.maturity_date);
    else
        m_dateWidget->clearMaximumDate();

    m_styleCombo->setEnabled(true);
    m_lastPrice = item.lastPrice;
    // Without the display right the price and trigger lines are left empty rather than prefilled,
    // and the user types the price; m_lastPrice and m_tradeData hold it all the same. The
    // tolerance line is not part of the loop, as it gets its own default below.
    const bool mayShow = hasQuoteDisplayRight(item.securityInfo);
    for (SymbolPriceLineView* line : {m_widgetPrice, m_widgetStopPrice}) {
        if (line->isPriceEnabled() && mayShow)
            line->setPrice(m_lastPrice, 0);
        else
            line->clearPrice();
    }
    // Must run before m_tradeData is replaced: it compares the new exchange and type with the held
    // ones to decide whether the list can stay. Storing the record first would make them equal and
    // leave the old list in place.
    updateStyleCombo(item.securityInfo.exchange, item.securityInfo.prod_type, false);
    m_tradeData = item;
    m_securityHeld = true;
    m_symbol = item.symbol;

    m_widgetTolerPrice->setMinPrice(kTolerLowerBound);
    // Default tolerance of two price steps above 0: with a step of 0.01 that is 0.02, which passes
    // the test for more than 0 in conditionOrderCheck.
    m_widgetTolerPrice->setPrice(item.spreadTable.priceUpTicks(0, 2), 0);

    // Called by hand because updateStyleCombo works with the signal disconnected, and only now, as
    // the handler reads the record stored above.
    onStyleComboCurrentIndexChanged(m_styleCombo->currentIndex());
    updateT1CheckBox();
}

// Touches only the price used by the deviation and trigger checks. The input lines and m_lastPrice
// keep their values, so a price update does not overwrite what the user typed.
void CTradeInputView2::setCurrentPrice(double price)
{
    m_tradeData.lastPrice = price;
}

bool CTradeInputView2::setSymbolPrice(const SymbolPriceMsg& msg)
{
    if (msg.symbol != m_widgetSymbol->getSymbol())
        return false;
    // An empty level (price 0) fills nothing.
    if (!takesClickedPrice(msg.price))
        return false;
    // A clicked price fills the limit price for LO and the trigger price for the two trigger
    // types. Any other type, ELO included, is left alone and the result is false, so the caller
    // knows that nothing was taken.
    const int style = currentStyle();
    SymbolPriceLineView* target = nullptr;
    if (style == LO)
        target = m_widgetPrice;
    else if (style == TriggerByRaise || style == TriggerByFall)
        target = m_widgetStopPrice;
    if (!target)
        return false;
    target->setPrice(msg.price, 0);
    // The old quantity is kept to see whether checkQuantity changed it: if so the cursor goes to
    // the quantity for a second look, otherwise to the price just filled.
    const int before = m_widgetQuantity->getQuantity();
    m_widgetQuantity->checkQuantity(static_cast<int>(msg.quantity));
    if (m_widgetQuantity->getQuantity() != before)
        m_widgetQuantity->getLineEdit()->setFocus();
    else
        target->setEditFocus();
    return true;
}

bool CTradeInputView2::setAccount(const QString& account)
{
    return m_widgetAccount->setAccount(account);
}

void CTradeInputView2::setAccountList(const QStringList& accounts)
{
    m_widgetAccount->setAccountList(accounts, false);
}

void CTradeInputView2::setAccountLock(bool locked)
{
    m_widgetAccount->setLockStatus(locked);
}

bool CTradeInputView2::isAccountLocked() const
{
    return m_widgetAccount->isLocked();
}

void CTradeInputView2::setSymbolLock(bool locked)
{
    // The symbol line has no setter: its lock button toggles it.
    if (isSymbolLocked() != locked)
        m_widgetSymbol->onBtnSymbolLockClicked();
}

// The lock is not stored in the panel but read from the enabled state of the symbol combo.
// setSymbolLock relies on this to toggle only when the state differs, so disabling that combo
// elsewhere would count as a lock.
bool CTradeInputView2::isSymbolLocked() const
{
    return !m_widgetSymbol->comboBox()->isEnabled();
}

QString CTradeInputView2::getAccount() const
{
    return m_widgetAccount->getAccount();
}

QString CTradeInputView2::getSymbol() const
{
    return m_widgetSymbol->getSymbol();
}

void CTradeInputView2::clearInput()
{
    m_widgetPrice->clearPrice();
    m_widgetQuantity->clearQuantity();
}

// ------------------------------------------------------------ rows and types

void CTradeInputView2::updateStyleCombo(const QString& exchange, int securityType, bool keepIndex)
{
    // With the same exchange and product type the list is left alone, so the type the user chose
    // carries over to the next symbol. keepIndex forces a refill, which a language change needs
    // for new texts.
    if (!keepIndex && m_securityHeld && exchange == m_tradeData.securityInfo.exchange &&
        securityType == m_tradeData.securityInfo.prod_type)
        return;
    // clear, addItem and setCurrentIndex can all emit the index signal, and the handler would then
    // choose rows from a half-filled list and the former m_tradeData. A return added between here
    // and the connect below would leave the combo without its handler.
    disconnect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &CTradeInputView2::onStyleComboCurrentIndexChanged);
    const int remembered = m_styleCombo->currentIndex();
    market_quote::SecurityInfo security;
    security.exchange = exchange;
    security.prod_type = securityType;
    // True when the session does not hold the right: then the futures lists gain the two trigger
    // types.
    const bool triggers = !CSessionInfo::instance()->hasAuthority(kFullOrderRight);
    auto refill = [this](const QList<QPair<QString, int>>& items) {
        m_styleCombo->clear();
        for (const auto& item : items)
            m_styleCombo->addItem(item.first, item.second);
    };
    const QPair<QString, int> lo{tr("LO"), LO}, ao{tr("AO"), AO}, elo{tr("ELO"), ELO}, alo{tr("ALO"), ALO},
        odd{tr("Odd Lot"), OddLot}, raise{tr("Trigger By Raise"), TriggerByRaise},
        fall{tr("Trigger By Fall"), TriggerByFall};
    switch (classOf(security)) {
    case SEHK:
        // isSEHKSecurity admits only these types, so no SEHK security keeps
        // an older list here.
        if (securityType == 1 || securityType == 7)
            refill({elo, lo, ao, alo, odd});
        else
            refill({elo, lo, odd});
        break;
    case USSecurity:
        if (securityType == 1)
            refill({lo});
        break;  // other US types keep the list they have
    case HKFE:
        refill(triggers ? QList<QPair<QString, int>>{lo, ao, raise, fall} : QList<QPair<QString, int>>{lo, ao});
        break;
    case CNFutures:
    case SGXFutures:
    case USFutures:
    case ICEFutures:
        refill(triggers ? QList<QPair<QString, int>>{lo, raise, fall} : QList<QPair<QString, int>>{lo});
        break;
    case Other:
        refill({lo});
        break;
    }
    // The position is restored only if it exists in the new list: 3 stays 3 among five entries,
    // but becomes 0 among two. Entry 0 is ELO in the SEHK lists and LO in the others.
    m_styleCombo->setCurrentIndex(keepIndex && remembered >= 0 && remembered < m_styleCombo->count() ? remembered : 0);
    connect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CTradeInputView2::onStyleComboCurrentIndexChanged);
}

void CTradeInputView2::onStyleComboCurrentIndexChanged(int index)
{
    if (index < 0 || m_styleCombo->count() == 0)
        return;
    const int type = m_styleCombo->itemData(index, Qt::UserRole).toInt();
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    m_shortSell->setChecked(false);
    m_widgetQuantity->setOddLotMode(type == OddLot);
    m_duraWidget->updateItems(type, security, false);
    // Hidden first because only the US case shows it again. The tick is kept, and the visibility
    // test in fillOrderRequest makes a hidden box count for nothing.
    m_prePostCheckBox->hide();
    m_prepareCheckBox->hide();

    const bool trigger = type == TriggerByRaise || type == TriggerByFall;
    bool price = false;
    bool triggerLines = false;
    bool shortSell = false;
    bool inactive = false;
    bool openClose = false;
    // Each class sets only the flags its types need; the rest stay false and hide their rows. AO
    // in HKFE leaves them all false, so neither a price nor trigger lines appear, while a trigger
    // type swaps the price line for stop price and tolerance.
    switch (classOf(security)) {
    case SEHK:
        price = type != AO;
        shortSell = type == LO || type == ALO;
        inactive = type == LO || type == ELO;
        break;
    case USSecurity:
        price = type == LO;
        shortSell = inactive = type == LO;
        m_prePostCheckBox->setVisible(type == LO);
        break;
    case HKFE:
    case SGXFutures:
    case USFutures:
    case ICEFutures:
        price = type == LO;
        inactive = type == LO;
        triggerLines = trigger;
        break;
    case CNFutures:
        price = type == LO;
        inactive = type == LO;
        triggerLines = trigger;
        openClose = type == LO || trigger;
        break;
    case Other:
        price = type == LO;
        break;
    }
    m_widgetPrice->setVisible(price);
    m_widgetStopPrice->setVisible(triggerLines);
    m_widgetTolerPrice->setVisible(triggerLines);
    m_shortSell->setVisible(shortSell);
    m_prepareCheckBox->setVisible(inactive);
    m_openClose->setVisible(openClose);
    if (openClose)
        m_openClose->setCurrentIndex(0);
    if (price && !m_widgetPrice->isPriceEnabled()) {
        m_widgetPrice->setPriceEnabled(true);
        m_widgetPrice->setPrice(m_lastPrice, 0);
    }
    updateT1CheckBox();
}

void CTradeInputView2::onDuraComBoxChange(int)
{
    m_dateWidget->setVisible(m_duraWidget->getDuration() == 2);
}

void CTradeInputView2::updateT1CheckBox()
{
    // Until the first record arrives m_tradeData describes no security, so the box stays hidden.
    // Hiding does not untick it; applyT1Flag therefore tests visibility as well.
    if (!m_securityHeld || !checkProductSupport(m_tradeData.securityInfo)) {
        m_t1CheckBox->hide();
        return;
    }
    const int type = currentStyle();
    m_t1CheckBox->setVisible(type != AO);
    // Trigger orders carry it at any hour, as designed for advanced orders.
    applyAfterHoursRule(m_t1CheckBox, type == TriggerByRaise || type == TriggerByFall);
}

void CTradeInputView2::onTCheckBoxClicked(bool)
{
    // clicked is emitted for user clicks but not for setChecked, so unticking below does not call
    // this slot again.
    if (CSessionInfo::instance()->hasAuthority(kAfterHoursRight))
        return;
    m_t1CheckBox->setChecked(false);
    showError(tr("NO T+1 permission!"));
}

// ------------------------------------------------------------ keyboard

bool CTradeInputView2::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows the wheel so that scrolling with the pointer over the combo cannot switch the order
    // type by accident.
    if (watched == m_styleCombo && event->type() == QEvent::Wheel)
        return true;
    return TradeBaseWidget::eventFilter(watched, event);
}

// The keyboard path ends in the same slots as a mouse click, so the press gate and all checks of
// placeOrder apply to it as well. Widgets other than the two buttons are ignored.
void CTradeInputView2::doJobSlot(QWidget* widget)
{
    if (widget == m_pushbuttonBuy)
        on_m_pushbuttonBuy_clicked();
    else if (widget == m_pushbuttonSell)
        on_m_pushbuttonSell_clicked();
}
