/*
 * Keeps three maps keyed by tab (views, group symbols, group accounts) and brings maps and views
 * into step when a view joins, leaves, changes group or publishes. A published payload enters at
 * onNotifySignal, which records a symbol or account for the group and lets forward pass it to the
 * group's other views. Views are told through onNotify, whose code may close views or publish
 * again, so the delivery loops walk a copy of the list and re-check registration. Groups get an
 * account from getGroupAccount only once an account list has arrived.
 */
#include "MiniViewManage.h"

#include "BaseConfig.h"
#include "ChartConfigDataManage.h"
#include "LogThread.h"
#include "MiniCustomView.h"
#include "UIAccountDataManage.h"

namespace {

void logView(const char* what, int templateId, MiniCustomView* view)
{
    LOG_INFO("ui", QStringLiteral("[CMiniViewManage] %1 View(templateId:%2, groupId:%3, viewType:%4)")
                       .arg(QLatin1String(what))
                       .arg(templateId)
                       .arg(view->getGroupId())
                       .arg(view->getViewType()));
}

} // namespace

CMiniViewManage* CMiniViewManage::instance()
{
    static CMiniViewManage* registry = new CMiniViewManage();
    return registry;
}

// Chart type 6 is not in the list, so a group of charts alone has no account view and loses its
// account.
bool CMiniViewManage::isAccountViewType(int viewType)
{
    switch (viewType) {
    case 2: case 4: case 5: case 8: case 9: case 10: case 16: case 22: case 25: case 26: case 27: case 28:
        return true;
    default:
        return false;
    }
}

// Compares pointers and does not read the view, so it can be asked about a view that was closed
// while a copied list was being walked.
bool CMiniViewManage::isRegistered(int templateId, MiniCustomView* view) const
{
    const auto it = m_viewMap.constFind(templateId);
    return it != m_viewMap.constEnd() && it->contains(view);
}

bool CMiniViewManage::addView(uint templateId, MiniCustomView* view)
{
    const int t = int(templateId);
    const uint g = view->getGroupId();
    logView("add", t, view);
    QList<MiniCustomView*>& views = m_viewMap[t];
    QString symbol;
    // A remembered group symbol counts only when the tab already holds a view: with a symbol for
    // group 2 left in an emptied tab, a first view in group 2 still starts with the default.
    const auto symbols = m_groupSymbolMap.constFind(t);
    if (!views.isEmpty() && symbols != m_groupSymbolMap.constEnd() && symbols->contains(g))
        symbol = symbols->value(g);
    else
        symbol = BaseConfig::instance()->getDefaultSymbol();
    // Appended before the account step, so that hasAccountView below counts the new view itself.
    views.append(view);
    view->onNotify(QVariant::fromValue(SymbolMsg{symbol, 0}));
    // Gives the group the first listed account if it has none, even when the group turns out to
    // hold no account view and nothing is sent.
    const QString account = getGroupAccount(templateId, g);
    if (!account.isEmpty() && hasAccountView(templateId, int(g))) {
        const AccountMsg msg{QString(), account};
        view->onNotify(QVariant::fromValue(msg));
        // Charts already in the group are told as well, since this view may be the first to bring
        // an account; a new chart has just had it.
        if (view->getViewType() != kWebChartViewType)
            sendAccountToCharts(templateId, int(g), msg);
    }
    // Connected last, so what a new view publishes while taking its first symbol and account is
    // not routed to the group.
    connect(view, &MiniCustomView::notifySignal, this, &CMiniViewManage::onNotifySignal, Qt::UniqueConnection);
    return true;
}

bool CMiniViewManage::deleteView(uint templateId, MiniCustomView* view)
{
    const int t = int(templateId);
    const uint g = view->getGroupId();
    logView("delete", t, view);
    if (m_selectedView == view)
        m_selectedView = nullptr;
    if (!isRegistered(t, view))
        return false;
    m_viewMap[t].removeOne(view);
    disconnect(view, &MiniCustomView::notifySignal, this, &CMiniViewManage::onNotifySignal);
    if (m_viewMap[t].isEmpty()) {
        // An emptied tab forgets its lowest group's symbol; its first new
        // view starts with the default symbol anyway.
        auto symbols = m_groupSymbolMap.find(t);
        if (symbols != m_groupSymbolMap.end() && !symbols->isEmpty())
            symbols->erase(symbols->begin());
    }
    // Asked after the removal, so only the remaining views count: when the last account view
    // leaves, the group's account is forgotten and its charts get an empty one.
    if (hasAccountView(templateId, int(g)))
        return true;
    m_groupAccountMap[t].remove(g);
    sendAccountToCharts(templateId, int(g), AccountMsg{});
    return true;
}

void CMiniViewManage::closeView(MiniCustomView* view)
{
    if (!view)
        return;
    view->unregister();
    view->close();
}

// Runs on a copy of the list and checks registration before reading the group, because an earlier
// receiver may have closed v. A sender in the unlinked group reaches nobody.
void CMiniViewManage::forward(MiniCustomView* sender, int templateId, const QVariant& info)
{
    const uint g = sender->getGroupId();
    if (g == MiniCustomView::kUnlinkedGroup)
        return;
    const QList<MiniCustomView*> views = m_viewMap.value(templateId);
    for (MiniCustomView* v : views) {
        // A receiver may close another view while it handles the payload.
        if (v == sender || !isRegistered(templateId, v) || v->getGroupId() != g)
            continue;
        v->onNotify(info);
    }
}

void CMiniViewManage::onNotifySignal(MiniCustomView* pView, QVariant info)
{
    if (!pView)
        return;
    const int t = pView->getTemplateId();
    if (!m_viewMap.contains(t))
        return;
    const uint g = pView->getGroupId();
    // The key is tab, group and payload type: with a symbol from tab 3, group 2 under way, another
    // symbol there is dropped, while an account for the same group still passes.
    const QString key = QStringLiteral("%1/%2/%3").arg(t).arg(g).arg(info.userType());
    if (m_delivering.contains(key)) {
        LOG_DEBUG("ui", QStringLiteral("[CMiniViewManage] echo of a %1 in group %2 dropped").arg(info.typeName()).arg(g));
        return;
    }
    m_delivering.insert(key);
    if (info.userType() == qMetaTypeId<AccountMsg>()) {
        // An account is recorded before the views hear of it and a symbol after, so during
        // delivery m_groupAccountMap already holds the new value while m_groupSymbolMap still
        // holds the old one.
        m_groupAccountMap[t][g] = info.value<AccountMsg>().account;
        forward(pView, t, info);
    } else {
        forward(pView, t, info);
        if (info.userType() == qMetaTypeId<SymbolMsg>())
            m_groupSymbolMap[t][g] = info.value<SymbolMsg>().symbol;
    }
    m_delivering.remove(key);
}

void CMiniViewManage::sendToTemplate(QVariant payload, int templateId)
{
    if (payload.userType() != qMetaTypeId<SymbolMsg>())
        return;
    if (!m_viewMap.contains(m_currentTemplateId))
        return;
    const int t = templateId == -1 ? m_currentTemplateId : templateId;
    const QList<MiniCustomView*> views = m_viewMap.value(t);
    for (MiniCustomView* v : views)
        if (isRegistered(t, v))
            v->onNotify(payload);
}

void CMiniViewManage::setSelectedView(MiniCustomView* view)
{
    // The old view is repainted before the new one, so selecting the same view again ends with it
    // marked as selected.
    if (m_selectedView)
        m_selectedView->setBorderColor(m_selectedView->getGroupId(), 1);
    m_selectedView = view;
    if (view)
        view->setBorderColor(view->getGroupId(), 0);
}

// Runs after the view has taken its new group, so getGroupId gives the new one and the old must be
// passed in. If the only account view moves from group 1 to 2, group 1 loses its account and its
// charts are told; the view then takes group 2's account, or, if there is none, its own becomes
// the group's.
void CMiniViewManage::onViewGroupChanged(MiniCustomView* view, int oldGroupId)
{
    const int t = view->getTemplateId();
    // A view whose constructor sets its group is not registered yet: it
    // has no group to take anything from or to leave.
    if (!isRegistered(t, view))
        return;
    const uint g = view->getGroupId();
    const auto symbols = m_groupSymbolMap.constFind(t);
    if (symbols != m_groupSymbolMap.constEnd() && symbols->contains(g))
        view->onNotify(QVariant::fromValue(SymbolMsg{symbols->value(g), 0}));
    if (!hasAccountView(uint(t), oldGroupId)) {
        m_groupAccountMap[t].remove(uint(oldGroupId));
        sendAccountToCharts(uint(t), oldGroupId, AccountMsg{});
    }
    const auto accounts = m_groupAccountMap.constFind(t);
    if (accounts != m_groupAccountMap.constEnd() && accounts->contains(g)) {
        view->onNotify(QVariant::fromValue(AccountMsg{QString(), accounts->value(g)}));
        return;
    }
    if (hasAccountView(uint(t), int(g))) {
        if (m_accountList.isEmpty())
            return;
        const AccountMsg msg{QString(), view->getCurAccount()};
        m_groupAccountMap[t][g] = msg.account;
        view->onNotify(QVariant::fromValue(msg));
        // The other views of the group take the view's account.
        emit view->notifySignal(view, QVariant::fromValue(msg));
        return;
    }
    sendAccountToCharts(uint(t), int(g), AccountMsg{});
}

void CMiniViewManage::setGroupSymbol(uint templateId, uint groupId, QString symbol)
{
    m_groupSymbolMap[int(templateId)][groupId] = symbol;
}

QString CMiniViewManage::getGroupSymbol(uint templateId, uint groupId) const
{
    return m_groupSymbolMap.value(int(templateId)).value(groupId);
}

void CMiniViewManage::updateAccountList(QStringList accounts)
{
    LOG_INFO("ui", QStringLiteral("[CMiniViewManage] accountlist:%1").arg(accounts.join(QLatin1Char(','))));
    if (accounts.isEmpty())
        return;
    m_accountList = accounts;
    const QList<int> tabs = m_viewMap.keys();  // ascending
    for (int t : tabs) {
        const QList<MiniCustomView*> views = m_viewMap.value(t);
        for (MiniCustomView* v : views) {
            if (!isRegistered(t, v) || !hasAccountView(uint(t), int(v->getGroupId())))
                continue;
            // Groups with an account keep it and the others take the first of the list: with A and
            // B, a group on B stays on B and a group with none gets A.
            const QString account = getGroupAccount(uint(t), v->getGroupId());
            if (!account.isEmpty())
                v->onNotify(QVariant::fromValue(AccountMsg{QString(), account}));
        }
    }
}

void CMiniViewManage::followAccountList(CUIAccountDataManage* accounts)
{
    if (!accounts)
        return;
    connect(accounts, &CUIAccountDataManage::accountListChangedSignal, this, &CMiniViewManage::updateAccountList,
            Qt::UniqueConnection);
    // The list may have come before the workspace existed.
    if (!accounts->accountList().isEmpty())
        updateAccountList(accounts->accountList());
}

void CMiniViewManage::addTemplate(int templateId)
{
    if (m_viewMap.contains(templateId))
        return;
    m_viewMap.insert(templateId, {});
    m_currentTemplateId = templateId;
}

void CMiniViewManage::setCurrentTemplateId(int templateId)
{
    m_currentTemplateId = templateId;
}

QList<MiniCustomView*> CMiniViewManage::getTemplateViews(uint templateId) const
{
    // value() gives an empty list for an unknown tab and, unlike operator[], adds no entry that
    // would make hasTemplate true.
    return m_viewMap.value(int(templateId));
}

int CMiniViewManage::getTemplateViewCount(uint templateId) const
{
    return int(m_viewMap.value(int(templateId)).size());
}

QJsonArray CMiniViewManage::getTemplateViewParams(uint templateId) const
{
    QJsonArray params;
    for (MiniCustomView* v : m_viewMap.value(int(templateId)))
        params.append(v->getViewParam());
    return params;
}

void CMiniViewManage::setGroupAccounts(uint templateId, const QMap<uint, QString>& accounts)
{
    // Replaces the tab's accounts without telling any view; addView and updateAccountList pass
    // them on once an account list exists.
    m_groupAccountMap[int(templateId)] = accounts;
}

QMap<uint, QString> CMiniViewManage::getGroupAccounts(uint templateId) const
{
    return m_groupAccountMap.value(int(templateId));
}

QList<CChartConfigDataCallback*> CMiniViewManage::getTemplateChartCallbacks(uint templateId) const
{
    QList<CChartConfigDataCallback*> callbacks;
    for (MiniCustomView* v : m_viewMap.value(int(templateId)))
        if (v->getViewType() == kWebChartViewType)
            if (auto* cb = dynamic_cast<CChartConfigDataCallback*>(v))
                callbacks.append(cb);
    return callbacks;
}

void CMiniViewManage::deleteTemplateViews(uint templateId)
{
    const int t = int(templateId);
    const QList<MiniCustomView*> views = m_viewMap.value(t);
    for (MiniCustomView* v : views) {
        if (m_selectedView == v)
            m_selectedView = nullptr;
        closeView(v);
    }
    // Removed after the closing, as deleteView can still write to these maps through operator[].
    m_viewMap.remove(t);
    m_groupSymbolMap.remove(t);
    m_groupAccountMap.remove(t);
}

void CMiniViewManage::setTemplateDialogParent(uint templateId, QWidget* parent)
{
    const auto it = m_viewMap.constFind(int(templateId));
    if (it == m_viewMap.constEnd())
        return;
    for (MiniCustomView* v : *it)
        v->setDialogParent(parent);
}

bool CMiniViewManage::hasAccountView(uint templateId, int groupId) const
{
    for (MiniCustomView* v : m_viewMap.value(int(templateId)))
        if (int(v->getGroupId()) == groupId && isAccountViewType(v->getViewType()))
            return true;
    return false;
}

QString CMiniViewManage::getGroupAccount(uint templateId, uint groupId)
{
    // Without a list the answer is empty even when setGroupAccounts has stored an account, so
    // stored accounts wait until updateAccountList runs.
    if (m_accountList.isEmpty())
        return QString();
    QMap<uint, QString>& accounts = m_groupAccountMap[int(templateId)];
    const auto it = accounts.constFind(groupId);
    if (it != accounts.constEnd())
        return *it;
    accounts.insert(groupId, m_accountList.first());
    return m_accountList.first();
}

void CMiniViewManage::sendAccountToCharts(uint templateId, int groupId, const AccountMsg& msg)
{
    const QVariant payload = QVariant::fromValue(msg);
    const QList<MiniCustomView*> views = m_viewMap.value(int(templateId));
    for (MiniCustomView* v : views)
        if (v->getViewType() == kWebChartViewType && int(v->getGroupId()) == groupId && isRegistered(int(templateId), v))
            v->onNotify(payload);
}

void CMiniViewManage::reset()
{
    // The keys are copied because each call removes its tab from the map.
    const QList<int> tabs = m_viewMap.keys();
    for (int t : tabs)
        deleteTemplateViews(uint(t));
    m_viewMap.clear();
    m_groupSymbolMap.clear();
    m_groupAccountMap.clear();
    m_selectedView = nullptr;
    m_accountList.clear();
    m_currentTemplateId = 0;
    m_delivering.clear();
}
