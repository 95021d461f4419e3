#pragma once
// The application menu of the main window (settings, software update, log
// upload, about, the two policy pages, and a foot with "ClientID Switch"
// and "Log Out") and the themes menu.
#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "SoftwareUpdateView.h"

class CApplicationUpgrade;
class CDialogRunner;
class CLoginDataManager;
class CUILoginManage;

class PLAVFtpTools;
class QPushButton;
class QVBoxLayout;
class QWidgetAction;
class SettingWidget;

namespace KyMsgNotification {
class IUiMsgNotification;
}

class MainMenu : public QMenu
{
    Q_OBJECT
public:
    // What the menu talks to; empty members mean the process-wide ones.
    struct Links
    {
        KyMsgNotification::IUiMsgNotification* notify = nullptr;
        CLoginDataManager* store = nullptr;
        CUILoginManage* login = nullptr;  // the settings window's password change
        CApplicationUpgrade* worker = nullptr;
        // Runs the menu's dialogs (exec); none: exec() itself.
        std::shared_ptr<CDialogRunner> runner;
        // Opens a web page (address, title); default: the web-page dialog.
        std::function<void(const QString& url, const QString& title)> openPage;
        // Sees each new upload worker before its first task (tests).
        std::function<void(PLAVFtpTools*)> workerCreated;
        // The log folder and the remote folder; empty: the configuration's.
        QString logPath;
        QString uploadPath;
    };

    explicit MainMenu(QWidget* parent);
    MainMenu(QWidget* parent, const Links& links);
    ~MainMenu() override;

    // Builds the entries; the main window calls it right after construction.
    void initMenu();

    // Log days (sub-folders of the log folder), newest first.
    static QStringList logDays(const QString& logPath);
    // The address of a policy page: "simp_url" for language 0, else
    // "Tradi_url"; privacy true for "PrivacyPolicy", else "ServiceAgreement".
    static QString pageAddress(bool privacy, int language);

    PLAVFtpTools* uploadWorker() const { return m_ftpTools; }
    CSoftwareUpdateView* updateView() const { return m_updateView; }
    // The settings window the menu opened last, while it is open.
    SettingWidget* settingWidget() const;

signals:
    void quit();
    void changeAccount();

public slots:
    void onSystemSteting();
    void onActionUpdate();
    void onActionShowLogPath();
    void onActionShowVersionInfo();
    void onPrivacyPolicyInfo();
    void onServerAgreementInfo();
    void onChangeAccount();
    void onActionQuit();
    void onUploadLogSlot(const QString& date);
    void onFtpActionFinished(int result, const QString& date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int run(QDialog* dialog);
    void tip(const QString& text);
    void stopWorker();
    // Opens a policy page in the user's language, through the seam if set.
    void showPolicyPage(bool privacy, const QString& title);

    Links m_links;
    QWidgetAction* m_footAction = nullptr;
    QWidget* m_footWidget = nullptr;
    QVBoxLayout* m_footLayout = nullptr;
    QPushButton* m_switchButton = nullptr;
    QPushButton* m_quitButton = nullptr;
    PLAVFtpTools* m_ftpTools = nullptr;
    QPointer<CSoftwareUpdateView> m_updateView;
    QPointer<SettingWidget> m_settingWidget;
    QList<QAction*> m_actions;
    // Tasks handed to the worker and results 0, 2 or 3 seen for them.
    int m_tasksQueued = 0;
    int m_tasksAnswered = 0;
};

class ThemesMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ThemesMenu(QWidget* parent, CLoginDataManager* store = nullptr);
    void initMenu();

public slots:
    void onActionGray();
    void onActionDarkBlue();
    void onActionLightBlue();
    void onChangeWhite();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme(int theme);

    CLoginDataManager* m_store = nullptr;
    QAction* m_dark = nullptr;
    QAction* m_white = nullptr;
};
