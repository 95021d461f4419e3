/*
 * Ends the event loop with an exit code that can signal an account switch. The login manager's
 * quit notice and relogin signal both lead to on_changeAccount, while an ordinary close goes
 * straight to closeEvent.
 */
#include "InterimMainWindow.h"

#include "BaseConfig.h"
#include "UIDataManage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

CInterimMainWindow::CInterimMainWindow(CUILoginManage* login, QWidget* parent)
    : QMainWindow(parent)
    , m_login(login ? login : CUIDataManage::instance()->getUILoginManage())
{
    m_login->setQuitAppObserver(this);
    connect(m_login, &CUILoginManage::outReloginsignal, this, &CInterimMainWindow::on_changeAccount);
    setObjectName(QStringLiteral("interimMainWindow"));
    setWindowTitle(BaseConfig::instance()->getApplicationSuffix());
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
}

CInterimMainWindow::~CInterimMainWindow()
{
    // Unregisters the pointer given in the constructor; m_login must therefore still exist here.
    m_login->clearQuitAppObserver();
}

void CInterimMainWindow::onQuitApp()
{
    on_changeAccount();
}

void CInterimMainWindow::maximizeToScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

void CInterimMainWindow::on_changeAccount()
{
    // Stored before close(), because closeEvent exits with m_exitCode; both exit() calls then
    // carry the same code.
    m_exitCode = kExitSwitchAccount;
    close();
    QCoreApplication::exit(kExitSwitchAccount);
}

void CInterimMainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The application does not quit on its last window: the main window's
    // close is what ends the loop (other windows are closed after it).
    QCoreApplication::exit(m_exitCode);
}
