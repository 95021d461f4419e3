// The algorithmic order input: form, style list, and the linkage with
// account, symbol, trade data and position. The presses are in
// AlgoTradeSubmit.cpp.
#include "AlgoTradeView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "AccountLineView.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

namespace {

// Builds a two-column order form and keeps it in step with the account, symbol, style and
// position. A new symbol clears the inputs and disables the style list; the next setTradeData()
// call then fills the list and the prices, stores the security and runs
// on_m_styleCombo_currentIndexChanged(), which decides what is visible and enabled. Styles are
// known by the code in each list item's data, read through currentStyle(), since the row of a
// style differs by market. The shared state is m_tradeData, m_lastPrice, m_heldSecurity,
// m_position and the m_tradeDataReady gate. Position changes touch only the quantity display and
// the Buy and Sell buttons.
constexpr double kTolerMin = -10000000;
// The step's lower bound sits just above zero, while the tolerance bound above is far below zero
// and so leaves room for negative tolerances.
constexpr double kStepMin = 1e-7;

QLabel* makeLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// "Today" is the Hong Kong date of the rules clock, whatever the machine's zone.
QDate CAlgoTradeView::hkToday()
{
    // Hong Kong keeps UTC+8 all year, so a fixed offset is enough. At 18:00 UTC it is already
    // 02:00 there, and the result is the next calendar day.
    return rulesNow().toOffsetFromUtc(8 * 3600).date();
}

namespace {

SymbolPriceLineView* makePriceLine(const QString& name, QWidget* parent)
{
    auto* line = new SymbolPriceLineView(parent);
    line->setObjectName(name);
    line->setFixedHeight(28);
    return line;
}

CCheckBox* makeCheckBox(const QString& name, QWidget* parent)
{
    auto* box = new CCheckBox(parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);  // the box after its text
    return box;
}

} // namespace

CAlgoTradeView::CAlgoTradeView(QWidget* parent) : TradeBaseWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] Init CAlgoTradeView"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAlgoTradeView"));
    // Must come first: the texts, connections and focus chain below all use the widgets it
    // creates.
    buildForm();
    retranslateForm();

    connect(m_accountLine, &AccountLineView::accountChangeSignal, this, &CAlgoTradeView::accountChangeSlot);
    connect(m_symbolLine, &SymbolLineView::symbolChangeSignal, this, &CAlgoTradeView::symbolChangeSlot);
    connect(m_symbolLine, &SymbolLineView::lockStatusChangedSignal, this, &CAlgoTradeView::lockStatusChangedSignal);
    connect(m_accountLine, &AccountLineView::lockStatusChangedSignal, this,
            &CAlgoTradeView::accountLockChangedSignal);
    connect(m_duraCombo, &OrderDuraComboBox::currentIndexChange, this, &CAlgoTradeView::onExpComboBoxChange);
    connect(m_T1CheckBox, &QCheckBox::clicked, this, &CAlgoTradeView::onTCheckBoxClicked);
    connect(m_buyBtn, &QPushButton::clicked, this, &CAlgoTradeView::on_m_buyBtn_clicked);
    connect(m_sellBtn, &QPushButton::clicked, this, &CAlgoTradeView::on_m_sellBtn_clicked);
    connect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAlgoTradeView::on_m_styleCombo_currentIndexChanged, Qt::UniqueConnection);
    // Called by hand because the first row was selected in buildForm(), before the connection
    // existed. No row carries a code yet, so currentStyle() answers LO and the form opens with the
    // LO layout.
    on_m_styleCombo_currentIndexChanged(m_styleCombo->currentIndex());

    m_tolerPrice->setMinPrice(kTolerMin);
    m_stepPrice->setMinPrice(kStepMin);
    // Both rows start hidden. onExpComboBoxChange() shows the date when the duration asks for one,
    // and the style handling shows the open/close box for CN futures.
    m_dateEdit->hide();
    m_openClose->hide();

    QVector<FocusChainItem> chain;
    // The casts are needed because a braced list in a range loop must hold a single type. The
    // order here is both the tab order and the order given to setFocusChain().
    for (QWidget* w : {m_accountLine->getAccountComboBox(), static_cast<QWidget*>(m_symbolLine->lineEdit()),
                       static_cast<QWidget*>(m_styleCombo), static_cast<QWidget*>(m_duraCombo->comboBox()),
                       m_dateEdit->getDateEdit(), static_cast<QWidget*>(m_openClose->comboBox()),
                       static_cast<QWidget*>(m_quantityLine->getLineEdit()),
                       static_cast<QWidget*>(m_stopPrice->getLineEdit()),
                       static_cast<QWidget*>(m_limitPrice->getLineEdit()),
                       static_cast<QWidget*>(m_takeProfit->getLineEdit()),
                       static_cast<QWidget*>(m_stopLoss->getLineEdit()),
                       static_cast<QWidget*>(m_tolerPrice->getLineEdit()),
                       static_cast<QWidget*>(m_stepPrice->getLineEdit())})
        chain.append({w, false});
    chain.append({m_buyBtn, true});
    chain.append({m_sellBtn, true});
    // Links each widget to the one before it. A null entry sets no tab order with its neighbours
    // but stays in the chain.
    for (int i = 1; i < chain.size(); ++i) {
        if (chain[i - 1].widget && chain[i].widget)
            setTabOrder(chain[i - 1].widget, chain[i].widget);
    }
    setFocusChain(chain);

    // A configured width of 400 gives a left column of 400 / 2 - 10 = 190. At 20 or less the 180
    // set in buildForm() stays.
    const int configured = BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_algo"));
    if (configured > 20)
        m_widgetBaseInput->setFixedWidth(configured / 2 - 10);
}

CAlgoTradeView::~CAlgoTradeView()
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] delete CAlgoTradeView"));
}

// Each widget gets a parent and each nested layout is added to an outer one, so Qt's ownership
// frees them and the destructor has nothing to delete.
void CAlgoTradeView::buildForm()
{
    resize(370, 400);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(5, 0, 5, 0);

    // The left column: where, what and how much.
    m_widgetBaseInput = new QWidget(this);
    m_widgetBaseInput->setObjectName(QStringLiteral("widgetBaseInput"));
    m_widgetBaseInput->setFixedWidth(180);
    auto* left = new QVBoxLayout(m_widgetBaseInput);
    left->setSpacing(10);
    left->setContentsMargins(0, 0, 5, 0);
    m_accountLine = new AccountLineView(m_widgetBaseInput);
    m_accountLine->setObjectName(QStringLiteral("m_widgetAccount"));
    m_accountLine->setFixedHeight(56);
    left->addWidget(m_accountLine);
    m_symbolLine = new SymbolLineView(m_widgetBaseInput);
    m_symbolLine->setObjectName(QStringLiteral("m_widgetSymbol"));
    m_symbolLine->setFixedHeight(56);
    left->addWidget(m_symbolLine);
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(1);
    m_typeLabel = makeLabel(QStringLiteral("algoTypeLabel"), m_widgetBaseInput);
    m_typeLabel->setMinimumSize(30, 20);
    typeRow->addWidget(m_typeLabel);
    m_styleCombo = new CCommonComboBox(m_widgetBaseInput);
    m_styleCombo->setObjectName(QStringLiteral("algoStyleCombo"));
    m_styleCombo->setFixedHeight(28);
    // Ten blank rows without item data. retranslateForm() gives them their texts, and the missing
    // data is how the other methods tell that no security has filled the list.
    for (int i = 0; i < 10; ++i)
        m_styleCombo->addItem(QString());
    typeRow->addWidget(m_styleCombo, 1);
    typeRow->addSpacerItem(new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    left->addLayout(typeRow);
    m_duraCombo = new OrderDuraComboBox(m_widgetBaseInput);
    m_duraCombo->setObjectName(QStringLiteral("m_duraWidget"));
    m_duraCombo->setFixedHeight(28);
    left->addWidget(m_duraCombo);
    m_dateEdit = new CCommonDateEdit(m_widgetBaseInput);
    m_dateEdit->setObjectName(QStringLiteral("m_dateWidget"));
    m_dateEdit->setMaximumWidth(162);
    left->addWidget(m_dateEdit);
    m_openClose = new OpenClosePositionBox(m_widgetBaseInput);
    m_openClose->setObjectName(QStringLiteral("m_openClose"));
    left->addWidget(m_openClose);
    m_quantityLine = new SymbolQuantityLineView(m_widgetBaseInput);
    m_quantityLine->setObjectName(QStringLiteral("m_widgetQuantity"));
    m_quantityLine->setFixedHeight(28);
    left->addWidget(m_quantityLine);
    auto* boxRow1 = new QHBoxLayout;
    m_T1CheckBox = makeCheckBox(QStringLiteral("algoT1CheckBox"), m_widgetBaseInput);
    m_T1CheckBox->setMinimumSize(20, 16);
    m_T1CheckBox->setFixedHeight(16);
    boxRow1->addWidget(m_T1CheckBox);
    boxRow1->addStretch(1);
    m_prepareCheckBox = makeCheckBox(QStringLiteral("m_prepareCheckBox"), m_widgetBaseInput);
    boxRow1->addWidget(m_prepareCheckBox);
    left->addLayout(boxRow1);
    auto* boxRow2 = new QHBoxLayout;
    boxRow2->setSpacing(6);
    m_shortSellCheckBox = makeCheckBox(QStringLiteral("m_shortSellCheckBox"), m_widgetBaseInput);
    boxRow2->addWidget(m_shortSellCheckBox);
    boxRow2->addStretch(1);
    m_prePostCheckBox = makeCheckBox(QStringLiteral("m_prePostCheckBox"), m_widgetBaseInput);
    m_prePostCheckBox->setMinimumHeight(20);
    // Checked from the start although the style handling shows it only for US securities; hiding a
    // box does not change its checked state.
    m_prePostCheckBox->setChecked(true);
    boxRow2->addWidget(m_prePostCheckBox);
    left->addLayout(boxRow2);
    auto* buttons = new QHBoxLayout;
    m_buyBtn = new QPushButton(m_widgetBaseInput);
    m_buyBtn->setObjectName(QStringLiteral("btnBuy"));
    m_sellBtn = new QPushButton(m_widgetBaseInput);
    m_sellBtn->setObjectName(QStringLiteral("btnSell"));
    for (QPushButton* b : {m_buyBtn, m_sellBtn}) {
        b->setMinimumSize(75, 28);
        b->setFixedHeight(28);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    left->addStretch(1);
    outer->addWidget(m_widgetBaseInput);

    // The right column: the style's prices.
    m_algoCmdWidget = new QWidget(this);
    m_algoCmdWidget->setObjectName(QStringLiteral("m_algoCmdWidget"));
    m_algoCmdWidget->setMinimumWidth(180);
    m_algoCmdWidget->setMaximumWidth(200);
    auto* right = new QVBoxLayout(m_algoCmdWidget);
    right->setSpacing(10);
    right->setContentsMargins(5, 30, 0, 0);
    m_stopPrice = makePriceLine(QStringLiteral("m_widgetStopPrice"), m_algoCmdWidget);
    right->addWidget(m_stopPrice);
    // Groups the limit, profit and loss lines. A line in here appears only when both it and this
    // container are shown, so the style cases must show both.
    m_widgetBBO = new QWidget(m_algoCmdWidget);
    m_widgetBBO->setObjectName(QStringLiteral("m_widgetBBO"));
    auto* bbo = new QVBoxLayout(m_widgetBBO);
    bbo->setSpacing(10);
    bbo->setContentsMargins(0, 0, 0, 0);
    m_limitPrice = makePriceLine(QStringLiteral("m_widgetLimitPrice"), m_widgetBBO);
    m_takeProfit = makePriceLine(QStringLiteral("m_widgetTakeProfit"), m_widgetBBO);
    m_stopLoss = makePriceLine(QStringLiteral("m_widgetStopLoss"), m_widgetBBO);
    bbo->addWidget(m_limitPrice);
    bbo->addWidget(m_takeProfit);
    bbo->addWidget(m_stopLoss);
    right->addWidget(m_widgetBBO);
    m_tolerPrice = makePriceLine(QStringLiteral("m_widgetTolerPrice"), m_algoCmdWidget);
    m_stepPrice = makePriceLine(QStringLiteral("m_widgetStepPrice"), m_algoCmdWidget);
    right->addWidget(m_tolerPrice);
    right->addWidget(m_stepPrice);
    auto* positionRow = new QHBoxLayout;
    // alignLabelWidths() looks for this object name to leave the label out, so a rename has to be
    // made in both places.
    m_positionQtyLabel = makeLabel(QStringLiteral("positionQtyLabel"), m_algoCmdWidget);
    m_qtyLineEdit = new QLineEdit(m_algoCmdWidget);
    m_qtyLineEdit->setObjectName(QStringLiteral("qtyLineEdit"));
    // Display only: the text is written by setPosition() and symbolChangeSlot(), and the field
    // takes no focus or typing.
    m_qtyLineEdit->setEnabled(false);
    m_qtyLineEdit->setFocusPolicy(Qt::NoFocus);
    m_qtyLineEdit->setText(QStringLiteral("0"));
    positionRow->addWidget(m_positionQtyLabel);
    positionRow->addWidget(m_qtyLineEdit);
    right->addLayout(positionRow);
    right->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addWidget(m_algoCmdWidget);
}

void CAlgoTradeView::retranslateForm()
{
    setWindowTitle(tr("Form"));
    m_typeLabel->setText(tr("Type"));
    // The designer items, until a security fills the list.
    const QStringList designer = {tr("MO"),  tr("Trigger By Raise"), tr("Trigger By Fall"), tr("SLO"), tr("SMO"),
                                  tr("TSO"), tr("BBO"),              tr("LO"),              tr("AO"),  tr("OCO")};
    // Once rows carry codes their order depends on the market, and writing these texts by row
    // number would mislabel them. fillStyleList() then renews the texts from the codes.
    if (!m_styleCombo->itemData(0).isValid()) {
        for (int i = 0; i < designer.size() && i < m_styleCombo->count(); ++i)
            m_styleCombo->setItemText(i, designer.at(i));
    }
    m_T1CheckBox->setText(tr("T+1"));
    m_prepareCheckBox->setText(tr("Inactive"));
    m_shortSellCheckBox->setText(tr("L/S Sell"));
    m_prePostCheckBox->setText(tr("Pre/Post"));
    m_buyBtn->setText(tr("Long"));
    m_sellBtn->setText(tr("Short"));
    m_positionQtyLabel->setText(tr("Position:"));
    m_stopPrice->setLabelText(tr("Trigger.P"));
    m_limitPrice->setLabelText(tr("Price"));
    m_takeProfit->setLabelText(tr("Profit"));
    m_stopLoss->setLabelText(tr("Loss"));
    m_tolerPrice->setLabelText(tr("Toler"));
    m_stepPrice->setLabelText(tr("Step"));
}

// An unknown code gives an empty text. The literals are spelled out inside tr() so that Qt's
// translation tools can collect them.
QString CAlgoTradeView::styleText(int code)
{
    switch (code) {
    case LO: return tr("LO");
    case AO: return tr("AO");
    case MO: return tr("MO");
    case TriggerByRaise: return tr("Trigger By Raise");
    case TriggerByFall: return tr("Trigger By Fall");
    case SLO: return tr("SLO");
    case TSO: return tr("TSO");
    case BBO: return tr("BBO");
    case OCO: return tr("OCO");
    case SMO: return tr("SMO");
    default: return QString();
    }
}

void CAlgoTradeView::retranslate()
{
    retranslateForm();
    // The last argument gets past the early return for an unchanged security, which would leave
    // the rows in the old language. Label widths are measured last, once the new texts are in
    // place.
    fillStyleList(m_heldSecurity.exchange, m_heldSecurity.prod_type, true);
    m_duraCombo->updateItems(currentStyle(), m_tradeData.securityInfo, true);
    alignLabelWidths();
}

void CAlgoTradeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TradeBaseWidget::changeEvent(event);
}

void CAlgoTradeView::showEvent(QShowEvent* event)
{
    TradeBaseWidget::showEvent(event);
    // Measured again here because the font may have changed since construction, for example
    // through a style sheet.
    alignLabelWidths();
}

void CAlgoTradeView::setMsgNotification(KyMsgNotification::IUiMsgNotification* notification)
{
    m_notification = notification;
}

// Answers LO when the selected row carries no code or when no row is selected, so callers always
// get a usable style.
int CAlgoTradeView::currentStyle() const
{
    const QVariant data = m_styleCombo->currentData();
    return data.isValid() ? data.toInt() : LO;
}

void CAlgoTradeView::fillStyleList(const QString& exchange, int type, bool retranslate)
{
    // The same exchange and type need the same list, so a filled one is left alone together with
    // its selection. The comparison is with m_heldSecurity, which must therefore still describe
    // the previous security when this is called.
    if (!retranslate && exchange == m_heldSecurity.exchange && type == m_heldSecurity.prod_type &&
        m_styleCombo->itemData(0).isValid())
        return;
    const int oldIndex = m_styleCombo->currentIndex();
    const QString oldText = m_styleCombo->currentText();

    QVector<int> codes;  // empty: the row keeps the list as it is
    if (isSEHKSecurity(exchange, type)) {
        // The two SEHK lists differ only in AO. Other types here, like US types other than 1,
        // leave codes empty.
        if (type == 1 || type == 7)
            codes = {TriggerByRaise, TriggerByFall, SLO, SMO, TSO, LO, MO, AO, OCO};
        else if (type == 4 || type == 6 || type == 8 || type == 9)
            codes = {TriggerByRaise, TriggerByFall, SLO, SMO, TSO, LO, MO, OCO};
    } else if (isUSSecurity(exchange, type)) {
        if (type == 1)
            codes = {SLO, SMO, LO, MO, OCO};
    } else if (((isHKFEFutures(exchange, type) || isHKFEOption(exchange, type)) && (type == 2 || type == 3)) ||
               isCNFutures(exchange, type)) {
        // BBO is offered only in this list and the next one; the next one lacks AO.
        codes = {TriggerByRaise, TriggerByFall, SLO, SMO, TSO, BBO, LO, MO, AO, OCO};
    } else if (isSGXFutures(exchange, type) || isUSFutures(exchange, type) || isICEFutures(exchange, type)) {
        codes = {TriggerByRaise, TriggerByFall, SLO, SMO, TSO, BBO, LO, MO, OCO};
    } else {
        codes = {TriggerByRaise, TriggerByFall, SLO, SMO, TSO, LO, MO, AO, OCO};
    }

    // The style handling waits while the list is rebuilt.
    disconnect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &CAlgoTradeView::on_m_styleCombo_currentIndexChanged);
    if (!codes.isEmpty()) {
        m_styleCombo->clear();
        for (int code : codes)
            m_styleCombo->addItem(styleText(code), code);
    } else if (retranslate && m_styleCombo->itemData(0).isValid()) {
        // No new list was chosen, so the rows and their codes stay and just the texts are renewed.
        for (int i = 0; i < m_styleCombo->count(); ++i)
            m_styleCombo->setItemText(i, styleText(m_styleCombo->itemData(i).toInt()));
    }
    // After a language change the old text can no longer be found, so the row is restored. For a
    // new security the text is used, because rows move: SLO is row 2 in the SEHK lists but row 0
    // in the US one. A style missing from the new list falls back to row 0.
    if (retranslate) {
        m_styleCombo->setCurrentIndex(oldIndex < m_styleCombo->count() ? oldIndex : 0);
    } else {
        const int found = m_styleCombo->findText(oldText);
        m_styleCombo->setCurrentIndex(found >= 0 ? found : 0);
    }
    // Reconnected only after the selection is made, so the style handling has not run for it;
    // setTradeData() calls it afterwards. The unique flag keeps a second connection from running
    // the slot twice per change.
    connect(m_styleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CAlgoTradeView::on_m_styleCombo_currentIndexChanged, Qt::UniqueConnection);
}

// Ignores the row and works from the code. All style-dependent widgets are hidden first, then
// those of the style are shown, so nothing is left over from the previous style. MO and AO match
// no case and show no price line.
void CAlgoTradeView::on_m_styleCombo_currentIndexChanged(int)
{
    const int code = currentStyle();
    for (QWidget* w : {static_cast<QWidget*>(m_stopPrice), static_cast<QWidget*>(m_tolerPrice),
                       static_cast<QWidget*>(m_stepPrice), static_cast<QWidget*>(m_limitPrice), m_widgetBBO,
                       static_cast<QWidget*>(m_stopLoss), static_cast<QWidget*>(m_takeProfit),
                       static_cast<QWidget*>(m_shortSellCheckBox), static_cast<QWidget*>(m_prePostCheckBox),
                       static_cast<QWidget*>(m_prepareCheckBox)})
        w->hide();
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    // New items can change the selected duration without a change of index, in which case no
    // signal comes. The date row is therefore updated by an explicit call.
    m_duraCombo->updateItems(code, security, false);
    onExpComboBoxChange(m_duraCombo->comboBox()->currentIndex());

    const bool hkOrUs = isSEHKSecurity(security.exchange, security.prod_type) ||
                        isUSSecurity(security.exchange, security.prod_type);
    switch (code) {
    case LO:
        m_widgetBBO->show();
        m_limitPrice->show();
        m_prepareCheckBox->show();
        if (hkOrUs)
            m_shortSellCheckBox->show();
        break;
    case TriggerByRaise:
    case TriggerByFall:
        m_stopPrice->show();
        m_tolerPrice->show();
        break;
    case SLO:
        m_stopPrice->show();
        m_widgetBBO->show();
        m_limitPrice->show();
        break;
    case TSO:
        m_stopPrice->show();
        m_tolerPrice->show();
        m_stepPrice->show();
        break;
    case BBO:
        m_widgetBBO->show();
        m_limitPrice->show();
        m_takeProfit->show();
        m_stopLoss->show();
        m_tolerPrice->show();
        break;
    case OCO:
        m_widgetBBO->show();
        m_takeProfit->show();
        m_stopLoss->show();
        m_tolerPrice->show();
        // OCO starts both lines at the last price. prefillLines() leaves them alone for this
        // style, so it does not undo this.
        if (hasQuoteDisplayRight(security)) {
            m_takeProfit->setPrice(m_lastPrice, m_lastPrice);
            m_stopLoss->setPrice(m_lastPrice, m_lastPrice);
        }
        break;
    case SMO: m_stopPrice->show(); break;
    default: break;
    }
    // Without a price the lines keep their present content, as there is no last price to work
    // from.
    if (m_tradeData.hasPrice)
        prefillLines();
    updateT1Box();
    if (isCNFutures(security.exchange, security.prod_type)) {
        // Each run of the style handling returns a CN futures order to the first open/close
        // choice.
        m_openClose->setCurrentIndex(0);
        m_openClose->show();
    } else {
        m_openClose->hide();
    }
    // Stands after the switch so that US securities get both boxes with every style, not just LO.
    if (isUSSecurity(security.exchange, security.prod_type)) {
        m_shortSellCheckBox->show();
        m_prePostCheckBox->show();
    }
    // updateSideButtons() does not touch the buttons for LO and AO. Without this reset, a button
    // disabled under SLO would stay disabled after a switch to LO.
    m_buyBtn->setEnabled(true);
    m_sellBtn->setEnabled(true);
    updateSideButtons();
    alignLabelWidths();
}

// Fills hidden lines as well as visible ones and replaces what was typed. With a last price of 10
// and a tick of 0.01, profit becomes 11 and loss 9. Step and tolerance are distances, hence the
// subtraction: 10.20 - 10 = 0.20 and 10.02 - 10 = 0.02.
void CAlgoTradeView::prefillLines()
{
    const int code = currentStyle();
    const CSpreadTable& table = m_tradeData.spreadTable;
    const double last = m_lastPrice;
    // For OCO only the tolerance is filled; 100 ticks either way would overwrite the last price
    // the style handling has just put in profit and loss.
    if (code != OCO) {
        if (hasQuoteDisplayRight(m_tradeData.securityInfo)) {
            m_stopPrice->setPrice(last, last);
            m_limitPrice->setPrice(last, last);
            m_takeProfit->setPrice(table.priceUpTicks(last, 100), last);
            m_stopLoss->setPrice(table.priceDownTicks(last, 100), last);
        }
        m_stepPrice->setPrice(table.priceUpTicks(last, 20) - last, last);
    }
    m_tolerPrice->setPrice(table.priceUpTicks(last, 2) - last, last);
}

// The test against AO relies on the numeric order of the style codes, so the value given to a new
// code decides whether its box is forced on.
void CAlgoTradeView::updateT1Box()
{
    const int code = currentStyle();
    if (!checkProductSupport(m_tradeData.securityInfo)) {
        m_T1CheckBox->hide();
        return;
    }
    m_T1CheckBox->show();
    // Advanced and algo orders carry the after-hours flag at any hour;
    // plain orders follow the day session, read at every press.
    if (code > AO || isHKDayTradingTime()) {
        m_T1CheckBox->setChecked(true);
        m_T1CheckBox->setEnabled(false);
    } else {
        // Only unlocks the box. A tick forced earlier stays until the user clears it.
        m_T1CheckBox->setEnabled(true);
    }
    // Hidden last, so the checked state behind it has still been brought up to date.
    if (code == AO)
        m_T1CheckBox->hide();
}

// SLO, TSO, OCO and SMO may only work against an open position: a position of 500 enables Sell
// alone, -500 Buy alone, and 0 neither. The small margin keeps floating-point residue from
// counting as a position.
void CAlgoTradeView::updateSideButtons()
{
    switch (currentStyle()) {
    case MO:
    case TriggerByRaise:
    case TriggerByFall:
    case BBO:
        m_buyBtn->setEnabled(true);
        m_sellBtn->setEnabled(true);
        break;
    case SLO:
    case TSO:
    case OCO:
    case SMO:
        m_buyBtn->setEnabled(m_position < -1e-9);
        m_sellBtn->setEnabled(m_position > 1e-9);
        break;
    default: break;
    }
}

// Gives the shown labels of the right column one width so that their inputs line up: texts of 40
// and 55 pixels both get 57. The search is recursive and so reaches labels inside the price lines.
void CAlgoTradeView::alignLabelWidths()
{
    QList<QLabel*> labels;
    int widest = 0;
    const QFontMetrics metrics(font());
    for (QLabel* label : m_algoCmdWidget->findChildren<QLabel*>()) {
        // isVisibleTo() answers as if the column were on screen, so this also works before the
        // form is first shown.
        if (!label->isVisibleTo(m_algoCmdWidget) || label->objectName() == QLatin1String("positionQtyLabel"))
            continue;
        labels.append(label);
        widest = qMax(widest, metrics.horizontalAdvance(label->text()) + 2);
    }
    for (QLabel* label : labels)
        label->setFixedWidth(widest);
}

void CAlgoTradeView::onExpComboBoxChange(int)
{
    // Only duration 2 takes a date. The index passed in is ignored and the duration is asked from
    // the box itself.
    m_dateEdit->setVisible(m_duraCombo->getDuration() == 2);
}

void CAlgoTradeView::accountChangeSlot(const QString& account)
{
    // Cleared before the signal, so a position the owner sets while handling it is not wiped
    // afterwards.
    setPosition(0);
    emit accountChangeSignal(account);
}

void CAlgoTradeView::symbolChangeSlot(const QString& symbol)
{
    m_symbol = symbol;
    m_quantityLine->resetQuantity();
    for (SymbolPriceLineView* line : {m_stopPrice, m_limitPrice, m_takeProfit, m_stopLoss, m_tolerPrice, m_stepPrice})
        line->resetPrice();
    // Opens the gate for the next setTradeData() call. Until then the style list stays disabled,
    // as its rows may belong to another market.
    m_tradeDataReady = false;
    m_styleCombo->setEnabled(false);
    m_position = 0;
    m_qtyLineEdit->setText(QStringLiteral("0"));
    // The previous symbol's maturity cap goes first, so that it cannot restrict the dates set
    // below.
    m_dateEdit->clearMaximumDate();
    market_quote::SecurityInfo info;
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info)) {
        // The earliest date is the day after the Hong Kong date. If the security is not found, the
        // old minimum and date stay; if it has no valid maturity, no cap is set.
        const QDate tomorrow = hkToday().addDays(1);
        m_dateEdit->setMinimumDate(tomorrow);
        m_dateEdit->setDate(tomorrow);
        if (info.maturity_date.isValid())
            m_dateEdit->setMaximumDate(info.maturity_date);
    }
    updateSideButtons();
    // Sent last: a handler may call setTradeData() at once, and any reset after that would erase
    // the fresh values.
    emit symbolChangeSignal(symbol);
}

// Signals are not blocked here, unlike in setAccount(), so a change reported by the line still
// goes through symbolChangeSlot() and its resets.
bool CAlgoTradeView::setSymbol(const QString& symbol)
{
    return m_symbolLine->setSymbol(symbol);
}

// With the line's signals blocked, accountChangeSlot() does not run and the position shown stays.
// The owner has to supply the new account's position through setPosition().
bool CAlgoTradeView::setAccount(const QString& account)
{
    // The line reports a selection through accountChangeSignal; a change
    // made by the owner is not reported back to it.
    const QSignalBlocker block(m_accountLine);
    return m_accountLine->setAccount(account);
}

QString CAlgoTradeView::getAccount() const
{
    return m_accountLine->getAccount();
}

void CAlgoTradeView::setAccountList(const QStringList& accounts)
{
    // Reset by hand, because the blocked signals below keep accountChangeSlot() from doing it.
    setPosition(0);
    const QSignalBlocker block(m_accountLine);
    m_accountLine->setAccountList(accounts, false);
}

void CAlgoTradeView::setAccountLock(bool locked)
{
    m_accountLine->setLockStatus(locked);
}

// The line is switched by a simulated click, so the present state is compared first and a repeated
// call with the same value does nothing.
void CAlgoTradeView::setSymbolLock(bool locked)
{
    if (isSymbolLocked() != locked)
        m_symbolLine->onBtnSymbolLockClicked();
}

bool CAlgoTradeView::isAccountLocked() const
{
    return m_accountLine->isLocked();
}

bool CAlgoTradeView::isSymbolLocked() const
{
    // The lock is read from the combo box's enabled state, so disabling that box by other means
    // would also read as locked.
    return !m_symbolLine->comboBox()->isEnabled();
}

void CAlgoTradeView::setPosition(double quantity)
{
    m_position = quantity;
    // The text is rounded to six significant digits; the buttons go by m_position, not by the
    // text.
    m_qtyLineEdit->setText(QString::number(quantity, 'g', 6));
    updateSideButtons();
}

void CAlgoTradeView::setQuantity(const QString& quantity)
{
    // Text that is not a whole number, such as 12.5, converts to 0 before the check.
    m_quantityLine->checkQuantity(quantity.toInt());
}

void CAlgoTradeView::setStyleText(const QString& text)
{
    // Compares with the texts on screen, so the caller must pass one in the current language. An
    // unknown text leaves the selection as it is.
    const int index = m_styleCombo->findText(text, Qt::MatchExactly);
    if (index >= 0)
        m_styleCombo->setCurrentIndex(index);
}

// Puts a clicked price into the line that suits the style and returns true only if it was used. MO
// and AO have no such line and return false with the quantity untouched.
bool CAlgoTradeView::setPriceInfo(const SymbolPriceMsg& msg)
{
    if (msg.symbol != m_symbolLine->getSymbol())
        return false;
    // An empty level (price 0) fills nothing.
    if (!takesClickedPrice(msg.price))
        return false;
    SymbolPriceLineView* took = nullptr;
    switch (currentStyle()) {
    case LO:
    case BBO: took = m_limitPrice; break;
    case SLO:
        // SLO takes the price in both lines, with the focus candidate being the trigger line.
        m_limitPrice->setPrice(msg.price, msg.price);
        took = m_stopPrice;
        break;
    case TriggerByRaise:
    case TriggerByFall:
    case TSO:
    case SMO: took = m_stopPrice; break;
    case OCO: took = m_takeProfit; break;
    default: return false;
    }
    took->setPrice(msg.price, msg.price);
    // Compared before and after because checkQuantity() has the last word on the value. If the
    // click changed the quantity, the focus goes there; otherwise it goes to the price line just
    // filled.
    const int before = m_quantityLine->getQuantity();
    m_quantityLine->checkQuantity(int(msg.quantity));
    if (m_quantityLine->getQuantity() != before)
        m_quantityLine->getLineEdit()->setFocus();
    else
        took->setEditFocus();
    return true;
}

// Only the first data set after a symbol change is taken, so later ones cannot overwrite what the
// user has entered. Newer prices come in through setLastPrice().
void CAlgoTradeView::setTradeData(const market_quote::TradeDataItem& data)
{
    if (m_tradeDataReady)
        return;
    m_tradeDataReady = true;
    const market_quote::SecurityInfo& security = data.securityInfo;
    for (SymbolPriceLineView* line : {m_stopPrice, m_limitPrice, m_takeProfit, m_stopLoss, m_tolerPrice, m_stepPrice})
        line->setSecurityInfo(security, data.spreadTable);
    // Set again after setSecurityInfo(), so that these two bounds hold whatever that call does to
    // the lines.
    m_tolerPrice->setMinPrice(kTolerMin);
    m_stepPrice->setMinPrice(kStepMin);

    UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
    // Falls back to language 0 when there is no market data manager. The name is shortened to the
    // room beside the symbol, and the tooltip keeps it in full.
    const QString name = getSecurityName(security, market ? market->getLanguage() : 0);
    QFont nameFont(QStringLiteral("Microsoft YaHei"));
    nameFont.setPixelSize(UiData::getFontSize(CLoginDataManager::instance()->getViewParam(5)));
    const int room = m_symbolLine->width() + 20;
    m_symbolLine->setSymbolName(QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, room));
    m_symbolLine->setSymbolNameToolTip(name);

    m_styleCombo->setEnabled(true);
    m_quantityLine->setLotSize(security.lot_size);
    if (hasQuoteDisplayRight(security)) {
        m_stopPrice->setPrice(data.lastPrice, data.lastPrice);
        m_limitPrice->setPrice(data.lastPrice, data.lastPrice);
        m_takeProfit->setPrice(data.spreadTable.priceUpTicks(data.lastPrice, 100), data.lastPrice);
        m_stopLoss->setPrice(data.spreadTable.priceDownTicks(data.lastPrice, 100), data.lastPrice);
    }
    // Counted from zero, so the result is already a distance. When a price exists, prefillLines()
    // replaces it with one counted from the last price, where ticks may be larger: 2 ticks could
    // be 0.002 near zero but 0.02 at 10.
    m_tolerPrice->setPrice(data.spreadTable.priceUpTicks(0, 2), 0);
    m_stepPrice->setPrice(data.spreadTable.priceUpTicks(0, 20), 0);
    // Must precede the update of m_heldSecurity. In the other order the comparison would always
    // match, and a filled list would never change for a new market.
    fillStyleList(security.exchange, security.prod_type, false);
    m_heldSecurity = security;
    m_tradeData = data;
    m_lastPrice = data.lastPrice;
    // Called directly because fillStyleList() selects a row without triggering it, and only now
    // because it reads the trade data and last price stored just above.
    on_m_styleCombo_currentIndexChanged(m_styleCombo->currentIndex());
}

// Only stores the price and leaves the input lines alone, so typing is not disturbed. The next
// style change uses it, provided the trade data was marked as having a price.
void CAlgoTradeView::setLastPrice(double price)
{
    m_lastPrice = price;
    m_tradeData.lastPrice = price;
}
