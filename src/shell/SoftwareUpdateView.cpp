/*
 * Takes an update offer from display to installer start in one dialog, with one subclass for login
 * time and one for the main menu. The state number leads the flow: 0 means no open offer, 1 an
 * offer on screen, 2 a download running or done. Continue moves 1 to 2 by signalling the worker,
 * whose progress, finished and error signals feed the slots here; a second Continue starts the
 * installer from the stored path. Cancel, Escape and a close of the visible window meet in
 * decline(), which may ask first, then resets the state, hides the view and tells the worker.
 */
#include "SoftwareUpdateView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QThreadPool>
#include <QVBoxLayout>

#include "AppContext.h"
#include "ApplicationUpgrade.h"
#include "BaseConfig.h"
#include "CheckBox.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiMsgNotifyManage.h"

namespace {

// Two equal expanding spacers hold the widget in the middle. The row has no parent until the
// caller passes it to addLayout(), which takes it over.
QHBoxLayout* centredRow(QWidget* widget, const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

void setPointSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

} // namespace

// Fills in only the worker and the launcher; the notifier and the store are looked up at use, and
// a missing runner means plain exec(). buildForm() must come before the lines that touch the
// widgets, since it creates them. Continue starts hidden and appears with an offer or a finished
// download.
SoftwareUpdateViewBase::SoftwareUpdateViewBase(bool startUpView, const Links& links, QWidget* parent)
    : QDialog(parent), m_links(links), m_startUpView(startUpView)
{
    if (!m_links.worker)
        m_links.worker = CApplicationUpgrade::instance();
    if (!m_links.launcher) {
        // The package folder is read when the installer starts, not when the view is built.
        m_links.launcher = [](const QString& path) {
            return launchVerifiedInstaller(path, BaseConfig::instance()->getUpgradePackagePath());
        };
    }
    buildForm();
    setModal(true);
    resize(660, 411);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_progressBar->hide();
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QStringLiteral("0%"));

    setObjectName(QStringLiteral("softwareUpdateView"));
    m_cancelButton->setObjectName(QStringLiteral("upgradeCancelButton"));
    m_continueButton->setObjectName(QStringLiteral("upgradeContinueButton"));
    m_mainWidget->setObjectName(QStringLiteral("mainSoftwareWidget"));
    m_closeButton->setObjectName(QStringLiteral("upgradeCloseButton"));
    m_minisizeButton->setObjectName(QStringLiteral("upgradeMinisizeButton"));
    setAttribute(Qt::WA_StyledBackground);
    for (QPushButton* button : {m_continueButton, m_cancelButton, m_closeButton, m_minisizeButton})
        button->setCursor(Qt::PointingHandCursor);
    if (startUpView)
        m_titlelabel->setStyleSheet(QStringLiteral("font-weight: 500;"));
    setPointSize(m_titlelabel, 18);
    setPointSize(m_statuslabel, 11);
    setPointSize(m_textEdit, 10);
    m_continueButton->hide();

    connect(m_continueButton, &QPushButton::clicked, this, &SoftwareUpdateViewBase::onContinueButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &SoftwareUpdateViewBase::onCancelButtonClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &SoftwareUpdateViewBase::onCancelButtonClicked);
    connect(m_minisizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    // The worker may be shared by the whole process, so these slots react to its signals for as
    // long as the view exists, even while it is hidden.
    connect(m_links.worker, &CApplicationUpgrade::applicationUpdateFinishedSignal, this,
            &SoftwareUpdateViewBase::OnApplicationUpdateFinished);
    connect(m_links.worker, &CApplicationUpgrade::applicationUpdateProgressSignal, this,
            &SoftwareUpdateViewBase::OnApplicationUpdateProgress);
    connect(m_links.worker, &CApplicationUpgrade::errorSingal, this, &SoftwareUpdateViewBase::OnErrorInfo);

    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("upgradeOverlay"));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    m_overlay->hide();
}

SoftwareUpdateViewBase::~SoftwareUpdateViewBase() = default;

void SoftwareUpdateViewBase::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(m_startUpView ? QStringLiteral("verticalLayout_3") : QStringLiteral("verticalLayout_2"));
    outer->setSpacing(2);
    if (m_startUpView)
        outer->setContentsMargins(1, 1, 1, 10);
    else
        outer->setContentsMargins(0, 0, 0, 10);

    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("m_titleWidget"));
    m_titleWidget->setMinimumHeight(20);
    auto* titleRow = new QHBoxLayout(m_titleWidget);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    titleRow->setContentsMargins(9, 2, 9, 0);
    titleRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_minisizeButton = new QPushButton(m_titleWidget);
    m_closeButton = new QPushButton(m_titleWidget);
    for (QPushButton* button : {m_minisizeButton, m_closeButton}) {
        button->setFixedSize(20, 20);
        titleRow->addWidget(button);
    }
    outer->addWidget(m_titleWidget);
    outer->addSpacing(70);

    m_mainWidget = new QWidget(this);
    auto* main = new QVBoxLayout(m_mainWidget);
    main->setObjectName(QStringLiteral("verticalLayout"));
    main->setSpacing(2);
    main->setContentsMargins(0, 0, 0, 0);

    m_titlelabel = new QLabel(m_mainWidget);
    m_titlelabel->setObjectName(QStringLiteral("m_titlelabel"));
    m_titlelabel->setMinimumSize(120, 42);
    m_titlelabel->setMaximumHeight(42);
    m_titlelabel->setAlignment(Qt::AlignCenter);
    main->addLayout(centredRow(m_titlelabel, "horizontalLayout_4"));

    m_statuslabel = new QLabel(m_mainWidget);
    m_statuslabel->setObjectName(QStringLiteral("m_statuslabel"));
    m_statuslabel->setMinimumSize(120, 30);
    m_statuslabel->setMaximumHeight(30);
    m_statuslabel->setAlignment(Qt::AlignCenter);
    QHBoxLayout* statusRow = centredRow(m_statuslabel, "horizontalLayout_2");
    statusRow->setContentsMargins(0, m_startUpView ? 4 : 10, 0, 0);
    main->addLayout(statusRow);

    m_textEdit = new QTextEdit(m_mainWidget);
    m_textEdit->setObjectName(QStringLiteral("m_textEdit"));
    m_textEdit->setReadOnly(true);
    m_textEdit->setFixedWidth(380);
    m_textEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QHBoxLayout* notesRow = centredRow(m_textEdit, "horizontalLayout_7");
    notesRow->setContentsMargins(0, 8, 0, 0);
    main->addLayout(notesRow);

    m_progressBar = new QProgressBar(m_mainWidget);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    m_progressBar->setFixedSize(445, 20);
    QHBoxLayout* progressRow = centredRow(m_progressBar, "horizontalLayout_5");
    if (!m_startUpView)
        progressRow->setContentsMargins(0, 0, 0, 50);
    main->addLayout(progressRow);

    // Only the start-up view has the box; m_checkBox stays null in the other one, so shared code
    // tests it before use.
    if (m_startUpView) {
        m_checkBox = new CCheckBox(m_mainWidget);
        m_checkBox->setObjectName(QStringLiteral("m_checkBox"));
        m_checkBox->setLayoutDirection(Qt::LeftToRight);
        auto* checkRow = new QHBoxLayout;
        checkRow->setObjectName(QStringLiteral("horizontalLayout_6"));
        checkRow->setContentsMargins(180, 5, 0, 15);
        checkRow->addWidget(m_checkBox);
        checkRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        main->addLayout(checkRow);
    }

    m_continueButton = new QPushButton(m_mainWidget);
    m_cancelButton = new QPushButton(m_mainWidget);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(15);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton* button : {m_continueButton, m_cancelButton}) {
        button->setFixedSize(143, 34);
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    main->addLayout(buttons);
    outer->addWidget(m_mainWidget);
}

int SoftwareUpdateViewBase::runSelf()
{
    return m_links.runner ? m_links.runner->exec(this) : exec();
}

QString SoftwareUpdateViewBase::notesFor(const QJsonObject& offer) const
{
    // Looked up when needed: the start-up view exists before the managers.
    CLoginDataManager* store = m_links.store ? m_links.store : CLoginDataManager::instance();
    // 0 picks releaseNotes_cn, 1 releaseNotes_tc and any other number releaseNotes_en. An offer
    // without that key gives just the line break.
    const int language = store->getViewParam(3);
    const char* key = language == 0 ? "releaseNotes_cn" : language == 1 ? "releaseNotes_tc" : "releaseNotes_en";
    return offer.value(QString::fromLatin1(key)).toString() + QStringLiteral("\r\n");
}

void SoftwareUpdateViewBase::showOffer(const QJsonObject& offer)
{
    QString status = tr("Version: ") + offer.value(QStringLiteral("upgradeVersion")).toString();
    // A missing or non-numeric value reads as 0 and so as optional. Only 3 makes the package
    // mandatory, and then the choice to skip the version is taken away.
    if (offer.value(QStringLiteral("upgrade")).toInt(0) == 3) {
        status += tr(".Mandatory upgrade package");
        m_mandatory = true;
        if (m_checkBox)
            m_checkBox->hide();
    }
    m_statuslabel->setText(status);
    m_textEdit->setPlainText(notesFor(offer));
    m_continueButton->show();
    m_state = 1;
}

// One button with two jobs. In state 1 it starts the download and hides itself and Cancel. In
// state 2 the finished slot has shown it again and it starts the installer. In state 0 a click
// does nothing.
void SoftwareUpdateViewBase::onContinueButtonClicked()
{
    if (m_state == 1) {
        m_titlelabel->setText(tr("Updating"));
        m_statuslabel->setText(m_startUpView ? tr("Update files downloading, please wait a moment...")
                                             : tr("Update files downloading, please wait a moment ..."));
        m_textEdit->clear();
        m_progressBar->show();
        m_continueButton->hide();
        m_cancelButton->hide();
        if (m_checkBox)
            m_checkBox->hide();
        emit m_links.worker->applicationUpdateSignal();
        m_state = 2;
        return;
    }
    if (m_state != 2)
        return;
    // An empty path means the worker reported the end without a file: nothing is launched and the
    // view stays open in state 2.
    if (m_installerPath.isEmpty()) {
        m_textEdit->setPlainText(tr("The upgrade package is abnormal"));
        return;
    }
    // Blocks a second click, which could start the installer twice.
    m_continueButton->setEnabled(false);
    const bool started = m_links.launcher(m_installerPath);
    if (!started)
        LOG_ERROR(LogModule::UI,
                  QStringLiteral("[%1] Failed to install application:applicationPath = %2")
                      .arg(m_startUpView ? QStringLiteral("CLoginSoftwareUpdateView") : QStringLiteral("CSoftwareUpdateView"),
                           m_installerPath));
    // finish() and not reject(), which would lead to decline() and its exit question. The program
    // is ended here for optional packages too, not only for mandatory ones.
    finish();
    endProgram();
}

void SoftwareUpdateViewBase::onCancelButtonClicked()
{
    decline(true);
}

void SoftwareUpdateViewBase::reject()
{
    decline(true);
}

// Turns the close into a decline and then judges by the outcome. If the user chose to stay, or the
// question is already open, the view is still visible and the close is refused.
void SoftwareUpdateViewBase::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // A close from the window system is the user's; one from the program
    // (the windows closed at exit) cannot be asked about.
    decline(event->spontaneous());
    event->setAccepted(!isVisible());
}

// Calls the base version by name: the virtual reject() would come back to decline().
void SoftwareUpdateViewBase::finish()
{
    QDialog::reject();
}

void SoftwareUpdateViewBase::decline(bool ask)
{
    // A close or Escape that arrives while the question is open is dropped, so the question is not
    // stacked on itself.
    if (m_asking)
        return;
    if (m_state != 0 && ask) {
        m_overlay->setGeometry(0, 0, 660, 411);
        m_overlay->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.4);}"));
        m_overlay->show();
        m_overlay->raise();
        KyMsgNotification::IUiMsgNotification* notify =
            m_links.notify ? m_links.notify : UiMsgNotifyManage::instance();
        // The view can be destroyed while the question is open. The pointer then turns null, and
        // no member may be touched after that.
        const QPointer<SoftwareUpdateViewBase> alive(this);
        m_asking = true;
        const bool leave = notify->notify(12, tr("Update is not finished, exit?"), QVariant());
        if (!alive)
            return;
        m_asking = false;
        m_overlay->hide();
        if (!leave)
            return;
    }
    // Logged before the reset below, so the line carries the state that was declined.
    LOG_INFO(LogModule::UI, QStringLiteral("[%1] declined in state %2, mandatory %3")
                                .arg(m_startUpView ? QStringLiteral("CLoginSoftwareUpdateView")
                                                   : QStringLiteral("CSoftwareUpdateView"))
                                .arg(m_state)
                                .arg(m_mandatory ? 1 : 0));
    // Set before hiding, so a further reject or close during finish() finds state 0 and asks
    // nothing.
    m_state = 0;
    finish();
    // Told every time: a worker left holding an offer or a check would
    // leave the next check unanswered.
    emit m_links.worker->cancelUpdateSignal();
    if (m_mandatory)
        endProgram();
    afterDecline();
}

void SoftwareUpdateViewBase::OnApplicationUpdateProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal <= 0) {
        // No size announced: a busy bar instead of a percentage.
        m_progressBar->setRange(0, 0);
        return;
    }
    // Both numbers are clamped as 64-bit values before the cast to int. With 250 of 1000 bytes the
    // range is 0 to 1000, the value 250 and the text 25%; more bytes than announced stop at 100%.
    const int maximum = int(qMin<qint64>(bytesTotal, CApplicationUpgrade::kMaxPackageBytes));
    m_progressBar->setRange(0, maximum);
    m_progressBar->setValue(int(qBound<qint64>(0, bytesReceived, qint64(maximum))));
    // A total of 0 has already returned above; it would make this divisor zero.
    const double percent = (m_progressBar->value() - m_progressBar->minimum()) * 100.0 /
                           (m_progressBar->maximum() - m_progressBar->minimum());
    m_progressBar->setFormat(QString::number(percent, 'f', 0) + QStringLiteral("%"));
}

// Stores the path that onContinueButtonClicked() needs. The state stays 2, so the button, now
// labelled Install, takes the launch branch and a decline still asks.
void SoftwareUpdateViewBase::OnApplicationUpdateFinished(const QString& applicationPath)
{
    m_installerPath = applicationPath;
    m_continueButton->setText(tr("Install"));
    m_titlelabel->setText(tr("Finished"));
    m_statuslabel->setText(tr("Download completed, please reinstall."));
    m_continueButton->show();
}

// Goes back to state 0 and clears the mandatory flag, so leaving after a failure neither asks nor
// ends the program.
void SoftwareUpdateViewBase::OnErrorInfo(const QString& errMsg)
{
    m_titlelabel->setText(tr("Failed"));
    m_statuslabel->setText(errMsg);
    m_textEdit->clear();
    m_state = 0;
    m_mandatory = false;
    // The way out: nothing is left to continue, Cancel closes the view.
    m_progressBar->hide();
    m_continueButton->hide();
    m_cancelButton->show();
}

// The frameless window has no title bar to drag, so the view moves itself. The offset is the
// pointer's place within the window: pressed at (500, 300) with the window at (400, 200) it is
// (100, 100), and a move to (520, 310) puts the window at (420, 210).
void SoftwareUpdateViewBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - pos();
        event->accept();
    }
}

void SoftwareUpdateViewBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
    }
}

void SoftwareUpdateViewBase::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

// ---- start-up view ----

CLoginSoftwareUpdateView::CLoginSoftwareUpdateView(QWidget* parent) : CLoginSoftwareUpdateView(parent, Links()) {}

CLoginSoftwareUpdateView::CLoginSoftwareUpdateView(QWidget* parent, const Links& links)
    : SoftwareUpdateViewBase(true, links, parent)
{
    setObjectName(QStringLiteral("softwareUpdateView"));
    const QString folder = BaseConfig::instance()->getUpgradePackagePath();
    // An empty path would make QDir list the current directory, and old files there would be
    // deleted. The job copies the folder name and calls a static function, so it may outlive the
    // view.
    if (!folder.isEmpty())
        QThreadPool::globalInstance()->start([folder] { deleteExpiredUpdateFile(folder, QDateTime::currentDateTime()); });
}

// A file last modified on 1 March at 12:00 stays through 8 March at 12:00 and goes after that. One
// that cannot be removed is logged with result 0 and not counted.
int CLoginSoftwareUpdateView::deleteExpiredUpdateFile(const QString& packageDir, const QDateTime& now)
{
    int removed = 0;
    const QFileInfoList files = QDir(packageDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        // Only regular files: a link is neither followed nor removed.
        if (file.isSymLink() || !file.isFile() || file.lastModified().addDays(7) >= now)
            continue;
        const bool ok = QFile::remove(file.absoluteFilePath());
        removed += ok ? 1 : 0;
        LOG_INFO(LogModule::UI, QStringLiteral("[CLoginSoftwareUpdateView] delete expired package:%1, result:%2")
                                    .arg(file.absoluteFilePath())
                                    .arg(ok ? 1 : 0));
    }
    return removed;
}

// Texts and offer are set first, since runSelf() does not return until the view is closed.
void CLoginSoftwareUpdateView::initLoginUpdateInfo(const QJsonObject& offer)
{
    m_continueButton->setText(tr("Continue"));
    setWindowTitle(tr("Software Update"));
    m_cancelButton->setText(tr("Cancel"));
    m_checkBox->setText(tr("Don't upgrade this version"));
    m_titlelabel->setText(tr("Update Available"));
    m_version = offer.value(QStringLiteral("upgradeVersion")).toString();
    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginSoftwareUpdateView] upgrade=%1")
                                .arg(offer.value(QStringLiteral("upgrade")).toInt(0)));
    showOffer(offer);
    runSelf();
}

void CLoginSoftwareUpdateView::afterDecline()
{
    // isHidden() and not !isVisible(): the view is closed by now, so nothing in it is visible. The
    // box counts as hidden only if it was hidden itself, as for a mandatory offer or once the
    // download began, and then its tick is ignored.
    if (m_checkBox->isChecked() && !m_checkBox->isHidden())
        BaseConfig::instance()->setUncheckVersion(m_version);
}

void CLoginSoftwareUpdateView::endProgram()
{
    if (g_appContext && g_appContext->m_loginDialog)
        g_appContext->m_loginDialog->reject();
}

// ---- main-menu view ----

CSoftwareUpdateView::CSoftwareUpdateView(QWidget* parent) : CSoftwareUpdateView(parent, Links()) {}

// Starts in state 0, so leaving during the check asks nothing, though the worker is still told.
// WA_DeleteOnClose makes the view delete itself, so it has to be created with new.
CSoftwareUpdateView::CSoftwareUpdateView(QWidget* parent, const Links& links)
    : SoftwareUpdateViewBase(false, links, parent)
{
    m_titlelabel->setText(tr("Online Update"));
    m_statuslabel->setText(tr("Checking for updates, please wait a moment..."));
    m_continueButton->setText(tr("Continue"));
    m_cancelButton->setText(tr("Cancel"));
    setWindowTitle(tr("Software Update"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// Takes the answer to the check. Without an update the offer is ignored, the running program's own
// version is shown, and state 0 lets the user leave without a question.
void CSoftwareUpdateView::initUpdateInfo(bool isUpdate, const QJsonObject& offer)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CSoftwareUpdateView] isUpdate=%1").arg(isUpdate ? 1 : 0));
    if (isUpdate) {
        m_titlelabel->setText(tr("Update Available"));
        showOffer(offer);
        return;
    }
    m_titlelabel->setText(tr("Lastest Version"));
    m_statuslabel->setText(tr("Version: ") + QCoreApplication::applicationVersion());
    m_textEdit->clear();
    m_state = 0;
}

// Without a context or a main window there is nothing to close and the call does nothing.
void CSoftwareUpdateView::endProgram()
{
    if (g_appContext && g_appContext->m_mainWindow)
        g_appContext->m_mainWindow->close();
}
