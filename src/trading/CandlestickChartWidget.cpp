/*
 * Hosts a web chart page in a widget and keeps it in step with the program's contract, orders,
 * position, theme and language. Page messages come in through onTVCommunicateMsg, which drops
 * those of other views; commands go out through the page's bridge signals or as script calls on
 * m_page. Two handshakes order the work: the page must report the chart ready before it is sent
 * anything, and then confirm the symbol, which is resent on a timer until it does. A new contract
 * is sent to the page only once its first trade data has arrived. Orders and the position are
 * handed to m_overlay, whose marks also decide which order actions from the page are accepted.
 */
#include "CandlestickChartWidget.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <cmath>
#include <iterator>

#include "BaseConfig.h"
#include "ChartMarks.h"
#include "ChartPage.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionOperate.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TVCommunicate.h"
#include "TradingViewInterface.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiData.h"
#include "ValueFormat.h"
#include "WindowId.h"

namespace {

// Indexed by hotkey number minus kFirstResolutionKey, so the order is part of the key assignment:
// 21 gives "1", 25 gives "60", 27 gives "1W". An entry added at the end takes key 28, because
// onHotkeyTrigger takes its upper bound from the array's size.
const char* const kResolutions[] = {"1", "5", "15", "30", "60", "1D", "1W"};
constexpr int kFirstResolutionKey = 21;

// A page menu's action: the order manager's control type and the rule's
// flag that must allow it.
struct OrderAction
{
    // The page message's function name, matched in full by orderAction.
    const char* function;
    int controlType;
    // Points at the flag inside STOrderOperability that blocks this action: true means refused.
    // Each row can thus name its own flag and orderAction needs only one test.
    bool STOrderOperability::*disabled;
};

// The control type also picks the refusal text in orderAction. A new row needs its own case there,
// or its refusal falls to the default and speaks of deactivating.
const OrderAction kOrderActions[] = {
    {"orderChange", 1, &STOrderOperability::modifyDisabled},
    {"orderCancel", 2, &STOrderOperability::cancelDisabled},
    {"orderActive", 3, &STOrderOperability::activeDisabled},
    {"orderInactive", 4, &STOrderOperability::inactiveDisabled},
};

} // namespace

// Builds the overlay, the page and the timers, but starts no timer. The view id is made first,
// since the overlay and the page are both built with it and incoming messages are matched against
// it.
CandlestickChartWidget::CandlestickChartWidget(QWidget* parent, int showBullBear, int viewType,
                                               CSessionManagement* sessions)
    : QWidget(parent), m_viewId(nextViewId()), m_viewType(viewType)
{
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] Init CandlestickChartWidget, %1").arg(logTag()));
    m_overlay = new ChartOverlay(this, m_viewId, QStringLiteral("CandlestickChartWidget"), this);
    m_languageTimer = new QTimer(this);
    connect(m_languageTimer, &QTimer::timeout, this, &CandlestickChartWidget::on_languageTimeout);

    m_page = new ChartPage(QString::fromLatin1(ChartPage::kTradePage), m_viewId, this, sessions);
    m_page->setPlaceholder(QStringLiteral("WINDOW_VIEW_LANGUAGE"), ChartPage::languageCode());
    m_page->setPlaceholder(QStringLiteral("SHOW_BULLBEAR"), QString::number(showBullBear));
    // A missing page file leaves the chart empty (logged by the loader);
    // the widget is built whole all the same.
    m_page->load();
    m_page->page()->setBackgroundColor(UiData::instance()->getThemeColor(0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_page);

    connect(m_page, &ChartPage::pageMessage, this, &CandlestickChartWidget::onTVCommunicateMsg);
    connect(m_page, &ChartPage::bridgeFollowed, this, &CandlestickChartWidget::onBridgeFollowed);
    connect(m_page, &CWebEngineView::tabPressSignal, this, &CandlestickChartWidget::tabPressSignal);
    // Only the intervals are set here. The chart timer is started by showEvent or setSymbol, the
    // symbol timer by updateTradeData or onBridgeFollowed.
    m_chartReadyTimer.setInterval(kChartReadyMs);
    connect(&m_chartReadyTimer, &QTimer::timeout, this, &CandlestickChartWidget::onChartReadySlot);
    m_symbolReadyTimer.setInterval(kSymbolReadyMs);
    connect(&m_symbolReadyTimer, &QTimer::timeout, this, &CandlestickChartWidget::onSymbolReadySlot);
}

CandlestickChartWidget::~CandlestickChartWidget()
{
    m_overlay->refreshTimer()->stop();
    m_languageTimer->stop();
    // onSymbolReady gave this pointer to the shared manager, so it has to be taken back before the
    // widget is gone.
    CChartConfigDataManage::instance()->removeCallback(this);
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] delete CandlestickChartWidget, %1").arg(logTag()));
    // Nothing of the shared chart profile is wiped: other pages use it.
}

QString CandlestickChartWidget::logTag() const
{
    return QStringLiteral("viewType:%1, viewId:%2").arg(m_viewType).arg(m_viewId);
}

TVCommunicate* CandlestickChartWidget::bridge() const
{
    return m_page->bridge();
}

// ---- page messages ----

void CandlestickChartWidget::onTVCommunicateMsg(const QJsonObject& message)
{
    // A message without a viewId reads as an empty string and is dropped like one meant for
    // another view.
    if (message.value(QStringLiteral("viewId")).toString() != m_viewId)
        return;
    const QString function = message.value(QStringLiteral("function")).toString();
    if (function == QLatin1String("onChartReady")) {
        onChartReady();
    } else if (function == QLatin1String("onSymbolReady")) {
        onSymbolReady(message.value(QStringLiteral("symbol")).toString());
    } else if (function == QLatin1String("onInitPosition")) {
        initPosition(message.value(QStringLiteral("position")).toObject());
    } else if (function == QLatin1String("onPositionRemove")) {
        // The direction signal carries 0 for long, 1 for short and -1 once the position tool has
        // been removed.
        emit updateLongShortDirect(-1);
    } else if (function == QLatin1String("onPositionChange")) {
        changePosition(message.value(QStringLiteral("position")).toObject());
    } else if (function == QLatin1String("onSetLanguage")) {
        m_languageTimer->start(kLanguageMs);
    } else if (function == QLatin1String("orderBook")) {
        // "orderBook" has to be tested ahead of the "order" prefix below. In that branch it would
        // reach orderAction, match no row and be ignored.
        if (CSessionInfo::instance()->hasAuthority(kTradeDialogRight))
            emit showTradeDialogSignal();
    } else if (function.startsWith(QLatin1String("order"))) {
        orderAction(function, message.value(QStringLiteral("orderNo")).toString());
    } else if (function == QLatin1String("onVisibleRangeChanged")) {
        // A time that is missing or not a number reads as 0, so a range lacking either end is not
        // passed on.
        const qint64 begin = message.value(QStringLiteral("beginTime")).toInteger();
        const qint64 end = message.value(QStringLiteral("endTime")).toInteger();
        if (begin != 0 && end != 0) {
            if (TVCommunicate* b = bridge())
                emit b->visibleRangeChangedSignal(m_viewId, uint(begin), uint(end),
                                                  message.value(QStringLiteral("resolution")).toString(),
                                                  QVariant::fromValue(m_tradeData));
        }
    } else if (function == QLatin1String("saveUserChartConfigure")) {
        onSaveUserChartConfigure(message.value(QStringLiteral("chartConfigData")).toString());
    }
}

// ---- handshakes ----

void CandlestickChartWidget::onChartReadySlot()
{
    // Each tick uses up one try and reloads the page while tries remain. With a count of 3, the
    // first two ticks reload (2 and 1 left) and the third stops the timer. showEvent restarts the
    // timer but not the count.
    --m_leftCount;
    if (!m_chartReady && m_leftCount > 0) {
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] reload chart because chart not ready yet, %1, symbol:%2, "
                                      "leftCount:%3")
                           .arg(logTag(), m_symbol)
                           .arg(m_leftCount));
        m_page->reloadPage();
    } else if (m_chartReadyTimer.isActive()) {
        m_chartReadyTimer.stop();
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] stop chart ready timer, %1, symbol:%2, leftCount:%3")
                           .arg(logTag(), m_symbol)
                           .arg(m_leftCount));
    }
}

void CandlestickChartWidget::onChartReady()
{
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] onChartReady, %1. now stop chartReadyTimer").arg(logTag()));
    // Has to be set before onThemesChanged below, which returns without calling the page while the
    // flag is false.
    m_chartReady = true;
    m_chartReadyTimer.stop();
    onThemesChanged();
    // With a symbol chosen but no trade data yet, nothing is sent now; updateTradeData sends it
    // when the data comes. With no symbol at all there is nothing to wait for, so the page gets
    // its answer at once.
    if (m_symbol.isEmpty() || m_tradeDataReady) {
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_viewId, QVariant::fromValue(m_tradeData));
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] setSymbolSignal, %1, symbol:%2").arg(logTag(), m_symbol));
    }
}

void CandlestickChartWidget::onSymbolReady(const QString& symbol)
{
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] onSymbolReady, %1, symbol:%2").arg(logTag(), symbol));
    // A late confirmation for an earlier contract must not count for the current one, or the
    // resending in onSymbolReadySlot would end too soon.
    if (symbol == m_symbol)
        m_symbolReady = true;
    m_overlay->startRounds();
    // The layout waits for the symbol to be confirmed. m_configLoaded keeps repeated confirmations
    // from loading it again over what the user has since changed on the chart.
    if (!m_chartConf.isEmpty() && m_symbolReady && !m_configLoaded)
        loadChartConfig();
    // Confirmations repeat after each symbol change or page reload, but the widget registers only
    // once; the destructor unregisters it.
    if (!m_callbackAdded) {
        CChartConfigDataManage::instance()->addCallback(this);
        m_callbackAdded = true;
    }
}

void CandlestickChartWidget::onBridgeFollowed()
{
    // The reloaded page knows no symbol and no layout: both go again once it
    // reports ready. The widget itself stays ready.
    m_symbolReady = false;
    // The timer normally stopped when the old page confirmed the symbol, so it is started again to
    // resend the symbol to the new page. Without trade data there is nothing to send yet, and
    // updateTradeData will start it.
    m_configLoaded = false;
    if (m_tradeDataReady && !m_symbolReadyTimer.isActive())
        m_symbolReadyTimer.start();
}

// Switches the contract without sending the new one: the page is only cleared here, and the new
// symbol follows from updateTradeData. Setting the current symbol again changes nothing.
void CandlestickChartWidget::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    if (!m_symbol.isEmpty() && m_chartReady) {
        // An empty QVariant instead of trade data takes the old contract off the page while the
        // new one's data is awaited.
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_viewId, QVariant());
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] setSymbolSignal, %1").arg(logTag()));
    } else if (!m_chartReady && isVisible() && !m_chartReadyTimer.isActive()) {
        m_chartReadyTimer.start();
    }
    // Clearing m_tradeDataReady lets updateTradeData accept the next item. m_tradeData still holds
    // the old contract until then, so code that reads it has to check the flag or compare the
    // symbol.
    m_symbolReady = false;
    m_tradeDataReady = false;
    m_symbol = symbol;
    // Marks and line of the old contract go; the new ones follow.
    m_overlay->scheduleSend(true, true);
}

// Takes only the first item after a symbol change; later ones return at once, so m_tradeData is a
// snapshot and not a running quote. Items for other symbols are ignored.
void CandlestickChartWidget::updateTradeData(const market_quote::TradeDataItem& item)
{
    if (m_tradeDataReady || item.symbol != m_symbol)
        return;
    m_tradeDataReady = true;
    m_tradeData = item;
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] start symbolReadyTimer, %1, symbol:%2").arg(logTag(), m_symbol));
    // The direct call sends the symbol without waiting out the first interval. The timer then
    // repeats it until the page confirms.
    onSymbolReadySlot();
    m_symbolReadyTimer.start();
    CLoginDataManager::instance()->addSymbolHistory(m_symbol, false);
}

void CandlestickChartWidget::onSymbolReadySlot()
{
    // Returning here leaves the timer running, so sending resumes by itself once the chart is
    // ready or the new contract's data has replaced the old.
    if (m_tradeData.symbol != m_symbol || !m_chartReady)
        return;
    // Sends again on every tick until onSymbolReady has set the flag; the first tick after that
    // stops the timer.
    if (!m_symbolReady) {
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_viewId, QVariant::fromValue(m_tradeData));
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] setSymbolSignal, %1, symbol:%2").arg(logTag(), m_symbol));
    } else if (m_symbolReadyTimer.isActive()) {
        m_symbolReadyTimer.stop();
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] stop symbolReadyTimer, %1, symbol:%2").arg(logTag(), m_symbol));
    }
}

// ---- layout ----

void CandlestickChartWidget::saveChartConfig()
{
    // Nothing comes back from this call. A layout enters through the saveUserChartConfigure
    // message, and only then is m_chartConf replaced.
    m_page->call(QStringLiteral("saveUserCfg"));
}

void CandlestickChartWidget::onSaveUserChartConfigure(const QString& data)
{
    m_chartConf = data;
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] saveUserChartConfigure, %1").arg(logTag()));
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
    // The layout's own symbol is taken over so that getViewParam stores a matching pair;
    // loadChartConfig skips a layout whose symbol differs from m_symbol. Text that is not a JSON
    // object, or has no symbol, leaves m_symbol as it was.
    if (doc.isObject() && doc.object().contains(QStringLiteral("symbol")))
        m_symbol = doc.object().value(QStringLiteral("symbol")).toString();
    // Comes last, so that a getViewParam call made in response already finds the new layout and
    // symbol.
    CChartConfigDataManage::instance()->recvChartConfigData(this);
}

void CandlestickChartWidget::getViewParam(QJsonObject& json) const
{
    json.insert(QStringLiteral("chartConf"), m_chartConf);
    json.insert(QStringLiteral("symbol"), m_symbol);
    QString expiry;
    market_quote::SecurityInfo info;
    // The expiry stays an empty string for a main-contract symbol, which is not looked up, and for
    // a contract with no security record. The key is written either way.
    if (!m_symbol.contains(QLatin1String("main")) && SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info))
        expiry = formatDate(info.maturity_date);
    json.insert(QStringLiteral("expiryDate"), expiry);
}

void CandlestickChartWidget::setViewParam(const QJsonObject& json)
{
    // Held as the page wrote it: the text reaches the page as one JSON
    // literal (ChartPage::call), so it needs no escaping of its own.
    m_chartConf = json.value(QStringLiteral("chartConf")).toString();
    // Marks the new layout as not yet given to the page. If the symbol is already confirmed it
    // loads right away, otherwise onSymbolReady loads it.
    m_configLoaded = false;
    if (!m_chartConf.isEmpty() && m_symbolReady)
        loadChartConfig();
}

void CandlestickChartWidget::loadChartConfig()
{
    const QJsonDocument doc = QJsonDocument::fromJson(m_chartConf.toUtf8());
    // A layout for another contract, or text that does not parse, is left alone. m_configLoaded
    // stays false, so a later confirmation can try again.
    if (!doc.isObject() || doc.object().value(QStringLiteral("symbol")).toString() != m_symbol)
        return;
    m_configLoaded = true;
    m_page->call(QStringLiteral("loadUserCfg"), {m_chartConf});
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] runJavaScript loadUserCfg, viewId:%1").arg(m_viewId));
}

// ---- looks, language, keys ----

void CandlestickChartWidget::onThemesChanged()
{
    // The view's background is set even before the chart is ready. The script call below has to
    // wait, and onChartReady runs this method again to make up for it.
    m_page->page()->setBackgroundColor(UiData::instance()->getThemeColor(0));
    if (!m_chartReady)
        return;
    m_page->call(QStringLiteral("onThemesChanged"),
                 {ChartPage::themeName(), ChartPage::pageDirectory(), ChartPage::colourName()});
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] runJavaScript onThemesChanged, %1").arg(logTag()));
}

void CandlestickChartWidget::refreshTranslation()
{
    if (!m_chartReady)
        return;
    m_page->call(QStringLiteral("onLanguageChanged"), {ChartPage::languageName(), ChartPage::pageDirectory()});
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] runJavaScript onLanguageChanged, %1").arg(logTag()));
}

void CandlestickChartWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        refreshTranslation();
        return;
    }
    QWidget::changeEvent(event);
}

void CandlestickChartWidget::on_languageTimeout()
{
    m_languageTimer->stop();
}

void CandlestickChartWidget::onHotkeyTrigger(int type)
{
    // Keys outside 21 to 27 are not resolution keys and are ignored. The test also guards the
    // array index: 27 gives index 6, the last entry, and 28 is refused.
    if (!m_chartReady || !isVisible() || type < kFirstResolutionKey
        || type >= kFirstResolutionKey + int(std::size(kResolutions)))
        return;
    if (TVCommunicate* b = bridge())
        emit b->inSetResolution(QString::fromLatin1(kResolutions[type - kFirstResolutionKey]), m_viewId);
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] inSetResolution, %1").arg(logTag()));
}

void CandlestickChartWidget::leaveEvent(QEvent* event)
{
    if (m_chartReady) {
        // Closes the order menu on the page when the mouse leaves the widget.
        m_page->call(QStringLiteral("removeOrderMenu"));
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] runJavaScript removeOrderMenu, %1").arg(logTag()));
    }
    QWidget::leaveEvent(event);
}

void CandlestickChartWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The ready timer reloads the page on its ticks, so it runs only for a visible chart: started
    // here if the page has not reported yet, stopped in hideEvent.
    if (!m_chartReady)
        m_chartReadyTimer.start();
}

void CandlestickChartWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_chartReadyTimer.stop();
}

// ---- orders and position ----

double CandlestickChartWidget::priceScale() const
{
    // 0 means the unit is unknown. changePosition relies on that to convert nothing instead of
    // dividing by it.
    return m_tradeDataReady ? TradingViewInterface::priceScale(m_tradeData) : 0;
}

QString CandlestickChartWidget::positionText(const UIShowStruct::STPositionInfo& position, bool refresh) const
{
    // "hand" and " hand" are separate translation keys that differ only in the leading space, so
    // both need an entry in a translation.
    return chartmarks::positionLabel(position, tr(" long "), tr(" short "), refresh ? tr("hand") : tr(" hand"));
}

QString CandlestickChartWidget::overlayPriceText(double price) const
{
    // The ready flag goes along because after setSymbol m_tradeData still describes the previous
    // contract.
    return chartmarks::orderPriceText(m_tradeData, m_tradeDataReady, price);
}

void CandlestickChartWidget::setOrderDataList(const QList<UIShowStruct::STOrderData>& orders)
{
    m_overlay->setOrders(orders);
}

void CandlestickChartWidget::updateOrderData(const UIShowStruct::STOrderData& order)
{
    m_overlay->updateOrder(order);
}

void CandlestickChartWidget::setAccount(const QString& account)
{
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] setAccount %1, %2").arg(account, logTag()));
    // The page passes the new account's orders next (an empty list first).
    m_overlay->forgetAccount(false);
}

void CandlestickChartWidget::updatePositionItemData(const UIShowStruct::STPositionInfo& position)
{
    m_overlay->updatePosition(position);
}

void CandlestickChartWidget::setTradeLimit(const UIShowStruct::STPushAccountInfo& account)
{
    // Only stored here. The page gets the limit with the next initPosition, not at the moment it
    // changes.
    m_tradeLimit = chartmarks::numberOf(account.tradeLimit);
}

// ---- the position tool ----

void CandlestickChartWidget::initPosition(const QJsonObject& tool)
{
    if (tool.isEmpty())
        return;
    // Kept beyond this message: onUpdateStopLossProfitPrice uses the name to tell the page which
    // tool to move.
    m_positionToolName = tool.value(QStringLiteral("name")).toString();
    if (m_chartReady) {
        if (TVCommunicate* b = bridge())
            emit b->setPositionInfoSignal(m_viewId, m_positionToolName, m_tradeLimit,
                                          m_tradeData.securityInfo.contract_size);
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] setPositionInfoSignal, %1").arg(logTag()));
    }
    // Sent even if the chart is not ready. Any name other than "short_position" counts as long.
    emit updateLongShortDirect(m_positionToolName == QLatin1String("short_position") ? 1 : 0);
}

void CandlestickChartWidget::changePosition(const QJsonObject& tools)
{
    QJsonObject tool;
    // Takes the first non-empty object and ignores any further tools in the message.
    for (auto it = tools.constBegin(); it != tools.constEnd(); ++it) {
        if (it.value().isObject() && !it.value().toObject().isEmpty()) {
            tool = it.value().toObject();
            break;
        }
    }
    if (tool.isEmpty())
        return;
    const QString name = tool.value(QStringLiteral("name")).toString();
    const bool isShort = name == QLatin1String("short_position");
    const bool isLong = name == QLatin1String("long_position");
    const int direction = isShort ? 1 : 0;
    const QJsonArray points = tool.value(QStringLiteral("points")).toArray();
    // The entry is the price of the first point, read only when the tool has at least two points.
    // Otherwise it stays 0, which below means no entry.
    double entry = 0;
    if (points.size() >= 2 && points.at(0).isObject() && !points.at(0).toObject().isEmpty())
        entry = points.at(0).toObject().value(QStringLiteral("price")).toDouble();
    // The page counts levels in its own unit, 1/pricescale; before the trade
    // data that unit is unknown here, and a guess would fill wrong prices.
    const double scale = priceScale();
    if (scale <= 0) {
        LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] position change before trade data, nothing converted, %1")
                           .arg(logTag()));
        emit updateLongShortDirect(direction);
        return;
    }
    double stop = 0;
    double target = 0;
    // Only a value around zero counts as no entry, so negative prices are converted too. A tool
    // that is neither long nor short keeps stop and target at 0.
    if ((entry > 1e-6 || entry < -1e-7) && (isLong || isShort)) {
        const QJsonObject properties = tool.value(QStringLiteral("properties")).toObject();
        // Levels are distances from the entry in units of 1/scale. With scale 100, stopLevel 10 is
        // 0.10 and profitLevel 20 is 0.20. From an entry of 50.05, a long gets stop 49.95 and
        // target 50.25, a short gets stop 50.15 and target 49.85.
        const double stopDistance = properties.value(QStringLiteral("stopLevel")).toDouble() / scale;
        const double profitDistance = properties.value(QStringLiteral("profitLevel")).toDouble() / scale;
        // Back onto the unit grid: 50.05 - 10/100 is 50.0499999... in binary.
        const auto onUnit = [scale](double price) { return std::round(price * scale) / scale; };
        stop = onUnit(isLong ? entry - stopDistance : entry + stopDistance);
        target = onUnit(isLong ? entry + profitDistance : entry - profitDistance);
    }
    // Without an entry all three prices go out as 0 and the direction as 0, whatever the tool's
    // name.
    emit UpdateStopLossProfitPriceSignal(entry, stop, target);
    emit updateLongShortDirect(entry > 1e-6 || entry < -1e-7 ? direction : 0);
}

// The opposite way to changePosition: prices set outside the chart are passed to the page's tool
// last named by initPosition.
void CandlestickChartWidget::onUpdateStopLossProfitPrice(double dbLimitPrice, double dbStopLossPrice,
                                                         double dbStopProfitPrice)
{
    if (!m_chartReady)
        return;
    // A decimal count here (the page's handles take it so), not the power of
    // ten the position line carries.
    const int decimals = m_tradeData.spreadTable.getDecimals(m_tradeData.lastPrice);
    if (TVCommunicate* b = bridge())
        emit b->inUpdateStopLossProfitPrice(m_viewId, m_positionToolName, dbLimitPrice, dbStopLossPrice,
                                            dbStopProfitPrice, decimals);
    LOG_INFO("ui", QStringLiteral("[CandlestickChartWidget] inUpdateStopLossProfitPrice, %1").arg(logTag()));
}

// ---- order actions from the page ----

void CandlestickChartWidget::orderAction(const QString& function, const QString& orderNo)
{
    const OrderAction* action = nullptr;
    for (const OrderAction& a : kOrderActions) {
        if (function == QLatin1String(a.function))
            action = &a;
    }
    // Any other message whose name starts with "order" ends here without a log line or a notice.
    if (!action)
        return;
    // The tests run in this order on purpose: the rule is asked only about an order known to be in
    // the overlay's list, since value() would otherwise return a default-built order. The first
    // reason found is the one logged.
    const char* refusal = nullptr;
    if (!m_chartReady)
        refusal = "chart not ready";
    else if (!m_overlay->marked().contains(orderNo) || !m_overlay->orders().contains(orderNo))
        refusal = "not marked";
    else if (COrderMsgAnalysisManage::instance()->getOrderOperability(m_overlay->orders().value(orderNo)).*(action->disabled))
        refusal = "not allowed";
    if (refusal) {
        LOG_WARN("ui", QStringLiteral("[CandlestickChartWidget] %1 of order %2 refused: %3, %4")
                           .arg(function, orderNo, QLatin1String(refusal), logTag()));
        // The trader chose it on a mark: the chart says why nothing went out.
        QString text;
        // The user's text depends on the action alone; the exact reason goes only to the log.
        switch (action->controlType) {
        case 1: text = tr("Order %1 can no longer be changed.").arg(orderNo); break;
        case 2: text = tr("Order %1 can no longer be cancelled.").arg(orderNo); break;
        case 3: text = tr("Order %1 can no longer be activated.").arg(orderNo); break;
        default: text = tr("Order %1 can no longer be deactivated.").arg(orderNo); break;
        }
        PositionOperate::tellNothingSent("CandlestickChartWidget", text, action->function);
        return;
    }
    // Reached only when no test refused, with the control type from the matched row and this
    // single order.
    CUIDataManage::instance()->getUIOrderDataManage()->gridOrderControl(action->controlType, {orderNo}, true);
}
