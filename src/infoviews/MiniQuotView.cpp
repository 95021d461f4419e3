/*
 * Shows the quote of one symbol in an exchangeable panel, chosen by a mode letter, under a symbol
 * title bar. A new symbol from the title, the link group or the stored settings goes through
 * _setSymbol, which updates panel, title and bridge. While the view is visible a timer repeats the
 * requests, and the bridge answers through updateQuotationData and updateTradeTicker. init()
 * creates the first panel and the title, so it has to run before the title can be used. Clicks in
 * a panel are completed with symbol data and sent to the group.
 */
#include "MiniQuotView.h"

#include <QFontMetrics>
#include <QJsonObject>

#include "BaseConfig.h"
#include "ContractinDiglog.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "QuotFutureView.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewC.h"
#include "QuotViewL.h"
#include "SymbolChecks.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TickDetailedDialogHook.h"
#include "TitleBars.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

namespace {

// The mode button's cycle.
QString nextMode(const QString& mode)
{
    // The order is L, F, A, C, B and back to L. An unknown letter gives an empty string, which
    // switchMode ignores.
    static const QMap<QString, QString> next = {
        {QStringLiteral("L"), QStringLiteral("F")}, {QStringLiteral("F"), QStringLiteral("A")},
        {QStringLiteral("A"), QStringLiteral("C")}, {QStringLiteral("C"), QStringLiteral("B")},
        {QStringLiteral("B"), QStringLiteral("L")}};
    return next.value(mode);
}

} // namespace

miniQuotView::miniQuotView(QWidget* parent, UiMarketDataManage* manager)
    : MiniCustomView(parent)
    , m_manager(manager ? manager : CUIDataManage::instance()->getUiMarketDataManage())
{
    setViewType(kViewType);
    m_dataKey = QStringLiteral("miniQuotView%1").arg(getViewId());
    resize(580, 400);
    // Four requests a second; showEvent starts the timer and hideEvent stops it.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &miniQuotView::onUpdateQuotationData);
    // The ticker callback lasts as long as the view, whereas the quotation subscription comes and
    // goes with its visibility.
    if (m_manager)
        m_manager->createTradeTickerModel(m_dataKey, this, 0);
}

miniQuotView::~miniQuotView()
{
    m_timer.stop();
    if (m_manager) {
        // Both registrations refer to this object and end here, before it is gone.
        m_manager->unsubQuotation(m_dataKey);
        m_manager->removeTradeTickerCallback(m_dataKey);
    }
}

// Each panel is both a QWidget and a QuotViewBase, so m_panelWidget and m_panel are two views of
// one object. A letter without a panel creates nothing and leaves both members as they were.
void miniQuotView::createPanel(const QString& mode)
{
    QWidget* widget = nullptr;
    QuotViewBase* panel = nullptr;
    bool clicks = false;
    if (mode == QLatin1String("A")) {
        auto* p = new QuotView;
        connect(p, &QuotView::PriceClickedSignal, this, &miniQuotView::onPriceClicked);
        widget = p;
        panel = p;
        clicks = true;
    } else if (mode == QLatin1String("B")) {
        auto* p = new QuotViewB;
        widget = p;
        panel = p;
    } else if (mode == QLatin1String("C")) {
        auto* p = new QuotViewC;
        widget = p;
        panel = p;
    } else if (mode == QLatin1String("F")) {
        auto* p = new QuotFutureView;
        connect(p, &QuotFutureView::PriceClickedSignal, this, &miniQuotView::onPriceClicked);
        widget = p;
        panel = p;
        clicks = true;
    } else if (mode == QLatin1String("L")) {
        auto* p = new QuotViewL;
        connect(p, &QuotViewL::PriceClickedSignal, this, &miniQuotView::onPriceClicked);
        // Given at once, because _setSymbol passes a symbol to the panel only when it replaces a
        // different, non-empty one.
        p->setSymbol(m_symbol);
        widget = p;
        panel = p;
        clicks = true;
    }
    Q_UNUSED(clicks);
    if (!panel)
        return;
    resize(panel->getViewWidth(), panel->getViewHeight());
    setContentWidget(widget);
    m_panel = panel;
    m_panelWidget = widget;
}

// The title is built and connected even if the mode has no panel; the result tells whether there
// is one.
bool miniQuotView::init(const QString& mode)
{
    createPanel(mode);
    m_title = new SymbolTittleView;
    setTitleWidget(m_title);
    setMinimumHeight(350);
    setMaximumHeight(800);
    if (m_panel)
        setContentFixedWidth(m_panel->getViewWidth());
    connect(m_title, &SymbolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &SymbolTittleView::updateSymbolSignal, this, &miniQuotView::onUpdateSymbol);
    connect(m_title, &SymbolTittleView::updateModSignal, this, &miniQuotView::onChangeMod);
    connect(m_title, &SymbolTittleView::clickContractInfoBtnSignal, this, &miniQuotView::onContractInfoClickedSlot);
    return m_panel != nullptr;
}

void miniQuotView::switchMode(const QString& mode)
{
    // An empty mode, as from settings without "viewMod", keeps the current panel, and so does the
    // mode already shown.
    if (mode.isEmpty() || (m_panel && m_panel->getViewMode() == mode))
        return;
    m_requestedMode = mode;
    if (m_panel) {
        // The panels delete themselves when closed.
        m_panel->closeView();
        // Both pointers are dropped right after the close, so later quotes and ticks do not reach
        // a panel on its way out.
        m_panel = nullptr;
        m_panelWidget = nullptr;
    }
    createPanel(mode);
    // A letter without a panel keeps the previous width.
    if (m_panel)
        setContentFixedWidth(m_panel->getViewWidth());
}

// The argument is ignored; the next mode follows from the panel now shown.
void miniQuotView::onChangeMod(QString)
{
    if (m_panel)
        switchMode(nextMode(m_panel->getViewMode()));
}

void miniQuotView::_setSymbol(const QString& symbol)
{
    // Skipped for the first symbol, when there is no old data to clear, and when the symbol stays
    // the same. The contract dialog is closed because it describes the old symbol.
    if (!m_symbol.isEmpty() && m_symbol != symbol) {
        if (m_panel) {
            m_panel->setSymbol(symbol);
            m_panel->clearData();
        }
        if (m_contractDialog)
            m_contractDialog->close();
    }
    LOG_INFO("ui", QStringLiteral("[miniQuotView] %1 change to %2").arg(m_symbol, symbol));
    // Lets the first matching record repeat the once-per-symbol steps in updateQuotationData.
    m_firstQuote = false;
    m_symbol = symbol;
    if (m_title)
        m_title->updateCustomizeBtn(symbol);
    if (!m_manager)
        return;
    m_manager->setQuotationSymbol(m_dataKey, symbol);
    // A hidden view only leaves the symbol with the bridge; showEvent subscribes later.
    if (isVisible())
        m_manager->subQuotation(m_dataKey, symbol, this);
}

void miniQuotView::onUpdateQuotationData()
{
    if (!m_manager)
        return;
    m_manager->subQuotation(m_dataKey, m_symbol, this);
    m_manager->queryTradeTicker(m_dataKey, m_symbol, 0, 50);
}

void miniQuotView::updateQuotationData(const QuotationDisplayData& record)
{
    if (m_panel) {
        if (m_title) {
            QFont font(QStringLiteral("Microsoft YaHei"));
            font.setPointSize(UiData::getFontSize(CLoginDataManager::instance()->getViewParam(5)));
            const QString mode = m_panel->getViewMode();
            // The width left for the name in modes C and L. With a title 400 wide, C leaves 181,
            // so a name 200 wide is shortened with an ellipsis while the tooltip keeps it whole. A
            // negative value, from another mode or a very narrow title, means no shortening.
            const int room = mode == QLatin1String("C") ? m_title->width() - 219
                             : mode == QLatin1String("L") ? m_title->width() - 230
                                                          : -1;
            const QFontMetrics metrics(font);
            const QString shown = room >= 0 && metrics.horizontalAdvance(record.name) > room
                                      ? metrics.elidedText(record.name, Qt::ElideRight, room)
                                      : record.name;
            m_title->setSymbolName(shown);
            m_title->setSymbolNameToolTip(record.name);
        }
        m_panel->setQuotationData(record);
        if (m_contractDialog)
            m_contractDialog->updateContractInfo(record);
        // Kept for onPriceClicked, which takes lot size and security type from it, and for opening
        // the contract dialog.
        m_lastQuote = record;
    }
    // The symbol is compared so that a late record of the previous symbol does not use up the
    // first-quote steps.
    if (!m_firstQuote && record.symbol == m_symbol) {
        m_firstQuote = true;
        // Set by onUpdateSymbol and not reset afterwards. A symbol that came only from the
        // settings or the group is not added to the history.
        if (m_userChange)
            CLoginDataManager::instance()->addSymbolHistory(record.symbol, true);
        if (m_title) {
            m_title->setContractInfoBtnHidden(record.securityType != 2 && record.securityType != 3);
            m_title->setDelayTagVisible(isDelayedQuoteSymbol(record.symbol));
        }
    }
}

void miniQuotView::updateTradeTicker(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows)
{
    if (m_panel)
        m_panel->setTradeTickerData(a, b, rows);
}

CTickDetailedDialogBase* miniQuotView::getHotkeyTarget()
{
    // Null without a panel, and also when the panel's inner widget is of another type.
    return m_panel ? qobject_cast<CTickDetailedDialogBase*>(m_panel->getInnerWidget()) : nullptr;
}

void miniQuotView::onPriceClicked(QVariant value)
{
    if (m_symbol.isEmpty() || !value.canConvert<SymbolPriceMsg>())
        return;
    SymbolPriceMsg msg = value.value<SymbolPriceMsg>();
    // Symbol and security type are overwritten with the view's own, whatever the panel put in the
    // message.
    msg.symbol = m_symbol;
    msg.securityType = m_lastQuote.securityType;
    // Only this kind gets its quantity from the lot size; other kinds keep the price and quantity
    // they came with.
    if (msg.clickKind == 0) {
        // An empty price row says nothing to the group.
        if (msg.price == 0)
            return;
        const QString lot = m_lastQuote.lotSize.trimmed();
        bool ok = false;
        const double hand = lot == QLatin1String("--") ? 0 : lot.toDouble(&ok);
        // The lot size is text: " 100 " gives 100, while "--" or anything that is not a number
        // gives 0.
        msg.quantity = ok ? hand : 0;
    }
    emit notifySignal(this, QVariant::fromValue(msg));
}

void miniQuotView::onUpdateSymbol(const QString& symbol)
{
    // Noted before _setSymbol overwrites m_symbol, as the comparison needs the old value.
    if (symbol != m_symbol)
        m_userChange = true;
    _setSymbol(symbol);
    if (!symbol.isEmpty())
        emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void miniQuotView::onNotify(const QVariant& info)
{
    // The exact type is required, since canConvert alone would also accept other types that can be
    // converted.
    if (info.canConvert<SymbolMsg>() && info.userType() == qMetaTypeId<SymbolMsg>()) {
        // With a locked title the message ends here and does not reach the base handler either.
        if (m_title && m_title->isLocked())
            return;
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (m_title)
            m_title->setSymbolText(symbol);
        _setSymbol(symbol);
        return;
    }
    MiniCustomView::onNotify(info);
}

void miniQuotView::onContractInfoClickedSlot()
{
    // The slot serves both the title's button and the dialog's close signal, and sender() tells
    // them apart. If the dialog itself reports closing, only the pointer is forgotten.
    if (m_contractDialog && sender() == m_contractDialog.data()) {
        m_contractDialog = nullptr;
        return;
    }
    // A click while the dialog is open closes it; the close signal then leads back here and clears
    // the pointer.
    if (m_contractDialog) {
        m_contractDialog->close();
        return;
    }
    // The dialog is filled from the last quote, so it does not open until one for the current
    // symbol has come.
    if (m_lastQuote.symbol != m_symbol)
        return;
    auto* dialog = new CContractinDiglog(this);
    m_contractDialog = dialog;
    dialog->show();
    dialog->updateContractInfo(m_lastQuote);
    connect(dialog, &CContractinDiglog::dialogCloseSignal, this, &miniQuotView::onContractInfoClickedSlot,
            Qt::UniqueConnection);
}

QJsonObject miniQuotView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    // The default symbol is not stored; setViewParam puts it back when the key is missing.
    if (m_symbol != BaseConfig::instance()->getDefaultSymbol())
        json.insert(QStringLiteral("symbol"), m_symbol);
    if (m_panel)
        json.insert(QStringLiteral("viewMod"), m_panel->getViewMode());
    if (m_title && m_title->isLocked())
        json.insert(QStringLiteral("SymbolisLock"), true);
    return json;
}

bool miniQuotView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    const QString symbol = json.contains(QStringLiteral("symbol")) ? json.value(QStringLiteral("symbol")).toString()
                                                                   : BaseConfig::instance()->getDefaultSymbol();
    const QString mode = json.value(QStringLiteral("viewMod")).toString();
    const bool lock = json.value(QStringLiteral("SymbolisLock")).toBool(false);
    const int stored = json.value(QStringLiteral("groupId")).toInt(0);
    // Group numbers start at 1 here: a missing, zero or negative value becomes 1, and 3 stays 3.
    const uint32_t group = stored > 0 ? uint32_t(stored) : 1u;
    setGroupId(group);
    setBorderColor(group, 1);
    if (m_title) {
        m_title->setGroupId(group);
        m_title->setLockStatus(lock);
        m_title->setSymbolText(symbol);
    }
    // The panel is switched before the symbol is set, so that setSymbol and clearData in
    // _setSymbol reach the new panel.
    switchMode(mode);
    _setSymbol(symbol);
    return true;
}

void miniQuotView::retranslate()
{
    if (m_panel)
        m_panel->refreshTranslation();
}

void miniQuotView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // Asked for right away; the timer's first tick comes only 250 ms later.
    if (m_manager)
        m_manager->subQuotation(m_dataKey, m_symbol, this);
    if (!m_timer.isActive())
        m_timer.start();
    if (m_contractDialog)
        m_contractDialog->show();
}

void miniQuotView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    if (m_manager)
        m_manager->unsubQuotation(m_dataKey);
    if (m_timer.isActive())
        m_timer.stop();
    // Hidden and not closed, so that showEvent can bring the same dialog back.
    if (m_contractDialog)
        m_contractDialog->hide();
}
