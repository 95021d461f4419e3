#include "InterimMainWindow.h"

#include "BaseConfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

CInterimMainWindow::CInterimMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("interimMainWindow"));
    setWindowTitle(BaseConfig::instance()->getApplicationSuffix());
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
}

CInterimMainWindow::~CInterimMainWindow() = default;

void CInterimMainWindow::maximizeToScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

void CInterimMainWindow::on_changeAccount()
{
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
