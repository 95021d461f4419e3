/*
 * Hosts the amendment form of one order in a modal dialog, supplies it with market data and
 * decides when to close. setOrderData fills the form, queries the symbol at once and starts a
 * timer that repeats the query. Answers return under the dialog's view id and are handed to the
 * form. A request from the form closes the dialog only if the request check accepts it.
 */
#include "MiniModifyOrderView.h"

#include <QEvent>
#include <QTimer>

#include "ModifyInputView.h"
#include "OrderDialogSupport.h"
#include "OrderMsgAnalysisManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "WindowId.h"

namespace {

constexpr int kRefreshMs = 1000;
constexpr int kSwitchToOrderList = 100;

} // namespace

CMiniModifyOrderView::CMiniModifyOrderView(int fromOrderList, QWidget* parent)
    : CommonDialog(parent), m_fromOrderList(fromOrderList), m_viewId(nextViewId())
{
    setTitle(tr("Change Order"));
    m_inputView = new CModifyInputView(this);
    setContentWidget(m_inputView);
    resize(155, 200);
    setFixedWidth(200);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &CMiniModifyOrderView::OnUpdatedata);
    connect(m_inputView, &CModifyInputView::modifyOrderSignal, this, &CMiniModifyOrderView::onModifyOrderSlot);
    if (UiMarketDataManage* market = orderdialogs::market())
        market->addTradeDataCallback(m_viewId, this);
}

CMiniModifyOrderView::~CMiniModifyOrderView()
{
    // The manager holds a plain pointer to this dialog, so it is removed before the dialog is
    // gone.
    if (UiMarketDataManage* market = orderdialogs::market())
        market->removeTradeDataCallback(m_viewId);
    m_timer->stop();
    emit closeSignal();
}

bool CMiniModifyOrderView::setOrderData(const UIShowStruct::STOrderData& order)
{
    const bool ok = m_inputView->setOrderData(order);
    m_account = order.account;
    m_symbol = order.symbol;
    // The symbol has to be stored before this call, which queries with it. Calling directly gives
    // the first query now instead of after 1000 ms.
    OnUpdatedata();
    if (!m_timer->isActive())
        m_timer->start();
    return ok;
}

void CMiniModifyOrderView::OnUpdatedata()
{
    if (UiMarketDataManage* market = orderdialogs::market())
        market->queryTradeData(m_viewId, m_symbol, true);
}

void CMiniModifyOrderView::updateTradeData(QString viewId, const market_quote::TradeDataItem& item)
{
    if (viewId == m_viewId)
        m_inputView->onTradeData(item);
}

void CMiniModifyOrderView::onModifyOrderSlot(QVariant request)
{
    // The form's close request is a plain int; a request record is not
    // (Qt 6: canConvert<int> would also take texts and doubles).
    if (request.typeId() == QMetaType::Int) {
        close();
        return;
    }
    if (!COrderMsgAnalysisManage::instance()->checkOrderRequest(request))
        return;  // stays open with the user's entries
    // Only an accepted request gets here, so a refused one neither switches the view nor closes
    // the dialog.
    if (m_fromOrderList)
        emit UiData::instance()->switchWidgetSignal(kSwitchToOrderList);
    close();
}

void CMiniModifyOrderView::retranslate()
{
    setTitle(tr("Change Order"));
    m_inputView->refreshTranslation();
}

void CMiniModifyOrderView::changeEvent(QEvent* event)
{
    CommonDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
