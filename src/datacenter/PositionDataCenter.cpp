#include "PositionDataCenter.h"

#include <QThread>

#include "CrashHandler.h"
#include "LogThread.h"
#include "ThreadStateRegistry.h"

CPositionDataCenter::CPositionDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Position Data Center Thread"));
    connect(m_thread, &QThread::started, this, &CPositionDataCenter::init);
    moveToThread(m_thread);
}

CPositionDataCenter::~CPositionDataCenter()
{
    shutDown();
    delete m_thread;
}

bool CPositionDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] Start CPositionDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

void CPositionDataCenter::shutDown()
{
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] Stop CPositionDataCenter thread"));
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
}

void CPositionDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[CPositionDataCenter] CPositionDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::PositionDataCenter, CThreadStateRegistry::Started);
    emit initFinishedSignal();
}
