/*
 * Connects a flash order panel with quotations, positions and the view's colour group. The panel
 * has the last word on account and symbol: the view offers it values from the group or a template,
 * then reads back what it kept. Quotations and positions are subscribed while the view is shown,
 * and updates for another symbol or account are dropped. m_applyingGroup marks a value coming from
 * the group, so the panel's change signals do not send it back. init() must run before the panel
 * exists, and methods that can run earlier test for it.
 */
#include "MiniFlashOrderView.h"

#include <QPushButton>

#include "LinkMsgs.h"
#include "LogThread.h"
#include "PositionDisplayRecords.h"
#include "QuoteDisplayRecords.h"
#include "SubTradeWidget.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

void viewLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[miniFlashOrderView] ") + text);
}

} // namespace

miniFlashOrderView::miniFlashOrderView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    // The quotation subscription is made and withdrawn under this key, and the view id keeps it
    // apart from that of other flash order views.
    m_dataKey = QStringLiteral("miniFlashOrderView%1").arg(getViewId());
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &miniFlashOrderView::onUpdateQuotationDataSlot);
}

miniFlashOrderView::~miniFlashOrderView()
{
    // Both managers were given this object as receiver, so both subscriptions end before it is
    // destroyed.
    positions()->unsubscribePosition(this);
    market()->unsubQuotation(m_dataKey);
}

UiMarketDataManage* miniFlashOrderView::market() const
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

CUIPositionDataManage* miniFlashOrderView::positions() const
{
    return CUIDataManage::instance()->getUIPositionDataManage();
}

bool miniFlashOrderView::init()
{
    m_tradeWidget = new CSubTradeWidget(this);
    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    m_title->setTitle(tr("Flash Order"));
    setContentWidget(m_tradeWidget);
    // Wide enough for the account and symbol lines side by side with their
    // labels whole.
    resize(450, 500);
    // The signals are connected after the panel is built, so an account it chose during
    // construction is not reported here; showEvent() reads it from the panel instead.
    connect(m_tradeWidget, &CSubTradeWidgetBase::symbolChangeSignal, this, &miniFlashOrderView::onSymbolChangeSlot);
    connect(m_tradeWidget, &CSubTradeWidgetBase::accountChangeSignal, this,
            &miniFlashOrderView::onAccountChangeSlot);
    return true;
}

QString miniFlashOrderView::getCurAccount()
{
    // Before init() there is no panel, and the stored account is the answer.
    return m_tradeWidget ? m_tradeWidget->getCurAccount() : m_account;
}

// An account set while the view is hidden is only remembered; showEvent() calls this again and
// subscribes for it then.
void miniFlashOrderView::subscribePositions()
{
    if (isVisible() && !m_account.isEmpty())
        positions()->subscribePosition({m_account}, this);
}

// Takes over the account the panel settled on without telling the group. If the panel's change
// signal has already updated m_account, the two are equal and no second subscription is made.
void miniFlashOrderView::followPanelAccount()
{
    const QString account = m_tradeWidget->getCurAccount();
    if (account == m_account)
        return;
    m_account = account;
    subscribePositions();
}

// ------------------------------------------------------------ quotation

void miniFlashOrderView::onUpdateQuotationDataSlot()
{
    // Runs every 250 ms while the view is shown and renews the request under the same key for the
    // current symbol; without a symbol there is nothing to ask for.
    if (!m_symbol.isEmpty())
        market()->subQuotation(m_dataKey, m_symbol, this);
}

void miniFlashOrderView::updateQuotationData(const QuotationDisplayData& record)
{
    // A late answer for the previous symbol must set no flash price.
    if (!m_tradeWidget || record.symbol != m_symbol) {
        viewLog(QStringLiteral("quotation of %1 while on %2, ignored").arg(record.symbol, m_symbol));
        return;
    }
    m_tradeWidget->updateQuotation(record);
}

// ------------------------------------------------------------ positions

void miniFlashOrderView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    // Data for another account, such as a late answer after a switch, must not reach the panel's
    // position display.
    if (m_tradeWidget && info.account == m_account)
        m_tradeWidget->onUpdatePositionList(info);
}

void miniFlashOrderView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (m_tradeWidget && position.account == m_account)
        m_tradeWidget->onUpdatePosition(position);
}

// ------------------------------------------------------------ links

void miniFlashOrderView::onAccountChangeSlot(const QString& account)
{
    // The account is stored and subscribed before the group check, because positions are needed
    // whether the change came from the user or from the group.
    m_account = account;
    subscribePositions();
    if (m_applyingGroup)
        return;
    tradeviews::notifyGroupAccount(this, account);
}

void miniFlashOrderView::onSymbolChangeSlot(const QString& symbol)
{
    m_symbol = symbol;
    // A symbol the group gave the panel is not sent back to the group.
    if (m_applyingGroup)
        return;
    tradeviews::notifyGroupSymbol(this, symbol);
}

// The flag is raised just around the panel's setters, since the panel can emit its change signals
// from inside them. Messages other than account and symbol go to the panel once it exists, and to
// the base class before that.
void miniFlashOrderView::onNotify(const QVariant& info)
{
    if (!m_tradeWidget) {
        MiniCustomView::onNotify(info);
        return;
    }
    if (info.metaType() == QMetaType::fromType<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        if (account == m_account)
            return;
        // A locked panel refuses it: the view stays on the panel's account.
        m_applyingGroup = true;
        const bool taken = m_tradeWidget->setAccount(account);
        m_applyingGroup = false;
        if (!taken)
            viewLog(QStringLiteral("group account %1 refused by the panel").arg(account));
        followPanelAccount();
    } else if (info.metaType() == QMetaType::fromType<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (symbol == m_symbol)
            return;
        m_applyingGroup = true;
        const bool taken = m_tradeWidget->setSymbol(symbol);
        m_applyingGroup = false;
        // After a refusal the view returns to the panel's own symbol. If the panel stays on A when
        // the group sends B, m_symbol is A and quotations of A still pass the filter.
        m_symbol = taken ? symbol : m_tradeWidget->getCurSymbol();
    } else {
        m_tradeWidget->onNotify(info);
    }
}

// ------------------------------------------------------------ hot keys

void miniFlashOrderView::onHotkeyTrigger(uint hotkey)
{
    // A hot key acts only on a panel the user can see.
    if (!m_tradeWidget || !isVisible() || !m_tradeWidget->isVisible())
        return;
    // Close All and Reverse wait for their order-cache answer: a second one
    // would size its orders on the same position.
    if ((hotkey == 11 || hotkey == 12) && m_tradeWidget->positionOperationPending()) {
        viewLog(QStringLiteral("hot key %1 ignored: a position operation is pending").arg(hotkey));
        return;
    }
    // The panel ignores a press while an order's questions are open, so a
    // held key that gets through sends nothing more.
    m_tradeWidget->onHotkeyTrigger(hotkey);
}

// ------------------------------------------------------------ show and hide

void miniFlashOrderView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // An empty account means no change has been reported yet, so the panel's current one is
    // adopted before positions are subscribed.
    if (m_tradeWidget && m_account.isEmpty())
        m_account = m_tradeWidget->getCurAccount();
    market()->subQuotation(m_dataKey, m_symbol, this);
    subscribePositions();
    if (!m_timer.isActive())
        m_timer.start();
}

void miniFlashOrderView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    market()->unsubQuotation(m_dataKey);
    positions()->unsubscribePosition(this);
    // The tick does not check visibility, so a timer left running would subscribe the hidden view
    // to quotations again.
    m_timer.stop();
}

// ------------------------------------------------------------ templates

bool miniFlashOrderView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (m_tradeWidget) {
        m_tradeWidget->setViewParam(json);
        // A template without a symbol or account key leaves the view's stored value alone. With
        // the key present, the value is read back from the panel instead of being taken from the
        // template.
        if (json.contains(QStringLiteral("symbol")))
            m_symbol = m_tradeWidget->getCurSymbol();
        // The panel may keep its own account (a locked line, an account not
        // in its list): the view works on what the panel shows.
        if (json.contains(QStringLiteral("account")))
            followPanelAccount();
    }
    tradeviews::applyGroupParam(this, m_title, json);
    return true;
}

QJsonObject miniFlashOrderView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_tradeWidget) {
        // The symbol is saved as the panel shows it, not from m_symbol, so the template holds what
        // the user sees.
        json.insert(QStringLiteral("symbol"), m_tradeWidget->getCurSymbol());
        m_tradeWidget->getViewParam(json);
    }
    return json;
}

void miniFlashOrderView::retranslate()
{
    if (m_title)
        m_title->setTitle(tr("Flash Order"));
}
