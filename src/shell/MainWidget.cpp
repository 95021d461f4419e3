/*
 * Shows an empty page area that announces each pointer entry through enterSignal before the normal
 * enter handling, and logs its creation and destruction; styled background lets style sheets paint
 * it.
 */
#include "MainWidget.h"

#include "LogThread.h"

CMainWidget::CMainWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMainWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_StyledBackground);
    LOG_INFO("ui", QStringLiteral("[CMainWidget] Init CMainWidget"));
}

CMainWidget::~CMainWidget()
{
    LOG_INFO("ui", QStringLiteral("[CMainWidget] delete CMainWidget"));
}

void CMainWidget::enterEvent(QEnterEvent* event)
{
    emit enterSignal();
    QWidget::enterEvent(event);
}
