#pragma once
// Small menus and pop-ups of the order lists, the broker panels and the
// watch lists. Each lives for one use; the group lists are copies taken when
// a menu is filled.
#include <QList>
#include <QMenu>
#include <QWidget>

#include "WatchRecords.h"

class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

class OrderOperMenu : public QMenu
{
    Q_OBJECT
public:
    enum OperType : int { Cancel = 0, Inactive = 1, Active = 2 };
    Q_ENUM(OperType)

    OrderOperMenu(const QList<OrderOperMenu::OperType>& types, QWidget* parent = nullptr);

signals:
    void OrderOperMenuSignal(OrderOperMenu::OperType type);

public slots:
    void onActionCancel();
    void onActionInactive();
    void onActionActive();
};

class BrokerMenu : public QMenu
{
    Q_OBJECT
public:
    explicit BrokerMenu(QWidget* parent = nullptr);

signals:
    void BrokerOneSignal();
    void BrokerStandSignal();
    void BrokerTenSignal();

public slots:
    void onActionOne();
    void onActionStand();
    void onActionTen();
};

// What the add and delete group menus share: the user's watch groups, the
// default group's action, and a notice on each paint so that the owner can
// place the menu beside its own.
class WatchGroupsMenu : public QMenu
{
    Q_OBJECT
public:
    WatchGroupsMenu(const QString& objectName, QWidget* parent);

signals:
    void ShowEventSignal();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The ids of the groups whose name is the text (names need not be unique).
    QList<int> groupIdsNamed(const QString& text) const;

    QAction* m_defaultAction = nullptr;
    QList<WatchGroupInfo> m_groups;
};

class GroupsListMenu : public WatchGroupsMenu
{
    Q_OBJECT
public:
    explicit GroupsListMenu(QWidget* parent = nullptr);
    // -1 when the symbol is in every group already, else 1.
    int initMenu(bool inDefault, const QString& symbol);

signals:
    void addGroupsName(int i);
    void addDefaultGroups();

public slots:
    void onAddGroupNames(QAction* action);

private:
    int m_markedCount = 0;
};

class GroupsListDeleteMenu : public WatchGroupsMenu
{
    Q_OBJECT
public:
    explicit GroupsListDeleteMenu(QWidget* parent = nullptr);
    void initMenu(const QString& symbol);

signals:
    void DeleteOptionfromGroups(int groupid);

public slots:
    void onAddGroupNames(QAction* action);
};

class COptionalOperMenu : public QMenu
{
    Q_OBJECT
public:
    enum IconType : int { Add = 0, Remove = 1, RemoveFromList = 2 };

    explicit COptionalOperMenu(QWidget* parent = nullptr);
    void buildMenu(bool removeOnly, bool watched, const QString& symbol);
    GroupsListMenu* addSubMenu() const { return m_addMenu; }
    GroupsListDeleteMenu* deleteSubMenu() const { return m_deleteMenu; }

    // Where a sub-menu of size q goes beside a menu at p of size s with the
    // given number of entries, inside a main window whose right and bottom
    // screen edges are right and bottom.
    static QPoint subMenuPosition(bool addMenu, const QPoint& p, const QSize& s, const QSize& q, int entries,
                                  int right, int bottom);
    // The main window's right and bottom screen edges; 0 and 0 without one.
    static QPoint mainWindowEdges();

signals:
    void deleteOptionalSignal();
    void addOptionGroupSignal(int groupId);
    void deleteOptionFGroupSignal(int groupId);
    void addOptionalSignal();

public slots:
    void onActionDelete();
    void onActionDelete(int groupid);
    void onActionAdd(int groupId);
    void onActionAdd();
    void OnShowMove();
    void OnShowMoveDelete();
    QIcon getIcon(int type) const;

private:
    void placeSubMenu(QMenu* menu, bool addMenu);

    GroupsListMenu* m_addMenu = nullptr;
    GroupsListDeleteMenu* m_deleteMenu = nullptr;
};

class GroupsListMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GroupsListMenuWidget(QWidget* parent = nullptr);
    void initView(bool addMode, const QString& symbol);
    void moveTo(const QPoint& globalPos);

signals:
    void addGroupsName(QList<int> index);
    void addGroupsName(int i);
    void NotAskAgainSiganl();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QButtonGroup* m_buttons = nullptr;
};

class OptionalGroupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OptionalGroupMenu(QWidget* parent = nullptr);
    void initMenu(bool hasGroup, bool noAdd);

signals:
    void addGroupsSignal();
    void deleteGroupsSignal();
    void ReNameSignal();

public slots:
    void onActionAdd();
    void onActionDelete();
    void onActionReName();
};

class MoreGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MoreGroupWidget(QWidget* parent = nullptr);
    void updateList(int currentGroupId, int firstIndex);
    QListWidget* listWidget() const { return m_list; }
    int currentGroupId() const { return m_currentGroupId; }

signals:
    void CuurentgroupIdSignalChanged(int groupid);

public slots:
    void on_m_listwidget_itemClicked(QListWidgetItem* item);
    void onDeleteOptionalSlot();
    void onReNameOptionSlot();
    void UpdateHeaderText(const QModelIndex& index, const QString name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString itemText(const WatchGroupInfo& group);
    bool findGroup(const QString& text, WatchGroupInfo& out) const;

    QListWidget* m_list = nullptr;
    int m_currentGroupId = 0;
    int m_firstIndex = 0;
    int m_renameGroupId = -1;
};
