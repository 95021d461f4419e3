/*
 * Covers the application with a modal window that goes away only after the right password. The
 * constructor builds the form, fills in the fixed account and hands the window to the filter, if
 * there is one. Each login attempt runs through onLoginSlot: success sets m_unlocked, releases the
 * filter and closes, while a wrong password raises a count that can start a waiting time. During
 * that time isRefusing blocks attempts, and a timer enables the button again at its end.
 * closeEvent turns down a close while m_unlocked is false.
 */
#include "ScreemLockWidget.h"

#include "BaseConfig.h"
#include "CommonMessageBox.h"
#include "GlobalFilter.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "WexoClientMainWindow.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Equal expanding spacers on both sides keep the widgets in the middle at any width. The row has
// no parent yet, so the caller must add it to a layout, which then owns it.
QHBoxLayout* centredRow(const char* name, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// Milliseconds since the first call, which starts the timer and so returns about 0. It measures
// elapsed time, so setting the system clock does not lengthen or shorten a wait.
qint64 steadyMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

ScreemLockWidget::ScreemLockWidget(QWidget* parent, GlobalFilter* filter, Clock clock)
    : QWidget(parent), m_filter(filter), m_clock(std::move(clock))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ScreemLockWidget"));
    resize(317, 179);
    setWindowTitle(tr("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(0);
    {
        const QMargins m = titleRow->contentsMargins();
        titleRow->setContentsMargins(m.left(), m.top(), 0, m.bottom());
    }
    auto* titleWidget = new QWidget(this);
    titleWidget->setObjectName(QStringLiteral("m_titleWidget"));
    titleWidget->setMinimumSize(0, 25);
    titleWidget->setMaximumSize(600, 25);
    auto* titleLayout = new QHBoxLayout(titleWidget);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_labelTittle = new QLabel(titleWidget);
    m_labelTittle->setObjectName(QStringLiteral("m_labelTittle"));
    m_labelTittle->setFixedSize(180, 25);
    titleLayout->addWidget(m_labelTittle);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleRow->addWidget(titleWidget);
    outer->addLayout(titleRow);

    m_labelAccount = new QLabel(this);
    m_labelAccount->setObjectName(QStringLiteral("m_labelAccount"));
    m_labelAccount->setFixedSize(60, 25);
    m_lineEditAccount = new QLineEdit(this);
    m_lineEditAccount->setObjectName(QStringLiteral("m_lineEditAccount"));
    m_lineEditAccount->setFixedSize(120, 25);
    m_labelPassword = new QLabel(this);
    m_labelPassword->setObjectName(QStringLiteral("m_labelPassword"));
    m_labelPassword->setFixedSize(60, 25);
    m_lineEditPassword = new QLineEdit(this);
    m_lineEditPassword->setObjectName(QStringLiteral("m_lineEditPassword"));
    m_lineEditPassword->setFixedSize(120, 25);
    m_lineEditPassword->setEchoMode(QLineEdit::Password);
    m_pushButtonLogin = new QPushButton(this);
    m_pushButtonLogin->setObjectName(QStringLiteral("m_pushButtonLogin"));
    m_pushButtonLogin->setFixedSize(80, 30);

    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    body->addLayout(centredRow("horizontalLayout_2", {m_labelAccount, m_lineEditAccount}));
    body->addLayout(centredRow("horizontalLayout_3", {m_labelPassword, m_lineEditPassword}));
    body->addLayout(centredRow("horizontalLayout_4", {m_pushButtonLogin}));
    body->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    outer->addLayout(body);
    m_labelTittle->setText(tr("Client is locked"));
    m_labelAccount->setText(tr("account"));
    m_labelPassword->setText(tr("password"));
    m_pushButtonLogin->setText(tr("Login"));

    // An accepted close deletes the object, so it must be created with new and not be used after
    // it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::CoverWindow | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    // Paired with removeFollowWindow in the destructor; without that the main window's list would
    // keep a pointer to a deleted window.
    WexoClientMainWindow::addFollowWindow(this);

    style()->unpolish(this);
    style()->polish(this);
    setObjectName(QStringLiteral("ScreemLockWidget"));
    // The children are known by these names from here on, so style sheet rules and lookups must
    // not use the "m_" names given above.
    m_pushButtonLogin->setObjectName(QStringLiteral("buttonLogin"));
    m_labelTittle->setObjectName(QStringLiteral("labelTittle"));
    m_labelAccount->setObjectName(QStringLiteral("labelAccount"));
    m_labelPassword->setObjectName(QStringLiteral("labelPassword"));
    m_lineEditAccount->setObjectName(QStringLiteral("lineEditAccount"));
    m_lineEditPassword->setObjectName(QStringLiteral("lineEditPassword"));

    // The account is read once and its field is disabled, so onLoginSlot checks m_account and
    // never reads the field.
    m_account = BaseConfig::instance()->getUserId();
    m_lineEditAccount->setText(m_account);
    m_lineEditAccount->setEnabled(false);

    m_backOffTimer = new QTimer(this);
    m_backOffTimer->setSingleShot(true);
    // If the clock is still 200 ms short of the end, the timer runs again for those 200 ms. The
    // clock is read a second time for the interval and may have passed the end by then, hence the
    // minimum of 1.
    connect(m_backOffTimer, &QTimer::timeout, this, [this] {
        // A slow clock (or a test's) may not have reached the end yet.
        if (isRefusing())
            m_backOffTimer->start(int(qMax<qint64>(1, m_refuseUntilMs - now())));
        else
            m_pushButtonLogin->setEnabled(true);
    });
    connect(m_pushButtonLogin, &QPushButton::clicked, this, &ScreemLockWidget::onLoginSlot);
    if (m_filter)
        m_filter->setLockWindow(this);
}

ScreemLockWidget::~ScreemLockWidget()
{
    LOG_INFO("ui", QStringLiteral("[ScreemLockWidget] delete ScreemLockWidget"));
    WexoClientMainWindow::removeFollowWindow(this);
}

// Ignoring the event keeps the window open and also prevents the deletion that an accepted close
// brings.
void ScreemLockWidget::closeEvent(QCloseEvent* event)
{
    if (m_unlocked) {
        QWidget::closeEvent(event);
        return;
    }
    LOG_INFO("ui", QStringLiteral("[ScreemLockWidget] close refused while locked"));
    event->ignore();
}

// The end of a wait is both set and tested with this clock, so the two values share one starting
// point whichever clock is used.
qint64 ScreemLockWidget::now() const
{
    return m_clock ? m_clock() : steadyMs();
}

// The first two wrong passwords cost nothing, then the wait doubles: 2 seconds for the third, 4
// for the fourth, 8 for the fifth and 16 for the sixth, each capped at kMaxBackOffSeconds. From
// the seventh the exponent is 5 or more and the cap is returned directly, which also keeps the
// shift small for large counts.
int ScreemLockWidget::backOffSeconds(int wrongInRow)
{
    if (wrongInRow < 3)
        return 0;
    const int exponent = wrongInRow - 2;
    if (exponent >= 5)
        return kMaxBackOffSeconds;
    return qMin(1 << exponent, kMaxBackOffSeconds);
}

// Zero means that no wait has been set yet. The end itself no longer counts as waiting.
bool ScreemLockWidget::isRefusing() const
{
    return m_refuseUntilMs > 0 && now() < m_refuseUntilMs;
}

// show() does not wait for an answer, so the caller runs on while the box is open.
void ScreemLockWidget::notice(const QString& title, const QString& text)
{
    auto* box = new CommonMessageBox(1, title, text, this, false);
    box->show();
}

// The checks run from configuration to account, password and version, and the first that fails
// ends the attempt with its notice. Only a password that checkPassword turns down counts as wrong;
// an empty one does not.
void ScreemLockWidget::onLoginSlot()
{
    // The slot is public to callers other than the button, so the disabled button alone would not
    // hold back an attempt during the wait.
    if (isRefusing())
        return;
    m_pushButtonLogin->setEnabled(true);
    if (!BaseConfig::instance()->isConfigValid()) {
        notice(tr("Info"), tr("Configuration read error"));
        return;
    }
    if (m_account.trimmed().isEmpty()) {
        notice(tr("Info"), tr("The account is empty, please re-enter"));
        return;
    }
    // Blanks are removed everywhere, not just at the ends: "ab 12 " is checked as "ab12", and a
    // password of blanks alone counts as empty.
    m_password = m_lineEditPassword->text().remove(QLatin1Char(' '));
    if (m_password.isEmpty()) {
        notice(tr("Info"), tr("The password is empty, please re-enter"));
        return;
    }
    if (BaseConfig::instance()->getVersion().isEmpty()) {
        notice(tr("Info"), tr("The Version number is empty"));
        return;
    }
    if (CSessionInfo::instance()->checkPassword(m_password)) {
        LOG_INFO("ui", QStringLiteral("[ScreemLockWidget] Login Success"));
        m_wrongInRow = 0;
        // This must be set before close(), or closeEvent would refuse and the window would stay.
        m_unlocked = true;
        if (m_filter)
            m_filter->unlockScreem();
        close();
        return;
    }
    LOG_INFO("ui", QStringLiteral("[ScreemLockWidget] Password error, please re-enter"));
    // The count goes back to zero on success only, not when a wait ends, so the next wrong
    // password after a 2 second wait brings 4 seconds.
    ++m_wrongInRow;
    const int seconds = backOffSeconds(m_wrongInRow);
    if (seconds > 0) {
        // With the clock at 10000, a third wrong password sets the end to 12000 and starts the
        // timer for 2000 ms.
        m_refuseUntilMs = now() + seconds * 1000;
        m_pushButtonLogin->setEnabled(false);
        m_backOffTimer->start(seconds * 1000);
    }
    notice(tr("Error"), tr("Password error, please re-enter"));
}
