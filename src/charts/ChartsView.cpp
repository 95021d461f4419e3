/*
 * Shows a web chart page for one symbol and keeps it in step with the title, link group and
 * account overlay. A symbol is sent once two things have happened, in either order: the page
 * reports onChartReady, and the market manager answers updateTradeData for that symbol. It is then
 * repeated at growing intervals until the page answers onSymbolReady, which also lets the stored
 * layout load. Symbol changes from the title, link messages, saved parameters or a saved layout
 * meet in _setSymbol, which restarts this cycle. Orders and positions of the linked account pass
 * on to the overlay.
 */
#include "ChartsView.h"

#include <QHideEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "BaseConfig.h"
#include "ChartMarks.h"
#include "ChartPage.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionManagement.h"
#include "SymbolMsg.h"
#include "TVCommunicate.h"
#include "TradingViewInterface.h"
#include "TitleBars.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "ValueFormat.h"

namespace {

// Chart views number themselves from 101 on: the page and the chart server
// know them by this id, which never meets another view's on the bridge.
int g_chartViewCounter = 100;

// The static sits inside the function, so it is built at the first call and does not depend on the
// start order of other globals.
std::function<QDate()>& dateSource()
{
    static std::function<QDate()> source;
    return source;
}

QDate today()
{
    return dateSource() ? dateSource()() : QDate::currentDate();
}

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

// Managers set by tests (wired to centres of their own); null: the process-wide ones.
CUIOrderDataManage* g_orderBridge = nullptr;
CUIPositionDataManage* g_positionBridge = nullptr;

CUIOrderDataManage* orderBridge()
{
    return g_orderBridge ? g_orderBridge : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIPositionDataManage* positionBridge()
{
    return g_positionBridge ? g_positionBridge : CUIDataManage::instance()->getUIPositionDataManage();
}

// The index is the hotkey minus kFirstResolutionKey, so the order matters: 21 gives "1", 23 gives
// "15", 27 gives "1W". An added entry widens the range accepted by onHotkeyTrigger, which takes
// the size from this table.
const char* const kResolutions[] = {"1", "5", "15", "30", "60", "1D", "1W"};
constexpr uint kFirstResolutionKey = 21;

} // namespace

// Builds the view without a symbol; setViewParam, the title or a link message brings the first
// one. The timers get their intervals and slots here but start later, when a symbol, a show event
// or an answer calls for them.
ChartsView::ChartsView(QWidget* parent, CSessionManagement* sessions) : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_chartViewId = QString::number(++g_chartViewCounter);
    m_viewName = QStringLiteral("ChartsView%1").arg(m_chartViewId);
    LOG_INFO("ui", QStringLiteral("[ChartsView] init %1").arg(m_viewName));

    m_chartReadyTimer.setInterval(kChartReadyMs);
    connect(&m_chartReadyTimer, &QTimer::timeout, this, &ChartsView::onChartReadySlot);
    m_securityInfoTimer.setInterval(kSecurityInfoMs);
    connect(&m_securityInfoTimer, &QTimer::timeout, this, &ChartsView::onUpdataSecurityInfo);
    m_symbolReadyTimer.setInterval(kSymbolReadyMs);
    connect(&m_symbolReadyTimer, &QTimer::timeout, this, &ChartsView::onSymbolReadySlot);
    // Has no parent, so the destructor has to delete it.
    m_languageTimer = new QTimer();
    connect(m_languageTimer, &QTimer::timeout, this, &ChartsView::on_timeout);
    m_overlay = new ChartOverlay(this, m_chartViewId, QStringLiteral("ChartsView"), this);

    m_page = new ChartPage(QString::fromLatin1(ChartPage::kSimplePage), m_chartViewId, this, sessions);
    m_page->setPlaceholder(QStringLiteral("WINDOW_VIEW_LANGUAGE"), ChartPage::languageCode());
    // A missing page file leaves the page empty (logged); the rest is built
    // all the same, so nothing later meets a half-made view.
    m_page->load();
    m_page->page()->setBackgroundColor(UiData::instance()->getThemeColor(0));
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(m_page);
    setContentWidget(content);

    m_title = new SymbolTittleView(nullptr, sessions);
    m_title->hideCustomizeBtn();
    m_title->setModBtnHidden(true);
    m_title->setContractInfoBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &SymbolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &SymbolTittleView::updateSymbolSignal, this, &ChartsView::onUpdateSymbol);

    resize(600, 400);
    setHResizeEnabled(true);
    setVResizeEnabled(true);

    connect(m_page, &ChartPage::pageMessage, this, &ChartsView::onTVCommunicateMsg);
    connect(m_page, &ChartPage::bridgeFollowed, this, &ChartsView::onBridgeFollowed);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &ChartsView::onThemesChanged);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &ChartsView::onThemesChanged);
    connect(m_page, &CWebEngineView::tabPressSignal, this, &ChartsView::onChartPressTabSlot);
    // The counter makes m_viewName differ from view to view. The same name is used to remove the
    // callback in hideEvent and the destructor, so it must not change while the view lives.
    market()->addTradeDataCallback(m_viewName, this);
}

// The managers were given this view as a receiver, so it is taken back from them before it goes; a
// later delivery would otherwise reach a deleted object.
ChartsView::~ChartsView()
{
    LOG_INFO("ui", QStringLiteral("[ChartsView] delete %1").arg(m_viewName));
    m_overlay->refreshTimer()->stop();
    m_securityInfoTimer.stop();
    m_languageTimer->stop();
    delete m_languageTimer;
    m_languageTimer = nullptr;
    market()->removeTradeDataCallback(m_viewName);
    positionBridge()->unsubscribePosition(this);
    orderBridge()->unsubscribeThatDayOrder(this);
    CChartConfigDataManage::instance()->removeCallback(this);
    // Nothing of the shared chart profile is wiped: other pages use it.
}

// Sets the date that setViewParam compares expiry dates with. It is shared by the chart views of
// the process; an empty source goes back to the system date.
void ChartsView::setDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}

// The managers are looked up anew at each use, so swap them while no view is subscribed: a view
// subscribed earlier would unsubscribe from the new manager and stay listed with the old one. Null
// restores the process-wide ones. Ownership stays with the caller.
void ChartsView::setTradeBridges(CUIOrderDataManage* orders, CUIPositionDataManage* positions)
{
    g_orderBridge = orders;
    g_positionBridge = positions;
}

// Callers test the result for null before they emit. A symbol missed that way is sent again by the
// repeats of onSymbolReadySlot.
TVCommunicate* ChartsView::bridge() const
{
    return m_page->bridge();
}

// ---- symbol and handshakes ----

void ChartsView::_setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // A ready page is first told to drop the old symbol, by an empty value, because the new one
    // can follow only after its security data has arrived. With a page that is not ready, the
    // reload timer is started instead, provided the view is visible.
    if (!m_symbol.isEmpty() && m_chartReady) {
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_chartViewId, QVariant());
        LOG_INFO("ui", QStringLiteral("[ChartsView] _setSymbol symbol(%1).").arg(m_symbol));
    } else if (!m_chartReady && isVisible() && !m_chartReadyTimer.isActive()) {
        m_chartReadyTimer.start();
    }
    // The flags and the symbol change before requestSecurityInfo(), which reads both: with the old
    // ready flag still set it would send no query, and with the old symbol it would ask for the
    // wrong one.
    m_symbolReady = false;
    m_securityInfoReady = false;
    m_symbol = symbol;
    m_title->updateCustomizeBtn(symbol);
    requestSecurityInfo();
    // Marks and line of the old contract go; the new ones follow.
    m_overlay->scheduleSend(true, true);
}

// Asks at once and then repeats by timer until updateTradeData stops it. While the timer already
// runs nothing is sent here; its next tick asks for whatever m_symbol holds by then.
void ChartsView::requestSecurityInfo()
{
    if (m_securityInfoTimer.isActive())
        return;
    if (!m_securityInfoReady)
        market()->queryTradeData(m_viewName, m_symbol, false);
    m_securityInfoTimer.start();
}

void ChartsView::onUpdataSecurityInfo()
{
    if (!m_securityInfoReady)
        market()->queryTradeData(m_viewName, m_symbol, false);
}

// Takes the first answer for the current symbol and ignores the rest until m_securityInfoReady is
// cleared again. The symbol test drops late answers for a contract the view has already left.
void ChartsView::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    if (m_securityInfoReady || item.symbol != m_symbol)
        return;
    m_securityInfoReady = true;
    m_tradeData = item;
    m_securityInfoTimer.stop();
    const QString name = getSecurityName(item.securityInfo, BaseConfig::instance()->getViewParam(3));
    m_title->setSymbolName(name);
    m_title->setSymbolNameToolTip(name);
    m_title->setDelayTagVisible(isDelayedQuote(item.securityInfo));
    LOG_INFO("ui", QStringLiteral("[ChartsView] start symbolReadyTimer, viewid:%1, symbol:%2").arg(m_chartViewId, m_symbol));
    // The direct call sends the symbol without waiting for a tick. Starting the timer afterwards
    // puts its interval back to kSymbolReadyMs, even if repeats for an earlier symbol had doubled
    // it.
    onSymbolReadySlot();
    m_symbolReadyTimer.start(kSymbolReadyMs);
    CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_userChange);
}

// Reloads a page that has not reported ready, as long as tries are left. With m_leftCount at 3,
// the first two ticks reload (2 and 1 left) and the third stops the timer.
void ChartsView::onChartReadySlot()
{
    --m_leftCount;
    if (!m_chartReady && m_leftCount > 0) {
        LOG_INFO("ui", QStringLiteral("[ChartsView] reload chart because chart not ready yet, viewid:%1, symbol:%2, leftCount:%3")
                           .arg(m_chartViewId, m_symbol)
                           .arg(m_leftCount));
        m_page->reloadPage();
    } else if (m_chartReadyTimer.isActive()) {
        m_chartReadyTimer.stop();
        LOG_INFO("ui", QStringLiteral("[ChartsView] stop chart ready timer, viewid:%1, symbol:%2, leftCount:%3")
                           .arg(m_chartViewId, m_symbol)
                           .arg(m_leftCount));
    }
}

void ChartsView::onChartReady()
{
    LOG_INFO("ui", QStringLiteral("[ChartsView] onChartReady, viewId:%1. now stop chartReadyTimer").arg(m_chartViewId));
    // Set before onThemesChanged(), which sends the theme to the page only when this flag is set.
    m_chartReady = true;
    m_chartReadyTimer.stop();
    onThemesChanged();
    // If the security data came first, the symbol goes out now. Otherwise it is asked for, and
    // updateTradeData sends the symbol when the answer arrives.
    if (!m_symbol.isEmpty() && m_securityInfoReady) {
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_chartViewId, QVariant::fromValue(m_tradeData));
    } else {
        requestSecurityInfo();
    }
}

// Runs from updateTradeData and on each tick of m_symbolReadyTimer. Returning early leaves the
// timer running, so a page that becomes ready later is still served. Once onSymbolReady has set
// m_symbolReady, the next tick stops the timer.
void ChartsView::onSymbolReadySlot()
{
    if (m_symbol != m_tradeData.symbol || !m_chartReady)
        return;
    if (!m_symbolReady) {
        if (TVCommunicate* b = bridge())
            emit b->setSymbolSignal(m_chartViewId, QVariant::fromValue(m_tradeData));
        LOG_INFO("ui", QStringLiteral("[ChartsView] setSymbolSignal, viewid:%1, symbol:%2").arg(m_chartViewId, m_symbol));
        // Each unanswered tick doubles the wait, t, 2t, 4t and so on up to kSymbolReadyMaxMs, so a
        // slow page is not flooded. The direct call from updateTradeData may find the timer idle
        // and then leaves the interval alone.
        if (m_symbolReadyTimer.isActive())
            m_symbolReadyTimer.setInterval(std::min(m_symbolReadyTimer.interval() * 2, kSymbolReadyMaxMs));
    } else if (m_symbolReadyTimer.isActive()) {
        m_symbolReadyTimer.stop();
        LOG_INFO("ui", QStringLiteral("[ChartsView] stop symbolReadyTimer, viewid:%1, symbol:%2").arg(m_chartViewId, m_symbol));
    }
}

void ChartsView::onSymbolReady(const QString& symbol)
{
    LOG_INFO("ui", QStringLiteral("[ChartsView] onSymbolReady, viewId:%1, symbol:%2").arg(m_chartViewId, symbol));
    // A late answer for an earlier symbol must not end the repeats for the current one.
    if (symbol == m_symbol)
        m_symbolReady = true;
    m_overlay->startRounds();
    // The layout goes in only after the page has the symbol, and m_configApplied keeps later
    // answers from loading it over changes made on the page since.
    if (!m_chartConf.isEmpty() && m_symbolReady && !m_configApplied)
        loadChartConfig();
    CChartConfigDataManage::instance()->addCallback(this);
}

void ChartsView::onBridgeFollowed()
{
    // The reloaded page knows no symbol and no layout: both go again once
    // it reports ready. The view itself stays ready.
    m_symbolReady = false;
    m_configApplied = false;
    // Without security data there is nothing to send yet; updateTradeData starts the timer itself
    // when the data comes.
    if (m_securityInfoReady && !m_symbolReadyTimer.isActive())
        m_symbolReadyTimer.start(kSymbolReadyMs);
}

// For changes made in this view, by the title or a saved layout: they are passed on to the link
// group. Changes coming from the group go through onNotify to _setSymbol, which does not notify,
// so they are not echoed back.
void ChartsView::onUpdateSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_userChange = true;
    _setSymbol(symbol);
    LOG_INFO("ui", QStringLiteral("[ChartsView] change to %1").arg(symbol));
    emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void ChartsView::onTVCommunicateMsg(const QJsonObject& message)
{
    // The id may come as a number or as text, so 101 and "101" both match this view. Messages
    // bearing another view's id are dropped.
    const QJsonValue id = message.value(QStringLiteral("viewId"));
    if ((id.isDouble() ? QString::number(id.toInteger()) : id.toString()) != m_chartViewId)
        return;
    const QString function = message.value(QStringLiteral("function")).toString();
    if (function == QLatin1String("onChartReady")) {
        onChartReady();
    } else if (function == QLatin1String("onSetLanguage")) {
        // Starting a running timer begins its wait again, so several language messages in quick
        // succession end in one on_timeout.
        m_languageTimer->start(kLanguageMs);
    } else if (function == QLatin1String("onSymbolReady")) {
        onSymbolReady(message.value(QStringLiteral("symbol")).toString());
    } else if (function == QLatin1String("onVisibleRangeChanged")) {
        const qint64 begin = message.value(QStringLiteral("beginTime")).toInteger();
        const qint64 end = message.value(QStringLiteral("endTime")).toInteger();
        // A range with a zero end is incomplete and is not passed on.
        if (begin != 0 && end != 0) {
            if (TVCommunicate* b = bridge())
                emit b->visibleRangeChangedSignal(m_chartViewId, uint(begin), uint(end),
                                                  message.value(QStringLiteral("resolution")).toString(),
                                                  QVariant::fromValue(m_tradeData));
        }
    } else if (function == QLatin1String("saveUserChartConfigure")) {
        onSaveUserChartConfigure(message.value(QStringLiteral("chartConfigData")).toString());
    }
}

// ---- looks and language ----

void ChartsView::onThemesChanged()
{
    // A theme change before the page is ready is not lost: onChartReady calls this again. The
    // widget background is set in either case, so it fits the theme while the page is still empty.
    if (m_chartReady)
        m_page->call(QStringLiteral("onThemesChanged"),
                     {ChartPage::themeName(), ChartPage::pageDirectory(), ChartPage::colourName()});
    m_page->page()->setBackgroundColor(UiData::instance()->getThemeColor(0));
}

void ChartsView::retranslate()
{
    if (m_chartReady)
        m_page->call(QStringLiteral("onLanguageChanged"), {ChartPage::languageName(), ChartPage::pageDirectory()});
}

// Fetches the security data again so that updateTradeData rebuilds the title's name. The symbol is
// not sent again if the page has already confirmed it, since m_symbolReady stays set. Stopping the
// repeating timer makes it fire once per start.
void ChartsView::on_timeout()
{
    if (!m_symbol.isEmpty()) {
        m_securityInfoReady = false;
        requestSecurityInfo();
    }
    m_languageTimer->stop();
}

void ChartsView::onChartPressTabSlot()
{
    m_title->setFocus(Qt::OtherFocusReason);
}

// The range is tested before the subtraction: hotkey is unsigned, so a value below 21 would wrap
// to a huge index. With seven entries, 28 is the first key refused at the upper end.
void ChartsView::onHotkeyTrigger(uint hotkey)
{
    if (!m_chartReady || hotkey < kFirstResolutionKey || hotkey >= kFirstResolutionKey + std::size(kResolutions))
        return;
    if (TVCommunicate* b = bridge())
        emit b->inSetResolution(QString::fromLatin1(kResolutions[hotkey - kFirstResolutionKey]), m_chartViewId);
    LOG_INFO("ui", QStringLiteral("[ChartsView] inSetResolution, viewId:%1").arg(m_chartViewId));
}

// ---- link group ----

void ChartsView::onNotify(const QVariant& info)
{
    if (info.canConvert<SymbolMsg>() && info.userType() == qMetaTypeId<SymbolMsg>()) {
        // The lock holds the symbol only; account messages below still apply to a locked view.
        if (m_title->isLocked())
            return;
        const QString symbol = info.value<SymbolMsg>().symbol;
        m_title->setSymbolText(symbol);
        _setSymbol(symbol);
    } else if (info.userType() == qMetaTypeId<AccountMsg>()) {
        changeAccount(info.value<AccountMsg>().account);
    } else {
        MiniCustomView::onNotify(info);
    }
}

// The order matters: unsubscribe, clear the overlay, then subscribe. Data of the new account
// delivered during the subscribe calls would be lost if the overlay were cleared after them. An
// empty account leaves the view unsubscribed.
void ChartsView::changeAccount(const QString& account)
{
    if (account == m_currentAccount)
        return;
    LOG_INFO("ui", QStringLiteral("[ChartsView] nofity m_viewName:%1, m_currentAccount=%2, m_changeAccount=%3")
                       .arg(m_viewName, m_currentAccount, account));
    orderBridge()->unsubscribeThatDayOrder(this);
    positionBridge()->unsubscribePosition(this);
    m_currentAccount = account;
    // The old account's line and marks go at once and are never drawn
    // again: its positions are forgotten, not kept for later rounds.
    m_overlay->forgetAccount(true);
    if (!account.isEmpty()) {
        orderBridge()->subscribeThatDayOrder({account}, this);
        positionBridge()->subscribePosition({account}, this);
    }
}

// ---- orders and position ----

QString ChartsView::chartContract() const
{
    return chartmarks::chartContract(m_symbol);
}

// Gives 0 until the security data of the current symbol has arrived, so callers must not divide by
// it unchecked.
double ChartsView::priceScale() const
{
    // The chart server's unit, so the position line's scale and the page's
    // /symbols answer never differ.
    return m_securityInfoReady ? TradingViewInterface::priceScale(m_tradeData) : 0;
}

QString ChartsView::orderPriceText(double price) const
{
    return chartmarks::orderPriceText(m_tradeData, m_securityInfoReady, price);
}

bool ChartsView::showsOrder(const UIShowStruct::STOrderData& order)
{
    return chartmarks::showsOrder(order);
}

// The two forms differ in the space before the unit word, and each is a translation key of its
// own, so a change of either text needs its translation changed too.
QString ChartsView::positionText(const UIShowStruct::STPositionInfo& position, bool refresh) const
{
    return chartmarks::positionLabel(position, tr(" long "), tr(" short "), refresh ? tr("hand") : tr(" hand"));
}

void ChartsView::on_updateTradeToChartTimeout()
{
    m_overlay->round();
}

// The view keeps no orders itself: a batch goes to the overlay here, a single order through
// onPushOrderData. Positions are split in the same way below.
void ChartsView::onDistributionOrderData(const QList<UIShowStruct::STOrderData>& orders)
{
    m_overlay->setOrders(orders);
}

void ChartsView::onPushOrderData(const UIShowStruct::STOrderData& order)
{
    m_overlay->updateOrder(order);
}

void ChartsView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    m_overlay->setPositions(info.positions);
}

void ChartsView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    m_overlay->updatePosition(position);
}

// ---- view parameters and layout ----

void ChartsView::loadChartConfig()
{
    const QJsonDocument doc = QJsonDocument::fromJson(m_chartConf.toUtf8());
    // A layout that is not a JSON object or names another symbol is left alone. m_configApplied
    // then stays false, so the next onSymbolReady tries again.
    if (!doc.isObject() || doc.object().value(QStringLiteral("symbol")).toString() != m_symbol)
        return;
    m_configApplied = true;
    m_page->call(QStringLiteral("loadUserCfg"), {m_chartConf});
    LOG_INFO("ui", QStringLiteral("[ChartsView] runJavaScript loadUserCfg, viewId:%1").arg(m_chartViewId));
}

// Nothing is returned here; layout text from the page arrives as a saveUserChartConfigure message
// and ends in onSaveUserChartConfigure.
void ChartsView::saveChartConfig()
{
    m_page->call(QStringLiteral("saveUserCfg"));
}

void ChartsView::onSaveUserChartConfigure(const QString& data)
{
    LOG_INFO("ui", QStringLiteral("[ChartsView]  %1 saveUserChartConfigure").arg(m_viewName));
    m_chartConf = data;
    // The text is stored even if it does not parse; loadChartConfig checks it again before use. If
    // the layout names another symbol, the view and its link group follow it.
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
    if (doc.isObject() && doc.object().contains(QStringLiteral("symbol")))
        onUpdateSymbol(doc.object().value(QStringLiteral("symbol")).toString());
    CChartConfigDataManage::instance()->recvChartConfigData(this);
}

QJsonObject ChartsView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    // The default symbol is left out, and setViewParam falls back to the default when the key is
    // missing. A view saved that way therefore follows a later change of the default.
    if (m_symbol != BaseConfig::instance()->getDefaultSymbol()) {
        json.insert(QStringLiteral("symbol"), m_symbol);
        QString expiry;
        market_quote::SecurityInfo info;
        // The expiry stays empty for a symbol containing "main" and for a contract whose data is
        // not found; setViewParam treats an empty expiry as not expired.
        if (!m_symbol.contains(QLatin1String("main"))
            && SecurityBaseInfoManage::instance()->getSecurityInfo(m_symbol, info))
            expiry = formatDate(info.maturity_date);
        json.insert(QStringLiteral("expiryDate"), expiry);
    }
    if (m_title->isLocked())
        json.insert(QStringLiteral("SymbolisLock"), true);
    if (!m_chartConf.isEmpty())
        json.insert(QStringLiteral("chartConf"), m_chartConf);
    return json;
}

// Restores a saved view. An expired contract is replaced by its main contract in the symbol, the
// layout and the parameters alike, before the base class reads them.
bool ChartsView::setViewParam(const QJsonObject& given)
{
    QString symbol = BaseConfig::instance()->getDefaultSymbol();
    QString saved = symbol;
    QJsonObject params = given;
    QString conf = given.value(QStringLiteral("chartConf")).toString();
    if (given.contains(QStringLiteral("symbol"))) {
        symbol = saved = given.value(QStringLiteral("symbol")).toString();
        const QString expiry = given.value(QStringLiteral("expiryDate")).toString();
        // The dates are compared as text, so formatDate must put the year first and pad month and
        // day. A contract that expires today is still kept.
        if (!expiry.isEmpty() && expiry < formatDate(today())) {
            symbol = chartmarks::mainContractOf(symbol);
            // loadChartConfig refuses a layout naming another symbol, so the layout is adapted
            // along with the contract.
            conf = chartmarks::layoutForSymbol(conf, symbol);
            params.insert(QStringLiteral("symbol"), symbol);
            params.insert(QStringLiteral("expiryDate"), QString());
            params.insert(QStringLiteral("chartConf"), conf);
            LOG_INFO("ui", QStringLiteral("[ChartsView] viewid(%1) symbol(%2) is expired, change to new symbol(%3)")
                               .arg(m_chartViewId, saved, symbol));
        }
    }
    MiniCustomView::setViewParam(params);
    if (params.contains(QStringLiteral("SymbolisLock")))
        m_title->setLockStatus(params.value(QStringLiteral("SymbolisLock")).toBool(false));
    m_title->setSymbolText(symbol);
    // Called directly, not through onUpdateSymbol, so restoring a view neither counts as a user
    // change nor notifies the group; only a replaced contract is announced below.
    _setSymbol(symbol);
    if (symbol != saved) {
        LOG_INFO("ui", QStringLiteral("[ChartsView] change to %1").arg(symbol));
        emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
    }
    // Held as the page wrote it: the text reaches the page as one JSON
    // literal, so it needs no escaping of its own.
    m_chartConf = conf;
    m_configApplied = false;
    // If _setSymbol changed the symbol, m_symbolReady is now false and onSymbolReady loads the
    // layout later. With the same symbol already confirmed, no new answer is due, so it is loaded
    // here.
    if (!m_chartConf.isEmpty() && m_symbolReady)
        loadChartConfig();
    const int group = params.value(QStringLiteral("groupId")).toInt(0);
    // A missing, zero or negative group becomes group 1.
    const uint32_t g = group > 0 ? uint32_t(group) : 1;
    setGroupId(g);
    setBorderColor(g, true);
    m_title->setGroupId(g);
    return true;
}

// ---- show and hide ----

void ChartsView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // Registered before requestSecurityInfo() below, so that the answer finds a receiver.
    // hideEvent had removed the callback and the account subscriptions, which are restored here.
    market()->addTradeDataCallback(m_viewName, this);
    LOG_DEBUG("ui", QStringLiteral("[ChartsView] show m_viewName=%1, m_currentAccount=%2").arg(m_viewName, m_currentAccount));
    if (!m_currentAccount.isEmpty()) {
        positionBridge()->subscribePosition({m_currentAccount}, this);
        orderBridge()->subscribeThatDayOrder({m_currentAccount}, this);
    }
    requestSecurityInfo();
    if (!m_chartReady)
        m_chartReadyTimer.start();
}

void ChartsView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    // Stopping this timer also lets the next showEvent ask at once, because requestSecurityInfo()
    // does nothing while it runs.
    m_securityInfoTimer.stop();
    market()->removeTradeDataCallback(m_viewName);
    LOG_DEBUG("ui", QStringLiteral("[ChartsView] hide m_viewName=%1, m_currentAccount=%2").arg(m_viewName, m_currentAccount));
    positionBridge()->unsubscribePosition(this);
    orderBridge()->unsubscribeThatDayOrder(this);
    // Keeps a hidden view from reloading its page and using up the tries in m_leftCount; showEvent
    // starts the timer again if the page is still not ready.
    m_chartReadyTimer.stop();
}
