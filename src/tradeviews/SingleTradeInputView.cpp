/*
 * Runs the order form of one leg: it follows the chosen symbol, adapts the rows to the security
 * and the order type, and turns the inputs into a request. A symbol change empties the lines and
 * marks the trade data as not ready. The first matching item then fills price, lot size, dates and
 * type list, and from then on the type combo decides the rows. checkOrder needs that data; it
 * builds the request and its confirmation texts together and stores both at its end. m_checkFlags
 * carries the outcome, zero for a refusal, and the warnings already confirmed.
 */
#include "SingleTradeInputView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "BaseConfig.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderInputRules.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "OrderMsgAnalysisManage.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

using namespace orderrules;

namespace {

// Book level marketCommand falls back to when the configured level is not a positive number.
constexpr int kDefaultMarketLevel = 5;
constexpr uint32_t kMarketBit = 0x1;
// Equals kMarketBit | kEnhancedBit (0x1 | 0x400); the other classes send kMarketBit alone.
constexpr uint32_t kSehkMarketBits = 0x401;

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[SingleTradeInputView] ") + text);
}

} // namespace

SingleTradeInputView::SingleTradeInputView(QWidget* parent) : QWidget(parent)
{
    uiLog(QStringLiteral("Init SingleTradeInputView"));
    buildForm();
    // The connections come after buildForm because the first addItem on an empty combo moves its
    // index from -1 to 0. Made earlier, they would send directionChangeSignal out of a half-built
    // view.
    connect(m_widgetSymbol, &SymbolLineView::symbolChangeSignal, this, &SingleTradeInputView::symbolChangeSlotRight);
    connect(m_t1CheckBox, &QCheckBox::clicked, this, &SingleTradeInputView::onTCheckBoxClickedRight);
    connect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SingleTradeInputView::onStyleComboCurrentIndexChangedRight);
    connect(m_duraWidget, &OrderDuraComboBox::currentIndexChange, this, &SingleTradeInputView::onDuraComBoxChangeRight);
    connect(m_directionCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SingleTradeInputView::directionChangeSignal);
    // Needed for eventFilter to see the wheel events of the type combo at all.
    m_styleCombo->installEventFilter(this);
}

SingleTradeInputView::~SingleTradeInputView() = default;

// Creates the rows from top to bottom, then the texts, and hides the rows that depend on a
// security. At the end the view is usable without a security, but its type combo is still empty,
// so getOrderType gives Unknown until updateTradeData has filled it.
void SingleTradeInputView::buildForm()
{
    setObjectName(QStringLiteral("SingleTradeInputView"));
    resize(272, 348);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(6);
    // Only the bottom margin changes; the other three keep the values of the style.
    outer->setContentsMargins(outer->contentsMargins().left(), outer->contentsMargins().top(),
                              outer->contentsMargins().right(), 9);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("widget_2"));
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignTop);

    m_widgetSymbol = new SymbolLineView(box);
    m_widgetSymbol->setObjectName(QStringLiteral("m_widgetSymbolRight"));
    m_widgetSymbol->setMinimumSize(160, 28);
    m_widgetSymbol->setMaximumHeight(56);
    // A leg is half the view: a long contract name takes a second line.
    m_widgetSymbol->setSymbolNameWraps();
    m_widgetPrice = new SymbolPriceLineView(box);
    m_widgetPrice->setObjectName(QStringLiteral("m_widgetPriceRight"));
    m_widgetPrice->setMinimumSize(160, 28);
    m_widgetPrice->setMaximumHeight(28);
    m_widgetQuantity = new SymbolQuantityLineView(box);
    m_widgetQuantity->setObjectName(QStringLiteral("m_widgetQuantityRight"));
    m_widgetQuantity->setMinimumSize(160, 28);
    m_widgetQuantity->setMaximumHeight(28);
    layout->addWidget(m_widgetSymbol);
    layout->addWidget(m_widgetPrice);
    layout->addWidget(m_widgetQuantity);

    // A label, its combo and a fixed spacer: the type row and the direction row.
    auto comboRow = [&](const char* rowName, QLabel*& label, CCommonComboBox*& combo) {
        // label and combo are references to the member pointers, so each call both creates the
        // widgets and stores them in the view. The row has no parent until the caller hands it to
        // addLayout.
        auto* row = new QHBoxLayout();
        row->setObjectName(QLatin1String(rowName));
        row->setSpacing(1);
        // As wide as its text at every font ("direction" was cut at 14 px).
        label = new QLabel(box);
        combo = new CCommonComboBox(box);
        combo->setMinimumSize(110, 28);
        combo->setMaximumHeight(28);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(label);
        row->addWidget(combo);
        row->addSpacerItem(new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        return row;
    };
    layout->addLayout(comboRow("horizontalLayout_2", m_labelType, m_styleCombo));

    m_duraWidget = new OrderDuraComboBox(box);
    m_duraWidget->setObjectName(QStringLiteral("m_duraWidgetRight"));
    m_duraWidget->setMinimumSize(180, 28);
    m_duraWidget->setMaximumHeight(28);
    layout->addWidget(m_duraWidget);
    m_dateWidget = new CCommonDateEdit(box);
    m_dateWidget->setObjectName(QStringLiteral("m_dateWidgetRight"));
    m_dateWidget->setMinimumSize(180, 28);
    m_dateWidget->setMaximumHeight(28);
    layout->addWidget(m_dateWidget);
    m_openClose = new OpenClosePositionBox(box);
    m_openClose->setObjectName(QStringLiteral("m_openCloseRight"));
    m_openClose->setMinimumWidth(180);
    layout->addWidget(m_openClose);
    layout->addLayout(comboRow("horizontalLayout_3", m_directionLabel, m_directionCombo));

    auto* checkRow = new QHBoxLayout();
    checkRow->setObjectName(QStringLiteral("m_checkBoxLayout"));
    checkRow->setSpacing(1);
    checkRow->setContentsMargins(0, checkRow->contentsMargins().top(), 0, checkRow->contentsMargins().bottom());
    checkRow->setAlignment(Qt::AlignHCenter);
    m_t1CheckBox = new CCheckBox(box);
    m_t1CheckBox->setObjectName(QStringLiteral("TCheckBoxRight"));
    m_t1CheckBox->setCheckable(true);
    m_t1CheckBox->setIconSize(QSize(18, 20));
    m_t1CheckBox->setLayoutDirection(Qt::RightToLeft);
    m_prepareCheckBox = new CCheckBox(box);
    m_prepareCheckBox->setObjectName(QStringLiteral("m_prepareCheckBox"));
    m_prepareCheckBox->setLayoutDirection(Qt::RightToLeft);
    m_shortSell = new CCheckBox(box);
    m_shortSell->setObjectName(QStringLiteral("m_shortSellRight"));
    m_shortSell->setLayoutDirection(Qt::RightToLeft);
    checkRow->addWidget(m_t1CheckBox);
    checkRow->addSpacerItem(new QSpacerItem(2, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    checkRow->addWidget(m_prepareCheckBox);
    checkRow->addWidget(m_shortSell);
    layout->addLayout(checkRow);

    m_buySellWidget = new QWidget(box);
    m_buySellWidget->setObjectName(QStringLiteral("buySellWidgetRight"));
    m_buySellWidget->setMaximumHeight(25);
    auto* grid = new QGridLayout(m_buySellWidget);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(grid->contentsMargins().left(), 0, grid->contentsMargins().right(), 0);
    m_labelBuyable = new QLabel(m_buySellWidget);
    m_labelBuyable->setFixedSize(30, 20);
    m_labelBuyableVolume = new QLabel(m_buySellWidget);
    m_labelBuyableVolume->setMinimumHeight(20);
    m_labelSellable = new QLabel(m_buySellWidget);
    m_labelSellable->setFixedSize(30, 20);
    m_labelSellableVolume = new QLabel(m_buySellWidget);
    m_labelSellableVolume->setMinimumHeight(20);
    grid->addWidget(m_labelBuyable, 0, 0);
    grid->addWidget(m_labelBuyableVolume, 0, 1);
    grid->addWidget(m_labelSellable, 0, 2);
    grid->addWidget(m_labelSellableVolume, 0, 3);
    layout->addWidget(m_buySellWidget);

    // The theme style sheets address these names.
    m_labelType->setObjectName(QStringLiteral("labelType"));
    // The type and direction labels share one name, as do the two combos, so one style rule covers
    // both. A lookup by object name is therefore ambiguous for them; use the members.
    m_directionLabel->setObjectName(QStringLiteral("labelType"));
    m_styleCombo->setObjectName(QStringLiteral("styleCombo"));
    m_directionCombo->setObjectName(QStringLiteral("styleCombo"));
    m_labelBuyable->setObjectName(QStringLiteral("labelBuyable"));
    m_labelBuyableVolume->setObjectName(QStringLiteral("labelBuyableVolume"));
    m_labelSellable->setObjectName(QStringLiteral("labelSellable"));
    m_labelSellableVolume->setObjectName(QStringLiteral("labelSellableVolume"));

    // The two items must exist before retranslateForm, because setItemText does nothing for an
    // index that is not there. Position 0 is Buy and 1 is Sell, and checkOrder relies on that
    // order.
    m_directionCombo->addItem(QString());
    m_directionCombo->addItem(QString());
    retranslateForm();
    m_widgetPrice->setLabelText(tr("Price"));
    m_buySellWidget->hide();
    m_shortSell->hide();
    m_openClose->hide();
    m_dateWidget->hide();
    // Tomorrow by Hong Kong's date, which can differ from the date of the user's own computer.
    m_dateWidget->setDate(hongKongToday().addDays(1));
}

// Renames the direction items in place instead of refilling the combo, so the chosen side survives
// a language change and no index signal goes out.
void SingleTradeInputView::retranslateForm()
{
    setWindowTitle(tr("Form"));
    m_labelType->setText(tr("Type"));
    m_directionLabel->setText(tr("direction"));
    m_directionCombo->setItemText(0, tr("Buy"));
    m_directionCombo->setItemText(1, tr("Sell"));
    m_t1CheckBox->setText(tr("T+1"));
    m_prepareCheckBox->setText(tr("Inactive"));
    m_shortSell->setText(tr("LongSell/ShortSell"));
    m_labelBuyable->setText(tr("Available"));
    m_labelSellable->setText(tr("Marketable"));
    m_labelBuyableVolume->setText(QStringLiteral("0.00"));
    m_labelSellableVolume->setText(QStringLiteral("0.00"));
}

void SingleTradeInputView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        // The price label belongs to the price line and is not part of retranslateForm, so each
        // caller sets it separately.
        m_widgetPrice->setLabelText(tr("Price"));
    }
    QWidget::changeEvent(event);
}

void SingleTradeInputView::retranslate()
{
    retranslateForm();
    m_widgetPrice->setLabelText(tr("Price"));
    // The type list is rebuilt in the new language at the same position, because getOrderType
    // compares the shown text with the current translation. Before the first security there is no
    // exchange to build a list from.
    if (m_securityHeld)
        updateStyleCombo(m_tradeData.securityInfo.exchange, m_tradeData.securityInfo.prod_type, true);
}

// The order follows the rows of the form from top to bottom; the check boxes are not part of the
// chain.
QVector<FocusChainItem> SingleTradeInputView::getFocusChain() const
{
    return {{m_widgetSymbol->lineEdit(), false},      {m_widgetPrice->getLineEdit(), false},
            {m_widgetQuantity->getLineEdit(), false}, {m_styleCombo, false},
            {m_duraWidget->comboBox(), false},        {m_dateWidget->getDateEdit(), false},
            {m_openClose->comboBox(), false},         {m_directionCombo, false}};
}

// ------------------------------------------------------------ operations

void SingleTradeInputView::setDirection(int index)
{
    m_directionCombo->setCurrentIndex(index);
}

int SingleTradeInputView::direction() const
{
    return m_directionCombo->currentIndex();
}

// Takes the side opposite to the given one: 0 sets Sell, any other index sets Buy. Setting an
// index the combo already has emits nothing, so two views that feed each other's
// directionChangeSignal into this slot settle after one round.
void SingleTradeInputView::directionChangeSlot(int index)
{
    m_directionCombo->setCurrentIndex(index == 0 ? 1 : 0);
}

QString SingleTradeInputView::getTypeText() const
{
    return m_styleCombo->currentText();
}

// Matches by text because a position means different types in different lists: index 1 is LO in
// the SEHK lists but MO in the US one. An empty combo, or a text in another language than the
// current one, gives Unknown.
int SingleTradeInputView::getOrderType() const
{
    const QString text = m_styleCombo->currentText();
    const QList<QPair<QString, int>> names = {{tr("LO"), LO},   {tr("AO"), AO},           {tr("MO"), MO},
                                              {tr("ELO"), ELO}, {tr("Odd Lot"), OddLot}, {tr("ALO"), ALO}};
    for (const auto& name : names) {
        if (text == name.first)
            return name.second;
    }
    return Unknown;
}

QString SingleTradeInputView::getSymbol() const
{
    return m_widgetSymbol->getSymbol();
}

// Drops everything that belonged to the old symbol's quote. m_tradeData and m_securityHeld stay,
// so updateStyleCombo can still compare the next security with the last one; m_tradeDataReady is
// what tells that the held data is not current. m_generation also moves when new data is adopted,
// so a changed number means the lines were refilled or emptied.
void SingleTradeInputView::resetLines()
{
    m_widgetPrice->resetPrice();
    m_widgetQuantity->resetQuantity();
    m_labelBuyableVolume->setText(QStringLiteral("0"));
    m_labelSellableVolume->setText(QStringLiteral("0"));
    m_lastPrice = 0;
    m_tradeDataReady = false;
    ++m_generation;
}

// Resets only when the symbol line accepts the symbol; a refusal leaves price, quantity and data
// as they are. m_symbol is not written here but in symbolChangeSlotRight and updateTradeData.
// Until new data arrives, checkOrder refuses because m_tradeDataReady is false.
bool SingleTradeInputView::setSymbol(const QString& symbol)
{
    if (!m_widgetSymbol->setSymbol(symbol))
        return false;
    resetLines();
    return true;
}

// The lock has no flag of its own here: a disabled symbol combo is the locked state.
bool SingleTradeInputView::isSymbolLocked() const
{
    return !m_widgetSymbol->comboBox()->isEnabled();
}

void SingleTradeInputView::setSymbolLock(bool locked)
{
    // The symbol line has no setter: its lock button toggles it.
    if (isSymbolLocked() != locked)
        m_widgetSymbol->onBtnSymbolLockClicked();
}

void SingleTradeInputView::symbolChangeSlotRight(const QString& symbol)
{
    m_symbol = symbol;
    resetLines();
    // Assigned, not added, so the confirmations given for the previous symbol do not carry over to
    // this one.
    m_checkFlags = Passed;
    m_dateWidget->setDate(hongKongToday().addDays(1));
    // Emitted last, so a receiver that sends trade data at once finds the lines already reset and
    // the data is adopted. With the reset afterwards, that data would be lost.
    emit symbolChangeSignal(symbol);
}

void SingleTradeInputView::clearInput()
{
    m_widgetPrice->clearPrice();
    m_widgetQuantity->clearQuantity();
}

// Takes a clicked price level when it is for this view's symbol and the type is LO. False means
// nothing was changed.
bool SingleTradeInputView::setSymbolPrice(const SymbolPriceMsg& msg)
{
    if (msg.symbol != m_widgetSymbol->getSymbol() || getOrderType() != LO)
        return false;
    // An empty level (price 0) fills no price, quantity or focus.
    if (!TradeBaseWidget::takesClickedPrice(msg.price))
        return false;
    m_widgetPrice->setPrice(msg.price, 0);
    // Comparing the quantity before and after shows whether the click changed it. If it did, the
    // focus goes to the quantity for correction, otherwise to the price.
    const int before = m_widgetQuantity->getQuantity();
    m_widgetQuantity->checkQuantity(static_cast<int>(msg.quantity));
    if (m_widgetQuantity->getQuantity() != before)
        m_widgetQuantity->getLineEdit()->setFocus();
    else
        m_widgetPrice->setEditFocus();
    return true;
}

// Returns whether the item is for this view's symbol, not whether it was used. After a reset only
// the first matching item is adopted, so later quotes cannot overwrite what the user has typed. It
// also means that m_lastPrice and m_tradeData.lastPrice stay at the price of that first item.
bool SingleTradeInputView::updateTradeData(const market_quote::TradeDataItem& item)
{
    if (item.symbol != m_widgetSymbol->getSymbol())
        return false;
    if (m_tradeDataReady)
        return true;
    m_tradeDataReady = true;
    ++m_generation;

    // Whole: the leg's name line wraps.
    showSecurityName(m_widgetSymbol, item.securityInfo, QWIDGETSIZE_MAX);
    m_widgetPrice->setSecurityInfo(item.securityInfo, item.spreadTable);
    m_widgetQuantity->setLotSize(item.securityInfo.lot_size);
    const QDate next = hongKongToday().addDays(1);
    m_dateWidget->setDate(next);
    m_dateWidget->setMinimumDate(next);
    // A contract cannot take a validity date past its maturity. For a security without one, the
    // limit left by a previous contract has to be removed.
    if (item.securityInfo.maturity_date.isValid())
        m_dateWidget->setMaximumDate(item.securityInfo.maturity_date);
    else
        m_dateWidget->clearMaximumDate();
    m_lastPrice = item.lastPrice;
    if (m_widgetPrice->isPriceEnabled())
        m_widgetPrice->setPrice(m_lastPrice, 0);
    else
        m_widgetPrice->clearPrice();
    // Must run before m_tradeData and m_securityHeld are written. It compares the new security
    // with the held one, and after the assignment the two would always be equal and the list would
    // never change.
    updateStyleCombo(item.securityInfo.exchange, item.securityInfo.prod_type, false);
    m_symbol = item.symbol;
    m_tradeData = item;
    m_securityHeld = true;
    // updateStyleCombo blocks the combo's signals, so the slot is run by hand. It reads the
    // security from m_tradeData and therefore has to follow the assignment above.
    onStyleComboCurrentIndexChangedRight(m_styleCombo->currentIndex());
    // The slot returns early when the combo is empty, so the T+1 box is also brought up to date
    // here.
    updateT1CheckBox();
    return true;
}

// Builds the compact JSON text of a market order. A level of "3" gives {"Level":3,"Type":"MO"};
// "abc", "0" and "-2" are logged and give level 5.
QString SingleTradeInputView::marketCommand(const QString& level)
{
    bool ok = false;
    int n = level.trimmed().toInt(&ok);
    if (!ok || n <= 0) {
        LOG_INFO("ui", QStringLiteral("[SingleTradeInputView] MO level \"%1\" is not a positive number, %2 used")
                           .arg(level)
                           .arg(kDefaultMarketLevel));
        n = kDefaultMarketLevel;
    }
    QJsonObject json;
    json.insert(QStringLiteral("Type"), QStringLiteral("MO"));
    json.insert(QStringLiteral("Level"), n);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// ------------------------------------------------------------ rows and types

void SingleTradeInputView::updateStyleCombo(const QString& exchange, int securityType, bool keepIndex)
{
    // The same exchange and product type have the same list, so the user's order type is kept when
    // moving between such securities. With keepIndex the list is rebuilt regardless, since a
    // language change alters the texts and not the security.
    if (!keepIndex && m_securityHeld && exchange == m_tradeData.securityInfo.exchange &&
        securityType == m_tradeData.securityInfo.prod_type)
        return;
    // Without the blocker, clear and addItems would run the type slot on a half-filled list while
    // m_tradeData still holds the previous security.
    const QSignalBlocker blocker(m_styleCombo);
    // Read before clear(), which sets the index to -1.
    const int remembered = m_styleCombo->currentIndex();
    market_quote::SecurityInfo security;
    security.exchange = exchange;
    security.prod_type = securityType;
    const QString lo = tr("LO"), mo = tr("MO"), ao = tr("AO"), elo = tr("ELO"), alo = tr("ALO"), odd = tr("Odd Lot");
    QStringList items;
    // Set for a product type that has no list of its own: the entries already in the combo stay,
    // while the selection below is still made.
    bool keepList = false;
    switch (classOf(security)) {
    case SEHK:
        if (securityType == 1 || securityType == 7)
            items = {elo, lo, mo, ao, alo, odd};
        else if (securityType == 4 || securityType == 6 || securityType == 8 || securityType == 9)
            items = {elo, lo, mo, odd};
        else
            keepList = true;
        break;
    case USSecurity:
        if (securityType == 1)
            items = {lo, mo};
        else
            keepList = true;
        break;
    case HKFE:
        items = {lo, mo, ao};
        break;
    default:
        items = {lo, mo};
        break;
    }
    if (!keepList) {
        m_styleCombo->clear();
        m_styleCombo->addItems(items);
    }
    // A rebuild for the language returns to the old position. Otherwise MO is preselected, found
    // by text because it is at index 2 in the SEHK lists and at index 1 elsewhere. If MO is not
    // found the selection is left alone.
    if (keepIndex && remembered >= 0 && remembered < m_styleCombo->count())
        m_styleCombo->setCurrentIndex(remembered);
    else if (const int market = m_styleCombo->findText(mo); market >= 0)
        m_styleCombo->setCurrentIndex(market);
}

// Fits the form to the chosen type: first the parts that every class shares, then a row layout
// chosen from class and type, then the layout applied. It runs on the user's choice and, by hand,
// from updateTradeData.
void SingleTradeInputView::onStyleComboCurrentIndexChangedRight(int index)
{
    if (index < 0 || m_styleCombo->count() == 0)
        return;
    const int type = getOrderType();
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    // A short mark belongs to the type it was ticked for. fillOrderTypeFields reads this box
    // without asking whether it is visible, so a tick must not survive into a type that hides it.
    m_shortSell->setChecked(false);
    updateT1CheckBox();
    m_widgetQuantity->setOddLotMode(type == OddLot);
    m_duraWidget->updateItems(type, security, false);
    // Hidden for every type first; the layouts that offer it show it again below. PriceOnly,
    // PriceShort and NoPrice therefore need not mention it.
    m_prepareCheckBox->hide();

    // Rows of each class and type; a type a class has no row for changes
    // nothing further.
    enum Rows { Keep, PriceShortInactive, PriceInactive, PriceOnly, PriceShort, NoPrice };
    // For example, ALO on SEHK gives PriceShort and LO on HKFE gives PriceInactive, while an
    // Unknown type stays at Keep.
    Rows rows = Keep;
    const ExchangeClass cls = classOf(security);
    switch (cls) {
    case SEHK:
        m_openClose->hide();
        rows = type == LO    ? PriceShortInactive
               : type == ELO ? PriceInactive
               : type == OddLot ? PriceOnly
               : type == ALO ? PriceShort
               : (type == AO || type == MO) ? NoPrice
                                             : Keep;
        break;
    case USSecurity:
        m_openClose->hide();
        rows = type == LO ? PriceInactive : type == MO ? NoPrice : Keep;
        break;
    case HKFE:
    case ICEFutures:
    case SGXFutures:
    case USFutures:
        m_openClose->hide();
        rows = type == LO ? PriceInactive : (type == AO || type == MO) ? NoPrice : Keep;
        break;
    case CNFutures:
        m_openClose->show();
        // Every change of type starts again at the first open/close entry, so an earlier choice
        // does not carry over.
        m_openClose->setCurrentIndex(0);
        rows = type == LO ? PriceInactive : type == MO ? NoPrice : Keep;
        break;
    case Other:
        rows = PriceOnly;
        break;
    }
    // Refills the last price only when the line was disabled. A line that is already enabled keeps
    // the price the user typed, even after it was hidden for MO.
    auto showPrice = [this] {
        m_widgetPrice->show();
        if (!m_widgetPrice->isPriceEnabled()) {
            m_widgetPrice->setPriceEnabled(true);
            m_widgetPrice->setPrice(m_lastPrice, 0);
        }
    };
    switch (rows) {
    case Keep:
        break;
    case PriceShortInactive:
        showPrice();
        m_shortSell->show();
        m_prepareCheckBox->show();
        break;
    case PriceInactive:
        showPrice();
        m_shortSell->hide();
        m_prepareCheckBox->show();
        break;
    case PriceOnly:
        showPrice();
        m_shortSell->hide();
        break;
    case PriceShort:
        showPrice();
        m_shortSell->show();
        break;
    case NoPrice:
        // The line is hidden but its text remains. checkOrder and fillConfirmInfo leave the price
        // out for AO and MO by type, not by looking at the line.
        m_widgetPrice->hide();
        m_shortSell->hide();
        break;
    }
}

// The index in the signal is ignored, because the comparison needs the Duration code and not a
// position in the list.
void SingleTradeInputView::onDuraComBoxChangeRight(int)
{
    m_dateWidget->setVisible(m_duraWidget->getDuration() == GTD);
}

// Decides whether the T+1 box is offered and puts it under the rule of the clock. It is run on new
// data, on a change of type and again in checkOrder.
void SingleTradeInputView::updateT1CheckBox()
{
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    const bool hkfe = isHKFEFutures(security.exchange, security.prod_type) ||
                      isHKFEOption(security.exchange, security.prod_type);
    // Without a held security, m_tradeData is still a default record, so nothing can be decided
    // from it.
    if (!m_securityHeld || !hkfe || !checkProductSupport(security)) {
        m_t1CheckBox->hide();
        return;
    }
    // A hidden box counts as unticked in fillOrderTypeFields, so an AO order carries no
    // after-hours bit.
    m_t1CheckBox->setVisible(getOrderType() != AO);
    // Re-run at every check, so the rule of the order's time holds.
    applyAfterHoursRule(m_t1CheckBox);
}

// Connected to clicked, which setChecked does not emit. Ticks set by applyAfterHoursRule do not
// arrive here, and unticking below does not call the slot again.
void SingleTradeInputView::onTCheckBoxClickedRight(bool)
{
    if (CSessionInfo::instance()->hasAuthority(kAfterHoursRight))
        return;
    // Without the right a click never leaves the box ticked.
    m_t1CheckBox->setChecked(false);
    showError(tr("No T+1 permission!"));
}

bool SingleTradeInputView::eventFilter(QObject* watched, QEvent* event)
{
    // Scrolling over the type combo must not change the order type.
    if (watched == m_styleCombo && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ check

void SingleTradeInputView::showError(const QString& text)
{
    CommonMessageBox box(1, tr("Error"), text, this);
    TradeBaseWidget::execQuestion(box, 0);
}

bool SingleTradeInputView::askWarning(const QString& text)
{
    CommonMessageBox box(0, tr("Warning"), text);
    // Any result other than Accepted counts as a no.
    return TradeBaseWidget::execQuestion(box, font().pixelSize()) == QDialog::Accepted;
}

// Zero also removes the confirmations already given, so they do not count for a later attempt. The
// flags are cleared before the message is shown, so whatever runs while it is open already sees
// the refusal.
void SingleTradeInputView::fail(const QString& text)
{
    m_checkFlags = 0;
    showError(text);
}

// Checks the inputs in steps and works on a local request, which is stored only after the last
// step. A refusal leaves m_request and m_confirmInfo from an earlier check in place, so
// m_checkFlags must be read before either is used. Passed is never set here: a successful run
// keeps the bits it found and adds the confirmations.
void SingleTradeInputView::checkOrder()
{
    if (m_symbol.isEmpty())
        return fail(tr("The securities code is empty!"));
    if (!m_tradeDataReady)
        return fail(tr("Failed to obtain market information, unable to trade!"));
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        m_checkFlags = 0;
        // Reported through the notifier instead of a message box, so fail() is not used and the
        // flags are cleared by hand.
        COrderMsgAnalysisManage::instance()->notifier()->notify(14, tr("Failed to obtain user information"), QVariant());
        return;
    }
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    QString refusal;
    // The returned value is not used; a non-empty refusal text is what stops the order.
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, security.exchange);
    if (!refusal.isEmpty())
        return fail(refusal);
    // The T+1 rule of the order's time, not of the last change.
    updateT1CheckBox();

    // The request, the price deviation check and the quantity check all use this code instead of
    // m_symbol.
    const QString symbol = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    const int type = getOrderType();
    if (type == OddLot) {
        if (!m_widgetQuantity->isOddLot())
            return fail(tr("The number of broken stock order must be less than number of shares each hand"));
    } else {
        // Tested before the step, because zero is a multiple of every step and would pass there.
        if (m_widgetQuantity->getQuantity() <= 0)
            return fail(tr("The quantity is empty!"));
        if (!m_widgetQuantity->isMultipleOfStep())
            return fail(tr("The number must be an integral multiple of the number of shares per hand!"));
    }

    STAddOrderRequest request;
    request.account = m_account;
    request.clientId = login.clientId;
    request.runner = login.clientId;
    request.symbol = symbol;
    // orderType holds the side, 0 for Buy and 1 for Sell, and not the type from the combo. LO, MO
    // and the others are expressed by the instruction words that fillOrderTypeFields writes.
    const bool isSell = direction() != 0;
    request.orderType = isSell ? 1 : 0;
    request.quantity = m_widgetQuantity->getQuantity();
    request.exchange = security.exchange;

    // AO and MO have no price to check. The negated comparison refuses 0 and 1e-9 and also NaN,
    // which a plain "<= kZero" would let through.
    if (type != AO && type != MO && (!m_widgetPrice->checkPrice() || !(m_widgetPrice->getPrice() > kZero)))
        return fail(tr("Price invalid!"));
    // checkValidity has already told the user why, so the flags are cleared here without a second
    // message.
    if (!fillOrderTypeFields(request, isSell)) {
        m_checkFlags = 0;
        return;
    }
    if (type == MO)
        request.algocommand = marketCommand(BaseConfig::instance()->getSpecialOrderFlag().level);

    QString text;
    // Asked for day limit orders only, against the last price held since the data was adopted. A
    // given confirmation skips the check, so running checkOrder again with the same flags does not
    // repeat the question.
    if (type == LO && m_duraWidget->getDuration() == Day && !(m_checkFlags & DeviationConfirmed) &&
        checkPriceDeviation(symbol.toUtf8(), request.price, m_tradeData.lastPrice, security, text)) {
        if (!askWarning(text)) {
            m_checkFlags = 0;
            return;
        }
        m_checkFlags |= DeviationConfirmed;
    }
    // Emptied so that the quantity warning cannot carry the deviation text.
    text.clear();
    if (!(m_checkFlags & QuantityConfirmed) && checkQuantityWarning(symbol.toUtf8(), request.quantity, text)) {
        if (!askWarning(text)) {
            m_checkFlags = 0;
            return;
        }
        m_checkFlags |= QuantityConfirmed;
    }

    // From here nothing can refuse any more, so the stored request and its confirmation texts
    // always come from the same run.
    OrderConfirmInfo info;
    fillConfirmInfo(request, info);
    m_confirmInfo = info;
    m_request = request;
    // The mark is already in m_request; unticking makes it count for one order, and the next needs
    // a new tick.
    m_shortSell->setChecked(false);
}

// Besides checking, applyDuration writes the duration into the request, so each type whose
// duration matters has to pass through here. The refusal text is shown here, and callers only pass
// the false on.
bool SingleTradeInputView::checkValidity(STAddOrderRequest& request)
{
    switch (applyDuration(request, m_duraWidget->getDuration(), m_dateWidget->getDate(), m_tradeData.securityInfo)) {
    case Valid:
        return true;
    case Holiday:
        showError(tr("Vaild date is holiday!"));
        return false;
    case OutOfTerm:
        showError(tr("Term of validity error!"));
        return false;
    }
    // Reached only by a value outside the enum, which is treated as a refusal.
    return false;
}

// Writes the fields that depend on class and type; the common ones are set by checkOrder. False
// comes only from checkValidity. A type that its class has no branch for adds nothing and still
// returns true.
bool SingleTradeInputView::fillOrderTypeFields(STAddOrderRequest& request, bool isSell)
{
    const int type = getOrderType();
    auto price = [&] { request.price = m_widgetPrice->getPrice(); };
    // isVisibleTo asks whether the box is offered within this view, and holds even while the view
    // itself is not on screen. A tick left on a hidden box is ignored.
    auto inactive = [&] {
        if (m_prepareCheckBox->isVisibleTo(this) && m_prepareCheckBox->isChecked())
            request.instruction |= kInactiveBit;
    };
    // A ticked box marks a short sale on a Sell (1) and a covered one on a Buy (3).
    auto shortSell = [&] {
        if (m_shortSell->isChecked())
            request.shortSell |= isSell ? 1 : 3;
    };
    auto afterHours = [&] {
        if (m_t1CheckBox->isVisibleTo(this) && m_t1CheckBox->isChecked())
            request.instruction2 |= kAfterHoursBit;
    };
    // Assigns both words instead of adding to them, so it must come before any helper that adds
    // bits to instruction. afterHours may follow because it writes instruction2.
    auto market = [&] {
        request.instruction = kMarketBit;
        request.instruction1 = kAlgoBit;
    };
    switch (classOf(m_tradeData.securityInfo)) {
    case SEHK:
        switch (type) {
        case LO:
            // A plain limit order has no type bit of its own, unlike ELO with kEnhancedBit and ALO
            // with kAuctionBit.
            price();
            shortSell();
            inactive();
            break;
        case AO:
            request.instruction |= kAuctionBit;
            shortSell();
            break;
        case MO:
            request.instruction = kSehkMarketBits;
            request.instruction1 = kAlgoBit;
            break;
        case ELO:
            price();
            request.instruction |= kEnhancedBit;
            // ELO is the one SEHK type whose duration and validity date go into the request. With
            // the Inactive box ticked it adds 0x400 and 0x20, together 0x420, besides the bits of
            // the duration.
            if (!checkValidity(request))
                return false;
            inactive();
            break;
        case OddLot:
            price();
            request.instruction |= kOddLotBits;
            break;
        case ALO:
            // ALO and AO share kAuctionBit; the price set here is what tells them apart.
            price();
            request.instruction |= kAuctionBit;
            shortSell();
            break;
        default:
            break;
        }
        return true;
    case USSecurity:
        if (type == LO) {
            price();
            if (!checkValidity(request))
                return false;
            inactive();
        } else if (type == MO) {
            market();
        }
        return true;
    case HKFE:
        if (type == LO) {
            price();
            if (!checkValidity(request))
                return false;
            afterHours();
            inactive();
        } else if (type == AO) {
            request.instruction |= kAuctionBit;
            afterHours();
        } else if (type == MO) {
            market();
            afterHours();
        }
        return true;
    case CNFutures:
        if (type == LO) {
            price();
            if (!checkValidity(request))
                return false;
            inactive();
            // China futures are the only class that sends the open/close choice, and both LO and
            // MO carry it.
            request.openClose |= m_openClose->getOpenCloseType();
        } else if (type == MO) {
            market();
            request.openClose |= m_openClose->getOpenCloseType();
        }
        return true;
    case SGXFutures:
    case USFutures:
    case ICEFutures:
        if (type == LO) {
            price();
            if (!checkValidity(request))
                return false;
            inactive();
        } else if (type == AO) {
            request.instruction |= kAuctionBit;
        } else if (type == MO) {
            market();
        }
        return true;
    case Other:
        // The class offers LO and MO: neither may leave as a limit order at 0.
        if (type == LO)
            price();
        else if (type == MO)
            market();
        return true;
    }
    // Reached only by a class value outside the enum.
    return true;
}

// Fills the texts the user confirms. Rows whose control is not offered stay empty. It mixes the
// request with the current state of the controls, so it has to run before the form changes again.
void SingleTradeInputView::fillConfirmInfo(const STAddOrderRequest& request, OrderConfirmInfo& info) const
{
    const int type = getOrderType();
    info.account = request.account;
    info.symbol = request.symbol;
    info.orderType = m_styleCombo->currentText();
    info.direction = request.orderType == 0 ? tr("Long") : tr("Short");
    info.quantity = formatDouble(request.quantity);
    // Taken as text from the price line, so the user sees the price as it was entered.
    if (type != AO && type != MO)
        info.price = m_widgetPrice->getPriceText();
    info.endDate = request.expirydate;
    info.period = m_duraWidget->comboBox()->currentText();
    // Yes or No comes from the request's bits and not from the box, so the text states what the
    // order carries. The inactive row below follows the same rule.
    if (m_t1CheckBox->isVisibleTo(this))
        info.tPlusOne = (request.instruction2 & kAfterHoursBit) ? tr("Yes") : tr("No");
    if (m_shortSell->isVisibleTo(this))
        info.shortSell = request.shortSell == 1 ? tr("Short Sell") : request.shortSell == 3 ? tr("Long Sell") : QString();
    if (m_openClose->isVisibleTo(this))
        info.openClose = OpenClosePositionBox::openCloseText(request.openClose);
    if (m_prepareCheckBox->isVisibleTo(this))
        info.inactive = (request.instruction & kInactiveBit) ? tr("Yes") : tr("No");
}
