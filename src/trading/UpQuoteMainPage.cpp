/*
 * Builds the page and passes accounts, symbols, orders, prices and layouts between its three
 * children. Calls from the owner enter through the setters and fan out to the children concerned.
 * Changes made in the order column arrive as signals, are carried to the chart and the quick
 * window and are passed up to the owner. The one piece of trading state kept here is the chart's
 * side, which is needed to build the tip again after a language change. The constructor depends on
 * setupUi having run, since that creates the layouts the children go into.
 */
#include "UpQuoteMainPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "BaseConfig.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "ChartMarks.h"
#include "DrawTradingTradeWidget.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolPriceMsg.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace {

// Asks for a single contract first and for a product series only when that fails, so a symbol
// counts as known when either lookup finds it. The filled records are dropped; just the success of
// the lookup matters.
bool securityKnown(const QString& symbol)
{
    market_quote::SecurityInfo info;
    ProducMaster::SeriesBaseInfo series;
    const SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    return store->getSecurityInfo(symbol, info) || store->getSeriesBaseInfo(symbol, series);
}

} // namespace

// The order of steps matters: setupUi creates the layouts and the button used below, the chart
// must exist before the quick window that takes it as parent, and the connections come last
// because they need both the chart and the column.
CUpQuoteMainPage::CUpQuoteMainPage(QWidget* parent, CSessionManagement* sessions) : QWidget(parent)
{
    setupUi();
    // A QWidget subclass does not paint a style sheet background by itself; with this attribute
    // the style draws it.
    setAttribute(Qt::WA_StyledBackground);
    m_chart = new CandlestickChartWidget(this, 1, 1, sessions);
    m_vltChart->addWidget(m_chart);
    m_panel = new CDrawTradingTradeWdgt(this);
    m_panelLayout->addWidget(m_panel);
    // A child of the chart: it moves, hides and stacks with its view, is
    // dragged only within the chart and never lies over another view.
    m_buySell = new CBuySellWidget(m_chart);
    m_buySell->setMoveArea(m_chart);
    // One place for the window: the point a resize gives it, over the
    // chart, where the chart page keeps its own lists clear of it.
    m_buySell->setHome(m_chart, [this] { return quickWindowPoint(); });

    m_hideButton->hide();
    // Replaces the name given in setupUi, so style rules and child lookups have to use this one.
    m_hideButton->setObjectName(QStringLiteral("tradeHideBtn"));
    m_hideButton->setProperty("SelectedWidget", "false");
    // Qt matches property selectors when a widget is polished, so after the name and property
    // change the style is taken off and applied again; otherwise the old match could stay.
    m_hideButton->style()->unpolish(m_hideButton);
    m_hideButton->style()->polish(m_hideButton);
    m_border->setObjectName(QStringLiteral("borderWidget"));

    // Account and symbol changes go through slots of this page because the other children must
    // follow them. The lock changes need no work here and are relayed signal to signal.
    connect(m_panel, &CDrawTradingTradeWdgt::accountChangedSignal, this, &CUpQuoteMainPage::onPanelAccountChanged);
    connect(m_panel, &CDrawTradingTradeWdgt::symbolChangedSignal, this, &CUpQuoteMainPage::symbolChangedSlot);
    connect(m_panel, &CDrawTradingTradeWdgt::lockStatusChangedSignal, this,
            &CUpQuoteMainPage::lockStatusChangedSignal);
    connect(m_panel, &CDrawTradingTradeWdgt::accountLockChangedSignal, this,
            &CUpQuoteMainPage::accountLockChangedSignal);
    // Stop and target prices travel both ways, from column to chart here and from chart to column
    // in the next connection, and the page keeps no copy of them.
    connect(m_panel, &CDrawTradingTradeWdgt::UpdateStopLossProfitPrice, m_chart,
            &CandlestickChartWidget::onUpdateStopLossProfitPrice);
    connect(m_chart, &CandlestickChartWidget::UpdateStopLossProfitPriceSignal, m_panel,
            &CDrawTradingTradeWdgt::onUpdateStopLossProfitPrice);
    connect(m_chart, &CandlestickChartWidget::showTradeDialogSignal, this, &CUpQuoteMainPage::showTradeDialogSignal);
    connect(m_chart, &CandlestickChartWidget::updateLongShortDirect, this, &CUpQuoteMainPage::updateLongShortDirect);
    connect(m_chart, &CandlestickChartWidget::tabPressSignal, m_panel, &CDrawTradingTradeWdgt::onChartPressTabSlot);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CUpQuoteMainPage::onThemesChanged);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &CUpQuoteMainPage::onThemesChanged);
}

// Runs while the child widgets still exist. Deleting the quick window here also takes it out of
// its parent's child list, so the chart does not delete it a second time.
CUpQuoteMainPage::~CUpQuoteMainPage()
{
    // The window it hangs from would keep it floating over a closed view;
    // the pointer is null when that window went first.
    delete m_buySell.data();
}

// Creates the containers only; the constructor fills m_vltChart and m_panelLayout later. Without
// margins or spacing, the chart column takes what the two fixed columns leave: at the initial 962
// px that is 962 − 1 − 270 = 691 px.
void CUpQuoteMainPage::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUpQuoteMainPage"));
    resize(962, 469);
    setStyleSheet(QString());
    setWindowTitle(tr("Form"));
    auto* page = new QHBoxLayout(this);
    page->setObjectName(QStringLiteral("horizontalLayout"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);

    auto* chartColumn = new QWidget(this);
    chartColumn->setObjectName(QStringLiteral("widget_2"));
    auto* chartOuter = new QVBoxLayout(chartColumn);
    chartOuter->setObjectName(QStringLiteral("verticalLayout_4"));
    chartOuter->setSpacing(0);
    chartOuter->setContentsMargins(0, 0, 0, 0);
    m_vltChart = new QVBoxLayout();
    m_vltChart->setObjectName(QStringLiteral("m_vltChart"));
    chartOuter->addLayout(m_vltChart);

    m_border = new QWidget(this);
    m_border->setObjectName(QStringLiteral("m_wdgtShrinkDrawingTrade"));
    m_border->setMinimumSize(1, 0);
    m_border->setMaximumSize(1, QWIDGETSIZE_MAX);
    auto* borderLayout = new QVBoxLayout(m_border);
    borderLayout->setObjectName(QStringLiteral("verticalLayout_7"));
    borderLayout->setSpacing(0);
    borderLayout->setContentsMargins(1, 0, 1, 0);
    m_hideButton = new QPushButton(m_border);
    m_hideButton->setObjectName(QStringLiteral("m_btnShrinkDrawingTrade"));
    m_hideButton->setMinimumSize(10, 30);
    m_hideButton->setMaximumSize(10, 30);
    borderLayout->addWidget(m_hideButton);
    borderLayout->addItem(new QSpacerItem(7, 531, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* panelColumn = new QWidget(this);
    panelColumn->setObjectName(QStringLiteral("m_wdgtDrawingTrade"));
    // Equal minimum and maximum widths fix the column, while QWIDGETSIZE_MAX leaves its height
    // free.
    panelColumn->setMinimumSize(kPanelWidth, 0);
    panelColumn->setMaximumSize(kPanelWidth, QWIDGETSIZE_MAX);
    auto* panelOuter = new QVBoxLayout(panelColumn);
    panelOuter->setObjectName(QStringLiteral("verticalLayout_5"));
    panelOuter->setSpacing(0);
    panelOuter->setContentsMargins(0, 0, 0, 0);
    m_panelLayout = new QVBoxLayout();
    m_panelLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    panelOuter->addLayout(m_panelLayout);

    page->addWidget(chartColumn);
    page->addWidget(m_border);
    page->addWidget(panelColumn);
}

// ---- the owner's operations ----

QString CUpQuoteMainPage::getCurAccount() const
{
    return m_panel->getCurAccount();
}

bool CUpQuoteMainPage::isAccountLock() const
{
    return m_panel->isAccountLock();
}

// Calls followAccount directly, so the quick window and the chart follow without depending on a
// signal from the column.
void CUpQuoteMainPage::setAccount(const QString& account)
{
    m_panel->setAccount(account);
    followAccount(account);
}

// Orders of the new account must be delivered after this call, because a list set earlier is wiped
// by the clearing at the end.
void CUpQuoteMainPage::followAccount(const QString& account)
{
    m_buySell->setAccount(account);
    m_chart->setAccount(account);
    // The new account's orders come next; none of the old one stays marked.
    m_chart->setOrderDataList({});
}

void CUpQuoteMainPage::setSymbol(const QString& symbol)
{
    m_chart->setSymbol(symbol);
    m_panel->setSymbol(symbol);
    m_buySell->setSymbol(symbol);
}

void CUpQuoteMainPage::setAccountLock(bool locked)
{
    m_panel->setAccountLock(locked);
}

void CUpQuoteMainPage::setSymbolLock(bool locked)
{
    m_panel->setSymbolLock(locked);
}

bool CUpQuoteMainPage::setSymbolPrice(const SymbolPriceMsg& msg)
{
    return m_panel->setSymbolPrice(msg);
}

void CUpQuoteMainPage::onHotkeyTrigger(int type)
{
    m_panel->onHotkeyTrigger(type);
    m_chart->onHotkeyTrigger(type);
}

void CUpQuoteMainPage::updatePositionItemData(const UIShowStruct::STPositionInfo& position)
{
    m_panel->updatePositionItemData(position);
    m_chart->updatePositionItemData(position);
}

// The trade's symbol is not compared with the page's own here; each trade is handed to all three
// children.
void CUpQuoteMainPage::updateTradeData(const market_quote::TradeDataItem& data)
{
    m_buySell->updateTradeData(data);
    m_panel->updateTradeData(data);
    m_chart->updateTradeData(data);
}

void CUpQuoteMainPage::setOrderDataList(const QList<UIShowStruct::STOrderData>& orders)
{
    m_chart->setOrderDataList(orders);
}

void CUpQuoteMainPage::updateOrderData(const UIShowStruct::STOrderData& order)
{
    m_chart->updateOrderData(order);
}

void CUpQuoteMainPage::setTradeLimit(const UIShowStruct::STPushAccountInfo& account)
{
    m_chart->setTradeLimit(account);
}

// Replays the stored side so that tr() picks the text of the language now installed. The column
// receives the same side once more as well.
void CUpQuoteMainPage::refreshTranslation()
{
    updateLongShortDirect(m_side);
}

// Both children write into the same object, chart first, so for a key written by both the column's
// value would remain.
void CUpQuoteMainPage::getViewParam(QJsonObject& json) const
{
    m_chart->getViewParam(json);
    m_panel->getViewParam(json);
}

// Settles the symbol first, then sets symbol and account on the children, and hands over the saved
// layouts last. The argument is never altered: a rolled contract is described in a separate copy.
void CUpQuoteMainPage::setViewParam(const QJsonObject& json)
{
    // The default serves only when the layout has no "symbol" field; a stored empty text is taken
    // as it is.
    QString symbol = BaseConfig::instance()->getDefaultSymbol();
    QJsonObject rolled;
    bool roll = false;
    if (json.contains(QStringLiteral("symbol"))) {
        symbol = json.value(QStringLiteral("symbol")).toString();
        const QString stored = symbol;
        const QString expiry = json.value(QStringLiteral("expiryDate")).toString();
        // The dates are compared as text, which matches calendar order only while both are
        // zero-padded with year, month and day in that order. The comparison is strict, so a
        // contract expiring today is kept, as is one stored without an expiry.
        if (!symbol.contains(QLatin1String("main")) && !expiry.isEmpty() &&
            expiry < formatDate(rulesNow().date())) {
            const QString target = chartmarks::mainContractOf(stored);
            if (securityKnown(target)) {
                roll = true;
                symbol = target;
                rolled = json;
                rolled.insert(QStringLiteral("symbol"), target);
                // An empty expiry also keeps the test above from matching when the rolled layout
                // is saved and loaded again.
                rolled.insert(QStringLiteral("expiryDate"), QString());
                // The layout follows by its "symbol" field, not by a text
                // replace that would also hit the symbol inside other texts.
                rolled.insert(QStringLiteral("chartConf"),
                              chartmarks::layoutForSymbol(json.value(QStringLiteral("chartConf")).toString(), target));
                LOG_INFO("ui", QStringLiteral("[CUpQuoteMainPage] %1 expired on %2, restored on %3")
                                   .arg(stored, expiry, target));
            } else {
                // An unknown product keeps the contract the user saved: a
                // made-up main symbol would show an empty chart.
                LOG_WARN("ui", QStringLiteral("[CUpQuoteMainPage] %1 expired on %2, %3 is unknown: kept")
                                   .arg(stored, expiry, target));
            }
        }
    }
    setSymbol(symbol);
    if (json.contains(QStringLiteral("account"))) {
        const QString account = json.value(QStringLiteral("account")).toString();
        // The setters are called one by one instead of through followAccount, so this method does
        // not itself clear the chart's order list.
        m_panel->setAccount(account);
        m_buySell->setAccount(account);
        m_chart->setAccount(account);
    }
    // The chart needs the rolled symbol and layout. The column gets the original object, whose
    // account and lock fields are the same as in the copy.
    m_chart->setViewParam(roll ? rolled : json);
    m_panel->setViewParam(json);
}

void CUpQuoteMainPage::showBuySellWidget()
{
    m_buySell->show();
}

void CUpQuoteMainPage::hideBuySellWidget()
{
    m_buySell->hide();
}

void CUpQuoteMainPage::setDialogParent(QWidget* parent)
{
    // The quick window stays a child of its chart: hung from the
    // workspace's window it would float over every other view.
    Q_UNUSED(parent);
}

// Screen coordinates: with the chart's corner at (500, 200) the result is (540, 265). The resize
// handler uses the same offsets unmapped, because move() on a child takes the parent's
// coordinates.
QPoint CUpQuoteMainPage::quickWindowPoint() const
{
    return m_chart->mapToGlobal(QPoint(kQuickOffsetX, kQuickOffsetY));
}

// ---- children's signals ----

void CUpQuoteMainPage::onPanelAccountChanged(const QString& account)
{
    emit accountChangedSignal(account);
    followAccount(account);
}

// The column is not set here, as it is the sender; another caller would have to set it separately.
// The owner hears of the change after the chart and the quick window have it.
void CUpQuoteMainPage::symbolChangedSlot(const QString& symbol)
{
    m_chart->setSymbol(symbol);
    m_buySell->setSymbol(symbol);
    emit symbolChangedSignal(symbol);
}

void CUpQuoteMainPage::onThemesChanged()
{
    m_chart->onThemesChanged();
}

// Despite its name the argument is a side code: 0 is long, 1 is short, and other values, such as
// the initial -1, give the neutral tip.
void CUpQuoteMainPage::updateLongShortDirect(int isBuy)
{
    m_side = isBuy;
    QString tip;
    if (isBuy == 0)
        tip = tr("Chart Trade:Long");
    else if (isBuy == 1)
        tip = tr("Chart Trade:Short");
    else
        tip = tr("Chart Trade");
    emit updateTipLabelText(tip);
    m_panel->onUpdateLongShortDirect(isBuy);
}

void CUpQuoteMainPage::ownerMoved(const QPoint& delta)
{
    m_buySell->followAnchor(delta);
}

// Each resize puts the quick window back at its fixed offset, even if the user had dragged it
// elsewhere.
void CUpQuoteMainPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QPoint point(kQuickOffsetX, kQuickOffsetY);
    if (m_buySell->pos() != point)
        m_buySell->move(point);
}
