#include "CustomizeQuote.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DialogRunner.h"
#include "QuotePagesCommon.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"

CcustomizeQuote::CcustomizeQuote(QWidget* parent, int tableStyle, UiMarketDataManage* manager,
                                 UiMsgNotifyManage* notifier)
    : QWidget(parent)
    , m_tableStyle(tableStyle)
    , m_manager(quotepages::marketBridge(manager))
    , m_notifier(notifier)
    , m_runner(std::make_shared<CDialogRunner>())
{
    setupUi();
}

CcustomizeQuote::~CcustomizeQuote() = default;

void CcustomizeQuote::setupUi()
{
    m_verticalLayout_2 = new QVBoxLayout(this);
    m_OptionalSelectWidget = new QTableWidget(this);
    m_MoreButton = new QPushButton(this);
    m_AddGroupBtn = new QPushButton(this);
}

void CcustomizeQuote::retranslateUi() {}
void CcustomizeQuote::setViewId(const QString& viewId) { m_viewId = viewId; }
void CcustomizeQuote::getViewParam(QJsonObject&) const {}
void CcustomizeQuote::setViewParam(const QJsonObject&) {}
void CcustomizeQuote::onHotkeyTrigger(int) {}
void CcustomizeQuote::setDialogRunner(std::shared_ptr<CDialogRunner> runner)
{
    m_runner = runner ? std::move(runner) : std::make_shared<CDialogRunner>();
}
void CcustomizeQuote::updateWatchListData(const QMap<int, WatchListDisplayData>&) {}
void CcustomizeQuote::updateWatchListRowCount() {}
void CcustomizeQuote::UpdateGroupTiTle() {}
void CcustomizeQuote::UpdateHeaderText(const QModelIndex&, const QString) {}
void CcustomizeQuote::onDisplayTradeLaoutClicked(const QString&) {}
void CcustomizeQuote::onDisplayQuoteoffer(const QString&) {}
void CcustomizeQuote::onSymbolChangedSlot(const QString&) {}
void CcustomizeQuote::onUpdataQuote() {}
void CcustomizeQuote::onDeleteOptionalSlot() {}
void CcustomizeQuote::onAddOptionalSlot() {}
void CcustomizeQuote::onReNameOptionSlot() {}
void CcustomizeQuote::AddGroupName(QString) {}
void CcustomizeQuote::on_m_OptionalSelectWidget_cellEntered(int, int) {}
void CcustomizeQuote::on_m_OptionalSelectWidget_cellClicked(int, int) {}
void CcustomizeQuote::on_m_MoreButton_clicked(bool) {}
void CcustomizeQuote::MenuGroupIdClick(int) {}
void CcustomizeQuote::on_m_AddGroupBtn_clicked() {}
void CcustomizeQuote::onHeaderClicked(int, int) {}
void CcustomizeQuote::updataWatchListRowCount() {}
void CcustomizeQuote::updateViewParamSlot(const int&) {}
bool CcustomizeQuote::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void CcustomizeQuote::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void CcustomizeQuote::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }
void CcustomizeQuote::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void CcustomizeQuote::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
void CcustomizeQuote::rebuildGroupTabs() {}
void CcustomizeQuote::updateDefaultGroupTitle() {}
void CcustomizeQuote::refreshGroupTabs() {}
void CcustomizeQuote::selectNextGroup() {}
void CcustomizeQuote::chooseGroup(int) {}
void CcustomizeQuote::openAddDialog(const QString&) {}
void CcustomizeQuote::renameChecked(int, int, const QString&) {}
void CcustomizeQuote::restoreTabText(int) {}
int CcustomizeQuote::runBox(int, const QString&, const QString&) { return 0; }
void CcustomizeQuote::tableClearData() {}
void CcustomizeQuote::tableSetRowCount(int) {}
void CcustomizeQuote::tableVisibleRowRange(int&, int&) const {}
QString CcustomizeQuote::tabText(const QString& name, int count) { return name + QStringLiteral("(%1)").arg(count); }
