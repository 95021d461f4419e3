/*
 * Puts a CcustomizeQuote page under a title bar and ties both to the MiniCustomView base. A symbol
 * change in the page arrives at onSymbolChangedSlot, which first notifies the view's listeners and
 * then adds the symbol to the history. Saving and restoring run the base first and the page
 * second, over the same JSON object.
 */
#include "MiniOptionalView.h"

#include <QVBoxLayout>

#include "CustomizeQuote.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "ViewGroups.h"

CMiniOptionalView::CMiniOptionalView(QWidget* parent, UiMarketDataManage* manager)
    : MiniCustomView(parent)
{
    setViewType(kViewType);
    setObjectName(QStringLiteral("CMiniOptionalView"));
    m_page = new CcustomizeQuote(this, CcustomizeQuote::CommonStyle, manager);
    // The view id is part of the page's key, so views with different ids get different keys: id 5
    // gives "Trade5".
    m_page->setViewId(QStringLiteral("Trade%1").arg(getViewId()));
    connect(m_page, &CcustomizeQuote::symbolChangedSignal, this, &CMiniOptionalView::onSymbolChangedSlot);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    m_title = new ToolTittleView(this);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    setContentLayout(layout);
    resize(370, 800);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    setMinimumSize(260, 300);
    m_title->setTitle(tr("WatchLists"));
}

void CMiniOptionalView::onSymbolChangedSlot(const QString& symbol)
{
    LOG_INFO("ui", QStringLiteral("[CMiniOptionalView] symbol change to %1").arg(symbol));
    emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
    CLoginDataManager::instance()->addSymbolHistory(symbol, true);
}

void CMiniOptionalView::onHotkeyTrigger(uint hotkey)
{
    m_page->onHotkeyTrigger(int(hotkey));
}

QJsonObject CMiniOptionalView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    m_page->getViewParam(json);
    return json;
}

bool CMiniOptionalView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    m_page->setViewParam(json);
    // Both the view and its title bar are passed in, because each carries the group id.
    infoviews::restoreGroupId(*this, *m_title, json);
    return true;
}

void CMiniOptionalView::retranslate()
{
    m_title->setTitle(tr("WatchLists"));
}
