/*
 * Shows a user's watch-list groups as a bar of tabs above one table, and lets the user choose,
 * add, rename and delete groups. The store behind CLoginDataManager owns the groups; the page
 * keeps a snapshot in m_groups and a tab map in m_tabs, and re-reads the snapshot before acting on
 * it. Choosing a group sets m_currentGroupId, fixes the row count and asks the market manager for
 * rows, and a timer repeats that query for the visible rows while the page is shown. Rows handed
 * to updateWatchListData go to whichever of the two views the table style created. Renaming runs
 * through an in-place editor whose result comes back as a UiData signal heard by other pages too.
 */
#include "CustomizeQuote.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include "AddGroupNameConfig.h"
#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "EditItem.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuotePagesCommon.h"
#include "SymbolMsg.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WatchListViews.h"

namespace {

constexpr int kTabWidth = 80;
// Compared with the length of the whole group list, so a default group in that list counts towards
// the limit. It also caps the number of tabs.
constexpr int kMaxGroups = 9;
constexpr int kPollMs = 250;

QList<WatchGroupInfo> readGroups()
{
    return CLoginDataManager::instance()->getWatchGroupList();
}

// The result points into the list passed in, or is null for an unknown id. It dangles once that
// list is reassigned, so callers must copy what they need before anything that reads m_groups
// again.
const WatchGroupInfo* findGroup(const QList<WatchGroupInfo>& groups, int groupId)
{
    for (const WatchGroupInfo& group : groups) {
        if (group.groupId == groupId)
            return &group;
    }
    return nullptr;
}

bool isDefaultGroup(int groupId, const WatchGroupInfo* group)
{
    // Id 0 counts as the default even when the list has no such group, hence the null check only
    // on the second test. Delete and rename both refuse a default group.
    return groupId == 0 || (group && group->watchGroupType == 1);
}

// Group names are the user's own text: never shown as rich text.
QString plainTip(const QString& text)
{
    // A tooltip applies this same test to decide how to draw its text, so a name that fails it can
    // go through unchanged. A name such as "<b>x</b>" passes, is escaped and shows its tags
    // literally; white-space:pre keeps its spaces.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

// The style is fixed here and exactly one of m_quoteView and m_commonView is created; the other
// methods pick the view by testing m_commonView. The bar and the layouts from setupUi must exist
// before the tabs are built and the view is added.
CcustomizeQuote::CcustomizeQuote(QWidget* parent, int tableStyle, UiMarketDataManage* manager,
                                 UiMsgNotifyManage* notifier)
    : QWidget(parent)
    , m_tableStyle(tableStyle)
    , m_manager(quotepages::marketBridge(manager))
    , m_notifier(notifier)
    , m_runner(std::make_shared<CDialogRunner>())
{
    LOG_INFO("ui", QStringLiteral("[CcustomizeQuote] Init CcustomizeQuote"));
    setupUi();
    setAttribute(Qt::WA_StyledBackground);

    rebuildGroupTabs();
    updateDefaultGroupTitle();

    if (m_tableStyle == QuoteStyle) {
        m_quoteView = new CWatchListQuoteView(this);
        m_quoteView->setNotifier(m_notifier);
        m_verticalLayout->addWidget(m_quoteView);
        // In this style a symbol change asks for the trade layout and a click shows the quote,
        // while the common view merely has its symbol change passed on.
        connect(m_quoteView, &CWatchListQuoteView::symbolChangedSignal, this,
                &CcustomizeQuote::onDisplayTradeLaoutClicked);
        connect(m_quoteView, &CWatchListQuoteView::headerClickedSignal, this, &CcustomizeQuote::onHeaderClicked);
        connect(m_quoteView, &CWatchListQuoteView::clickedSymbolSignal, this, &CcustomizeQuote::onDisplayQuoteoffer);
    } else {
        m_commonView = new CWatchListCommonView(this);
        m_commonView->setNotifier(m_notifier);
        m_verticalLayout->addWidget(m_commonView);
        connect(m_commonView, &CWatchListCommonView::symbolChangedSignal, this,
                &CcustomizeQuote::onSymbolChangedSlot);
        connect(m_commonView, &CWatchListCommonView::headerClickedSignal, this, &CcustomizeQuote::onHeaderClicked);
    }

    CLoginDataManager* store = CLoginDataManager::instance();
    // A change of symbols alters only counts and rows, so the tabs are updated in place. A change
    // of groups can add or remove tabs and therefore rebuilds the bar.
    connect(store, &CLoginDataManager::updateWatchSymbolSignal, this, &CcustomizeQuote::updataWatchListRowCount);
    connect(store, &CLoginDataManager::UpdateWatchGroupsTitleSignal, this, &CcustomizeQuote::UpdateGroupTiTle);
    connect(store, &CLoginDataManager::updataViewParamSignal, this,
            [this](int code) { updateViewParamSlot(code); });
    connect(UiData::instance(), &UiData::GroupItemTextChangeSignal, this, &CcustomizeQuote::UpdateHeaderText);
}

CcustomizeQuote::~CcustomizeQuote()
{
    LOG_INFO("ui", QStringLiteral("[CcustomizeQuote] delete CcustomizeQuote"));
    // An open name editor commits when its focus goes while the children
    // are destroyed: no announcement may reach this half-destroyed page.
    disconnect(UiData::instance(), nullptr, this, nullptr);
    disconnect(CLoginDataManager::instance(), nullptr, this, nullptr);
    m_timer.stop();
    // When a visible page is destroyed, its own hideEvent no longer runs, because the base
    // destructor does the hiding. The registration has to be taken back here or the manager would
    // keep a pointer to a dead page.
    m_manager->removeWatchListCallback(m_viewId);
}

void CcustomizeQuote::setupUi()
{
    setObjectName(QStringLiteral("CcustomizeQuote"));
    resize(800, 500);

    m_verticalLayout_2 = new QVBoxLayout(this);
    m_verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_verticalLayout_2->setSpacing(0);
    m_verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    m_horizontalLayout_2 = new QHBoxLayout();
    m_horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout_2->setAlignment(Qt::AlignLeft);

    m_OptionalSelectWidget = new QTableWidget(this);
    m_OptionalSelectWidget->setObjectName(QStringLiteral("m_OptionalSelectWidget"));
    m_OptionalSelectWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_OptionalSelectWidget->setMaximumSize(225, 32);
    m_OptionalSelectWidget->setFocusPolicy(Qt::NoFocus);
    m_OptionalSelectWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_OptionalSelectWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_OptionalSelectWidget->setAutoScroll(false);
    // The user cannot start an edit by clicking or typing; an editor opens only through editItem
    // in onReNameOptionSlot.
    m_OptionalSelectWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_OptionalSelectWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_OptionalSelectWidget->setTextElideMode(Qt::ElideRight);
    m_OptionalSelectWidget->horizontalHeader()->setVisible(false);
    m_OptionalSelectWidget->verticalHeader()->setVisible(false);
    m_OptionalSelectWidget->horizontalHeader()->setDefaultSectionSize(kTabWidth);
    m_OptionalSelectWidget->setShowGrid(false);
    // Without mouse tracking cellEntered would come only with a button held down, and the tooltips
    // for cut names would not appear on hovering.
    m_OptionalSelectWidget->setMouseTracking(true);
    m_OptionalSelectWidget->setRowCount(1);
    m_OptionalSelectWidget->setItemDelegate(new CEditItem(m_OptionalSelectWidget));
    m_OptionalSelectWidget->installEventFilter(this);
    m_horizontalLayout_2->addWidget(m_OptionalSelectWidget);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(5);
    m_horizontalLayout->setContentsMargins(5, 6, 0, 6);
    m_MoreButton = new QPushButton(this);
    m_MoreButton->setObjectName(QStringLiteral("m_MoreButton"));
    m_MoreButton->setFixedSize(20, 20);
    m_MoreButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_MoreButton->setFocusPolicy(Qt::NoFocus);
    m_MoreButton->setCheckable(true);
    m_horizontalLayout->addWidget(m_MoreButton);
    m_AddGroupBtn = new QPushButton(this);
    m_AddGroupBtn->setObjectName(QStringLiteral("m_AddGroupBtn"));
    m_AddGroupBtn->setFixedSize(20, 20);
    m_AddGroupBtn->setFocusPolicy(Qt::NoFocus);
    m_horizontalLayout->addWidget(m_AddGroupBtn);
    // With the common style both spacers have no width, so the bar and its buttons ask for less
    // room; with the quote style the second one takes up the remaining width.
    const bool common = m_tableStyle != QuoteStyle;
    m_fixedSpacer = new QSpacerItem(common ? 0 : 40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_expandingSpacer = new QSpacerItem(common ? 0 : 40, 20, common ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                        QSizePolicy::Minimum);
    m_horizontalLayout->addItem(m_fixedSpacer);
    m_horizontalLayout->addItem(m_expandingSpacer);
    m_horizontalLayout_2->addLayout(m_horizontalLayout);

    m_verticalLayout = new QVBoxLayout();
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_verticalLayout_2->addLayout(m_horizontalLayout_2, 1);
    m_verticalLayout_2->addLayout(m_verticalLayout, 20);

    retranslateUi();
    // Connects the on_<object name>_<signal> slots by the names the widgets carry at this moment.
    // It must come before the two buttons are renamed below; connections already made survive the
    // renaming.
    QMetaObject::connectSlotsByName(this);

    // The theme's style sheet draws both buttons by these names.
    m_MoreButton->setObjectName(QStringLiteral("more"));
    m_MoreButton->setChecked(false);
    quotepages::setSelectedProperty(m_MoreButton, false);
    m_AddGroupBtn->setObjectName(QStringLiteral("addgroup"));
}

void CcustomizeQuote::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_MoreButton->setText(QString());
    m_AddGroupBtn->setText(QString());
}

// showEvent registers the page under the id it finds at that time, so the id has to be set before
// the page is shown. The timer gets only its interval here and is started by showEvent; the unique
// connection keeps a repeated call from doubling the polls.
void CcustomizeQuote::setViewId(const QString& viewId)
{
    m_viewId = viewId;
    m_currentGroupId = 0;
    updateWatchListRowCount();
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CcustomizeQuote::onUpdataQuote, Qt::UniqueConnection);
}

QString CcustomizeQuote::tabText(const QString& name, int count)
{
    // The argument is filled into the literal alone, before it joins the name, so a "%1" typed
    // into a group name stays as it is. "Metals" with 3 symbols gives "Metals(3)".
    return name + QStringLiteral("(%1)").arg(count);
}

// Each view saves under its own key, so the settings of one style do not land in the other.
// setViewParam must use the same two keys.
void CcustomizeQuote::getViewParam(QJsonObject& param) const
{
    if (m_commonView)
        m_commonView->getViewParam(param, QStringLiteral("watchListCommon"));
    else
        m_quoteView->getViewParam(param, QStringLiteral("watchListQuot"));
}

void CcustomizeQuote::setViewParam(const QJsonObject& param)
{
    if (param.isEmpty())
        return;
    if (m_commonView)
        m_commonView->setViewParam(param, QStringLiteral("watchListCommon"));
    else
        m_quoteView->setViewParam(param, QStringLiteral("watchListQuot"));
}

void CcustomizeQuote::onHotkeyTrigger(int id)
{
    // Only a page on screen reacts, so one key press does not delete or switch on hidden pages as
    // well.
    if (!isVisible())
        return;
    if (id == 17) {
        if (m_commonView)
            m_commonView->onDeleteOptionalSlot();
        else
            m_quoteView->onDeleteOptionalSlot();
    } else if (id == 18) {
        selectNextGroup();
    }
}

void CcustomizeQuote::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    // A null runner is replaced by a default one, which lets runBox and openAddDialog use m_runner
    // without a check.
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}

// ---------------------------------------------------------------- table

void CcustomizeQuote::tableClearData()
{
    if (m_commonView)
        m_commonView->clearData();
    else
        m_quoteView->clearData();
}

void CcustomizeQuote::tableSetRowCount(int count)
{
    // Unlike the methods that assume a view, this one and tableVisibleRowRange do nothing when
    // neither view exists yet.
    if (m_commonView)
        m_commonView->setRowCount(count);
    else if (m_quoteView)
        m_quoteView->setRowCount(count);
}

void CcustomizeQuote::tableVisibleRowRange(int& first, int& end) const
{
    if (m_commonView)
        m_commonView->visibleRowRange(first, end);
    else if (m_quoteView)
        m_quoteView->visibleRowRange(first, end);
}

void CcustomizeQuote::updateWatchListData(const QMap<int, WatchListDisplayData>& rows)
{
    if (m_commonView)
        m_commonView->updateRows(rows, m_currentGroupId);
    else
        m_quoteView->updateRows(rows, m_currentGroupId);
}

void CcustomizeQuote::updateWatchListRowCount()
{
    // The tabs come first because they also set the table's row count, and onUpdataQuote then
    // takes its visible range from that table.
    refreshGroupTabs();
    onUpdataQuote();
}

void CcustomizeQuote::onUpdataQuote()
{
    int first = -1;
    int end = -1;
    tableVisibleRowRange(first, end);
    // Without an id the manager has nothing to file the query under. The timer runs this every
    // kPollMs, so scrolling is followed by a query for the newly visible rows within about a
    // quarter of a second.
    if (m_viewId.isEmpty())
        return;
    m_manager->queryWatchList(m_viewId, QStringLiteral("NULL"), first, end, m_currentGroupId);
}

void CcustomizeQuote::onHeaderClicked(int column, int order)
{
    // Rows are not reordered here; the manager sorts the group on behalf of this view id.
    m_manager->sortWatchList(m_viewId, m_currentGroupId, column, order);
}

void CcustomizeQuote::updataWatchListRowCount()
{
    updateWatchListRowCount();
}

void CcustomizeQuote::updateViewParamSlot(const int& code)
{
    if (code == CLoginDataManager::Section_WatchLis)
        updateWatchListRowCount();
}

// ---------------------------------------------------------------- tabs

void CcustomizeQuote::rebuildGroupTabs()
{
    // Rebuilds the tabs and the m_tabs map from the store. The quote style gives every group a
    // tab, while the common style shows as many as the page width allows and leaves the rest to
    // the more button. Tabs get the stored group names, so callers follow up with
    // updateDefaultGroupTitle.
    QTableWidget* bar = m_OptionalSelectWidget;
    m_groups = readGroups();
    m_tabs.clear();
    auto addTab = [this, bar](int column, const WatchGroupInfo& group) {
        const int count = group.watchList.size();
        auto* item = new QTableWidgetItem(tabText(group.groupName, count));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Keeps the bare name beside the count, because the item's text holds both and renaming
        // needs the name alone. Map and items must be filled together, as clicks are resolved
        // through the map.
        m_tabs.append(GroupTabInfo{0, column, group.groupId, group.groupName, count});
        bar->setMaximumHeight(32);
        bar->setItem(0, column, item);
    };

    if (m_tableStyle != QuoteStyle) {
        bar->clear();
        bar->setRowCount(1);
        m_MoreButton->show();
        const int w = m_pageWidth;
        if (w < 160) {
            // The formula gives 1 from 160 on; below it two tabs still show.
            m_visibleTabCount = 2;
            // The width limits set in these branches are provisional; the final ones follow from n
            // further down.
            bar->setMinimumWidth(160);
        } else if (w > 762) {
            // At 762 the formula below still gives 712 / 80 = 8 tabs; from 763 on all nine are
            // allowed, 720 pixels in total.
            m_visibleTabCount = kMaxGroups;
            bar->setMaximumWidth(kMaxGroups * kTabWidth);
            m_MoreButton->hide();
        } else {
            m_visibleTabCount = (w - 50) / kTabWidth;
        }
        // At a page width of 400 the formula gives 350 / 80 = 4. Six groups then get four tabs, a
        // bar of 320 pixels and the more button; three groups get three tabs, 240 pixels and no
        // button. m_visibleTabCount stays 4 in that case, which on_m_MoreButton_clicked reads as
        // nothing left to list.
        int n = m_visibleTabCount;
        if (n >= m_groups.size()) {
            n = m_groups.size();
            m_MoreButton->hide();
        }
        bar->setMinimumWidth(n * kTabWidth);
        bar->setMaximumWidth(n * kTabWidth);
        bar->setColumnCount(n);
        m_MoreButton->move(bar->geometry().right() + 5, m_MoreButton->y());
        for (int i = 0; i < n; ++i)
            addTab(i, m_groups.at(i));
        markCurrentTab();
        return;
    }

    for (int i = 0; i < m_groups.size(); ++i) {
        bar->setColumnCount(i + 1);
        addTab(i, m_groups.at(i));
    }
    // Fewer groups than before: the columns of the gone ones go too.
    bar->setColumnCount(m_groups.size());
    bar->setMaximumWidth(m_groups.size() * kTabWidth);
    // The left-aligned bar row gives the bar no more than its minimum:
    // every tab must show.
    bar->setMinimumWidth(m_groups.size() * kTabWidth);
    m_MoreButton->hide();
    markCurrentTab();
}

// If the current group has no tab, no tab stays selected, and delete and rename then find no item
// until the user selects one.
void CcustomizeQuote::markCurrentTab()
{
    // A rebuilt bar (a resize, a group change elsewhere) keeps showing which
    // group the table holds.
    for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
        if (QTableWidgetItem* item = m_OptionalSelectWidget->item(tab.row, tab.column))
            item->setSelected(tab.groupId == m_currentGroupId);
    }
}

void CcustomizeQuote::updateDefaultGroupTitle()
{
    m_groups = readGroups();
    for (const WatchGroupInfo& group : qAsConst(m_groups)) {
        // The group of type 1 for market "all" shows a translated caption in place of its stored
        // name, for example "All(12)". Rebuilding and refreshing write the stored name, so this
        // has to run after them.
        if (group.watchGroupType != 1 || group.market != QLatin1String("all"))
            continue;
        for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
            if (tab.groupId != group.groupId)
                continue;
            if (QTableWidgetItem* item = m_OptionalSelectWidget->item(tab.row, tab.column))
                item->setText(tr("All(%1)").arg(group.watchList.size()));
        }
    }
}

// Updates texts, selection and row count of the tabs that exist. It neither adds nor removes tabs;
// that takes rebuildGroupTabs.
void CcustomizeQuote::refreshGroupTabs()
{
    m_groups = readGroups();
    if (m_tabs.isEmpty())
        return;
    for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
        const WatchGroupInfo* group = findGroup(m_groups, tab.groupId);
        QTableWidgetItem* item = m_OptionalSelectWidget->item(tab.row, tab.column);
        if (!group || !item)
            continue;
        item->setText(tabText(group->groupName, group->watchList.size()));
        if (group->groupId == m_currentGroupId) {
            item->setSelected(true);
            m_currentGroupCount = group->watchList.size();
        } else {
            item->setSelected(false);
        }
    }
    updateDefaultGroupTitle();
    tableSetRowCount(m_currentGroupCount);
    // A group chosen in the more pop-up has no tab of its own.
    if (m_currentGroupId > m_tabs.last().groupId) {
        if (const WatchGroupInfo* group = findGroup(m_groups, m_currentGroupId))
            m_currentGroupCount = group->watchList.size();
        tableSetRowCount(m_currentGroupCount);
    }
}

void CcustomizeQuote::UpdateGroupTiTle()
{
    rebuildGroupTabs();
    updateDefaultGroupTitle();
}

// ---------------------------------------------------------------- choosing

void CcustomizeQuote::chooseGroup(int groupId)
{
    // The old rows go first, so none of them remains under the newly chosen tab.
    tableClearData();
    const WatchGroupInfo* group = findGroup(m_groups, groupId);
    if (!group)
        return;
    m_currentGroupId = group->groupId;
    m_currentGroupCount = group->watchList.size();
    // Copied before the refresh, which reads m_groups anew: group dangles after it, and
    // m_currentGroupCount may have changed.
    const int count = m_currentGroupCount;
    updateWatchListRowCount();
    // The refresh has asked only for the visible rows; this query spans the group from 0 to its
    // full count.
    if (!m_viewId.isEmpty())
        m_manager->queryWatchList(m_viewId, QStringLiteral("NULL"), 0, count, groupId);
}

void CcustomizeQuote::on_m_OptionalSelectWidget_cellClicked(int row, int column)
{
    m_groups = readGroups();
    // The position is looked up in the map instead of being used as an index into m_groups, since
    // the store may have changed after the bar was built.
    for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
        if (tab.row == row && tab.column == column) {
            chooseGroup(tab.groupId);
            return;
        }
    }
}

void CcustomizeQuote::MenuGroupIdClick(int groupId)
{
    m_groups = readGroups();
    chooseGroup(groupId);
}

void CcustomizeQuote::selectNextGroup()
{
    if (m_OptionalSelectWidget->columnCount() < 2)
        return;
    m_groups = readGroups();
    if (m_groups.isEmpty())
        return;
    int p = -1;
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).groupId == m_currentGroupId)
            p = i;
    }
    // Walks the whole group list, so it also reaches groups without a tab. With three groups,
    // index 1 leads to 2 and index 2 back to 0; a current group that is no longer listed leads to
    // 0 as well.
    const int next = (p < 0 || p + 1 >= m_groups.size()) ? 0 : p + 1;
    MenuGroupIdClick(m_groups.at(next).groupId);
}

void CcustomizeQuote::on_m_MoreButton_clicked(bool)
{
    if (m_MoreButton->isHidden())
        return;
    m_groups = readGroups();
    if (m_visibleTabCount >= m_groups.size())
        return;
    auto* more = new MoreGroupWidget(this);
    more->updateList(m_currentGroupId, m_visibleTabCount);
    connect(more, &MoreGroupWidget::CuurentgroupIdSignalChanged, this, &CcustomizeQuote::MenuGroupIdClick);
    // A pop-up window: screen coordinates.
    more->move(QCursor::pos());
    more->show();
}

void CcustomizeQuote::on_m_OptionalSelectWidget_cellEntered(int row, int column)
{
    QTableWidgetItem* item = m_OptionalSelectWidget->item(row, column);
    if (!item)
        return;
    const QString text = item->text();
    // The tip appears only when the text hardly fits its column. In a column of 80 pixels a text
    // of 70 needs 78 and gets none, while one of 75 needs 83 and gets the tip.
    if (fontMetrics().horizontalAdvance(text) + 8 < m_OptionalSelectWidget->columnWidth(column))
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), plainTip(text), m_OptionalSelectWidget);
}

// ---------------------------------------------------------------- group edits

int CcustomizeQuote::runBox(int type, const QString& title, const QString& text)
{
    // The box runs an event loop in which it may be destroyed, for instance along with its parent.
    // The guarded pointer is then null and the delete does nothing instead of freeing it twice.
    QPointer<CommonMessageBox> box = new CommonMessageBox(type, title, text, this);
    const int result = m_runner->exec(box);
    delete box.data();
    return result;
}

void CcustomizeQuote::openAddDialog(const QString& tip)
{
    auto* dialog = new AddGroupNameConfigDialog(this);
    // The name arrives later through this signal, not as a return value. AddGroupName may call
    // back here with a tip, so a duplicate name opens a fresh dialog.
    connect(dialog, &AddGroupNameConfigDialog::confirmSettingChanged, this, &CcustomizeQuote::AddGroupName);
    if (!tip.isEmpty())
        dialog->setTipText(tip);
    m_runner->show(dialog);
}

void CcustomizeQuote::on_m_AddGroupBtn_clicked()
{
    m_groups = readGroups();
    if (m_groups.size() < kMaxGroups)
        openAddDialog(QString());
    else
        runBox(1, tr("Tip"), tr("Only eight groups can be added !"));
}

void CcustomizeQuote::onAddOptionalSlot()
{
    openAddDialog(QString());
}

void CcustomizeQuote::AddGroupName(QString name)
{
    m_groups = readGroups();
    // Another page may have added a group while the dialog was open, and
    // the store checks no limit.
    if (m_groups.size() >= kMaxGroups) {
        runBox(1, tr("Tip"), tr("Only eight groups can be added !"));
        return;
    }
    for (const WatchGroupInfo& group : qAsConst(m_groups)) {
        // Names are compared exactly, including case and spaces; renameChecked instead ignores
        // surplus spaces.
        if (group.groupName == name) {
            openAddDialog(tr("Duplicate naming, Please enter a group name "));
            return;
        }
    }
    CLoginDataManager::instance()->addWatchGroup(name);
    // Brings the present tabs up to date; the new group gets a tab only at the next
    // rebuildGroupTabs.
    refreshGroupTabs();
}

QTableWidgetItem* CcustomizeQuote::selectedTabItem() const
{
    const QList<QTableWidgetItem*> selected = m_OptionalSelectWidget->selectedItems();
    if (selected.isEmpty()) {
        LOG_INFO("ui", QStringLiteral("[CcustomizeQuote] current Selection is NULL"));
        return nullptr;
    }
    return selected.first();
}

void CcustomizeQuote::onDeleteOptionalSlot()
{
    const QTableWidgetItem* item = selectedTabItem();
    if (!item)
        return;
    m_groups = readGroups();
    const int column = item->column();
    const GroupTabInfo* tab = nullptr;
    for (const GroupTabInfo& t : qAsConst(m_tabs)) {
        if (t.column == column)
            tab = &t;
    }
    if (!tab)
        return;
    // Only the copied id is used from here on: while the question is open the tabs may be rebuilt,
    // and tab and group would point into replaced lists.
    const int groupId = tab->groupId;
    const WatchGroupInfo* group = findGroup(m_groups, groupId);
    if (isDefaultGroup(groupId, group)) {
        LOG_INFO("ui", QStringLiteral("[CcustomizeQuote] the default group is not deleted"));
        return;
    }
    const int count = group ? group->watchList.size() : 0;
    // An empty group is deleted without a question. For the others any result but Accepted keeps
    // the group.
    if (count != 0
        && runBox(0, tr("Question"),
                  tr("Do you want to delete Groups?After the group is deleted, the self selection in the group "
                     "will only exist in the default group"))
               != QDialog::Accepted)
        return;
    // The page moves to the first tab while the group still exists, so the refresh after the
    // deletion does not work with a current id the store has dropped.
    if (groupId == m_currentGroupId) {
        m_currentGroupId = 0;
        on_m_OptionalSelectWidget_cellClicked(0, 0);
    }
    CLoginDataManager::instance()->deleteWatchGroup(groupId);
    refreshGroupTabs();
}

void CcustomizeQuote::onReNameOptionSlot()
{
    QTableWidgetItem* item = selectedTabItem();
    if (!item)
        return;
    // The editor starts from the item's text, so "Metals(3)" is first reduced to "Metals";
    // otherwise the count would become part of the new name.
    for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
        if (tab.column == item->column())
            item->setText(tab.groupName);
    }
    m_OptionalSelectWidget->editItem(item);
    // Marks the rename as this page's own. UpdateHeaderText checks it, because the signal also
    // reaches pages that did not start the edit.
    m_renameOwner = m_viewId;
}

void CcustomizeQuote::UpdateHeaderText(const QModelIndex& index, const QString name)
{
    // The owner id shows that this page started a rename, the model that the edited cell lies in
    // its own bar. With either missing the page just redraws its tabs.
    const bool mine = index.isValid() && !m_renameOwner.isEmpty() && m_renameOwner == m_viewId
        && index.model() == m_OptionalSelectWidget->model();
    // Whatever the outcome, this page's rename has ended: a second
    // announcement (focus leaving the editor commits again) does nothing.
    if (!m_renameOwner.isEmpty() && index.isValid())
        m_renameOwner.clear();
    if (!mine) {
        rebuildGroupTabs();
        updateDefaultGroupTitle();
        return;
    }
    // The announcement comes from inside the editor's commit: the bar is
    // rebuilt and boxes open once the editor has closed.
    const int row = index.row();
    const int column = index.column();
    // Row, column and name are copied because the index does not outlive the rebuild. Passing this
    // as the context drops the call if the page is destroyed first. The rebuild also replaces the
    // typed text with the stored name, so a refused rename leaves no trace.
    QTimer::singleShot(0, this, [this, row, column, name] {
        rebuildGroupTabs();
        updateDefaultGroupTitle();
        renameChecked(row, column, name);
    });
}

// Puts name and count back from the map, without asking the store; the default group's translated
// caption is then restored on top.
void CcustomizeQuote::restoreTabText(int column)
{
    for (const GroupTabInfo& tab : qAsConst(m_tabs)) {
        if (tab.column != column)
            continue;
        if (QTableWidgetItem* item = m_OptionalSelectWidget->item(tab.row, tab.column))
            item->setText(tabText(tab.groupName, tab.symbolCount));
    }
    updateDefaultGroupTitle();
}

void CcustomizeQuote::renameChecked(int row, int column, const QString& name)
{
    const GroupTabInfo* tab = nullptr;
    for (const GroupTabInfo& t : qAsConst(m_tabs)) {
        if (t.row == row && t.column == column)
            tab = &t;
    }
    // The bar was rebuilt: the group may be gone or have no tab here now.
    if (!tab)
        return;
    // A copy, since a box or the store call may lead to a rebuild of m_tabs, into which tab
    // points.
    const GroupTabInfo found = *tab;
    m_groups = readGroups();
    const WatchGroupInfo* group = findGroup(m_groups, found.groupId);
    if (isDefaultGroup(found.groupId, group)) {
        LOG_INFO("ui", QStringLiteral("[CcustomizeQuote] the default group is not renamed"));
        restoreTabText(column);
        return;
    }
    // Closing either box in any way counts as OK: the old name stays.
    if (name.simplified().isEmpty()) {
        runBox(1, tr("Tip"), tr("Group name is empty !"));
        restoreTabText(column);
        return;
    }
    const QString wanted = name.simplified();
    for (const WatchGroupInfo& other : qAsConst(m_groups)) {
        // Both names are compared with their spaces simplified, so " My  List " clashes with "My
        // List". The group itself is left out, which lets an unchanged name pass. The store
        // receives the name as typed, not the simplified form.
        if (other.groupId != found.groupId && other.groupName.simplified() == wanted) {
            runBox(1, tr("Tip"), tr("Duplicate group name !"));
            restoreTabText(column);
            return;
        }
    }
    CLoginDataManager::instance()->renameWatchGroup(found.groupId, name);
    refreshGroupTabs();
}

// ---------------------------------------------------------------- display

void CcustomizeQuote::onDisplayQuoteoffer(const QString& symbol)
{
    emit displayQuoteSignal(QVariant::fromValue(SymbolMsg{symbol, 0}), ky_quote::WatchListView);
}

void CcustomizeQuote::onDisplayTradeLaoutClicked(const QString& symbol)
{
    emit displayTradeLaoutSignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void CcustomizeQuote::onSymbolChangedSlot(const QString& symbol)
{
    emit symbolChangedSignal(symbol);
}

// ---------------------------------------------------------------- events

bool CcustomizeQuote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_OptionalSelectWidget && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        m_groups = readGroups();
        const QList<QTableWidgetItem*> selected = m_OptionalSelectWidget->selectedItems();
        // The menu is told whether a tab other than the first is selected and whether the group
        // limit is reached.
        const bool otherThanFirst = !selected.isEmpty() && selected.first()->column() != 0;
        auto* menu = new OptionalGroupMenu(this);
        // popup returns at once, so the menu has to free itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu, &OptionalGroupMenu::deleteGroupsSignal, this, &CcustomizeQuote::onDeleteOptionalSlot);
        connect(menu, &OptionalGroupMenu::addGroupsSignal, this, &CcustomizeQuote::onAddOptionalSlot);
        connect(menu, &OptionalGroupMenu::ReNameSignal, this, &CcustomizeQuote::onReNameOptionSlot);
        menu->initMenu(otherThanFirst, m_groups.size() >= kMaxGroups);
        menu->popup(menuEvent->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CcustomizeQuote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_manager->addWatchListCallback(m_viewId, this);
    m_groups = readGroups();
    // The first symbol of the first group is announced once in the page's life. While that group
    // is empty the flag stays unset, so a later show can still do it; the other shows send an
    // empty symbol.
    if (!m_firstSymbolSent && !m_groups.isEmpty() && !m_groups.first().watchList.isEmpty()) {
        m_firstSymbolSent = true;
        onDisplayQuoteoffer(m_groups.first().watchList.first().symbol);
    } else {
        onDisplayQuoteoffer(QString());
    }
    if (!m_timer.isActive())
        m_timer.start();
}

void CcustomizeQuote::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden page neither receives rows nor polls; showEvent takes up both again.
    m_manager->removeWatchListCallback(m_viewId);
    if (m_timer.isActive())
        m_timer.stop();
}

void CcustomizeQuote::resizeEvent(QResizeEvent* event)
{
    // Stored before the rebuild, which derives the number of tabs in the common style from this
    // width.
    m_pageWidth = event->size().width();
    rebuildGroupTabs();
    updateDefaultGroupTitle();
    QWidget::resizeEvent(event);
}

void CcustomizeQuote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The caption of the default group is the one translated tab text, so the bar needs no
        // rebuild. The view has its own texts and is told separately.
        updateDefaultGroupTitle();
        if (m_commonView)
            m_commonView->retranslate();
        else if (m_quoteView)
            m_quoteView->retranslate();
        return;
    }
    QWidget::changeEvent(event);
}
