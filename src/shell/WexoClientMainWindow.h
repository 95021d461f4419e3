#pragma once
// The one top-level window after login. It has no system frame and does
// itself what the frame would do: drag by the title bar (with the follow
// windows), resize from its 2-pixel border, maximise to the work area. It
// holds the quote page and the workspace, turns keys into hot keys or opens
// the keyboard wizard, saves the configuration in order on close, ends the
// program with 6 for a change of account or a lost session, opens the
// screen lock, tells a dormant account, and offers once to delete expired
// watch-list symbols.
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

#include "UILoginManage.h"

class CCustomTabWidget;
class CCustomerCenterSession;
class CHttpClient;
class CKlineFileDownloadServer;
class CLoginDataManager;
class CMainWidget;
class CNavigateBar;
class CQuoteService;
class CStatusBar;
class CTitleBar;
class CUIConnectServerManage;
class GlobalFilter;
class KYKeyboadWizard;
class QKeyEvent;
class QVBoxLayout;
class ScreemLockWidget;
class UiMarketDataManage;
class UiMsgNotifyManage;

class WexoClientMainWindow : public QMainWindow, public IQuitAppObserver
{
    Q_OBJECT
public:
    // The services the window talks to. processWide() fills them from the
    // process-wide managers; a null one is skipped (tests leave out the
    // back-end sessions).
    struct Links
    {
        CUILoginManage* login = nullptr;
        CUIConnectServerManage* connect = nullptr;
        CHttpClient* notices = nullptr;
        CKlineFileDownloadServer* kline = nullptr;
        CCustomerCenterSession* customerCenter = nullptr;
        GlobalFilter* filter = nullptr;
        UiMarketDataManage* market = nullptr;  // the premium line's and the wizard's source
        CLoginDataManager* store = nullptr;    // the process-wide one when null
        UiMsgNotifyManage* notify = nullptr;   // the process-wide one when null
        static Links processWide(GlobalFilter* filter);
    };
    static constexpr int kBorder = 2;
    enum Edge { EdgeTop = 1, EdgeBottom = 2, EdgeLeft = 4, EdgeRight = 8 };

    explicit WexoClientMainWindow(const Links& links, QWidget* parent = nullptr);
    ~WexoClientMainWindow() override;

    static bool addFollowWindow(QWidget* window);
    static bool removeFollowWindow(QWidget* window);

    Q_INVOKABLE void maximizeToScreen();
    void showKeyboardWizard(QKeyEvent* event);
    void onQuitApp() override;
    void onSessionEnded() override;

    // The border rules, pure for testing.
    static int edgesAt(const QPoint& pos, const QRect& frame, int border = kBorder);
    static Qt::CursorShape cursorFor(int edges);
    static QRect resizedRect(int edges, const QPoint& pos, const QRect& start, const QSize& minimum,
                             const QSize& maximum);

    CNavigateBar* navigateBar() const { return m_navigateBar; }
    CTitleBar* titleBar() const { return m_titleBar; }
    CStatusBar* statusBar() const { return m_statusBar; }
    CMainWidget* pageArea() const { return m_widgetWindow; }
    QWidget* currentPage() const { return m_currentPage; }
    CCustomTabWidget* workspace() const { return m_customTabWidget; }
    CQuoteService* quotePage() const { return m_quoteService; }
    KYKeyboadWizard* keyboardWizard() const { return m_keyboardWizard; }
    ScreemLockWidget* screenLock() const;
    bool isMaximizedFlag() const { return m_maximized; }
    QRect normalGeometryStored() const { return m_normalGeometry; }
    bool isClosing() const { return m_closing; }
    // The inactive-account text for the first account of a list.
    static QString inactiveText(const QString& accountList);
    // Forgets that the expired watch-list question was offered (tests).
    static void resetExpiredPromptFlag();

signals:
    void showMinimizedSignal(bool maximize = false);
    void loginAgainSignal();
    void saveConfigSignal();

public slots:
    void screemLockSlot(bool locked = false);
    void saftClose();
    void resetCursor();
    void buttonMaximized_clicked(bool checked = false);
    void buttonThemes_clicked(bool checked = false);
    void ButtonCloseClick();
    void on_changeAccount();
    void buttonCustomTrade_clicked(bool checked = false);
    void buttonMenu_clicked(bool checked = false);
    void buttonLightTrade_clicked(bool checked = false);
    void buttonChartTrade_clicked(bool checked = false);
    void buttonQuot_clicked(bool checked = false);
    void onKYKeyboardSymbolChange(const QString& symbol);
    void onSaveDefaultLayout();
    void onLoadDefaultLayout();
    void onSaveConfig();
    void onScreemLockMinuteChange(int minute);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupForm();
    void createPages();
    void switchPage(QWidget* page, QWidget* button);
    void saveLayoutSteps();
    bool insideTitleBar(const QPoint& global) const;
    void setMaximizeButtonSelected(bool selected);
    void tellDormantAccount();
    void askExpiredWatchLists();
    void leaveWithRestart();

    Links m_links;
    CLoginDataManager* m_store = nullptr;
    UiMsgNotifyManage* m_notify = nullptr;

    // the form
    QWidget* m_centralWidget = nullptr;
    CNavigateBar* m_navigateBar = nullptr;
    CTitleBar* m_titleBar = nullptr;
    CMainWidget* m_widgetWindow = nullptr;
    CStatusBar* m_statusBar = nullptr;

    bool m_moving = false;
    QPoint m_pressGlobal;
    QPoint m_pressTopLeft;
    QMap<QWidget*, QPoint> m_followStarts;
    int m_border = kBorder;
    bool m_resizing = false;
    int m_edges = 0;
    int m_frameTop = 0;
    int m_frameBottom = 0;
    int m_frameLeft = 0;
    int m_frameRight = 0;
    bool m_maximized = true;
    QRect m_normalGeometry;
    int m_moveCount = 0;

    QVBoxLayout* m_pageLayout = nullptr;
    QWidget* m_currentPage = nullptr;
    QWidget* m_selectedButton = nullptr;
    CCustomTabWidget* m_customTabWidget = nullptr;
    CQuoteService* m_quoteService = nullptr;
    KYKeyboadWizard* m_keyboardWizard = nullptr;
    QPointer<ScreemLockWidget> m_lockWidget;

    // Once the close sequence runs, saves, the lock and another close do
    // nothing: they would work on pages being torn down.
    bool m_closing = false;
    // A session-ended box is up or answered: no question follows it.
    bool m_sessionEnded = false;
    int m_exitCode = 0;
    bool m_dormantOpen = false;
    bool m_expiredDeferred = false;
    QMetaObject::Connection m_customerSaveConnection;
};
