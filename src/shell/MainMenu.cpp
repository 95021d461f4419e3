/*
 * Builds the main window's drop-down menu and the theme menu, and carries out what their entries
 * ask for. Most entries open a dialog through run(), while switching the account and quitting only
 * emit a signal once the user or the notifier has agreed. Log uploads go to one PLAVFtpTools
 * worker, made for the first task and removed when its answers have caught up with the tasks. The
 * Links given to the constructor can replace the shared instances, the dialog runner and the
 * paths. Both menus stay empty until initMenu is called, once.
 */
#include "MainMenu.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "AboutView.h"
#include "ApplicationUpgrade.h"
#include "BaseConfig.h"
#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "FtpTools.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "NewInfoDialog.h"
#include "SettingWidget.h"
#include "SoftwareUpdateView.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"
#include "UploadLogView.h"
#include "WexoClientMainWindow.h"

MainMenu::MainMenu(QWidget* parent) : MainMenu(parent, Links()) {}

MainMenu::MainMenu(QWidget* parent, const Links& links) : QMenu(parent), m_links(links)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] Init MainMenu"));
}

MainMenu::~MainMenu()
{
    stopWorker();
}

namespace {

// A link that is set wins; otherwise the shared instance is fetched at each call and not stored.
KyMsgNotification::IUiMsgNotification* notifierOf(const MainMenu::Links& links)
{
    return links.notify ? links.notify : UiMsgNotifyManage::instance();
}

CLoginDataManager* storeOf(const MainMenu::Links& links)
{
    return links.store ? links.store : CLoginDataManager::instance();
}

} // namespace

void MainMenu::initMenu()
{
    // The order here is the order on screen, and retranslate gives out its texts by position, so a
    // new entry needs its text at the same place there.
    const std::pair<void (MainMenu::*)(), const char*> entries[] = {
        {&MainMenu::onSystemSteting, "systemSettingAction"},  {&MainMenu::onActionUpdate, "updateAction"},
        {&MainMenu::onActionShowLogPath, "logUploadAction"},   {&MainMenu::onActionShowVersionInfo, "aboutAction"},
        {&MainMenu::onPrivacyPolicyInfo, "privacyAction"},     {&MainMenu::onServerAgreementInfo, "agreementAction"},
    };
    for (const auto& entry : entries) {
        // The label stays empty until the retranslate call at the end, which keeps the texts in
        // one place for the start and for a later language change.
        QAction* action = addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.second));
        connect(action, &QAction::triggered, this, entry.first);
        m_actions << action;
    }
    m_footWidget = new QWidget(this);
    m_footWidget->setObjectName(QStringLiteral("mainMenuFoot"));
    m_footLayout = new QVBoxLayout(m_footWidget);
    m_footLayout->setSpacing(15);
    m_footLayout->setContentsMargins(12, 16, 18, 16);
    m_switchButton = new QPushButton(m_footWidget);
    m_switchButton->setObjectName(QStringLiteral("clientIdSwitchButton"));
    m_quitButton = new QPushButton(m_footWidget);
    m_quitButton->setObjectName(QStringLiteral("logOutButton"));
    for (QPushButton* button : {m_switchButton, m_quitButton}) {
        button->setCursor(Qt::PointingHandCursor);
        m_footLayout->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    connect(m_switchButton, &QPushButton::clicked, this, &MainMenu::onChangeAccount);
    connect(m_quitButton, &QPushButton::clicked, this, &MainMenu::onActionQuit);
    m_footAction = new QWidgetAction(this);
    // The action takes ownership of the foot widget, and with it of the layout and both buttons.
    m_footAction->setDefaultWidget(m_footWidget);
    addAction(m_footAction);
    retranslate();
}

void MainMenu::retranslate()
{
    const QString texts[] = {tr("System Settings"), tr("Software Update"), tr("Log Upload"),
                             tr("About"),           tr("Privacy Policy"),  tr("Server Agreement")};
    // A language change can arrive before initMenu: the list is empty then and the loop does
    // nothing. The test of m_switchButton below is for the same case.
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions[i]->setText(texts[i]);
    if (m_switchButton) {
        m_switchButton->setText(tr("ClientID Switch"));
        m_quitButton->setText(tr("Log Out"));
    }
}

void MainMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // QMenu lays its items out again on a font or style change (a theme,
    // the user's font size) and takes up its style's mouse tracking.
    QMenu::changeEvent(event);
}

// Returns the dialog's result code, from the runner if one is linked. Callers rely on it coming
// back only when the dialog is finished, as two of them pass a dialog that lives on the stack.
int MainMenu::run(QDialog* dialog)
{
    return m_links.runner ? m_links.runner->exec(dialog) : dialog->exec();
}

void MainMenu::tip(const QString& text)
{
    notifierOf(m_links)->notify(14, text, QVariant());
}

SettingWidget* MainMenu::settingWidget() const
{
    return m_settingWidget.data();
}

void MainMenu::onSystemSteting()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] SystemSetting button clicked"));
    SettingWidget::Links links;
    links.store = m_links.store;
    links.login = m_links.login;
    // SettingWidget wants the concrete class: a notifier of another kind, or none, gives null
    // here.
    links.notify = dynamic_cast<UiMsgNotifyManage*>(m_links.notify);
    links.runner = m_links.runner;
    m_settingWidget = new SettingWidget(nullptr, links);
    // A successful password change restarts through the main window.
    if (auto* mainWindow = qobject_cast<WexoClientMainWindow*>(parentWidget()))
        connect(m_settingWidget.data(), &SettingWidget::loginAgainSignal, mainWindow,
                &WexoClientMainWindow::loginAgainSignal);
    // A window without a parent would open at the screen's corner: put it
    // over the middle of the window the menu belongs to.
    if (QWidget* owner = parentWidget()) {
        // Activating the layout first settles the window's size, which the centring below depends
        // on.
        if (QLayout* layout = m_settingWidget->layout())
            layout->activate();
        // Example: an owner of 1000 x 600 at (100, 100) has its centre at (599, 399); a settings
        // window of 400 x 300 then gets its corner at (400, 250).
        QRect frame(QPoint(), m_settingWidget->size());
        frame.moveCenter(owner->frameGeometry().center());
        m_settingWidget->move(frame.topLeft());
    }
    m_settingWidget->show();
}

void MainMenu::onActionUpdate()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] ActionUpdate button clicked"));
    CApplicationUpgrade* worker = m_links.worker ? m_links.worker : CApplicationUpgrade::instance();
    SoftwareUpdateViewBase::Links links;
    links.worker = worker;
    links.notify = m_links.notify;
    links.store = m_links.store;
    links.runner = m_links.runner;
    m_updateView = new CSoftwareUpdateView(nullptr, links);
    // Connected before the check is asked for, so that an answer sent back at once, inside the
    // emit, still reaches the view. run() comes last because it blocks.
    connect(worker, &CApplicationUpgrade::softwareUpdateInfoSignal, m_updateView.data(),
            &CSoftwareUpdateView::initUpdateInfo);
    emit worker->checkApplicationUpdateStatusSignal();
    run(m_updateView);
}

// Lists the readable subfolders, not the files. The order is by text, descending, so names like
// 2024-01-09 and 2024-01-10 come out newest first. A folder that does not exist gives an empty
// list.
QStringList MainMenu::logDays(const QString& logPath)
{
    QStringList days = QDir(logPath).entryList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
    std::stable_sort(days.begin(), days.end(), std::greater<QString>());
    return days;
}

void MainMenu::onActionShowLogPath()
{
    const QString logPath = m_links.logPath.isEmpty() ? BaseConfig::instance()->getLogPath() : m_links.logPath;
    auto* view = new UploadLogView(parentWidget());
    view->setLogDates(logDays(logPath));
    // Queued, so the upload starts from the event loop after the view's own handler has returned,
    // and not in the middle of it.
    connect(view, &UploadLogView::uploadLogSignal, this, &MainMenu::onUploadLogSlot, Qt::QueuedConnection);
    run(view);
}

void MainMenu::onUploadLogSlot(const QString& date)
{
    if (date.isEmpty()) {
        tip(tr("Please select date!"));
        return;
    }
    BaseConfig* config = BaseConfig::instance();
    const QString host = config->getSftpHost();
    const QString user = config->getSftpUserName();
    const QString uploadPath = m_links.uploadPath.isEmpty() ? config->getSftpUploadPath() : m_links.uploadPath;
    const int port = config->getSftpUploadPort();
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] on Upload Log host(%1), userName(%2), port(%3), uploadPath(%4)")
                                .arg(host, user)
                                .arg(port)
                                .arg(uploadPath));
    // The connection settings are read into the worker once, when it is made. Tasks added while it
    // lives reuse them; a change in the configuration counts from the next worker on.
    if (!m_ftpTools) {
        m_ftpTools = new PLAVFtpTools;
        m_ftpTools->setConnectionParameters(host, user, config->getSftpPassword(), port, 15,
                                            config->getSftpHostKeySha256());
        connect(m_ftpTools, &PLAVFtpTools::sigActionFinished, this, &MainMenu::onFtpActionFinished);
        // The counters belong to one worker, so they start again with each new one.
        m_tasksQueued = 0;
        m_tasksAnswered = 0;
        if (m_links.workerCreated)
            m_links.workerCreated(m_ftpTools);
    }
    ST_Task task;
    task.type = 1;
    task.state = 1;
    task.date = date;
    task.remoteDir = uploadPath;
    // Counted before the task is handed over, so that no answer can arrive for a task that is not
    // yet in the count.
    ++m_tasksQueued;
    m_ftpTools->addTask(task);
}

// Results 0, 2 and 3 each answer one task and show a tip; 4 answers none but may end the worker.
// Example: with two dates queued and one answered, a 4 finds 1 against 2 and the worker stays;
// after the second answer the next 4 finds 2 against 2 and it is removed. Other values are
// ignored.
void MainMenu::onFtpActionFinished(int result, const QString& date)
{
    switch (result) {
    case 0:
        ++m_tasksAnswered;
        tip(tr("Failed to compress logs! Logs date:%1").arg(date));
        break;
    case 2:
        ++m_tasksAnswered;
        tip(tr("Upload logs Finished! Logs date:%1").arg(date));
        break;
    case 3:
        ++m_tasksAnswered;
        tip(tr("Failed to Upload logs! Logs date:%1").arg(date));
        break;
    case 4:
        // A task handed over meanwhile is still on its way to the worker.
        if (m_tasksAnswered >= m_tasksQueued)
            stopWorker();
        break;
    default:
        break;
    }
}

void MainMenu::stopWorker()
{
    if (!m_ftpTools)
        return;
    // Disconnected first, so that a result emitted while the tasks are being stopped no longer
    // reaches this menu, which may be in its destructor.
    m_ftpTools->disconnect(this);
    m_ftpTools->stopTasks();
    delete m_ftpTools;
    // Back to null, so the next upload makes a new worker and a second stopWorker does nothing.
    m_ftpTools = nullptr;
}

void MainMenu::onActionShowVersionInfo()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] ShowVersionInfo button clicked"));
    CAboutView about(parentWidget());
    run(&about);
}

// Language 0 has its own addresses and all other languages share the Tc ones. CMainLoginWidget
// applies the same rule to its agreement links.
QString MainMenu::pageAddress(bool privacy, int language)
{
    BaseConfig* config = BaseConfig::instance();
    if (privacy)
        return language == 0 ? config->getPrivacyPolicyUrl() : config->getPrivacyPolicyUrlTc();
    return language == 0 ? config->getServiceAgreementUrl() : config->getServiceAgreementUrlTc();
}

void MainMenu::showPolicyPage(bool privacy, const QString& title)
{
    // 3 is the language setting, named kParamLanguage in MainLoginWidget.cpp.
    const QString url = pageAddress(privacy, storeOf(m_links)->getViewParam(3));
    if (m_links.openPage) {
        m_links.openPage(url, title);
        return;
    }
    auto* dialog = new NewInfoDialog(nullptr);
    dialog->setFontSize(1);
    dialog->loadPage(url, title);
    run(dialog);
}

void MainMenu::onPrivacyPolicyInfo()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] onPrivacyPolicyInfo button clicked"));
    showPolicyPage(true, tr("Privacy Policy"));
}

void MainMenu::onServerAgreementInfo()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] onServerAgreementInfo button clicked"));
    showPolicyPage(false, tr("Server Agreement"));
}

void MainMenu::onChangeAccount()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] ChangeAccount button clicked"));
    CommonMessageBox box(0, tr("Info"), tr("Do you want to switch clientID?"), parentWidget(), false);
    // Closing the box counts as a no, since anything but Accepted ends here.
    if (run(&box) != QDialog::Accepted)
        return;
    // Set before the signal, so that whoever handles changeAccount already finds the flag.
    BaseConfig::instance()->setSwitchAccountFlag(1);
    emit changeAccount();
}

void MainMenu::onActionQuit()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[MainMenu] ActionQuit button clicked"));
    // The notifier's answer decides: on false the program goes on and no signal is sent.
    if (notifierOf(m_links)->notify(0, QString(), QVariant()))
        emit quit();
}

// ---- themes ----

ThemesMenu::ThemesMenu(QWidget* parent, CLoginDataManager* store) : QMenu(parent), m_store(store) {}

void ThemesMenu::initMenu()
{
    resize(85, 109);
    m_dark = addAction(tr("Dark"));
    m_dark->setObjectName(QStringLiteral("darkThemeAction"));
    connect(m_dark, &QAction::triggered, this, &ThemesMenu::onActionGray);
    m_white = addAction(tr("White"));
    m_white->setObjectName(QStringLiteral("whiteThemeAction"));
    connect(m_white, &QAction::triggered, this, &ThemesMenu::onChangeWhite);
}

void ThemesMenu::changeEvent(QEvent* event)
{
    // Before initMenu there are no actions to rename, hence the test of m_dark.
    if (event->type() == QEvent::LanguageChange && m_dark) {
        m_dark->setText(tr("Dark"));
        m_white->setText(tr("White"));
    }
    // QMenu lays its items out again on a font or style change (a theme,
    // the user's font size) and takes up its style's mouse tracking.
    QMenu::changeEvent(event);
}

void ThemesMenu::onActionGray() { applyTheme(0); }
void ThemesMenu::onActionDarkBlue() { applyTheme(1); }
void ThemesMenu::onActionLightBlue() { applyTheme(2); }
void ThemesMenu::onChangeWhite() { applyTheme(3); }

// Saves the theme and then shows it. The value has to be in the store before writeClientConfig
// writes it out; 10 is the number CMainLoginWidget::loadUserSettings reads as kParamTheme when the
// user's id is loaded again.
void ThemesMenu::applyTheme(int theme)
{
    CLoginDataManager* store = m_store ? m_store : CLoginDataManager::instance();
    store->setViewParam(10, theme);
    store->writeClientConfig();
    UiData::instance()->setThemes(theme);
}
