#pragma once
// The workspace of the main window's Trade page: a tab widget whose tabs are
// tab pages, each an MDI area of mini views registered under the page's
// template id. It adds, names, selects and closes tabs (at most six, floating
// windows made from tabs included), creates views from the ToolBox palette
// and, through the view-creator registry, from templates, places new views,
// drags a tab out into a floating window and docks it back, and keeps the
// palette beside it.
//
// The template operations (load, save, backup, restore) live in
// CustomTabTemplates.cpp, the floating-window operations in
// CustomTabFloating.cpp and the hot-key routing in CustomTabHotkeys.cpp.
#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <QRect>
#include <QTabWidget>
#include <QVariant>

#include "BaseConfig.h"

class CCustomButtonsWidget;
class CCustomTabPopup;
class CDialogRunner;
class CCustomTabPage;
class CCustomTradeTabBar;
class CustomTool;
class MiniCustomView;
class QPushButton;
namespace workspacetemplate {
struct Edges;
}

class CCustomTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 6;
    // A stored template holds at most this many views; more are skipped.
    static constexpr int kMaxTemplateViews = 64;

    // The parent (the main window) becomes the dialog parent of the views.
    explicit CCustomTabWidget(QWidget* parent = nullptr);
    ~CCustomTabWidget() override;

    // ---- called by the main window ----
    // Rebuilds every tab from the tab backup, or the default tab from the
    // built-in templates.
    void restoreTabsLayout();
    // The first built-in layout the user may use, in a new "Trade" tab.
    void restoreBuiltInLayout();
    // Writes the tab backup; with closing true also closes every view.
    // Emits closeSignal(closing), which the floating windows answer.
    void saveTabsLayout(bool closing);
    // Hides and deletes the palette, saves with closing true and closes.
    void closeWorkspace();
    // Hides the palette but keeps it marked open.
    void hideToolBox();
    // Shows the palette again when it is marked open.
    void restoreToolBox();
    // The variant holds a SymbolMsg for every view of the current template.
    void sendKeyboardSymbol(const QVariant& msg);

    // ---- used by the template and floating-window operations ----
    // Adds a tab and makes it current; "Module <id>" for an empty name. Null
    // (with the limit tip) when six tabs and floating windows exist.
    CCustomTabPage* addTemplateTab(const QString& name);
    // A new view of the kind with the current page as parent, or null: a kind
    // that needs right 22 for a user without it (silently), or a kind no
    // library registered (with an ERROR line).
    MiniCustomView* createView(int viewType);
    // Puts the view into the current page, no larger than the page (its
    // minimum size permitting) and centred on it, shows it
    // and, when activate, raises and focuses it.
    void placeView(MiniCustomView* view, bool activate);
    // Fills the current tab from a template (names the tab after it). With
    // fillPage the layout is scaled to fill the page (the built-in
    // templates); otherwise each view keeps its place, moved and sized only
    // as far as it must to lie on the page.
    void loadTemplateViews(const QJsonObject& templateObject, bool builtIn, bool fillPage = false);
    // Moves the page into a floating window with the given frame, placed
    // whole on a screen (floatingPlace).
    void popOutTab(QWidget* page, const QRect& geometry);
    // The one placement of a floating window: on the available screen area
    // the frame overlaps most, no larger than it, at least the window's
    // minimum size.
    static QRect floatingPlace(const workspacetemplate::Edges& edges);
    // Closes every floating window with its views (they count no more).
    void closeFloatingWindows();
    QList<CCustomTabPopup*> floatingWindows() const;

    CCustomTradeTabBar* customTabBar() const { return m_tabBar; }
    CCustomButtonsWidget* cornerButtons() const { return m_buttons; }
    QPushButton* addTabButton() const { return m_addButton; }
    CustomTool* toolBox() const;
    CCustomTabPage* currentPage() const;
    int currentTemplateId() const { return m_currentTemplateId; }
    // Tabs plus floating windows made from tabs.
    int tabCount() const { return m_tabCount; }
    bool isToolBoxOpen() const { return m_toolOpen; }
    QWidget* dialogParent() const { return m_dialogParent; }
    // The end of a tab's drag: outside the tab strip (and with two tabs or
    // more) the page pops out under the cursor.
    void onDragFinished(QWidget* page);
    // The tab strip as it is drawn, across the workspace's width behind the
    // tabs, the add button and the corner buttons (workspace coordinates):
    // a floating window dropped anywhere on it docks.
    QRect tabStripRect() const;
    // Tells the user which views a built-in template left out because the
    // page is too small for them (their palette names).
    void tellLeftOutViews(const QStringList& kinds);
    // True when a kind needs right 22 (bits 10, 16, 22, 23, 26, 27).
    static bool needsTradeRight(int viewType);
    // Greys the palette buttons of kinds no library registered (again): the
    // registrations of a test or a late library.
    void refreshToolBoxKinds();
    // How the workspace's questions run; null: modally.
    void setDialogRunner(std::shared_ptr<CDialogRunner> runner);

signals:
    void closeSignal(bool closing);

public slots:
    void on_btnAddTemplate();
    void on_btnCustomTool();
    void on_btnSaveTemplate();
    void on_btnTemplateManage();
    void on_dragOutView(int index);
    void onTabBarResize(int width);
    void on_selectView(int index);
    void onTabCloseRequested(int index);
    void onUseCommonTemplateSlot(QString key);
    void onSaveTemplate(QString name, QString remark);
    void onUseTemplate(QString name);
    // A user's template chosen in the tab's template menu: asks first, like
    // a built-in one, when the tab holds views.
    void onUseTemplateFromMenu(QString name);
    void onDeleteTemplate(QString name);
    void onPopupMoveSlot(QPoint globalPos);
    void dockPopup(QPoint globalPos);
    void onPopupClosed();
    void updateViewParamSlot(const int& id);
    void mousEventStateSlot();
    void onHotkeyTrigger(BaseConfig::HotKeyFunType hotkey);

    // The palette's create-view slots.
    void buttonClickCreatMiniQuotView();
    void buttonClickCreatTradingView();
    void buttonClickCreatCurrentOrderView();
    void buttonClickCreatHisOrderView();
    void buttonClickCreatQuotChartsView();
    void buttonClickCreatAccountView();
    void buttonClickCreatPositionView();
    void buttonClickCreatOneClickTradeView();
    void buttonClickCreatMiniQuotOptionView();
    void buttonClickCreatMiniClockView();
    void buttonClickAlgoTradeView();
    void buttonClickOptionalView();
    void buttonClickCreatComboTradeView();
    void buttonClickCreatOrderDepthView();
    void buttonClickCreatTickChartView();
    void buttonClosePositionViewtView();
    void buttonChartTradeView();
    void buttonFlashOrderView();
    void buttonAccountTradeView();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // "Module <n>" with the first n from `from` on that no tab is named.
    QString unusedModuleName(int from) const;
    // True when the current tab has no view or the user agrees to replace them.
    bool overrideConfirmed();
    // A view of the kind from the palette: created, stamped with the current
    // template, placed and activated. No right check: the palette hides the
    // kinds the user may not create.
    MiniCustomView* createFromPalette(int viewType);
    // Stamps the view with the current template and page.
    void adoptView(MiniCustomView* view);
    void placeToolBox();
    void moveAddButton();
    // Removes the tab at index: closes its views, forgets its template,
    // closes the page and lowers the tab count.
    void removeTabAt(int index);

    CCustomTradeTabBar* m_tabBar = nullptr;
    QPushButton* m_addButton = nullptr;
    CCustomButtonsWidget* m_buttons = nullptr;
    QPointer<CustomTool> m_tool;
    bool m_toolOpen = false;
    bool m_toolPressed = false;
    int m_templateIdCounter = 0;
    int m_currentTemplateId = 0;
    int m_tabCount = 0;
    QPointer<QWidget> m_dialogParent;
    std::shared_ptr<CDialogRunner> m_runner;
    QList<QPointer<CCustomTabPopup>> m_popups;
};
