/*
 * Puts the filter bar above the order grid and routes commands from the bar and from hotkeys to
 * the orders. Cancel all passes a rights check here and then goes to the grid, which asks the user
 * itself. Activate all and inactivate all are completed here in switchAll: right, question, then
 * the request to the order data side under the grid's view id. Account, layout and filter calls
 * are handed on to the child widgets.
 */
#include "CurrentOrderViewB.h"

#include <QVBoxLayout>

#include "Gridorderview.h"
#include "OrderDialogSupport.h"
#include "OrderFormUpWidget.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotifyManage.h"

namespace {
// These numbers go to the same notify call as the grid's own notice numbers, so they must stay
// distinct from those.
constexpr int kInactiveAllNotice = 7;
constexpr int kActiveAllNotice = 8;
}

Currentorderviewb::Currentorderviewb(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Currentorderviewb"));
    m_grid = new CGridorderview(this);
    // The grid carries out its context menu and cancel-all commands only after a notifier has
    // confirmed them, so without this line they would do nothing.
    m_grid->setMsgNotification(UiMsgNotifyManage::instance());
    m_filterBar = new COrderFormUpWidget(this);
    connect(m_filterBar, &COrderFormUpWidget::cancelAllSignal, this, &Currentorderviewb::onCancelAllSlot);
    connect(m_filterBar, &COrderFormUpWidget::validateAllSignal, this, &Currentorderviewb::onValidateAllSlot);
    connect(m_filterBar, &COrderFormUpWidget::invalidateAllSignal, this, &Currentorderviewb::onInvalidateAllSlot);
    connect(m_filterBar, &COrderFormUpWidget::orderFilterSignal, this, &Currentorderviewb::onOrderFilter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_grid);
    connect(m_grid, &CGridorderview::clickedSignal, this, &Currentorderviewb::onClicked);
}

void Currentorderviewb::setAccount(const QString& account)
{
    m_grid->setAccount(account);
}

void Currentorderviewb::getViewParam(QJsonObject& json) const
{
    m_grid->getViewParam(json);
    m_filterBar->getViewParam(json);
}

void Currentorderviewb::setViewParam(const QJsonObject& json)
{
    m_grid->setViewParam(json);
    m_filterBar->setViewParam(json);
}

void Currentorderviewb::retranslate()
{
    m_grid->retranslate();
}

void Currentorderviewb::onClicked(QString symbol)
{
    emit symbolChangedSignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void Currentorderviewb::onOrderFilter(QList<OrderFilterType> filterList)
{
    m_grid->onOrderFilter(filterList);
}

bool Currentorderviewb::hasRight(int right, const QString& refusal)
{
    // A refusal is reported here, so callers just return on false and must not show a second
    // message.
    if (CSessionInfo::instance()->hasAuthority(right))
        return true;
    orderdialogs::runBox(1, tr("Error"), refusal, this, 0);
    return false;
}

void Currentorderviewb::onCancelAllSlot()
{
    if (!isVisible())
        return;
    // Hotkey 13 is the grid's cancel-all command, which brings its own connection check and
    // question.
    if (hasRight(Rights::ORDER_CANCELALL, tr("No cancel all order permission!")))
        m_grid->onHotkeyTrigger(13);
}

void Currentorderviewb::onValidateAllSlot()
{
    switchAll(true);
}

void Currentorderviewb::onInvalidateAllSlot()
{
    switchAll(false);
}

void Currentorderviewb::switchAll(bool activate)
{
    // Only the branch chosen is evaluated, so at most one refusal box appears. The right comes
    // before the question, so a user without it is never asked to confirm.
    const bool allowed = activate ? hasRight(Rights::ORDER_ACTIVEALL, tr("No active all order permission!"))
                                  : hasRight(Rights::ORDER_INACTIVEALL, tr("No inactive all order permission!"));
    if (!allowed)
        return;
    // No gateway check here: the order data side reports a request it
    // cannot send.
    if (!UiMsgNotifyManage::instance()->notify(activate ? kActiveAllNotice : kInactiveAllNotice, QString(),
                                               QVariant()))
        return;
    orderdialogs::orders()->allGridOrderControl(m_grid->getViewId(),
                                                    activate ? CGridorderview::Active : CGridorderview::Inactive);
}

void Currentorderviewb::onHotkeyTrigger(uint kind)
{
    if (!isVisible())
        return;
    // Only the bulk commands are treated here. Other numbers, such as 14, reach the grid
    // unchanged, and 13 does so once the right is confirmed.
    switch (kind) {
    case 13:
        if (!hasRight(Rights::ORDER_CANCELALL, tr("No cancel all order permission!")))
            return;
        break;
    case 15:
        switchAll(true);
        return;
    case 16:
        switchAll(false);
        return;
    default:
        break;
    }
    m_grid->onHotkeyTrigger(int(kind));
}
