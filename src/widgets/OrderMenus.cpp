/*
 * Builds the context menus and pop-ups for orders, brokers and watch groups and turns each choice
 * into a signal. The menus leave the work to the receiver; MoreGroupWidget alone deletes and
 * renames groups itself, through CLoginDataManager. Group menus copy the group list when they are
 * filled and map a clicked text back to ids by name, with id 0 standing for the default groups.
 * COptionalOperMenu owns an add and a delete sub-menu, forwards their signals and places them as
 * they paint. Fill a menu once, before it is shown: the constructors of the group menus add no
 * entries, and filling appends.
 */
#include "OrderMenus.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "AppContext.h"
#include "CommonMessageBox.h"
#include "EditItem.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

namespace {

// Compares the whole symbol, case included; an empty watch list gives false.
bool holds(const WatchGroupInfo& group, const QString& symbol)
{
    for (const WatchSymbolInfo& info : group.watchList) {
        if (info.symbol == symbol)
            return true;
    }
    return false;
}

// Only two theme values have icons here: 0 uses the plain file and 3 the one ending in _white. Any
// other value gives an empty path, which getIcon turns into an empty QIcon.
QString themedIcon(const QString& name)
{
    const int theme = UiData::instance()->getThemesType();
    if (theme == 0)
        return QStringLiteral("://Resources/Client_icons/%1.svg").arg(name);
    if (theme == 3)
        return QStringLiteral("://Resources/Client_icons/%1_white.svg").arg(name);
    return QString();
}

const char* const kCollectIcon = "://Resources/Dark_icons/icon_module/icon_collect.svg";

} // namespace

// ------------------------------------------------------------ OrderOperMenu

OrderOperMenu::OrderOperMenu(const QList<OrderOperMenu::OperType>& types, QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("OrderOperMenu"));
    // Once closed, the menu is deleted by the event loop, so a creator must not keep its pointer
    // for a second use.
    setAttribute(Qt::WA_DeleteOnClose);
    // The list only says which entries exist. Their order is fixed as cancel, inactive, active,
    // and a type listed twice still gives one entry.
    if (types.contains(Cancel))
        connect(addAction(tr("Cancel selections")), &QAction::triggered, this, &OrderOperMenu::onActionCancel);
    if (types.contains(Inactive))
        connect(addAction(tr("Inactive selections")), &QAction::triggered, this,
                &OrderOperMenu::onActionInactive);
    if (types.contains(Active))
        connect(addAction(tr("Active selections")), &QAction::triggered, this, &OrderOperMenu::onActionActive);
}

void OrderOperMenu::onActionCancel()
{
    LOG_INFO("ui", QStringLiteral("[OrderOperMenu] ActionCancel button clicked"));
    emit OrderOperMenuSignal(Cancel);
}

void OrderOperMenu::onActionInactive()
{
    LOG_INFO("ui", QStringLiteral("[OrderOperMenu] ActionInactive button clicked"));
    emit OrderOperMenuSignal(Inactive);
}

void OrderOperMenu::onActionActive()
{
    LOG_INFO("ui", QStringLiteral("[OrderOperMenu] ActionActive button clicked"));
    emit OrderOperMenuSignal(Active);
}

// --------------------------------------------------------------- BrokerMenu

BrokerMenu::BrokerMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("BrokerMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
    setMaximumWidth(30);
    // The signals carry no value, so the receiver has to know the entry behind each one: "1" sends
    // BrokerOneSignal, "5" BrokerStandSignal and "10" BrokerTenSignal.
    connect(addAction(QStringLiteral("1")), &QAction::triggered, this, &BrokerMenu::onActionOne);
    connect(addAction(QStringLiteral("5")), &QAction::triggered, this, &BrokerMenu::onActionStand);
    connect(addAction(QStringLiteral("10")), &QAction::triggered, this, &BrokerMenu::onActionTen);
}

void BrokerMenu::onActionOne()
{
    emit BrokerOneSignal();
}

void BrokerMenu::onActionStand()
{
    emit BrokerStandSignal();
}

void BrokerMenu::onActionTen()
{
    emit BrokerTenSignal();
}

// ---------------------------------------------------------- WatchGroupsMenu

WatchGroupsMenu::WatchGroupsMenu(const QString& objectName, QWidget* parent)
    : QMenu(parent)
{
    setObjectName(objectName);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
}

void WatchGroupsMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    // Emitted after every paint and not just on showing. By then QMenu has set its own position,
    // so a move by the receiver is not overwritten, but the receiver must cope with repeated
    // calls.
    emit ShowEventSignal();
}

// Works on the copy made by initMenu and gives an empty list before that. Groups that share a name
// are all returned, since the text of an action cannot tell them apart.
QList<int> WatchGroupsMenu::groupIdsNamed(const QString& text) const
{
    QList<int> ids;
    for (const WatchGroupInfo& group : m_groups) {
        if (group.groupName == text)
            ids.append(group.groupId);
    }
    return ids;
}

// ----------------------------------------------------------- GroupsListMenu

GroupsListMenu::GroupsListMenu(QWidget* parent)
    : WatchGroupsMenu(QStringLiteral("GroupsListMenu"), parent)
{
    connect(this, &QMenu::triggered, this, &GroupsListMenu::onAddGroupNames);
}

// Marks the entries that already contain the symbol. Returns -1 when nothing is left to add it to,
// otherwise 1; buildMenu disables the sub-menu on -1.
int GroupsListMenu::initMenu(bool inDefault, const QString& symbol)
{
    m_groups = CLoginDataManager::instance()->getWatchGroupList();
    m_defaultAction = addAction(tr("default groups"));
    if (inDefault) {
        m_defaultAction->setIcon(QIcon(QString::fromLatin1(kCollectIcon)));
        // The count is a member that is not reset here, so a second call on the same menu would
        // add to the old marks.
        ++m_markedCount;
    }
    addSeparator();
    for (const WatchGroupInfo& group : std::as_const(m_groups)) {
        if (group.watchGroupType == 1)
            continue;
        QAction* action = addAction(group.groupName);
        if (holds(group, symbol)) {
            action->setIcon(QIcon(QString::fromLatin1(kCollectIcon)));
            ++m_markedCount;
        }
        addSeparator();
    }
    // Type 1 groups get no entry but still count in m_groups.size(); the mark of the default entry
    // makes up for one of them. With one type 1 group and three others, a symbol in all of them
    // gives 4 marks against 4 groups, hence -1; a symbol in the default and one other gives 2,
    // hence 1. The sum relies on the list having exactly one type 1 group.
    return m_markedCount == m_groups.size() ? -1 : 1;
}

void GroupsListMenu::onAddGroupNames(QAction* action)
{
    if (!action)
        return;
    // Every choice first adds to the default groups, so a symbol in a named group is in the
    // default one too. Choosing a group with id 7 emits 0 and then 7; the default entry emits 0
    // alone.
    emit addGroupsName(0);
    if (action == m_defaultAction)
        return;
    for (int id : groupIdsNamed(action->text()))
        emit addGroupsName(id);
}

// ----------------------------------------------------- GroupsListDeleteMenu

GroupsListDeleteMenu::GroupsListDeleteMenu(QWidget* parent)
    : WatchGroupsMenu(QStringLiteral("GroupsListDeleteMenu"), parent)
{
    connect(this, &QMenu::triggered, this, &GroupsListDeleteMenu::onAddGroupNames);
}

// Lists the default entry without a test, so call it only for a symbol that is watched, as
// buildMenu does. The other groups appear only if they contain the symbol.
void GroupsListDeleteMenu::initMenu(const QString& symbol)
{
    m_groups = CLoginDataManager::instance()->getWatchGroupList();
    m_defaultAction = addAction(tr("default groups"));
    addSeparator();
    for (const WatchGroupInfo& group : std::as_const(m_groups)) {
        if (group.watchGroupType == 1 || !holds(group, symbol))
            continue;
        addAction(group.groupName);
        addSeparator();
    }
}

void GroupsListDeleteMenu::onAddGroupNames(QAction* action)
{
    if (!action)
        return;
    // Unlike adding, removal touches just the chosen place: 0 for the default entry, otherwise the
    // ids with that name and no 0 before them.
    if (action == m_defaultAction) {
        emit DeleteOptionfromGroups(0);
        return;
    }
    for (int id : groupIdsNamed(action->text()))
        emit DeleteOptionfromGroups(id);
}

// -------------------------------------------------------- COptionalOperMenu

COptionalOperMenu::COptionalOperMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("COptionalOperMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
    // Both sub-menus are children of this menu and do not delete themselves on close, so they can
    // open and close repeatedly while it is up and are destroyed with it.
    m_addMenu = new GroupsListMenu(this);
    m_addMenu->setTitle(tr("Add to WatchLists"));
    m_addMenu->setIcon(getIcon(Add));
    connect(m_addMenu, &GroupsListMenu::addDefaultGroups, this, qOverload<>(&COptionalOperMenu::onActionAdd));
    connect(m_addMenu, &GroupsListMenu::addGroupsName, this, qOverload<int>(&COptionalOperMenu::onActionAdd));
    connect(m_addMenu, &GroupsListMenu::ShowEventSignal, this, &COptionalOperMenu::OnShowMove);
    m_deleteMenu = new GroupsListDeleteMenu(this);
    m_deleteMenu->setTitle(tr("Remove from WatchLists"));
    m_deleteMenu->setIcon(getIcon(Remove));
    connect(m_deleteMenu, &GroupsListDeleteMenu::DeleteOptionfromGroups, this,
            qOverload<int>(&COptionalOperMenu::onActionDelete));
    connect(m_deleteMenu, &GroupsListDeleteMenu::ShowEventSignal, this, &COptionalOperMenu::OnShowMoveDelete);
    m_addMenu->hide();
    m_deleteMenu->hide();
}

QIcon COptionalOperMenu::getIcon(int type) const
{
    // The type is used as an index here, so the order of the names has to match the values of Add,
    // Remove and RemoveFromList. Outside 0 to 2 the entry simply gets no icon.
    static const char* const names[] = {"icon_jiahao", "icon_jianhao", "icon_remove"};
    if (type < 0 || type > 2)
        return QIcon();
    const QString path = themedIcon(QString::fromLatin1(names[type]));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

void COptionalOperMenu::buildMenu(bool removeOnly, bool watched, const QString& symbol)
{
    // In this mode the menu has a single entry, which emits deleteOptionalSignal without a group
    // id; neither sub-menu is filled or attached.
    if (removeOnly) {
        QAction* remove = addAction(getIcon(RemoveFromList), tr("Remove from WatchLists"));
        connect(remove, &QAction::triggered, this, qOverload<>(&COptionalOperMenu::onActionDelete));
        return;
    }
    QAction* add = addMenu(m_addMenu);
    if (m_addMenu->initMenu(watched, symbol) == -1) {
        m_addMenu->setEnabled(false);
        add->setEnabled(false);
    }
    if (watched) {
        m_deleteMenu->initMenu(symbol);
        addMenu(m_deleteMenu);
    } else {
        // An unwatched symbol gets a disabled entry in place of the sub-menu, so the menu still
        // has two entries.
        QAction* remove = addAction(getIcon(RemoveFromList), tr("Remove from WatchLists"));
        remove->setEnabled(false);
    }
}

void COptionalOperMenu::onActionDelete()
{
    emit deleteOptionalSignal();
}

void COptionalOperMenu::onActionDelete(int groupid)
{
    emit deleteOptionFGroupSignal(groupid);
}

void COptionalOperMenu::onActionAdd(int groupId)
{
    emit addOptionGroupSignal(groupId);
}

void COptionalOperMenu::onActionAdd()
{
    emit addOptionalSignal();
}

// Packs two edges into one point: x is the right edge and y the bottom edge of the main window, in
// screen coordinates. Without a main window both are 0.
QPoint COptionalOperMenu::mainWindowEdges()
{
    QWidget* main = g_appContext ? g_appContext->m_mainWindow : nullptr;
    if (!main)
        return QPoint(0, 0);
    const QPoint topLeft = main->mapToGlobal(QPoint(0, 0));
    return QPoint(topLeft.x() + main->width(), topLeft.y() + main->height());
}

// Finds the top-left corner of a sub-menu of size q beside a menu at p of size s, flipping it left
// at the right edge and upwards at the bottom edge. Example: p (100, 400), s 150 x 60, q 120 x
// 300, two entries, right 1000, bottom 600. 400 + 300 is past 600, so the add menu goes to (250,
// 400 + 30 - 300) = (250, 130), its bottom level with that of the first entry.
QPoint COptionalOperMenu::subMenuPosition(bool addMenu, const QPoint& p, const QSize& s, const QSize& q,
                                          int entries, int right, int bottom)
{
    const int x0 = p.x() + s.width();
    // The add entry is the first, so its lower edge is one entry height down; the delete menu
    // lines up with the bottom of the whole menu. The test on entries avoids a division by zero.
    const int h = addMenu ? (entries > 0 ? s.height() / entries : s.height()) : s.height();
    const bool pastRight = x0 + q.width() > right;
    const bool pastBottom = p.y() + q.height() > bottom;
    if (pastRight && pastBottom)
        return QPoint(p.x() - q.width(), p.y() + h - q.height());
    if (pastRight)
        return QPoint(p.x() - q.width(), p.y());
    if (x0 + q.width() < right && pastBottom)
        return QPoint(x0, p.y() + h - q.height());
    // With room on both sides the add menu starts level with the top. The delete menu starts
    // halfway down, where the second of two entries begins.
    return addMenu ? QPoint(x0, p.y()) : QPoint(x0, p.y() + s.height() / 2);
}

void COptionalOperMenu::placeSubMenu(QMenu* menu, bool addMenu)
{
    const QPoint edges = mainWindowEdges();
    const QPoint target = subMenuPosition(addMenu, pos(), sizeHint(), menu->sizeHint(), int(actions().size()),
                                          edges.x(), edges.y());
    // This runs on each paint of the sub-menu, so it moves only when the position differs; a menu
    // already in place is left alone.
    if (menu->pos() != target)
        menu->move(target);
}

void COptionalOperMenu::OnShowMove()
{
    placeSubMenu(m_addMenu, true);
}

void COptionalOperMenu::OnShowMoveDelete()
{
    placeSubMenu(m_deleteMenu, false);
}

// ----------------------------------------------------- GroupsListMenuWidget

GroupsListMenuWidget::GroupsListMenuWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("GroupsListMenuWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
    m_layout = new QVBoxLayout(this);
    m_buttons = new QButtonGroup(this);
    // Several boxes may be checked at once. The group only serves to tie each box to its group id,
    // which closeEvent reads back.
    m_buttons->setExclusive(false);
}

void GroupsListMenuWidget::initView(bool addMode, const QString& symbol)
{
    const QList<WatchGroupInfo> groups = CLoginDataManager::instance()->getWatchGroupList();
    auto* tip = new QLabel(addMode ? tr("Self selection has been added")
                                   : tr("Remove the selection from the following group"),
                           this);
    tip->setObjectName(QStringLiteral("Tip"));
    m_layout->addWidget(tip);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    m_layout->addWidget(line);
    auto addBox = [this](const QString& text, int id) {
        auto* box = new QCheckBox(text, this);
        box->setCursor(Qt::PointingHandCursor);
        m_buttons->addButton(box, id);
        m_layout->addWidget(box);
    };
    // The default box, with id 0, exists only for removal. When adding, each group that is not of
    // type 1 gets a box, even if it already contains the symbol; when removing, only those that
    // contain it do.
    if (!addMode)
        addBox(tr("Default groups"), 0);
    for (const WatchGroupInfo& group : groups) {
        if (group.watchGroupType == 1)
            continue;
        if (addMode || holds(group, symbol))
            addBox(group.groupName, group.groupId);
    }
}

// Call it after initView, since the width comes from the finished content. With the right edge at
// 1000, a width of 200 and x = 900, 1100 is past the edge, so x becomes 1000 - 200 - 10 = 790. The
// height is not adjusted.
void GroupsListMenuWidget::moveTo(const QPoint& globalPos)
{
    move(globalPos);
    const int right = COptionalOperMenu::mainWindowEdges().x();
    const int width = sizeHint().width();
    if (right < globalPos.x() + width)
        move(right - width - 10, globalPos.y());
}

void GroupsListMenuWidget::closeEvent(QCloseEvent* event)
{
    const QList<QAbstractButton*> boxes = m_buttons->buttons();
    // Closing is what delivers the choice. If there are boxes but none is checked, an empty list
    // is still emitted; with no boxes at all nothing is. The ids are collected before the base
    // class accepts the close and the deletion follows.
    if (!boxes.isEmpty()) {
        QList<int> ids;
        for (QAbstractButton* box : boxes) {
            if (box->isChecked())
                ids.append(m_buttons->id(box));
        }
        emit addGroupsName(ids);
    }
    QWidget::closeEvent(event);
}

// -------------------------------------------------------- OptionalGroupMenu

OptionalGroupMenu::OptionalGroupMenu(QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("OptionalGroupMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::NoDropShadowWindowHint);
}

void OptionalGroupMenu::initMenu(bool hasGroup, bool noAdd)
{
    // Only theme 0 takes the plain icons; every other value takes the _white ones, whereas
    // themedIcon has none for values other than 0 and 3.
    const bool dark = UiData::instance()->getThemesType() == 0;
    auto icon = [dark](const char* name) {
        return QIcon(QStringLiteral("://Resources/Client_icons/%1%2.svg")
                         .arg(QString::fromLatin1(name), dark ? QString() : QStringLiteral("_white")));
    };
    // Deleting and renaming need a group, adding does not. With hasGroup false and noAdd true the
    // menu stays empty.
    if (hasGroup) {
        if (!noAdd)
            connect(addAction(icon("icon_tj"), tr("Add to Groups")), &QAction::triggered, this,
                    &OptionalGroupMenu::onActionAdd);
        connect(addAction(icon("icon_sc"), tr("Delete from Groups")), &QAction::triggered, this,
                &OptionalGroupMenu::onActionDelete);
        connect(addAction(icon("icon_cmm"), tr("Rename Groups")), &QAction::triggered, this,
                &OptionalGroupMenu::onActionReName);
    } else if (!noAdd) {
        connect(addAction(icon("icon_jiahao"), tr("Add to Groups")), &QAction::triggered, this,
                &OptionalGroupMenu::onActionAdd);
    }
}

void OptionalGroupMenu::onActionAdd()
{
    emit addGroupsSignal();
}

void OptionalGroupMenu::onActionDelete()
{
    emit deleteGroupsSignal();
}

void OptionalGroupMenu::onActionReName()
{
    emit ReNameSignal();
}

// ---------------------------------------------------------- MoreGroupWidget

MoreGroupWidget::MoreGroupWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MoreGroupWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setMaximumWidth(150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 1, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("m_listwidget"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Users cannot start an edit by clicking or typing; editing begins only with the editItem call
    // in onReNameOptionSlot.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new CEditItem(m_list));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, &MoreGroupWidget::on_m_listwidget_itemClicked);
    connect(UiData::instance(), &UiData::GroupItemTextChangeSignal, this, &MoreGroupWidget::UpdateHeaderText);
    m_list->installEventFilter(this);
    // Item views receive mouse and context menu events on their viewport, so a filter on the list
    // alone would not see a right click on an item.
    m_list->viewport()->installEventFilter(this);
}

// Builds the label, such as "Tech(3)" for three symbols. findGroup compares against this same text
// to get from an item back to its group, so the format must stay the same for both.
QString MoreGroupWidget::itemText(const WatchGroupInfo& group)
{
    return group.groupName + QStringLiteral("(%1)").arg(group.watchList.size());
}

// Reads the current group list, not the one the items were made from. If a group has gained a
// symbol since, "Tech(3)" no longer matches "Tech(4)" and the result is false, with out left as it
// was.
bool MoreGroupWidget::findGroup(const QString& text, WatchGroupInfo& out) const
{
    for (const WatchGroupInfo& group : CLoginDataManager::instance()->getWatchGroupList()) {
        if (group.watchGroupType == 2 && itemText(group) == text) {
            out = group;
            return true;
        }
    }
    return false;
}

void MoreGroupWidget::updateList(int currentGroupId, int firstIndex)
{
    m_list->clear();
    m_currentGroupId = currentGroupId;
    m_firstIndex = firstIndex;
    const QList<WatchGroupInfo> groups = CLoginDataManager::instance()->getWatchGroupList();
    // firstIndex counts positions in the full group list, including groups that are skipped below:
    // 3 starts at the fourth group of any type. A negative value starts at 0.
    for (int i = qMax(0, firstIndex); i < groups.size(); ++i) {
        const WatchGroupInfo& group = groups.at(i);
        if (group.watchGroupType != 2)
            continue;
        auto* item = new QListWidgetItem(itemText(group), m_list);
        item->setSizeHint(QSize(50, 30));
        // editItem opens an editor only on an item with this flag, so renaming depends on it.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (group.groupId == currentGroupId)
            m_list->setCurrentItem(item);
    }
}

void MoreGroupWidget::on_m_listwidget_itemClicked(QListWidgetItem* item)
{
    WatchGroupInfo group;
    if (!item || !findGroup(item->text(), group))
        return;
    emit CuurentgroupIdSignalChanged(group.groupId);
    // Rebuilding the list deletes the clicked item, so item must not be used after this call; the
    // id comes from the copied group.
    updateList(group.groupId, m_firstIndex);
}

bool MoreGroupWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && (watched == m_list || watched == m_list->viewport())) {
        auto* menu = new OptionalGroupMenu(this);
        connect(menu, &OptionalGroupMenu::deleteGroupsSignal, this, &MoreGroupWidget::onDeleteOptionalSlot);
        connect(menu, &OptionalGroupMenu::ReNameSignal, this, &MoreGroupWidget::onReNameOptionSlot);
        // The second argument leaves out the add entry, so a right click with nothing selected
        // brings up no entries.
        menu->initMenu(!m_list->selectedItems().isEmpty(), true);
        menu->exec(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MoreGroupWidget::onDeleteOptionalSlot()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    WatchGroupInfo group;
    if (selected.isEmpty() || !findGroup(selected.first()->text(), group))
        return;
    // An empty group is deleted without asking. For the others, any answer but 1 keeps the group.
    if (!group.watchList.isEmpty()) {
        CommonMessageBox box(0, tr("Question"),
                             tr("Do you want to delete Groups?After the group is deleted, the self selection in "
                                "the group will only exist in the default group"),
                             this);
        if (box.exec() != 1)
            return;
    }
    // If the group on display is the one to go, listeners are switched to the default id 0 first,
    // while the group still exists.
    if (group.groupId == m_currentGroupId) {
        m_currentGroupId = 0;
        emit CuurentgroupIdSignalChanged(0);
    }
    CLoginDataManager::instance()->deleteWatchGroup(group.groupId);
    updateList(m_currentGroupId, m_firstIndex);
}

void MoreGroupWidget::onReNameOptionSlot()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    WatchGroupInfo group;
    if (selected.isEmpty() || !findGroup(selected.first()->text(), group))
        return;
    // Remembered until the edit is committed: UpdateHeaderText learns from it which group the new
    // name is for.
    m_renameGroupId = group.groupId;
    QListWidgetItem* item = selected.first();
    // Drops the count so that the editor opens with "Tech" and not "Tech(3)". This has to follow
    // findGroup, which would not recognise the bare name.
    item->setText(group.groupName);
    m_list->editItem(item);
}

void MoreGroupWidget::UpdateHeaderText(const QModelIndex& index, const QString name)
{
    // A negative m_renameGroupId means that no rename is waiting, so the commit is ignored.
    if (!isVisible() || !index.isValid() || m_renameGroupId < 0)
        return;
    // Only a commit in this widget's own list is its rename.
    if (index.model() != m_list->model())
        return;
    const QList<WatchGroupInfo> groups = CLoginDataManager::instance()->getWatchGroupList();
    WatchGroupInfo renamed;
    for (const WatchGroupInfo& group : groups) {
        if (group.groupId == m_renameGroupId)
            renamed = group;
    }
    QString refusal;
    for (const WatchGroupInfo& group : groups) {
        if (group.watchGroupType != 2)
            continue;
        // The group's own entry is tested only for a blank name, so committing the old name
        // unchanged is accepted. A name of spaces alone counts as blank, since simplified()
        // reduces it to nothing. Duplicates are looked for among the other type 2 groups only.
        if (group.groupId == m_renameGroupId) {
            if (name.simplified().isEmpty()) {
                refusal = tr("Group name is empty !");
                break;
            }
        } else if (group.groupName == name) {
            refusal = tr("Duplicate group name !");
            break;
        }
    }
    // Cleared before the message box opens, because exec() runs an event loop and a further commit
    // arriving there must not count as this rename.
    const int groupId = m_renameGroupId;
    m_renameGroupId = -1;
    if (!refusal.isEmpty()) {
        CommonMessageBox box(1, tr("Tip"), refusal, this);
        box.exec();
        // The item is fetched again after the box, and tested for null, because the list may have
        // been rebuilt meanwhile. It gets back the old name with its count, the form findGroup can
        // match.
        if (QListWidgetItem* item = m_list->item(index.row()))
            item->setText(itemText(renamed));
        return;
    }
    CLoginDataManager::instance()->renameWatchGroup(groupId, name);
    // Replaces the edited item, which holds the bare name, with a fresh one whose label includes
    // the count.
    updateList(m_currentGroupId, m_firstIndex);
}
