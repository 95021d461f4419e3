#pragma once
// The process-wide registry of the workspace's views, per tab (template id):
// it routes the link-group payloads a view publishes to the other views of
// its tab and group, remembers each group's last symbol and its account,
// hands a new or re-grouped view its group's symbol and account, gives the
// groups an account when the account list arrives, and keeps the one
// selected view. It does not own the views.
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "LinkMsgs.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"

class CChartConfigDataCallback;
class CUIAccountDataManage;
class MiniCustomView;

class CMiniViewManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWebChartViewType = 6;

    // Created on first use (GUI thread), never destroyed.
    static CMiniViewManage* instance();

    // Registers the view under the tab and hands it its group's symbol (the
    // default symbol for the first view of a tab) and account.
    bool addView(uint templateId, MiniCustomView* view);
    // False when the tab is unknown or the view is not in it (then nothing
    // changes: a late call must not touch a tab filled again since).
    bool deleteView(uint templateId, MiniCustomView* view);
    // Unregisters the view at once and closes it (it deletes itself later).
    void closeView(MiniCustomView* view);
    // A SymbolMsg to every view of the tab (-1: the current one), group 10
    // included; other payloads are ignored.
    void sendToTemplate(QVariant payload, int templateId = -1);
    void setSelectedView(MiniCustomView* view);
    MiniCustomView* getSelectedView() const { return m_selectedView; }
    void onViewGroupChanged(MiniCustomView* view, int oldGroupId);
    void setGroupSymbol(uint templateId, uint groupId, QString symbol);
    QString getGroupSymbol(uint templateId, uint groupId) const;
    void addTemplate(int templateId);
    void setCurrentTemplateId(int templateId);
    int getCurrentTemplateId() const { return m_currentTemplateId; }
    bool hasTemplate(int templateId) const { return m_viewMap.contains(templateId); }
    QList<MiniCustomView*> getTemplateViews(uint templateId) const;
    int getTemplateViewCount(uint templateId) const;
    QJsonArray getTemplateViewParams(uint templateId) const;
    void setGroupAccounts(uint templateId, const QMap<uint, QString>& accounts);
    QMap<uint, QString> getGroupAccounts(uint templateId) const;
    QList<CChartConfigDataCallback*> getTemplateChartCallbacks(uint templateId) const;
    // Closes every view of the tab, then forgets its views, symbols and accounts.
    void deleteTemplateViews(uint templateId);
    void setTemplateDialogParent(uint templateId, QWidget* parent);
    // The tab holds a view of an account kind in the group.
    bool hasAccountView(uint templateId, int groupId) const;
    // The group's account; the first of the account list when it has none yet.
    QString getGroupAccount(uint templateId, uint groupId);
    void sendAccountToCharts(uint templateId, int groupId, const AccountMsg& msg);
    QStringList accountList() const { return m_accountList; }

    // Follows the account manager's list (and takes its current one).
    void followAccountList(CUIAccountDataManage* accounts);

    // ViewTypes that work on an account (order entry, orders, positions ...).
    static bool isAccountViewType(int viewType);

    // Forgets every tab, the selection and the account list: a new
    // process's state (tests).
    void reset();

public slots:
    void onNotifySignal(MiniCustomView* pView, QVariant info);
    void updateAccountList(QStringList accounts);

private:
    CMiniViewManage() = default;
    // Hands the payload to the views of the sender's tab and group.
    void forward(MiniCustomView* sender, int templateId, const QVariant& info);
    bool isRegistered(int templateId, MiniCustomView* view) const;

    int m_currentTemplateId = 0;
    QMap<int, QList<MiniCustomView*>> m_viewMap;
    QMap<int, QMap<uint, QString>> m_groupSymbolMap;
    QMap<int, QMap<uint, QString>> m_groupAccountMap;
    QPointer<MiniCustomView> m_selectedView;
    QStringList m_accountList;
    // Deliveries under way, as (tab, group, payload type): a receiver that
    // publishes the same kind of payload to the same group while it is
    // being delivered would send it back and forth for ever.
    QSet<QString> m_delivering;
};
