/*
 * Builds the trading page of the settings window: a bar of four buttons that swaps four sub-pages
 * in one page area, the first of which is itself a tabbed frame with two confirmation pages. The
 * constructors pass the same store pointer down, and the sub-pages show its view parameters or
 * limits before their signals can stage anything. After that a change of a check box or a click on
 * a radio button goes through a slot to one key of the staging file, and the store is left alone.
 * A page that holds sub-pages creates them without a parent and deletes them in its destructor.
 */
#include "TradeSetView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "CheckBox.h"
#include "ConfirmView.h"
#include "LoginDataManager.h"
#include "LogModule.h"
#include "LogThread.h"
#include "TempSystemSet.h"
#include "TradeAlertSet.h"

namespace {

// With tristate off a click gives Checked or Unchecked, the two states for which
// TempSystemSet::setCheckState writes a value; a partial state would leave the file as it was.
CCheckBox* makeCheckBox(QWidget* parent, const char* name)
{
    auto* box = new CCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setTristate(false);
    return box;
}

// Lets a caller hand in its own store; null falls back to the process-wide instance at the time of
// the call, so the sub-pages do not keep the pointer.
CLoginDataManager* storeOr(CLoginDataManager* store)
{
    return store ? store : CLoginDataManager::instance();
}

// The flag stored under the view parameter on its box.
void showViewParamFlag(CCheckBox* box, int viewParam, CLoginDataManager* store)
{
    // The box must not be connected to its slot yet, or showing the stored flag would stage it as
    // if the user had changed it.
    showStoredFlag(box, storeOr(store)->getViewParam(viewParam));
}

} // namespace

// ---------------------------------------------------------------- TradeComfirmSet

TradeComfirmSet::TradeComfirmSet(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("TradeComfirmSet"));
    resize(428, 325);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(12);
    outer->setContentsMargins(9, 20, 0, 0);
    auto* column = new QVBoxLayout();
    column->setSpacing(10);
    // The boxes are siblings but, unlike radio buttons, independent: checking one leaves the
    // others as they are.
    m_subOrder = makeCheckBox(this, "m_subOrder");
    m_cancelOrder = makeCheckBox(this, "m_cancelOrder");
    m_activeOrder = makeCheckBox(this, "m_activeOrder");
    m_inactiveOrder = makeCheckBox(this, "m_inactiveOrder");
    m_cancelAllOrder = makeCheckBox(this, "m_cancelAllOrder");
    m_activeAllOrder = makeCheckBox(this, "m_activeAllOrder");
    m_inactiveAllOrder = makeCheckBox(this, "m_inactiveAllOrder");
    m_comboTrade = makeCheckBox(this, "m_comboTrade");
    for (CCheckBox* box : {m_subOrder, m_cancelOrder, m_activeOrder, m_inactiveOrder, m_cancelAllOrder,
                           m_activeAllOrder, m_inactiveAllOrder, m_comboTrade})
        column->addWidget(box);
    outer->addLayout(column);
    outer->addItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslateUi();

    // Before the connections, so showing the store stages nothing.
    showViewParamFlag(m_subOrder, 12, store);
    // The numbers tie a box to its view parameter and are easy to mix up, because they do not
    // follow the rows: cancel all is the fifth row but parameter 18, while active all and inactive
    // all are 16 and 17. A wrong number would show another action's flag on the box.
    showViewParamFlag(m_cancelOrder, 13, store);
    showViewParamFlag(m_activeOrder, 14, store);
    showViewParamFlag(m_inactiveOrder, 15, store);
    showViewParamFlag(m_cancelAllOrder, 18, store);
    showViewParamFlag(m_activeAllOrder, 16, store);
    showViewParamFlag(m_inactiveAllOrder, 17, store);
    showViewParamFlag(m_comboTrade, 19, store);

    // stateChanged delivers the new Qt::CheckState as an int, and the slots hand it to
    // setCheckState unchanged. It fires for a click and for setChecked alike, which is why the
    // stored flags are shown first.
    connect(m_subOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onSubOrderConfirmChanegd);
    connect(m_cancelOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onCancelOrderConfirmChanegd);
    connect(m_cancelAllOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onCancelAllOrderConfirmChanegd);
    connect(m_activeOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onActiveOrderConfirmChanegd);
    connect(m_activeAllOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onActiveAllOrderConfirmChanegd);
    connect(m_inactiveOrder, &QCheckBox::stateChanged, this, &TradeComfirmSet::onInactiveOrderConfirmChanegd);
    connect(m_inactiveAllOrder, &QCheckBox::stateChanged, this,
            &TradeComfirmSet::onInactiveAllOrderConfirmChanegd);
    connect(m_comboTrade, &QCheckBox::stateChanged, this, &TradeComfirmSet::onComboTradeConfirmChanegd);

    // Three boxes get a final name that differs from the one given at creation; the other five
    // keep theirs, including the m_ prefix. Style sheet rules and searches by name have to use
    // these final forms.
    m_cancelAllOrder->setObjectName(QStringLiteral("cancelAllOrder"));
    m_subOrder->setObjectName(QStringLiteral("subOrderConfirm"));
    m_cancelOrder->setObjectName(QStringLiteral("cancelOrderComfirm"));
}

TradeComfirmSet::~TradeComfirmSet() = default;

// Sets texts without touching a check state, so a language change keeps edits that are staged but
// not yet confirmed. The source strings are lookup keys and must match the translation catalogue
// letter for letter.
void TradeComfirmSet::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_subOrder->setText(tr("Confirmation-order submit"));
    m_cancelOrder->setText(tr("Confirmation-order cancel"));
    m_activeOrder->setText(tr("Confirmation-order active"));
    m_inactiveOrder->setText(tr("Confirmation-order inactive"));
    m_cancelAllOrder->setText(tr("Confirmation-order cancel all"));
    m_activeAllOrder->setText(tr("Confirmation-order active all"));
    m_inactiveAllOrder->setText(tr("Confirmation-order inactive all"));
    m_comboTrade->setText(tr("Confirmation-order ComboTrade"));
}

void TradeComfirmSet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Checking the box passes state 2 (Qt::Checked) and stages 1; clearing it passes 0 and stages 0.
// The other seven slots of this class work the same way with their own keys.
void TradeComfirmSet::onSubOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] SubOrderConfirmChanegd clicked"));
    // Settings keys are matched by their exact letters, and the spelling varies between these
    // slots, so copy a key as it stands instead of typing it from memory.
    TempSystemSet::setCheckState(QStringLiteral("Trade/OrderConfrim"), state);
}

void TradeComfirmSet::onCancelOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] CancelOrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/CancelOrderConfrim"), state);
}

// Cancel all has a key of its own: changing it does not alter the flag for cancelling a single
// order. The same split holds for active and inactive.
void TradeComfirmSet::onCancelAllOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] CancelAllOrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/CancelAllOrderConfrim"), state);
}

void TradeComfirmSet::onActiveOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] Active OrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/ActiveOrderConfirm"), state);
}

void TradeComfirmSet::onActiveAllOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] Active All OrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/ActiveAllOrderConfirm"), state);
}

void TradeComfirmSet::onInactiveOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] Inactive OrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/InativeOrderConfirm"), state);
}

// Pairs with view parameter 17 on the loading side; the slot writes the staging key and does not
// update that parameter itself.
void TradeComfirmSet::onInactiveAllOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] Inactive All OrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/InativeAllOrderConfirm"), state);
}

void TradeComfirmSet::onComboTradeConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeComfirmSet] ComboTrade OrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/ComboTradeOrderConfirm"), state);
}

// ---------------------------------------------------------------- OneClickOrderConfimSet

OneClickOrderConfimSet::OneClickOrderConfimSet(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("OneClickOrderConfimSet"));
    resize(417, 325);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(9, 20, 20, 0);
    // The same three actions as in TradeComfirmSet, but for one click orders. The object names
    // m_subOrder and m_cancelAllOrder occur in both classes, so a search by name should start from
    // the right sub-page.
    m_subOrder = makeCheckBox(this, "m_subOrder");
    m_orderCancel = makeCheckBox(this, "m_orderCancel");
    m_cancelAllOrder = makeCheckBox(this, "m_cancelAllOrder");
    column->addWidget(m_subOrder);
    column->addWidget(m_orderCancel);
    column->addWidget(m_cancelAllOrder);
    column->addStretch(1);
    retranslateUi();

    // Parameters 20 to 22 follow the rows here: submit, cancel, cancel all. They are separate from
    // 12, 13 and 18, which hold the same actions for general orders.
    showViewParamFlag(m_subOrder, 20, store);
    showViewParamFlag(m_orderCancel, 21, store);
    showViewParamFlag(m_cancelAllOrder, 22, store);

    connect(m_subOrder, &QCheckBox::stateChanged, this, &OneClickOrderConfimSet::onSubOrderConfirmChanegd);
    connect(m_orderCancel, &QCheckBox::stateChanged, this, &OneClickOrderConfimSet::onCancelOrderConfirmChanegd);
    connect(m_cancelAllOrder, &QCheckBox::stateChanged, this,
            &OneClickOrderConfimSet::onCancelAllOrderConfirmChanegd);
}

OneClickOrderConfimSet::~OneClickOrderConfimSet() = default;

void OneClickOrderConfimSet::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_subOrder->setText(tr("Confirmation- order submit"));
    m_orderCancel->setText(tr("Confirmation- order cancel"));
    m_cancelAllOrder->setText(tr("Confirmation- order cancel all"));
}

void OneClickOrderConfimSet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// The OneClick group keeps these keys apart from the general ones: OneClick/OrderConfrim and
// Trade/OrderConfrim can hold different values at the same time.
void OneClickOrderConfimSet::onSubOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OneClickOrderConfimSet] SubOrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("OneClick/OrderConfrim"), state);
}

void OneClickOrderConfimSet::onCancelOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OneClickOrderConfimSet] CancelOrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("OneClick/CancelOrderConfrim"), state);
}

void OneClickOrderConfimSet::onCancelAllOrderConfirmChanegd(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[OneClickOrderConfimSet] CancelAllOrderConfirmChanegd clicked"));
    TempSystemSet::setCheckState(QStringLiteral("OneClick/CancelAllOrderConfrim"), state);
}

// ---------------------------------------------------------------- ConfirmSetBarView

ConfirmSetBarView::ConfirmSetBarView(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfirmSetBarView"));
    // The callback receives the strip to use as parent and creates both tab buttons on it, storing
    // them in the members before returning the list. The rest of the constructor uses those
    // members, so the frame has to be built first.
    m_ConfimrSet = buildTabbedFrame(this, "m_ConfimrSet", [this](QWidget* strip) {
        m_tradeButton = new QPushButton(strip);
        m_tradeButton->setObjectName(QStringLiteral("m_tradeButton"));
        m_onclickButton = new QPushButton(strip);
        m_onclickButton->setObjectName(QStringLiteral("m_onclickButton"));
        for (QPushButton* b : {m_tradeButton, m_onclickButton})
            b->setFixedSize(178, 30);
        return QList<QPushButton*>{m_tradeButton, m_onclickButton};
    }).pageArea;
    // Needs both tab buttons, which exist once the frame above has been built.
    retranslateUi();

    // The parent is passed as null to reach the store argument; the page area takes a sub-page in
    // when it is shown. Both pages load their flags here, including the one behind the tab that is
    // not selected.
    m_oneClickSet = new OneClickOrderConfimSet(nullptr, store);
    m_tradeComfirmSet = new TradeComfirmSet(nullptr, store);
    connect(m_tradeButton, &QPushButton::clicked, this, &ConfirmSetBarView::on_tradeConfirmButtonClicked);
    connect(m_onclickButton, &QPushButton::clicked, this, &ConfirmSetBarView::on_oneClickConfirmButtonClicked);
    m_pages = std::make_unique<SettingPageArea>(m_ConfimrSet);
    // General orders is the first tab shown. Its button is passed with its page, the same pair
    // that on_tradeConfirmButtonClicked uses.
    m_pages->start(m_tradeButton, m_tradeComfirmSet);

    m_tradeButton->setObjectName(QStringLiteral("tradeButton"));
    // Marks have to agree with the page started above, one tab on and the other off.
    markSelectedWidget(m_tradeButton, true);
    m_onclickButton->setObjectName(QStringLiteral("oneClickButton"));
    markSelectedWidget(m_onclickButton, false);
}

// The one click page may never have been shown and then has no parent that would delete it.
// Deleting here also covers a page that is a child of the page area: a destroyed QObject removes
// itself from its parent, so it is not deleted twice.
ConfirmSetBarView::~ConfirmSetBarView()
{
    delete m_oneClickSet;
    delete m_tradeComfirmSet;
}

void ConfirmSetBarView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_tradeButton->setText(tr("General orders"));
    m_onclickButton->setText(tr("One click order"));
}

// Retranslates the window title and the two tab labels; the sub-pages handle the same event in
// their own changeEvent.
void ConfirmSetBarView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

void ConfirmSetBarView::on_tradeConfirmButtonClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmSetBarView] TradeConfirm button clicked"));
    m_pages->switchTo(m_tradeButton, m_tradeComfirmSet);
}

// Showing the other tab writes nothing to the staging file. Boxes changed on the tab being left
// keep their state, since both page objects live until the destructor.
void ConfirmSetBarView::on_oneClickConfirmButtonClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[ConfirmSetBarView] OneClickConfirm button clicked"));
    m_pages->switchTo(m_onclickButton, m_oneClickSet);
}

// ---------------------------------------------------------------- TradeInputSet

TradeInputSet::TradeInputSet(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("TradeInputSet"));
    resize(416, 325);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(24);
    outer->setContentsMargins(0, 0, 0, 0);
    // Two stacked blocks with capped heights, 105 and 61, and a stretch below them, so extra
    // window height goes to the empty space and not between the label and its box.
    auto* section = new QWidget(this);
    section->setMaximumHeight(105);
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setSpacing(14);
    sectionLayout->setContentsMargins(15, 19, 0, 0);
    m_label = new QLabel(section);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setMaximumHeight(15);
    // The parent is the section widget, not the page, so the box is a grandchild of TradeInputSet;
    // a search limited to direct children would miss it.
    m_ChBoxTradeInpuClear = makeCheckBox(section, "m_ChBoxTradeInpuClear");
    sectionLayout->addWidget(m_label);
    sectionLayout->addWidget(m_ChBoxTradeInpuClear);
    outer->addWidget(section);
    auto* second = new QWidget(this);
    second->setMaximumHeight(61);
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(15, 0, 0, 0);
    m_label2 = new QLabel(second);
    m_label2->setObjectName(QStringLiteral("label_2"));
    secondLayout->addWidget(m_label2);
    outer->addWidget(second);
    outer->addStretch(1);
    retranslateUi();

    // Parameter 23 is shown before the connection on the next line, so opening the page stages
    // nothing.
    showViewParamFlag(m_ChBoxTradeInpuClear, 23, store);
    connect(m_ChBoxTradeInpuClear, &QCheckBox::stateChanged, this, &TradeInputSet::onTradeinputClearSetChange);

    m_ChBoxTradeInpuClear->setObjectName(QStringLiteral("tradeInputClear"));
    m_label->setObjectName(QStringLiteral("label"));
}

TradeInputSet::~TradeInputSet() = default;

// The no-break spaces are part of the lookup key: a catalogue entry written with plain spaces
// would not match, and the English text would be shown.
void TradeInputSet::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("Order input settings:"));
    // The gaps are no-break spaces but the last: the text keeps its shape
    // when the box is narrow.
    m_ChBoxTradeInpuClear->setText(
        tr("Auto\u00a0clear\u00a0order\u00a0containt\u00a0after\u00a0order placed"));
    // Set to an empty text here as well, so the second label stays blank after a language change.
    m_label2->setText(QString());
}

void TradeInputSet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Writes to the Trade group, next to the confirmation flags, although the box sits on a different
// sub-page; a new key in that group must not reuse this name.
void TradeInputSet::onTradeinputClearSetChange(int state)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeInputSet] TradeinputClearSetButton clicked"));
    TempSystemSet::setCheckState(QStringLiteral("Trade/TradeInputClear"), state);
}

// ---------------------------------------------------------------- TradeDefaultFill

TradeDefaultFill::TradeDefaultFill(QWidget* parent, CLoginDataManager* store) : QWidget(parent)
{
    setObjectName(QStringLiteral("TradeDefaultFill"));
    resize(416, 325);
    QVBoxLayout* outer = makeChoiceColumn(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("m_label"));
    outer->addWidget(m_label);
    auto* row = new QHBoxLayout();
    // One parent for both, so exactly one can be checked.
    m_singleClick = new QRadioButton(this);
    m_singleClick->setObjectName(QStringLiteral("m_singleClick"));
    m_doubleClick = new QRadioButton(this);
    m_doubleClick->setObjectName(QStringLiteral("m_doubleClick"));
    row->addWidget(m_singleClick);
    row->addStretch(1);
    row->addWidget(m_doubleClick);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    retranslateUi();

    // The codes run against the order on screen: 0 is double click, the right button, and 1 is
    // single click, the left one. saveFillMode writes the same codes, so change both places
    // together.
    const int fill = storeOr(store)->getViewParam(25);
    if (fill == 0) {
        m_doubleClick->setChecked(true);
    } else if (fill == 1) {
        m_singleClick->setChecked(true);
    } else {
        // Another stored value leaves both buttons clear, and the page then stages nothing until
        // one is clicked.
        m_singleClick->setChecked(false);
        m_doubleClick->setChecked(false);
    }
    // clicked comes from the user and not from setChecked, so the stored mode is shown without
    // being staged. Just the pressed button emits it, unlike toggled, which would also fire for
    // the released one and cause two writes per change.
    connect(m_singleClick, &QRadioButton::clicked, this, &TradeDefaultFill::onSingleClickSlot);
    connect(m_doubleClick, &QRadioButton::clicked, this, &TradeDefaultFill::onDoubleClickSlot);

    // Both buttons end up with one name, so a single style rule covers them; to tell them apart
    // use the member pointers.
    m_singleClick->setObjectName(QStringLiteral("clickRadioBtn"));
    m_doubleClick->setObjectName(QStringLiteral("clickRadioBtn"));
    m_label->setObjectName(QStringLiteral("label"));
}

TradeDefaultFill::~TradeDefaultFill() = default;

void TradeDefaultFill::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("Fill order when clicking the data on the Bid&Ask"));
    m_singleClick->setText(tr("Single Click"));
    m_doubleClick->setText(tr("Double Click"));
}

void TradeDefaultFill::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Pressing a button that is already checked also emits clicked, so the same code may be written
// again, which leaves the value as it was.
void TradeDefaultFill::onSingleClickSlot()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeDefaultFill] Single Click radioButtion clicked"));
    saveFillMode();
}

void TradeDefaultFill::onDoubleClickSlot()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeDefaultFill] Double Click radioButtion clicked"));
    saveFillMode();
}

// Qt updates the checked state before it emits clicked, so reading the buttons here gives the new
// choice. Pressing Double Click stages 0 and Single Click 1; with neither checked, as in a direct
// call on a page with no stored mode, nothing is written.
void TradeDefaultFill::saveFillMode()
{
    if (m_doubleClick->isChecked())
        TempSystemSet::setValue(QStringLiteral("Trade/TradeDefaultFill"), QStringLiteral("0"));
    else if (m_singleClick->isChecked())
        TempSystemSet::setValue(QStringLiteral("Trade/TradeDefaultFill"), QStringLiteral("1"));
}

// ---------------------------------------------------------------- TradeSetView

TradeSetView::TradeSetView(QWidget* parent, CLoginDataManager* store) : SettingBarPage(parent)
{
    setObjectName(QStringLiteral("TradeSetView"));
    QHBoxLayout* outer = makeBarPageRow(this);

    m_tradeBarView = new QWidget(this);
    m_tradeBarView->setObjectName(QStringLiteral("m_tradeBarView"));
    m_tradeBarView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_tradeBarView->setMaximumSize(150, 375);
    QVBoxLayout* bar = makeBarColumn(m_tradeBarView, 1);
    // Needs m_tradeBarView and its column, and adds the button to the bar at once, so the order of
    // the calls below is the order from top to bottom.
    auto makeBarButton = [this, bar](const char* name) {
        auto* b = new QToolButton(m_tradeBarView);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(150);
        b->setMinimumHeight(24);
        b->setMaximumHeight(35);
        b->setCursor(Qt::PointingHandCursor);
        bar->addWidget(b);
        return b;
    };
    m_btConfirmSet = makeBarButton("m_btConfirmSet");
    m_btOrderInputSet = makeBarButton("m_btOrderInputSet");
    m_btnTradeAlertSet = makeBarButton("m_btnTradeAlertSet");
    m_btnDefaultFill = makeBarButton("m_btnDefaultFill");
    // Added after the four buttons, so spare height collects below them and they stay together at
    // the top.
    bar->addStretch(1);
    outer->addWidget(m_tradeBarView);

    // Added to the row after the bar, which puts it to the right in a left-to-right layout. The
    // three members point at parts of this pane and stay valid as long as the page does.
    const SetPane pane = addSetPane(this, outer, "m_tradeSetWidget");
    m_setWidget = pane.setWidget;
    m_tradeSetWidget = pane.pageArea;
    m_confimWidget = pane.confirmView;
    // Has to wait for the four bar buttons, whose texts it sets.
    retranslateUi();
    setPageWindowAttributes();

    // The four sub-pages are built up front with the same store, so they show values read at the
    // same moment. None of them stages anything while being built.
    m_confirmSetBar = new ConfirmSetBarView(nullptr, store);
    m_tradeInputSet = new TradeInputSet(nullptr, store);
    m_tradeAlertSet = new TradeAlertSet(nullptr, store);
    m_tradeDefaultFill = new TradeDefaultFill(nullptr, store);

    connect(m_btConfirmSet, &QToolButton::clicked, this, &TradeSetView::onComfirmBtSetClicked);
    connect(m_btOrderInputSet, &QToolButton::clicked, this, &TradeSetView::onOrderInputSetBtClicked);
    connect(m_btnTradeAlertSet, &QToolButton::clicked, this, &TradeSetView::onTradeAlertSetBtClicked);
    connect(m_btnDefaultFill, &QToolButton::clicked, this, &TradeSetView::onTradeDefaultFillClicked);
    // Hooks up the confirm view of the pane; the sub-pages do not deal with confirming and just
    // stage their edits.
    relayConfirmView(m_confimWidget);

    // Has to exist before a click is handled, since the four slots dereference it. The connections
    // above can come first because no click is delivered while the constructor runs.
    m_pages = std::make_unique<SettingPageArea>(m_tradeSetWidget);
    m_pages->start(m_btConfirmSet, m_confirmSetBar);

    // The first button gets a name of its own and the other three share toolbtReminders, so a
    // search by that name cannot single one of them out.
    m_btConfirmSet->setObjectName(QStringLiteral("toolbtComfirm"));
    // True for the button whose sub-page was started above; the other three are not given the
    // property in this constructor. A different start page needs this line changed with it.
    m_btConfirmSet->setProperty("SelectedWidget", true);
    m_btOrderInputSet->setObjectName(QStringLiteral("toolbtReminders"));
    m_btnTradeAlertSet->setObjectName(QStringLiteral("toolbtReminders"));
    m_btnDefaultFill->setObjectName(QStringLiteral("toolbtReminders"));
    m_tradeSetWidget->setObjectName(QStringLiteral("tradeSetWidget"));
    m_tradeBarView->setObjectName(QStringLiteral("tradeBarView"));
    m_setWidget->setObjectName(QStringLiteral("setWidget"));
}

// Up to three of these may never have been shown and have no parent to delete them. Deleting the
// confirmation frame also runs its destructor, which frees the two pages it holds.
TradeSetView::~TradeSetView()
{
    delete m_confirmSetBar;
    delete m_tradeInputSet;
    delete m_tradeAlertSet;
    delete m_tradeDefaultFill;
}

void TradeSetView::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btConfirmSet->setText(tr("Confirmations"));
    m_btOrderInputSet->setText(tr("Order Settings"));
    m_btnTradeAlertSet->setText(tr("Transaction Alert"));
    m_btnDefaultFill->setText(tr("Default Fill"));
}

void TradeSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        update();
    }
    QWidget::changeEvent(event);
}

// Returns to the confirmation frame as it was left, with the same inner tab objects, because the
// slot passes the existing page and does not build a new one.
void TradeSetView::onComfirmBtSetClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeSetView] TradeComfirm button clicked"));
    m_pages->switchTo(m_btConfirmSet, m_confirmSetBar);
}

void TradeSetView::onOrderInputSetBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeSetView] TradeInput button clicked"));
    m_pages->switchTo(m_btOrderInputSet, m_tradeInputSet);
}

// The limits on this page were read when the trading page was built; switching to it does not read
// the store again.
void TradeSetView::onTradeAlertSetBtClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeSetView] TradeAlert button clicked"));
    m_pages->switchTo(m_btnTradeAlertSet, m_tradeAlertSet);
}

// Pairs the last bar button with its page. A fifth sub-page would need the same set: a button, a
// page built without a parent, a slot like this one, its connection and a delete in the
// destructor.
void TradeSetView::onTradeDefaultFillClicked()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[TradeSetView] TradeDefaultFill button clicked"));
    m_pages->switchTo(m_btnDefaultFill, m_tradeDefaultFill);
}
