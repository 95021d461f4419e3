#pragma once
// The watch-list page: a one-row bar of group tabs (with an add button and,
// in the common style, a "more" button) over one table of live quotes of the
// chosen group. The page never changes the groups itself: it re-reads the
// store's copy and asks for changes through the store's signals.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "QuoteViewId.h"
#include "UiMarketCallbacks.h"
#include "WatchRecords.h"

class CDialogRunner;
class CWatchListCommonView;
class CWatchListQuoteView;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class UiMarketDataManage;
class UiMsgNotifyManage;

// One tab of the group bar.
struct GroupTabInfo
{
    int row = 0;
    int column = 0;
    int groupId = 0;
    QString groupName;  // the stored name, without the count
    int symbolCount = 0;
};

class CcustomizeQuote : public QWidget, public UiWatchListDataCallBack
{
    Q_OBJECT
public:
    enum TableStyle : int { CommonStyle = 1, QuoteStyle = 2 };

    // tableStyle 2: the quote style (every group a tab, 20 columns); any
    // other value: the common style (the tabs that fit, a "more" pop-up).
    // The bridge and the notifier: the process-wide ones when null.
    explicit CcustomizeQuote(QWidget* parent = nullptr, int tableStyle = QuoteStyle,
                             UiMarketDataManage* manager = nullptr, UiMsgNotifyManage* notifier = nullptr);
    ~CcustomizeQuote() override;

    // Once, right after construction.
    void setViewId(const QString& viewId);
    void getViewParam(QJsonObject& param) const;
    void setViewParam(const QJsonObject& param);
    // 17: delete the selected symbols; 18: the next group. Only while visible.
    void onHotkeyTrigger(int id);
    // How the page's own message boxes run (tests answer them at once).
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

    void updateWatchListData(const QMap<int, WatchListDisplayData>& rows) override;
    void updateWatchListRowCount() override;

    // For the owner and the tests.
    QString viewId() const { return m_viewId; }
    int tableStyle() const { return m_tableStyle; }
    int currentGroupId() const { return m_currentGroupId; }
    int currentGroupCount() const { return m_currentGroupCount; }
    int visibleTabCount() const { return m_visibleTabCount; }
    QString renameOwner() const { return m_renameOwner; }
    QList<GroupTabInfo> tabs() const { return m_tabs; }
    QTableWidget* tabBar() const { return m_OptionalSelectWidget; }
    QPushButton* moreButton() const { return m_MoreButton; }
    QPushButton* addGroupButton() const { return m_AddGroupBtn; }
    CWatchListCommonView* commonView() const { return m_commonView; }
    CWatchListQuoteView* quoteView() const { return m_quoteView; }
    const QTimer& refreshTimer() const { return m_timer; }

signals:
    void displayQuoteSignal(QVariant var, ky_quote::QuoteViewId viewID);
    void displayTradeLaoutSignal(QVariant var);
    void symbolChangedSignal(const QString& symbol);

public slots:
    void UpdateGroupTiTle();
    void UpdateHeaderText(const QModelIndex& index, const QString name);
    void onDisplayTradeLaoutClicked(const QString& symbol);
    void onDisplayQuoteoffer(const QString& symbol);
    void onSymbolChangedSlot(const QString& symbol);
    void onUpdataQuote();
    void onDeleteOptionalSlot();
    void onAddOptionalSlot();
    void onReNameOptionSlot();
    void AddGroupName(QString name);
    void on_m_OptionalSelectWidget_cellEntered(int row, int column);
    void on_m_OptionalSelectWidget_cellClicked(int row, int column);
    void on_m_MoreButton_clicked(bool checked);
    void MenuGroupIdClick(int groupId);
    void on_m_AddGroupBtn_clicked();
    void onHeaderClicked(int column, int order);
    void updataWatchListRowCount();
    void updateViewParamSlot(const int& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void rebuildGroupTabs();
    void updateDefaultGroupTitle();
    void refreshGroupTabs();
    void markCurrentTab();
    void selectNextGroup();
    void chooseGroup(int groupId);
    void openAddDialog(const QString& tip);
    // The first selected tab; none logs and gives null.
    QTableWidgetItem* selectedTabItem() const;
    void renameChecked(int row, int column, const QString& name);
    void restoreTabText(int column);
    int runBox(int type, const QString& title, const QString& text);
    void tableClearData();
    void tableSetRowCount(int count);
    void tableVisibleRowRange(int& first, int& end) const;
    static QString tabText(const QString& name, int count);

    // form
    QVBoxLayout* m_verticalLayout_2 = nullptr;
    QHBoxLayout* m_horizontalLayout_2 = nullptr;
    QTableWidget* m_OptionalSelectWidget = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QPushButton* m_MoreButton = nullptr;
    QPushButton* m_AddGroupBtn = nullptr;
    QSpacerItem* m_fixedSpacer = nullptr;
    QSpacerItem* m_expandingSpacer = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;

    CWatchListCommonView* m_commonView = nullptr;
    CWatchListQuoteView* m_quoteView = nullptr;
    QString m_viewId;
    QTimer m_timer;
    int m_currentGroupId = 0;
    int m_currentGroupCount = 0;
    QList<GroupTabInfo> m_tabs;
    QList<WatchGroupInfo> m_groups;
    int m_tableStyle = QuoteStyle;
    QString m_renameOwner;
    int m_visibleTabCount = 0;
    int m_pageWidth = 0;
    bool m_firstSymbolSent = false;

    UiMarketDataManage* m_manager = nullptr;
    UiMsgNotifyManage* m_notifier = nullptr;
    std::shared_ptr<CDialogRunner> m_runner;
};
