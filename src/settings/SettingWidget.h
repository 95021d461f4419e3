#pragma once
// The "System Settings" window: frameless, application-modal, deleted when
// closed. A bar of five buttons (SetMenuBar) switches between the Basic,
// Appearance, Trade, Warnings and Security pages. The pages stage every edit
// in "TempSystemSet.cfg"; OK and Apply commit the staged keys into the
// user's settings store (and "UserInfo.cfg"), switch theme, colours,
// language and font where they changed, empty the file and send the client
// configuration once when a key the server keeps changed. Cancel drops them.
#include <QPoint>
#include <QWidget>
#include <memory>

#include "UILoginManage.h"

class BasicSetView;
class PasswordChangeStep;
class CDialogRunner;
class CLoginDataManager;
class QEvent;
class QMouseEvent;
class QPushButton;
class QToolButton;
class RemindersSetView;
class SecuirtySetView;
class SettingPageArea;
class StyleSetView;
class ToolTittleView;
class TradeSetView;
class UiMsgNotifyManage;

class SetMenuBar : public QWidget
{
    Q_OBJECT
public:
    explicit SetMenuBar(QWidget* parent = nullptr);
    ~SetMenuBar() override;

    QToolButton* m_btBasicSetting = nullptr;
    QToolButton* m_btStyleSetting = nullptr;
    QToolButton* m_btNoticSeting = nullptr;
    QToolButton* m_btSafeSetting = nullptr;
    QToolButton* m_btTradeStting = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

class SettingWidget : public QWidget, public ILoginProcessObserver
{
    Q_OBJECT
public:
    // What the window works with; null members take the process-wide ones.
    struct Links
    {
        CLoginDataManager* store = nullptr;
        CUILoginManage* login = nullptr;
        UiMsgNotifyManage* notify = nullptr;
        std::shared_ptr<CDialogRunner> runner;  // the error boxes
    };

    explicit SettingWidget(QWidget* parent = nullptr);
    SettingWidget(QWidget* parent, const Links& links);
    ~SettingWidget() override;

    // The commit steps (Apply and OK run them in this order after the
    // password check). Each reads its groups of the staging file and
    // returns how many keys it stored that the server copy keeps.
    bool checkSecuritySetConf();
    int getTradeSetConf();
    int getBasicSetConf();
    int getRemindersSetConf();
    int getLanguageSetConf();
    int getStyleSetConf();
    int getFontSetConf();

    void onLoginInfo(const STLoginInfo& info) override;
    void onLoginProcessResult(int type, const STErrResponse& result) override;

    SetMenuBar* menuBar() const { return m_menuBar; }
    QWidget* currentPage() const;
    BasicSetView* basicSetView() const { return m_basicSetView; }
    StyleSetView* styleSetView() const { return m_styleSetView; }
    TradeSetView* tradeSetView() const { return m_tradeSetView; }
    SecuirtySetView* secuirtySetView() const { return m_secuirtySetView; }
    RemindersSetView* remindersSetView() const { return m_remindersSetView; }
    QPushButton* closeButton() const { return m_btClose; }
    QWidget* titleWidget() const { return m_titleWidget; }
    bool isDragging() const { return m_dragging; }

signals:
    // A successful password change: the program starts anew to the login.
    // The main menu connects it to the main window's signal.
    void loginAgainSignal();

public slots:
    void onBtCancelClicked();
    void onBtComfirmClicked();
    void onBtApplyClicked();
    void onBtResetClicked();
    void on_basicBtClicked();
    void on_styleBtClicked();
    void on_tradeBtClicked();
    void on_securityBtClicked();
    void on_reminderBtClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    void switchPage(QWidget* button, QWidget* page);
    // Apply's and OK's common road; OK closes the window after the font step.
    void commit(bool closeAfterFont);
    // Empties the staging file and sends the client configuration when the
    // steps so far counted a change; runs once per commit.
    void finishCommit();
    CLoginDataManager* store() const;
    CUILoginManage* loginManage() const;
    UiMsgNotifyManage* notifier() const;

    Links m_links;
    std::unique_ptr<PasswordChangeStep> m_passwordStep;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_windowTopLeft;
    QPoint m_windowBottomRight;
    ToolTittleView* m_titleView = nullptr;
    // The page area: the page shown and the menu button marked.
    std::unique_ptr<SettingPageArea> m_pages;
    BasicSetView* m_basicSetView = nullptr;
    StyleSetView* m_styleSetView = nullptr;
    TradeSetView* m_tradeSetView = nullptr;
    SecuirtySetView* m_secuirtySetView = nullptr;
    RemindersSetView* m_remindersSetView = nullptr;

    QWidget* m_titleWidget = nullptr;
    QPushButton* m_btClose = nullptr;
    SetMenuBar* m_menuBar = nullptr;
    QWidget* m_settingWidget = nullptr;

    int m_commitCount = 0;
    bool m_commitFinished = true;
    bool m_closing = false;
};
