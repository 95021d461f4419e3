/*
 * Builds the normal order page and keeps its fields in step with the order type, the period, the
 * flags and the quotes. A change of Advanced or of the type shows the fields that type needs and
 * refills the period list, whose signal then places the quantity and date fields. Quotes are
 * stored in m_bestPrices and passed on to the order price line when a price source is followed.
 * The quantity and the expiry date each exist twice, and the visible one is copied to the hidden
 * one. The host supplies the position, the trade data and the T+1 box.
 */
#include "NormalOrderWidget.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "FollowPricePopWnd.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "FollowPricePopWnd.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "PriceLines.h"
#include "QuoteDisplayRecords.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "SymbolPriceMsg.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WidgetHelpers.h"

namespace {

// The two lists are told apart by these numbers: kTypeList means m_cmbStopType and kPeriodList
// means m_cmbTradeType, which holds periods despite its name.
constexpr int kTypeList = 0;
constexpr int kPeriodList = 1;
constexpr uint32_t kGtcFlag = 0x100000;
constexpr uint32_t kFakFlag = 0x80;
constexpr uint32_t kFokFlag = 0x100;

// GTC and GTD share one flag; submitOrder tells them apart by the expiry date it fills in for GTD.
// Day and unknown codes give 0.
uint32_t periodFlagOf(int code)
{
    switch (code) {
    case CNormalOrderWidget::GTC:
    case CNormalOrderWidget::GTD: return kGtcFlag;
    case CNormalOrderWidget::FAK: return kFakFlag;
    case CNormalOrderWidget::FOK: return kFokFlag;
    default: return 0;
    }
}

// Hong Kong wall time of the rules clock: the T+1 rule and "tomorrow" of
// the expiry dates count in it whatever the machine's zone.
QDateTime hkNow()
{
    // The digits show Hong Kong time although the value is labelled UTC: 20:30 UTC on a Monday
    // becomes 04:30 on Tuesday. Compare it only with times built the same way, as
    // scheduleClockBoundary does.
    QDateTime t = rulesNow().toUTC().addSecs(8 * 3600);
    t.setTimeSpec(Qt::UTC);
    return t;
}

QDate hkTomorrow()
{
    return hkNow().date().addDays(1);
}

} // namespace

// The order matters: widgets first, then the type list, then the connections, and last the slots
// called by hand to reach the state of a page without Advanced. No host is set yet, so every slot
// run here must cope with a null m_host.
CNormalOrderWidget::CNormalOrderWidget(QWidget* parent)
    : TradeBaseWidget(parent)
{
    buildForm();
    m_spbStopPrice->setLabelHidden(true);
    m_bestPrices = BestPrices();

    // The price-source pop-up every order page shows: four choices under
    // the follow-price button.
    m_popup = new CFollowPricePopWnd(this);
    m_popup->hide();

    // Has to follow buildForm, which gives the same widgets their first object names.
    setStyleNames();

    connect(m_lblBuy1, &QPushButton::clicked, this, &CNormalOrderWidget::onBtnBuy1ClickedSlot);
    connect(m_lblSell1, &QPushButton::clicked, this, &CNormalOrderWidget::onBtnSell1ClickedSlot);
    connect(m_btnBuy, &QPushButton::clicked, this, &CNormalOrderWidget::onBtnBuyClickedSlot);
    connect(m_btnSell, &QPushButton::clicked, this, &CNormalOrderWidget::onBtnSellClickedSlot);
    // Connected before the first period list is filled, so the signal fillComboBox emits already
    // sets m_periodFlag and places the fields.
    connect(m_cmbTradeType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CNormalOrderWidget::onTradeTypeIndexChangedSlot);

    m_expiryDate->setMinimumDate(hkTomorrow());
    m_expiryDate->setDate(hkTomorrow());
    m_expiryDate->hide();

    // Only users with this authority are offered the trigger types, TSO and OCO. A stored type
    // that is not in the list is ignored by setViewParam.
    if (CSessionInfo::instance()->hasAuthority(22))
        fillComboBox(kTypeList, {TriggerByRaise, TriggerByFall, SLO, TSO, OCO, SMO, MO});
    else
        fillComboBox(kTypeList, {SLO, SMO, MO});
    // Read by hand, because the type list is connected to its slot only further down.
    m_advancedType = currentCode(kTypeList);

    connect(m_ckbAHFT, &QCheckBox::stateChanged, this, [this](int state) {
        // Checking T+1 unchecks Bidding, as the relayed change does.
        if (state == Qt::Checked && m_ckbBidding->isChecked())
            m_ckbBidding->setChecked(false);
        emit signCkbAHFT(state);
    });
    // Both quantity lines share the same slots, which copy from the visible line to the hidden
    // one.
    for (SymbolQuantityLineView* line : {m_marketQuantity, m_widgetQuantity}) {
        connect(line, &SymbolQuantityLineView::signQuantityChanged, this, &CNormalOrderWidget::slotChangeQuantity);
        connect(line, &SymbolQuantityLineView::signQuantityTextChanged, this,
                &CNormalOrderWidget::slotQuantityTextChange);
    }
    // The two dates mirror each other in the same way through slotDataTimeChange.
    for (CCommonDateEdit* date : {m_expiryDate, m_expiryDate_m})
        connect(date, &CCommonDateEdit::dateTimeChanged, this, &CNormalOrderWidget::slotDataTimeChange);
    connect(m_ckbStopLoss, &QCheckBox::stateChanged, this, &CNormalOrderWidget::onStopLossStateChangedSlot);
    connect(m_cmbStopType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CNormalOrderWidget::onStopTypeIndexChangedSlot);
    connect(m_spbOrderPrice, &SymbolTypePriceLineView::signFollowPriceClicked, this,
            &CNormalOrderWidget::onBtnFollowPriceClickedSlot);
    connect(m_popup->m_btnPrice, &QAbstractButton::clicked, this, &CNormalOrderWidget::onBtnPriceClickedSlot);
    connect(m_popup->m_btnMarketPrice, &QAbstractButton::clicked, this,
            &CNormalOrderWidget::onBtnMarketPriceClickedSlot);
    connect(m_popup->m_btnBuy1Price, &QAbstractButton::clicked, this, &CNormalOrderWidget::onBtnBuy1PriceClickedSlot);
    connect(m_popup->m_btnSell1Price, &QAbstractButton::clicked, this,
            &CNormalOrderWidget::onBtnSell1PriceClickedSlot);
    connect(m_spbStopPrice, &SymbolPriceLineView::priceChangedSignal, this,
            &CNormalOrderWidget::onStopPriceValueChangedSlot);
    connect(m_spbOrderPrice, &SymbolPriceLineView::priceChangedSignal, this,
            &CNormalOrderWidget::onOrderPriceValueChangedSlot);
    // The tolerance and the step are left out: an emptied one stays empty and is never replaced by
    // the last price.
    const QList<SymbolPriceLineView*> refilled{m_spbOrderPrice, m_spbStopPrice, m_spbProfitPirce, m_spbLossPrice};
    for (SymbolPriceLineView* line : refilled)
        connect(line, &SymbolPriceLineView::userLeftSignal, this, &CNormalOrderWidget::refillEmptyPrices);

    m_cmbStopType->setEnabled(false);
    m_spbStopPrice->setPriceEnabled(false);
    // Nothing has changed state yet, so no signal has run these slots. Calling them once gives the
    // page its first consistent set of visible fields and its first period list.
    onStopTypeIndexChangedSlot(m_cmbStopType->currentIndex());
    onStopLossStateChangedSlot(m_ckbStopLoss->checkState());

    for (SymbolPriceLineView* line :
         {m_spbStopPrice, static_cast<SymbolPriceLineView*>(m_spbOrderPrice), m_ocoTolerPirce, m_spbLossPrice,
          m_spbProfitPirce, m_spbStepPrice})
        connect(line, &SymbolPriceLineView::signWheelChangePrice, this, &CNormalOrderWidget::slotWheelChangePrice);
    // The wheel over the quantity is relayed through the same signal as the wheel over a price
    // line.
    connect(m_widgetQuantity, &SymbolQuantityLineView::signWheelQuantity, this,
            &CNormalOrderWidget::slotWheelChangePrice);

    // The page has labels of its own above the fields, so the ones built into the lines are
    // hidden.
    m_widgetQuantity->setLabelHidden(true);
    m_marketQuantity->setLabelHidden(true);
    for (SymbolPriceLineView* line : {static_cast<SymbolPriceLineView*>(m_spbOrderPrice), m_ocoTolerPirce,
                                      m_spbProfitPirce, m_spbLossPrice, m_spbStepPrice})
        line->setLabelHidden(true);
    m_expiryDate->hideLabel();
    m_expiryDate_m->hideLabel();
    m_expiryDatlable->hide();

    // Starts on the same day as m_expiryDate, because the two must always agree.
    m_expiryDate_m->setMinimumDate(hkTomorrow());
    m_expiryDate_m->setDate(hkTomorrow());
    m_expiryDate_m->hide();
    m_widgetExpiryDate->hide();
    m_spbStepPrice->hide();
    m_widetPriceStepToler->hide();

    // The T+1 rule changes at 08:45 and 16:30 Hong Kong time and "tomorrow"
    // at midnight: a page left open across them follows without a click.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setSingleShot(true);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        // Only when the host currently uses this page's own T+1 box; updateT1CheckBox would
        // otherwise change the box of another page.
        if (m_host && m_host->getAHFTCheckBox() == m_ckbAHFT)
            updateT1CheckBox();
        setDateBounds();
        // The timer is single-shot, so each run has to arm the next one.
        scheduleClockBoundary();
    });
    scheduleClockBoundary();
}

CNormalOrderWidget::~CNormalOrderWidget()
{
    // Children going down (a focused line, the dates) still signal: none of
    // it may reach the page once its own destructor has begun.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        disconnect(child, nullptr, this, nullptr);
}

// Creates every child the rest of the class uses without a null test. Rows that are shown or
// hidden as a whole get a container widget, so one call covers their labels and fields.
void CNormalOrderWidget::buildForm()
{
    setObjectName(QStringLiteral("CNormalOrderWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(457, 441);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setContentsMargins(0, 0, 0, 0);

    // Row 1: the flags.
    auto* row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("horizontalLayout_9"));
    m_ckbStopLoss = new CCheckBox(this);
    m_ckbStopLoss->setObjectName(QStringLiteral("m_ckbStopLoss"));
    row1->addWidget(m_ckbStopLoss);
    row1->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* flags = new QWidget(this);
    flags->setObjectName(QStringLiteral("widget"));
    auto* flagsLayout = new QHBoxLayout(flags);
    flagsLayout->setObjectName(QStringLiteral("horizontalLayout_7"));
    flagsLayout->setContentsMargins(0, 0, 20, 0);
    m_ckbBidding = new CCheckBox(flags);
    m_ckbBidding->setObjectName(QStringLiteral("m_ckbBidding"));
    flagsLayout->addWidget(m_ckbBidding);
    flagsLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_prepareCheckBox = new CCheckBox(flags);
    m_prepareCheckBox->setObjectName(QStringLiteral("m_prepareCheckBox"));
    m_prepareCheckBox->setLayoutDirection(Qt::LeftToRight);
    flagsLayout->addWidget(m_prepareCheckBox);
    flagsLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
    m_ckbAHFT = new CCheckBox(flags);
    m_ckbAHFT->setObjectName(QStringLiteral("m_ckbAHFT"));
    flagsLayout->addWidget(m_ckbAHFT);
    row1->addWidget(flags);
    outer->addLayout(row1);

    // The layout gets no parent here; it receives one when it is added to its row.
    auto column = [](QWidget* parent) {
        auto* layout = new QVBoxLayout;
        layout->setSpacing(0);
        Q_UNUSED(parent);
        return layout;
    };
    // Gives the container a QHBoxLayout, which is what makes the static casts on its layout below
    // valid.
    auto rowWidget = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        auto* layout = new QHBoxLayout(w);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    // Rows 2 to 6: two columns each. The gaps between them give way, so two
    // 194-pixel columns fit the 392-pixel page.
    // Row 2: type and trigger price.
    m_widgetType = rowWidget("m_widgetType");
    {
        auto* left = column(m_widgetType);
        m_tradeTypelabel = label(m_widgetType, "m_tradeTypelabel");
        m_cmbStopType = new CCommonComboBox(m_widgetType);
        m_cmbStopType->setObjectName(QStringLiteral("m_cmbStopType"));
        m_cmbStopType->setMinimumSize(169, 28);
        m_cmbStopType->setFixedHeight(28);
        left->addWidget(m_tradeTypelabel);
        left->addWidget(m_cmbStopType);
        auto* right = column(m_widgetType);
        m_lblPriceTips = label(m_widgetType, "m_lblPriceTips");
        m_lblPriceTips->setMinimumSize(100, 22);
        m_lblPriceTips->setFixedHeight(22);
        m_lblPriceTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_spbStopPrice = new SymbolPriceLineView(m_widgetType);
        m_spbStopPrice->setObjectName(QStringLiteral("m_spbStopPrice"));
        m_spbStopPrice->setMinimumSize(194, 28);
        m_spbStopPrice->setFixedHeight(28);
        right->addWidget(m_lblPriceTips);
        right->addWidget(m_spbStopPrice);
        // Valid because rowWidget created this layout as a QHBoxLayout.
        auto* layout = static_cast<QHBoxLayout*>(m_widgetType->layout());
        layout->addLayout(left);
        layout->addSpacerItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(right);
    }
    outer->addWidget(m_widgetType);

    // Row 3: quantity and the price lines.
    m_widgetQtyPrice = rowWidget("m_widgetQtyPrice");
    {
        auto* left = column(m_widgetQtyPrice);
        m_qtyLabel = label(m_widgetQtyPrice, "m_qtyLabel");
        m_widgetQuantity = new SymbolQuantityLineView(m_widgetQtyPrice);
        m_widgetQuantity->setObjectName(QStringLiteral("m_widgetQuantity"));
        m_widgetQuantity->setMinimumSize(194, 28);
        m_widgetQuantity->setFixedHeight(28);
        left->addWidget(m_qtyLabel);
        left->addWidget(m_widgetQuantity);
        auto* right = column(m_widgetQtyPrice);
        m_lblPrice = label(m_widgetQtyPrice, "m_lblPrice");
        m_lblPrice->setMinimumSize(46, 24);
        m_lblPrice->setMaximumWidth(70);
        // The tolerance and the order price share one place in the column, and the type slots show
        // at most one of them.
        m_ocoTolerPirce = new SymbolPriceLineView(m_widgetQtyPrice);
        m_ocoTolerPirce->setObjectName(QStringLiteral("m_ocoTolerPirce"));
        m_ocoTolerPirce->setMinimumSize(194, 28);
        m_ocoTolerPirce->setFixedHeight(28);
        m_ocoTolerPirce->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_spbOrderPrice = new SymbolTypePriceLineView(m_widgetQtyPrice);
        m_spbOrderPrice->setObjectName(QStringLiteral("m_spbOrderPrice"));
        m_spbOrderPrice->setMinimumWidth(194);
        m_spbOrderPrice->setMaximumHeight(28);
        right->addWidget(m_lblPrice);
        right->addWidget(m_ocoTolerPirce);
        right->addWidget(m_spbOrderPrice);
        auto* layout = static_cast<QHBoxLayout*>(m_widgetQtyPrice->layout());
        layout->addLayout(left);
        layout->addSpacerItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(right);
    }
    outer->addWidget(m_widgetQtyPrice);

    // Row 4: profit and loss.
    m_widetPriceStepToler = rowWidget("m_widetPriceStepToler");
    {
        auto* left = column(m_widetPriceStepToler);
        m_lblProfitPirceTips = label(m_widetPriceStepToler, "m_lblProfitPirceTips");
        m_lblProfitPirceTips->setFixedSize(100, 22);
        m_lblProfitPirceTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_spbProfitPirce = new SymbolPriceLineView(m_widetPriceStepToler);
        m_spbProfitPirce->setObjectName(QStringLiteral("m_spbProfitPirce"));
        m_spbProfitPirce->setMinimumSize(194, 26);
        m_spbProfitPirce->setFixedHeight(26);
        left->addWidget(m_lblProfitPirceTips);
        left->addWidget(m_spbProfitPirce);
        auto* right = column(m_widetPriceStepToler);
        m_lblLossTips = label(m_widetPriceStepToler, "m_lblLossTips");
        m_lblLossTips->setFixedSize(100, 22);
        m_lblLossTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_spbLossPrice = new SymbolPriceLineView(m_widetPriceStepToler);
        m_spbLossPrice->setObjectName(QStringLiteral("m_spbLossPrice"));
        m_spbLossPrice->setMinimumSize(194, 26);
        m_spbLossPrice->setFixedHeight(26);
        right->addWidget(m_lblLossTips);
        right->addWidget(m_spbLossPrice);
        auto* layout = static_cast<QHBoxLayout*>(m_widetPriceStepToler->layout());
        layout->addLayout(left);
        layout->addLayout(right);
    }
    outer->addWidget(m_widetPriceStepToler);

    // Row 5: period and the right-hand column (step, second quantity or date).
    m_widgetPeriod = rowWidget("m_widgetPeriod");
    {
        auto* left = column(m_widgetPeriod);
        m_lblPeriod = label(m_widgetPeriod, "m_lblPeriod");
        m_lblPeriod->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_cmbTradeType = new CCommonComboBox(m_widgetPeriod);
        m_cmbTradeType->setObjectName(QStringLiteral("m_cmbTradeType"));
        m_cmbTradeType->setMinimumSize(169, 28);
        m_cmbTradeType->setFixedHeight(28);
        left->addWidget(m_lblPeriod);
        left->addWidget(m_cmbTradeType);
        // Everything in this column shares one place: the quantity for MO and SMO, the step for
        // TSO, and the date for the other types when the period is GTD.
        auto* right = column(m_widgetPeriod);
        m_expiryDatlable = label(m_widgetPeriod, "m_expiryDatlable");
        m_marketQuantity = new SymbolQuantityLineView(m_widgetPeriod);
        m_marketQuantity->setObjectName(QStringLiteral("m_marketQuantity"));
        m_marketQuantity->setMinimumSize(194, 28);
        m_marketQuantity->setFixedHeight(28);
        m_spbStepPrice = new SymbolPriceLineView(m_widgetPeriod);
        m_spbStepPrice->setObjectName(QStringLiteral("m_spbStepPrice"));
        m_spbStepPrice->setMinimumSize(194, 28);
        m_spbStepPrice->setFixedHeight(28);
        m_expiryDate = new CCommonDateEdit(m_widgetPeriod);
        m_expiryDate->setObjectName(QStringLiteral("m_expiryDate"));
        m_expiryDate->setMinimumWidth(169);
        m_expiryDate->setFixedHeight(28);
        right->addWidget(m_expiryDatlable);
        right->addWidget(m_marketQuantity);
        right->addWidget(m_spbStepPrice);
        right->addWidget(m_expiryDate);
        auto* layout = static_cast<QHBoxLayout*>(m_widgetPeriod->layout());
        layout->addLayout(left);
        layout->addSpacerItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(right);
    }
    outer->addWidget(m_widgetPeriod);

    // Row 6: the second expiry date.
    m_widgetExpiryDate = rowWidget("m_widgetExpiryDate");
    {
        // Used when row 5 has no room for the date, which is the case for MO, SMO and TSO.
        auto* col = column(m_widgetExpiryDate);
        m_expiryDatlable_m = label(m_widgetExpiryDate, "m_expiryDatlable_m");
        m_expiryDatlable_m->setMaximumSize(169, 169);
        m_expiryDate_m = new CCommonDateEdit(m_widgetExpiryDate);
        m_expiryDate_m->setObjectName(QStringLiteral("m_expiryDate_m"));
        m_expiryDate_m->setFixedSize(169, 28);
        col->addWidget(m_expiryDatlable_m);
        col->addWidget(m_expiryDate_m);
        static_cast<QHBoxLayout*>(m_widgetExpiryDate->layout())->addLayout(col);
    }
    outer->addWidget(m_widgetExpiryDate);
    // Spare height goes below the inputs, above the best prices and buttons.
    outer->addStretch(1);

    // Row 7: best prices.
    auto* best = new QGridLayout;
    best->setObjectName(QStringLiteral("gridLayout_9"));
    // A click on either button copies its price into the trigger and order lines. They take no
    // focus, so the click leaves the keyboard where it was.
    m_lblBuy1 = new QPushButton(this);
    m_lblSell1 = new QPushButton(this);
    // No height below their text's: a page short of room shrinks its
    // stretch, not the best prices (they were cut in half).
    for (QPushButton* b : {m_lblBuy1, m_lblSell1})
        b->setFocusPolicy(Qt::NoFocus);
    best->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    best->addWidget(m_lblBuy1, 0, 1);
    best->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    best->addWidget(m_lblSell1, 0, 3);
    best->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    outer->addLayout(best);

    // Row 8: Long and Short.
    auto* trade = new QGridLayout;
    trade->setObjectName(QStringLiteral("gridLayout_6"));
    trade->setHorizontalSpacing(12);
    m_btnBuy = new QPushButton(this);
    m_btnSell = new QPushButton(this);
    // Two buttons of 182 and the spacing of 12 make 376 pixels, which fits the fixed page width of
    // 392.
    for (QPushButton* b : {m_btnBuy, m_btnSell}) {
        b->setMinimumSize(182, 34);
        b->setFixedHeight(34);
        b->setStyleSheet(QString());
    }
    trade->addWidget(m_btnBuy, 0, 0);
    trade->addWidget(m_btnSell, 0, 1);
    outer->addLayout(trade);

    // Comes last because it writes to widgets of every row.
    retranslateForm();
}

// Writes the basic texts without looking at the state. The price label and the date label depend
// on the type, so changeEvent runs the state slots after this to correct them.
void CNormalOrderWidget::retranslateForm()
{
    m_ckbStopLoss->setText(tr("Advanced"));
    m_ckbBidding->setText(tr("Bidding"));
    m_prepareCheckBox->setText(tr("Inactive"));
    m_ckbAHFT->setText(tr("T+1"));
    m_tradeTypelabel->setText(tr("Type"));
    m_lblPriceTips->setText(tr("Trigger.P"));
    m_qtyLabel->setText(tr("Qty"));
    m_lblPrice->setText(tr("Price"));
    m_lblProfitPirceTips->setText(tr("Profit"));
    m_lblLossTips->setText(tr("Loss"));
    m_lblPeriod->setText(tr("Period"));
    m_expiryDatlable->setText(tr("ExpiryDate"));
    m_expiryDatlable_m->setText(tr("ExpiryDate"));
    // Shows no price until the next quote passes through updateBestPrices.
    m_lblBuy1->setText(tr("Buy 1："));
    m_lblSell1->setText(tr("Sell 1："));
    m_btnBuy->setText(tr("Long"));
    m_btnSell->setText(tr("Short"));
}

// Style sheets select widgets by these names. Several labels share one name, so they can no longer
// be found individually by object name.
void CNormalOrderWidget::setStyleNames()
{
    for (QLabel* l : {m_tradeTypelabel, m_lblPriceTips, m_qtyLabel, m_lblPrice, m_lblProfitPirceTips, m_lblLossTips,
                      m_lblPeriod, m_expiryDatlable, m_expiryDatlable_m})
        l->setObjectName(QStringLiteral("lblTip"));
    m_lblBuy1->setObjectName(QStringLiteral("lblBuy"));
    m_lblSell1->setObjectName(QStringLiteral("lblSell"));
    m_btnBuy->setObjectName(QStringLiteral("btnBuy"));
    m_btnSell->setObjectName(QStringLiteral("btnSell"));
    m_lblBuy1->setCursor(Qt::PointingHandCursor);
    m_lblSell1->setCursor(Qt::PointingHandCursor);
    setFixedWidth(392);
}

// ---------------------------------------------------------------- lists

QString CNormalOrderWidget::getItemText(int kind, int code)
{
    // Any other kind is read as the period list. An unknown code gives an empty text.
    if (kind == kTypeList) {
        switch (code) {
        case MO: return tr("MO");
        case TriggerByRaise: return tr("Trigger By Raise");
        case TriggerByFall: return tr("Trigger By Fall");
        case SLO: return tr("SLO");
        case TSO: return tr("TSO");
        case SMO: return tr("SMO");
        case OCO: return tr("OCO");
        default: return QString();
        }
    }
    switch (code) {
    case Day: return tr("Day");
    case GTC: return tr("GTC");
    case GTD: return tr("GTD");
    case FAK: return tr("FAK");
    case FOK: return tr("FOK");
    default: return QString();
    }
}

// With nothing selected there is no item data, the conversion fails and the result is 0. A caller
// that must know whether something is selected has to test the index itself.
int CNormalOrderWidget::currentCode(int kind) const
{
    const QComboBox* list = kind == kTypeList ? m_cmbStopType : m_cmbTradeType;
    bool ok = false;
    const int code = list->currentData().toInt(&ok);
    return ok ? code : 0;
}

// Replaces the items while keeping the selected code if the new list still has it. From {Day, GTC,
// GTD} with GTD selected, a refill with five periods keeps GTD, and a refill with {Day} falls back
// to Day.
void CNormalOrderWidget::fillComboBox(int kind, const QVector<int>& codes)
{
    QComboBox* list = kind == kTypeList ? m_cmbStopType : m_cmbTradeType;
    // Clearing and adding move the index several times; unblocked, the slots would run on a
    // half-built list.
    const bool blocked = list->blockSignals(true);
    // Must be read before clear, which drops the item data.
    const int previous = currentCode(kind);
    list->clear();
    for (int code : codes)
        list->addItem(QIcon(), getItemText(kind, code), code);
    const int index = list->findData(previous);
    if (index >= 0)
        list->setCurrentIndex(index);
    // Restores the state found on entry. If the caller had already blocked the list, the signal
    // below stays silent too.
    list->blockSignals(blocked);
    // Sent even when the index is the same as before, because the fields around the list have to
    // be placed again after every refill.
    emit list->currentIndexChanged(list->currentIndex());
}

// A code the list does not hold leaves the selection as it is.
void CNormalOrderWidget::selectComboItem(int kind, int code)
{
    QComboBox* list = kind == kTypeList ? m_cmbStopType : m_cmbTradeType;
    const int index = list->findData(code);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// The codes in the item data stay, so the texts can be rebuilt from them without changing the
// selection.
void CNormalOrderWidget::retranslateComboItems()
{
    for (QComboBox* list : {static_cast<QComboBox*>(m_cmbStopType), static_cast<QComboBox*>(m_cmbTradeType)}) {
        const int kind = list == m_cmbStopType ? kTypeList : kPeriodList;
        for (int i = 0; i < list->count(); ++i)
            list->setItemText(i, getItemText(kind, list->itemData(i).toInt()));
    }
}

bool CNormalOrderWidget::isAdvanced() const
{
    return m_ckbStopLoss->isChecked();
}

// Offers the periods that the security, the type and Bidding allow. The refill runs
// onTradeTypeIndexChangedSlot, so callers need not update the date and quantity fields themselves.
void CNormalOrderWidget::updatePeriodList()
{
    // Covers more than the exchange: a security with two or more legs also loses GTC and GTD.
    const bool nonICE = m_security.exchange != QLatin1String("ICE") && m_security.leg_count <= 1;
    if (isAdvanced()) {
        if (m_advancedType == MO) {
            // A market order is good for the day only and has no trigger, so the trigger line is
            // closed as well.
            fillComboBox(kPeriodList, {Day});
            selectComboItem(kPeriodList, Day);
            m_spbStopPrice->setPriceEnabled(false);
        } else if (m_advancedType >= TriggerByRaise && m_advancedType <= OCO) {
            // FAK and FOK are never offered with an advanced type.
            fillComboBox(kPeriodList, nonICE ? QVector<int>{Day, GTC, GTD} : QVector<int>{Day});
        }
        // With no type selected the list is left as it was.
        return;
    }
    if (m_ckbBidding->isChecked()) {
        fillComboBox(kPeriodList, {Day});
        // submitOrder sends a bidding order with price 0, so the line takes no input meanwhile.
        m_spbOrderPrice->setPriceEnabled(false);
        selectComboItem(kPeriodList, Day);
        return;
    }
    fillComboBox(kPeriodList, nonICE ? QVector<int>{Day, GTC, GTD, FAK, FOK} : QVector<int>{Day, FAK, FOK});
    // A followed price stays read-only: only the source "Specified" edits.
    m_spbOrderPrice->setPriceEnabled(m_priceSource == Specified);
}

// ---------------------------------------------------------------- panel calls

void CNormalOrderWidget::setSubTradeWidget(CNormalOrderHost* host)
{
    // Kept but not owned: the destructor does not delete it.
    m_host = host;
}

// Until this has run, a change of Bidding or Inactive reaches no slot of the page. The unique
// connections allow repeated calls without running a slot twice per change.
void CNormalOrderWidget::initTradeState()
{
    updatePeriodList();
    connect(m_ckbBidding, &QCheckBox::stateChanged, this, &CNormalOrderWidget::onBiddingStateChangedSlot,
            Qt::UniqueConnection);
    connect(m_prepareCheckBox, &QCheckBox::stateChanged, this, &CNormalOrderWidget::onManualStateChangedSlot,
            Qt::UniqueConnection);
}

// Clears everything that belongs to the old symbol. When the lookup fails, m_security stays as it
// was until setSecurityInfo brings the new one.
void CNormalOrderWidget::setSymbol(const QString& symbol)
{
    market_quote::SecurityInfo security;
    if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        m_security = security;
    updatePeriodList();
    resetPrices();
    m_widgetQuantity->resetQuantity();
    m_marketQuantity->resetQuantity();
    // Makes last() give 0 until the new symbol's first quote, so no refill can use the old
    // symbol's price.
    m_bestPrices = BestPrices();
    // The old symbol's best prices must not stand beside the new symbol.
    m_lblBuy1->setText(tr("Buy 1："));
    m_lblSell1->setText(tr("Sell 1："));
}

// m_security is stored first because the calls below read it for the periods, the date limit and
// the quote right.
bool CNormalOrderWidget::setSecurityInfo(const market_quote::SecurityInfo& security, const CSpreadTable& spreadTable)
{
    m_security = security;
    updatePeriodList();
    m_widgetQuantity->setLotSize(security.lot_size);
    m_marketQuantity->setLotSize(security.lot_size);
    setDateBounds();
    updateTradeButtons();
    // Takes the table passed in, but the last price still comes from the host's trade data.
    initPriceLines(m_advancedType == OCO, security, spreadTable);
    updateBiddingVisible(security.exchange, security.prod_type);
    return true;
}

// Moves both dates together when either is too early. On 4 March the earliest date is 5 March;
// after midnight it is 6 March, and both fields go there if one still shows the 5th.
void CNormalOrderWidget::setDateBounds()
{
    const QDate tomorrow = hkTomorrow();
    // Read before the minimum changes, since raising it could already move one of the dates.
    const bool early = m_expiryDate->getDate() < tomorrow || m_expiryDate_m->getDate() < tomorrow;
    for (CCommonDateEdit* date : {m_expiryDate, m_expiryDate_m}) {
        date->setMinimumDate(tomorrow);
        if (early)
            date->setDate(tomorrow);
        // A contract cannot be ordered past its maturity. Without a valid one, the limit left by
        // the previous security has to be removed.
        if (m_security.maturity_date.isValid())
            date->setMaximumDate(m_security.maturity_date);
        else
            date->clearMaximumDate();
    }
}

void CNormalOrderWidget::scheduleClockBoundary()
{
    // Next of: 08:45:00 (day session), 16:30:01 (after hours, whole seconds)
    // and midnight (a new "tomorrow").
    const QDateTime now = hkNow();
    const QDate today = now.date();
    QDateTime next;
    // The times are in ascending order, so the first one after now is the next. At 10:00 that is
    // 16:30:01, and at 17:00 it is midnight. Midnight always lies ahead, so next is always set.
    for (const QDateTime& t : {QDateTime(today, QTime(8, 45, 0), Qt::UTC), QDateTime(today, QTime(16, 30, 1), Qt::UTC),
                               QDateTime(today.addDays(1), QTime(0, 0, 0), Qt::UTC)}) {
        if (t > now) {
            next = t;
            break;
        }
    }
    const qint64 ms = now.msecsTo(next);
    // The extra 20 ms let the timer fire just after the boundary. Should it fire early, the
    // boundary is still ahead and is scheduled again. The upper bound of one day, 86400000 ms,
    // fits into an int.
    m_clockTimer->start(int(qBound<qint64>(1, ms + 20, 24LL * 3600 * 1000)));
}

// Writes both lines whichever the current type shows, so a later change of the visible fields
// finds the same price.
void CNormalOrderWidget::setPrice(double price)
{
    m_spbStopPrice->setPrice(price, 0);
    m_spbOrderPrice->setPrice(price, 0);
}

// The order matters: updateFollowPrice reads the m_bestPrices that the first call stores.
void CNormalOrderWidget::updateQuotation(const QuotationDisplayData& quote)
{
    updateBestPrices(quote);
    updateFollowPrice();
}

// Puts a clicked price, and its size if there is one, into the fields the current type uses. It
// returns false without having changed anything when the price or the type does not take a click.
bool CNormalOrderWidget::setSymbolPrice(const SymbolPriceMsg& msg)
{
    // An empty level (price 0) must not wipe a typed price or move the focus.
    if (!takesClickedPrice(msg.price))
        return false;
    SymbolPriceLineView* focusLine = nullptr;
    SymbolQuantityLineView* quantityLine = m_widgetQuantity;
    if (!isAdvanced()) {
        // A followed source overwrites this price again with the next quote.
        m_spbOrderPrice->setPrice(msg.price, 0);
        focusLine = m_spbOrderPrice;
    } else {
        switch (m_advancedType) {
        case SLO:
            // SLO has a limit and a trigger; both start from the clicked price and the user then
            // adjusts the trigger, which may get the focus.
            m_spbOrderPrice->setPrice(msg.price, 0);
            m_spbStopPrice->setPrice(msg.price, 0);
            focusLine = m_spbStopPrice;
            break;
        case SMO:
            m_spbStopPrice->setPrice(msg.price, 0);
            // SMO shows this quantity line, so the size and the focus must go there.
            quantityLine = m_marketQuantity;
            focusLine = m_spbStopPrice;
            break;
        case OCO:
            // Only the profit price follows the click; the loss price keeps its value.
            m_spbProfitPirce->setPrice(msg.price, 0);
            focusLine = m_spbProfitPirce;
            break;
        case TriggerByRaise:
        case TriggerByFall:
        case TSO:
            m_spbStopPrice->setPrice(msg.price, 0);
            focusLine = m_spbStopPrice;
            break;
        // MO has no price field to fill.
        default: return false;
        }
    }
    // Kept to see whether the click changed the quantity. A size is cut to whole units and capped
    // at 2e9 so that it fits an int: 12.7 becomes 12 and 3e9 becomes 2000000000.
    const int before = quantityLine->getQuantity();
    // A level without a size leaves the typed quantity alone.
    if (msg.quantity >= 1)
        quantityLine->checkQuantity(int(std::trunc(std::min(msg.quantity, 2e9))));
    // An unchanged quantity needs no second look, so the focus goes to the price; a new one takes
    // the focus itself.
    if (quantityLine->getQuantity() == before)
        focusLine->setEditFocus();
    else
        quantityLine->getLineEdit()->setFocus(Qt::OtherFocusReason);
    return true;
}

// The panel calls this, possibly while submitPairOrder is still between its two legs.
void CNormalOrderWidget::clearInputs()
{
    if (m_holdClear) {
        // Inside a pair the panel's clear waits until both legs went.
        m_clearPending = true;
        return;
    }
    for (SymbolPriceLineView* line : {m_spbStopPrice, static_cast<SymbolPriceLineView*>(m_spbOrderPrice),
                                      m_ocoTolerPirce, m_spbProfitPirce, m_spbLossPrice, m_spbStepPrice}) {
        // Lines that are disabled keep what they show.
        if (line->isEnabled())
            line->clearPrice();
    }
    for (SymbolQuantityLineView* line : {m_widgetQuantity, m_marketQuantity}) {
        if (line->isEnabled())
            line->clearQuantity();
    }
}

// Unlike clearInputs, this also covers disabled lines and does not wait for a pair.
void CNormalOrderWidget::resetPrices()
{
    for (SymbolPriceLineView* line : {m_spbStopPrice, static_cast<SymbolPriceLineView*>(m_spbOrderPrice),
                                      m_ocoTolerPirce, m_spbProfitPirce, m_spbLossPrice, m_spbStepPrice})
        line->resetPrice();
}

// Acts on the box the host names, which may belong to another page, and then adjusts Bidding on
// this one.
void CNormalOrderWidget::updateT1CheckBox()
{
    if (!m_host)
        return;
    QCheckBox* box = m_host->getAHFTCheckBox();
    if (box) {
        if (checkProductSupport(m_security)) {
            box->setVisible(true);
            // Advanced orders, and all orders outside the Hong Kong day session, must carry T+1,
            // so the box is checked and locked.
            if (isAdvanced() || isOutsideHKDayTradingTime()) {
                box->setChecked(true);
                box->setEnabled(false);
            } else {
                // Unlocking leaves the check mark as it was; the user decides from here.
                box->setEnabled(true);
            }
        } else {
            box->setVisible(false);
        }
    }
    // A locked T+1 box leaves no room for a bidding order, because checking either one unchecks
    // the other.
    if (!m_ckbAHFT->isEnabled())
        m_ckbBidding->hide();
}

QCheckBox* CNormalOrderWidget::getAHFTCheckBox() const
{
    return m_ckbAHFT;
}

// The order of the entries is the order in which the focus moves. Hidden fields are listed too.
// The two entries with true are the buttons doJob acts on.
QVector<FocusChainItem> CNormalOrderWidget::getFocusChain() const
{
    return {{m_cmbStopType, false},
            {m_spbStopPrice->getLineEdit(), false},
            {m_widgetQuantity->getLineEdit(), false},
            {m_ocoTolerPirce->getLineEdit(), false},
            {m_spbOrderPrice->getLineEdit(), false},
            {m_spbProfitPirce->getLineEdit(), false},
            {m_spbLossPrice->getLineEdit(), false},
            {m_cmbTradeType, false},
            {m_marketQuantity->getLineEdit(), false},
            {m_spbStepPrice->getLineEdit(), false},
            {m_expiryDate->getDateEdit(), false},
            {m_expiryDate_m->getDateEdit(), false},
            {m_btnBuy, true},
            {m_btnSell, true}};
}

// Runs the same slots as a mouse click, so the log and the host's gate apply here as well. Any
// other widget is ignored.
void CNormalOrderWidget::doJob(QWidget* current)
{
    if (current == m_btnBuy)
        onBtnBuyClickedSlot();
    else if (current == m_btnSell)
        onBtnSellClickedSlot();
}

void CNormalOrderWidget::doJobSlot(QWidget* widget)
{
    doJob(widget);
}

void CNormalOrderWidget::getViewParam(QJsonObject& params) const
{
    params.insert(QStringLiteral("normalAdvanced"), isAdvanced());
    // Stored even without Advanced, so the chosen type survives until Advanced is checked again.
    params.insert(QStringLiteral("normalType"), m_advancedType);
}

// The type is applied before the flag, because checking Advanced runs onStopLossStateChangedSlot,
// which builds the page from m_advancedType.
void CNormalOrderWidget::setViewParam(const QJsonObject& params)
{
    if (params.contains(QStringLiteral("normalType"))) {
        // Without Advanced the list shows no type: the stored one waits.
        const int type = params.value(QStringLiteral("normalType")).toInt();
        if (isAdvanced())
            selectComboItem(kTypeList, type);
        else if (m_cmbStopType->findData(type) >= 0)
            m_advancedType = type;
    }
    if (params.contains(QStringLiteral("normalAdvanced")))
        m_ckbStopLoss->setChecked(params.value(QStringLiteral("normalAdvanced")).toBool());
}

// From here on press and submitPairOrder use these values instead of the configured ones, even
// when they are empty strings.
void CNormalOrderWidget::setSpecialOrderFlag(const QString& flag, const QString& level)
{
    m_specialFlag = flag;
    m_specialLevel = level;
    m_specialFlagSet = true;
}

// Looks in the series, while updatePeriodList tests the exchange and the legs. submitOrder uses
// this to refuse GTC and GTD even when the list offered them.
bool CNormalOrderWidget::isICEProduct() const
{
    return m_security.series.contains(QLatin1String("ICE"));
}

// ---------------------------------------------------------------- field state

void CNormalOrderWidget::t1StateChanged(int state)
{
    // setChecked signals only on a real change, so a state relayed back and forth between this
    // page and the panel comes to rest after one round.
    if (state == Qt::Checked) {
        m_ckbBidding->setChecked(false);
        m_ckbAHFT->setChecked(true);
    } else {
        m_ckbAHFT->setChecked(false);
    }
}

// Stores the period flag and decides what the right-hand place of row 5 shows. Every refill of the
// period list ends here, so this slot has the last word on the quantity and date fields.
void CNormalOrderWidget::onTradeTypeIndexChangedSlot(int index)
{
    // With nothing selected the period counts as Day.
    const int code = index >= 0 ? m_cmbTradeType->itemData(index).toInt() : Day;
    m_periodFlag = periodFlagOf(code);
    const bool gtd = code == GTD;
    const bool adv = isAdvanced();
    if (adv && m_advancedType == TSO) {
        // TSO needs this place for its step, so a GTD date moves to row 6.
        m_expiryDatlable->setText(tr("Step"));
        m_expiryDatlable->show();
        m_marketQuantity->hide();
        m_widgetQtyPrice->show();
        m_expiryDate->hide();
        m_expiryDatlable_m->setVisible(gtd);
        m_expiryDate_m->setVisible(gtd);
    } else if (adv && (m_advancedType == MO || m_advancedType == SMO)) {
        // These types have no order price, so all of row 3 is hidden. The quantity moves here and
        // a GTD date goes to row 6.
        m_expiryDatlable->setText(tr("Qty"));
        m_expiryDatlable->show();
        m_marketQuantity->show();
        m_widgetQtyPrice->hide();
        m_expiryDate->hide();
        m_expiryDatlable_m->setVisible(gtd);
        m_expiryDate_m->setVisible(gtd);
    } else {
        // Row 3 keeps the quantity, which leaves this place free for the date; it appears only for
        // GTD.
        m_expiryDatlable->setText(tr("ExpiryDate"));
        m_marketQuantity->hide();
        m_widgetQtyPrice->show();
        m_expiryDatlable->setVisible(gtd);
        m_expiryDate->setVisible(gtd);
        m_expiryDatlable_m->hide();
        m_expiryDate_m->hide();
    }
}

// Without Advanced a limit order at the price line is sent: the greyed Type
// list says so instead of showing the advanced type it keeps for later,
// which comes back when Advanced is checked.
void CNormalOrderWidget::showTypeListState()
{
    // Selecting an item here must not run onStopTypeIndexChangedSlot, which would reset the price
    // lines.
    const bool blocked = m_cmbStopType->blockSignals(true);
    if (isAdvanced()) {
        const int index = m_cmbStopType->findData(m_advancedType);
        // If the kept type is not in the list and nothing is selected, MO is taken.
        if (index >= 0)
            m_cmbStopType->setCurrentIndex(index);
        else if (m_cmbStopType->currentIndex() < 0)
            m_cmbStopType->setCurrentIndex(m_cmbStopType->findData(MO));
    } else {
        // The placeholder text is shown only while no item is selected.
        m_cmbStopType->setCurrentIndex(-1);
    }
    m_cmbStopType->setPlaceholderText(isAdvanced() ? QString() : tr("LO"));
    m_cmbStopType->blockSignals(blocked);
}

// Switches the page between a plain limit order and the advanced types. The type list is brought
// up to date first, because its index is passed on to onStopTypeIndexChangedSlot near the end.
void CNormalOrderWidget::onStopLossStateChangedSlot(int state)
{
    showTypeListState();
    if (state == Qt::Checked) {
        m_spbOrderPrice->hide();
        m_ocoTolerPirce->show();
        // Unchecked and not just hidden: submitOrder reads the Bidding check mark without asking
        // whether the box is visible.
        m_ckbBidding->setChecked(false);
        m_prepareCheckBox->setChecked(false);
        m_ckbBidding->hide();
        m_prepareCheckBox->hide();
        m_cmbStopType->setEnabled(true);
        m_spbStopPrice->setPriceEnabled(true);
        m_lblPrice->setText(tr("Toler"));
        if (m_advancedType == MO || m_advancedType == SMO) {
            m_expiryDate->hide();
        } else if (m_advancedType == SLO) {
            m_lblPrice->setText(tr("Price"));
            m_spbOrderPrice->show();
            m_ocoTolerPirce->hide();
        } else if (m_advancedType == TSO) {
            m_spbStepPrice->show();
        }
        // With an advanced type the position may decide which side can be pressed.
        updateTradeButtons();
    } else {
        m_cmbStopType->setEnabled(false);
        m_spbStopPrice->setPriceEnabled(false);
        // A plain order may go either way whatever the position is.
        m_btnBuy->setEnabled(true);
        m_btnSell->setEnabled(true);
        m_lblPrice->show();
        m_spbOrderPrice->show();
        m_ocoTolerPirce->hide();
        m_widgetExpiryDate->hide();
        m_marketQuantity->hide();
        m_expiryDatlable->hide();
        m_widetPriceStepToler->hide();
        m_lblPrice->setText(tr("Price"));
        if (m_advancedType == TSO) {
            m_expiryDatlable->hide();
            m_spbStepPrice->hide();
        }
        // Bidding returns only if the exchange supports it and neither T+1 nor Inactive is
        // checked.
        updateBiddingVisible(m_security.exchange, m_security.prod_type);
        m_prepareCheckBox->show();
    }
    // Called by hand because showTypeListState blocked the signal. Without Advanced it only resets
    // the price lines and returns.
    onStopTypeIndexChangedSlot(m_cmbStopType->currentIndex());
    // Without Advanced this is the only refill of the periods, since the slot above returned
    // before its own.
    updatePeriodList();
    if (m_host)
        updateT1CheckBox();
    // Runs last because the label depends on Advanced, the type and the price source together.
    updatePriceLabel();
}

// The types other than SLO use this label for the tolerance or hide it, so the price source must
// not overwrite it.
void CNormalOrderWidget::updatePriceLabel()
{
    if (isAdvanced() && m_advancedType != SLO)
        return;
    switch (m_priceSource) {
    case FollowMarket: m_lblPrice->setText(tr("Market")); break;
    case FollowBuy1: m_lblPrice->setText(tr("Buy 1 ")); break;
    case FollowSell1: m_lblPrice->setText(tr("Sell 1 ")); break;
    default: m_lblPrice->setText(tr("Price")); break;
    }
}

// Resets the prices for the new type, shows its fields, then updates the buttons and the periods
// that depend on it.
void CNormalOrderWidget::onStopTypeIndexChangedSlot(int index)
{
    const int type = index >= 0 ? m_cmbStopType->itemData(index).toInt() : -1;
    resetPriceLines(type == OCO);
    // Without Advanced the list shows no type. Returning here keeps m_advancedType for the next
    // time Advanced is checked.
    if (!isAdvanced())
        return;
    m_advancedType = type;
    // One row of flags per type, in the order of the parameters. It shows the row 6 container
    // only; onTradeTypeIndexChangedSlot decides whether the date inside it appears.
    auto fields = [this](bool trigger, bool priceLabel, bool toler, bool orderPrice, bool step, bool profitLoss,
                         bool expiryRow) {
        m_spbStopPrice->setPriceEnabled(trigger);
        m_lblPrice->setVisible(priceLabel);
        m_ocoTolerPirce->setVisible(toler);
        m_spbOrderPrice->setVisible(orderPrice);
        m_spbStepPrice->setVisible(step);
        m_widetPriceStepToler->setVisible(profitLoss);
        m_widgetExpiryDate->setVisible(expiryRow);
    };
    switch (type) {
    case MO:
        // A market order has neither a trigger nor a price.
        fields(false, false, false, false, false, false, true);
        m_expiryDate->hide();
        break;
    case TriggerByRaise:
    case TriggerByFall:
        fields(true, true, true, false, false, false, false);
        m_lblPrice->setText(tr("Toler"));
        break;
    case SLO:
        // SLO is the one type here that shows the order price line, so its label follows the price
        // source.
        fields(true, true, false, true, false, false, false);
        updatePriceLabel();
        break;
    case TSO:
        // TSO uses the trigger, the tolerance and the step together.
        fields(true, true, true, false, true, false, true);
        m_lblPrice->setText(tr("Toler"));
        m_cmbTradeType->show();
        m_expiryDatlable->show();
        m_expiryDate->hide();
        break;
    case SMO:
        fields(true, false, false, false, false, false, true);
        m_expiryDate->hide();
        break;
    case OCO:
        // OCO works from a profit and a loss price, so the trigger line is closed.
        fields(false, true, true, false, false, true, false);
        m_lblPrice->setText(tr("Toler"));
        break;
    default: break;
    }
    updateTradeButtons();
    // Has to come after m_advancedType and the visibility are set, as its signal places the date
    // and quantity for the new type.
    updatePeriodList();
}

void CNormalOrderWidget::onManualStateChangedSlot(int state)
{
    // An order cannot be both inactive and bidding; Bidding also disappears while Inactive is
    // checked.
    if (state == Qt::Checked)
        m_ckbBidding->setChecked(false);
    updateBiddingVisible(m_security.exchange, m_security.prod_type);
}

void CNormalOrderWidget::onBiddingStateChangedSlot(int state)
{
    // Bidding excludes Inactive and T+1. Their own slots touch Bidding only when they become
    // checked, so unchecking them here does not come back.
    if (state == Qt::Checked) {
        m_prepareCheckBox->setChecked(false);
        m_ckbAHFT->setChecked(false);
    }
    // Closes the price line and leaves Day as the only period, or undoes both when Bidding is
    // unchecked.
    updatePeriodList();
}

void CNormalOrderWidget::onBtnChangeTradeStateSlot()
{
    // Without Advanced the buttons do not depend on the position.
    if (isAdvanced())
        updateTradeButtons();
}

// For types that work on an open position, only the side that reduces it is enabled. A position of
// 2 enables Short, one of -2 enables Long, and 0 enables neither.
void CNormalOrderWidget::updateTradeButtons()
{
    if (!isAdvanced() || m_advancedType == MO || m_advancedType == TriggerByRaise || m_advancedType == TriggerByFall) {
        m_btnBuy->setEnabled(true);
        m_btnSell->setEnabled(true);
        return;
    }
    // No selected type is -1, which leaves the buttons as they are.
    if (m_advancedType < MO || m_advancedType > OCO)
        return;
    // Without a host the position counts as 0.
    const double position = m_host ? m_host->netPosition() : 0.0;
    m_btnBuy->setEnabled(position < 0);
    m_btnSell->setEnabled(position > 0);
}

// An exchange found in neither group leaves the box as it is. This changes the visibility only and
// never the check mark.
void CNormalOrderWidget::updateBiddingVisible(const QString& exchange, int securityType)
{
    if (isSEHKSecurity(exchange, securityType) || isHKFEFutures(exchange, securityType) ||
        isHKFEOption(exchange, securityType) || isCNFutures(exchange, securityType)) {
        m_ckbBidding->setVisible(!m_ckbAHFT->isChecked() && !m_prepareCheckBox->isChecked() && !isAdvanced());
    } else if (isUSSecurity(exchange, securityType) || isSGXFutures(exchange, securityType) ||
               isUSFutures(exchange, securityType) || isICEFutures(exchange, securityType)) {
        m_ckbBidding->hide();
    }
}

// ---------------------------------------------------------------- price lines

bool CNormalOrderWidget::hasQuoteRight() const
{
    return hasQuoteDisplayRight(m_security);
}

// Everything on this page that needs the last quoted price should go through here, so that without
// the quote right it reads 0.
double CNormalOrderWidget::last() const
{
    return hasQuoteRight() ? m_bestPrices.last : 0.0;
}

// With trade data the lines get their default prices again. Without it there is no tick table, so
// four lines are merely emptied.
void CNormalOrderWidget::resetPriceLines(bool isOCO)
{
    if (m_host && m_host->tradeDataReady()) {
        const market_quote::TradeDataItem& data = m_host->tradeData();
        initPriceLines(isOCO, m_security, data.spreadTable);
        return;
    }
    for (SymbolPriceLineView* line : {m_spbStopPrice, m_spbProfitPirce, m_spbLossPrice, m_ocoTolerPirce})
        line->clearPrice();
}

// Gives the lines the security's tick table and sets the defaults. With a tick of 1 the tolerance
// starts at 2 and the step at 20; the trigger gets no price here.
void CNormalOrderWidget::initPriceLines(bool isOCO, const market_quote::SecurityInfo& security,
                                        const CSpreadTable& table)
{
    resetPrices();
    // 0 without the quote right or a host, and the tick is then looked up for a price of 0.
    const double lastPrice = hasQuoteRight() && m_host ? m_host->tradeData().lastPrice : 0.0;
    const double tick = table.getTickSizeBelow(lastPrice);
    m_spbOrderPrice->setSecurityInfo(security, table);
    if (isOCO) {
        for (SymbolPriceLineView* line : {m_spbProfitPirce, m_spbLossPrice}) {
            line->setSecurityInfo(security, table);
            // Both start at the last price, which checkAdvancedOrder refuses as they are not
            // strictly on either side of it. The user must move them apart unless the comparison
            // is waived.
            line->setPrice(lastPrice, 0);
        }
        m_ocoTolerPirce->setSecurityInfo(security, table);
        // Lets the tolerance go below zero.
        m_ocoTolerPirce->setMinPrice(-100000000.0);
        m_ocoTolerPirce->setPrice(2 * tick, 0);
    } else {
        m_spbStepPrice->setSecurityInfo(security, table);
        m_spbStepPrice->setPrice(20 * tick, 0);
        m_ocoTolerPirce->setSecurityInfo(security, table);
        m_ocoTolerPirce->setMinPrice(-100000000.0);
        m_ocoTolerPirce->setPrice(2 * tick, 0);
    }
    m_spbStopPrice->setSecurityInfo(security, table);
    m_spbOrderPrice->setSecurityInfo(security, table);
}

void CNormalOrderWidget::snapToTick(SymbolPriceLineView* line)
{
    // An empty line stays empty: snapped, it would read the table's lowest
    // price, a price nobody typed (the quote refills it once left).
    if (!m_host || !m_host->tradeDataReady() || line->getPriceText().isEmpty())
        return;
    const double price = line->getPrice();
    // Written back only when it differs, so a price already on the tick grid does not set the line
    // again.
    const double snapped = m_host->tradeData().spreadTable.adjustToValidPrice(price, 1);
    if (snapped != price)
        line->setPrice(snapped, 0);
}

void CNormalOrderWidget::onOrderPriceValueChangedSlot()
{
    snapToTick(m_spbOrderPrice);
}

void CNormalOrderWidget::onStopPriceValueChangedSlot()
{
    snapToTick(m_spbStopPrice);
}

void CNormalOrderWidget::slotWheelChangePrice()
{
    emit signWheelChangePrice();
}

// Copies from the visible quantity to the hidden one. submitOrder always reads m_widgetQuantity,
// so without this MO and SMO would send an old quantity.
void CNormalOrderWidget::slotChangeQuantity()
{
    if (m_marketQuantity->isVisibleTo(this))
        m_widgetQuantity->checkQuantity(m_marketQuantity->getQuantity());
    else
        m_marketQuantity->checkQuantity(m_widgetQuantity->getQuantity());
}

// Does the same for each keystroke, before the quantity is complete. Empty text reads as 0, so the
// hidden line then shows "0".
void CNormalOrderWidget::slotQuantityTextChange(QString text)
{
    const int quantity = text.toInt();
    SymbolQuantityLineView* other = m_marketQuantity->isVisibleTo(this) ? m_widgetQuantity : m_marketQuantity;
    // Without the block, the hidden line would report the new text and run this slot again.
    const bool blocked = other->blockSignals(true);
    other->getLineEdit()->setText(QString::number(quantity));
    other->blockSignals(blocked);
}

// Copies the date to the field that is not shown. The comparison and the block both stop the copy
// from being sent back.
void CNormalOrderWidget::slotDataTimeChange(const QDateTime& dateTime)
{
    CCommonDateEdit* target = m_expiryDate_m->isVisibleTo(this) ? m_expiryDate : m_expiryDate_m;
    if (target->getDate() == dateTime.date())
        return;
    const bool blocked = target->blockSignals(true);
    target->setDate(dateTime.date());
    target->blockSignals(blocked);
}

// Turns the first ask and bid level into the stored prices and the button texts. The two dashes
// stay when there is no quote right or no level.
void CNormalOrderWidget::updateBestPrices(const QuotationDisplayData& quote)
{
    const bool right = hasQuoteRight();
    auto parse = [this](const QString& text) { return m_host ? m_host->parsePriceText(text) : text.toDouble(); };
    QString sellText = tr("Sell 1: ") + QStringLiteral("--");
    // Zeroed first, so a side that has become empty does not keep its old price.
    m_bestPrices.sell1 = 0;
    if (!quote.askLevels.isEmpty()) {
        const LevelRow& level = quote.askLevels.first();
        // Stored even without the quote right; the slots that use it test the right themselves.
        m_bestPrices.sell1 = parse(level.price);
        if (right)
            sellText = tr("Sell 1: ") + level.price + QStringLiteral(" / ") + level.volume;
    }
    QString buyText = tr("Buy 1: ") + QStringLiteral("--");
    m_bestPrices.buy1 = 0;
    if (right && !quote.bidLevels.isEmpty()) {
        const LevelRow& level = quote.bidLevels.first();
        m_bestPrices.buy1 = parse(level.price);
        buyText = tr("Buy 1: ") + level.price + QStringLiteral(" / ") + level.volume;
    }
    m_bestPrices.last = right ? parse(quote.lastPrice) : 0.0;

    // A value other than 0 makes Sell red and Buy green; 0 swaps the two.
    const bool redUp = CLoginDataManager::instance()->getViewParam(11) != 0;
    const QString red = QStringLiteral("color:rgb(%1, %2, %3);").arg(226).arg(76).arg(101);
    const QString green = QStringLiteral("color:rgb(%1, %2, %3);").arg(24).arg(184).arg(148);
    const QString sellStyle = redUp ? red : green;
    const QString buyStyle = redUp ? green : red;
    m_lblSell1->setText(sellText);
    m_lblBuy1->setText(buyText);
    // A style sheet set anew re-polishes the button: only on a change.
    if (sellStyle != m_sell1Style) {
        m_sell1Style = sellStyle;
        m_lblSell1->setStyleSheet(sellStyle);
    }
    if (buyStyle != m_buy1Style) {
        m_buy1Style = buyStyle;
        m_lblBuy1->setStyleSheet(buyStyle);
    }
}

// Writes the followed price into the order line, or 0 without the quote right. With Specified the
// typed price is left alone.
void CNormalOrderWidget::updateFollowPrice()
{
    const bool right = hasQuoteRight();
    switch (m_priceSource) {
    case FollowMarket: m_spbOrderPrice->setPrice(right ? m_bestPrices.last : 0.0, 0); break;
    case FollowBuy1: m_spbOrderPrice->setPrice(right ? m_bestPrices.buy1 : 0.0, 0); break;
    case FollowSell1: m_spbOrderPrice->setPrice(right ? m_bestPrices.sell1 : 0.0, 0); break;
    default: break;
    }
    // Needed for every source, since the trigger and the OCO lines are refilled on a quote as
    // well.
    refillEmptyPrices();
}

void CNormalOrderWidget::refillEmptyPrices()
{
    const double lastPrice = last();
    // An emptied line takes the last price, but not under the user's hands:
    // the digits typed next would join the refilled text (the line refills
    // when the user leaves it).
    auto refill = [lastPrice](SymbolPriceLineView* line, double low) {
        // Only a value of about 0 counts as empty. A typed -5 lies below the lower limit and
        // stays, which matters for securities that can trade below zero.
        const double p = line->getPrice();
        if (p > low && p < 1e-6 && !line->isInUserHands())
            line->setPrice(lastPrice, 0);
    };
    refill(m_spbOrderPrice, -1e-7);
    refill(m_spbStopPrice, -1e-6);
    // Only OCO uses these two lines.
    if (m_advancedType == OCO) {
        refill(m_spbProfitPirce, -1e-7);
        refill(m_spbLossPrice, -1e-7);
    }
}

// Sets both lines whatever the type. While a source is followed, the next quote replaces the order
// price again.
void CNormalOrderWidget::onBtnSell1ClickedSlot()
{
    const double price = hasQuoteRight() ? m_bestPrices.sell1 : 0.0;
    m_spbStopPrice->setPrice(price, 0);
    m_spbOrderPrice->setPrice(price, 0);
}

void CNormalOrderWidget::onBtnBuy1ClickedSlot()
{
    const double price = hasQuoteRight() ? m_bestPrices.buy1 : 0.0;
    m_spbStopPrice->setPrice(price, 0);
    m_spbOrderPrice->setPrice(price, 0);
}

void CNormalOrderWidget::onBtnFollowPriceClickedSlot()
{
    // Every followed source needs quotes, so without the right there is nothing to choose.
    if (!hasQuoteRight())
        return;
    const QPoint cursor = QCursor::pos();
    m_popup->move(m_popup->popupPosition(cursor));
    m_popup->show();
}

// The source is stored first, because the label and the follow update below both read it. Choosing
// Specified opens the line and keeps the price it showed as a starting value.
void CNormalOrderWidget::choosePriceSource(uint32_t source)
{
    m_priceSource = source;
    m_spbOrderPrice->setPriceEnabled(source == Specified);
    m_popup->hide();
    updatePriceLabel();
    // Fills the line at once from the stored quote instead of waiting for the next one.
    if (source != Specified)
        updateFollowPrice();
}

void CNormalOrderWidget::onBtnPriceClickedSlot()
{
    choosePriceSource(Specified);
}

void CNormalOrderWidget::onBtnMarketPriceClickedSlot()
{
    choosePriceSource(FollowMarket);
}

void CNormalOrderWidget::onBtnBuy1PriceClickedSlot()
{
    choosePriceSource(FollowBuy1);
}

void CNormalOrderWidget::onBtnSell1PriceClickedSlot()
{
    choosePriceSource(FollowSell1);
}

// The basic texts come first and the state slots after them, so that labels such as Toler, Step
// and Qty return in the new language. The type slot also resets the price lines to their defaults.
void CNormalOrderWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        retranslateComboItems();
        showTypeListState();
        onTradeTypeIndexChangedSlot(m_cmbTradeType->currentIndex());
        onStopTypeIndexChangedSlot(m_cmbStopType->currentIndex());
        updatePriceLabel();
    }
    TradeBaseWidget::changeEvent(event);
}
