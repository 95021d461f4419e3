#include "OrderDataCenter.h"

#include <QThread>

#include "CrashHandler.h"
#include "LogThread.h"
#include "OrderDataModelControl.h"
#include "ThreadStateRegistry.h"

COrderDataCenter::COrderDataCenter()
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("Order Data Center Thread"));
    connect(m_thread, &QThread::started, this, &COrderDataCenter::init);
    moveToThread(m_thread);
}

COrderDataCenter::~COrderDataCenter()
{
    shutDown();
    delete m_thread;
}

bool COrderDataCenter::startUp()
{
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] Start COrderDataCenter thread"));
    m_thread->start(QThread::InheritPriority);
    return true;
}

void COrderDataCenter::shutDown()
{
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] Stop COrderDataCenter thread"));
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    }
}

void COrderDataCenter::init()
{
    setThreadCrashHandlers();
    LOG_INFO("center", QStringLiteral("[COrderDataCenter] COrderDataCenter thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::OrderDataCenter, CThreadStateRegistry::Started);
    COrderDataModelControl* hub = COrderDataModelControl::instance();
    connect(hub, &COrderDataModelControl::gridOrderControlSignal, this, &COrderDataCenter::gridOrderControlSlot);
    connect(hub, &COrderDataModelControl::allGridOrderControlSignal, this,
            &COrderDataCenter::allGridOrderControlSlot);
    emit initFinishedSignal();
}

void COrderDataCenter::outUpdateAccountPositionDataSlot(QVariant)
{
    ++m_positionResults;
}

void COrderDataCenter::outUpdateAccountAllPositionDataSlot(QVariant)
{
    ++m_positionResults;
}

void COrderDataCenter::outUpdateBodPositionSlot(QVariant)
{
    ++m_positionResults;
}

void COrderDataCenter::gridOrderControlSlot(int controlType, QStringList, bool isShowMessage)
{
    // No order cache yet: nothing is found.
    emit UIGridOrderControlSignal(controlType, QStringList(), isShowMessage);
}

void COrderDataCenter::allGridOrderControlSlot(QString, int)
{
}
