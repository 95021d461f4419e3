#include "CustomTabWidget.h"

#include "LogThread.h"
#include "SymbolMsg.h"

CCustomTabWidget::CCustomTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("CCustomTabWidget"));
    qRegisterMetaType<SymbolMsg>("SymbolMsg");
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] Init CCustomTabWidget"));
}

CCustomTabWidget::~CCustomTabWidget()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] Delete CCustomTabWidget"));
}

void CCustomTabWidget::restoreTabsLayout()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] restoreTabsLayout"));
}

void CCustomTabWidget::saveTabsLayout(bool closing)
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] saveTabsLayout(%1)").arg(closing ? 1 : 0));
    emit closeSignal(closing);
}

void CCustomTabWidget::closeWorkspace()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] closeWorkspace"));
    saveTabsLayout(true);
    close();
}

void CCustomTabWidget::hideToolBox()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] hideToolBox"));
}

void CCustomTabWidget::restoreToolBox()
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] restoreToolBox"));
}

void CCustomTabWidget::sendKeyboardSymbol(const QVariant& msg)
{
    const QString symbol = msg.canConvert<SymbolMsg>() ? msg.value<SymbolMsg>().symbol : QString();
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] sendKeyboardSymbol(%1)").arg(symbol));
}
