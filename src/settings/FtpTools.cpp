#include "FtpTools.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include "CQuazip.h"
#include "CrashHandler.h"
#include "SftpUploader.h"

PLAVFtpTools::PLAVFtpTools()
{
    qRegisterMetaType<ST_Task>("ST_Task");
    qRegisterMetaType<QList<ST_Task>>("QList<ST_Task>");
    connect(this, &PLAVFtpTools::sigAddTask, this, &PLAVFtpTools::addTaskSlot);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PLAVFtpTools::doTaskSlot);
    m_uploader = new SecureFileUploader(this);
    connect(m_uploader, &SecureFileUploader::sigUpLoadFinished, this, [this] { onUploadResult(2); });
    connect(m_uploader, &SecureFileUploader::loadError, this, [this] { onUploadResult(3); });
    connect(m_uploader, &SecureFileUploader::sigDownLoadFinished, this, [this] {
        m_taskState = 6;
        emit sigActionFinished(1, m_date);
    });
    m_zipper = [](const QString& day) { return CQuazip::CompressTheLogOfTheDay(day); };
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("PLAVFtpTools"));
    connect(m_thread, &QThread::started, this, [this] {
        setThreadCrashHandlers();
        m_timer->start();
    });
    moveToThread(m_thread);
}

PLAVFtpTools::~PLAVFtpTools()
{
    stopTasks();
    delete m_thread;
}

void PLAVFtpTools::setZipper(std::function<QString(const QString&)> zipper)
{
    m_zipper = std::move(zipper);
}

void PLAVFtpTools::addTask(const ST_Task& task)
{
    if (m_thread->isRunning()) {
        emit sigAddTask(task);
        return;
    }
    m_tasks.append(task);
    // A stop interrupted the uploader for good; the worker starts anew.
    m_uploader->resume();
    m_thread->start(QThread::InheritPriority);
}

void PLAVFtpTools::setConnectionParameters(const QString& host, const QString& userName, const QString& password,
                                           int port, int timeout, const QString& hostKeySha256)
{
    // The uploader belongs to the worker's thread once it runs.
    if (!m_tasks.isEmpty() || m_thread->isRunning())
        return;
    m_uploader->setConnectionParameters(host, userName, password, port, timeout, hostKeySha256);
}

bool PLAVFtpTools::stopTasks()
{
    if (!m_thread->isRunning())
        return true;
    // A blocked transfer fails at once; the timer is stopped on its own
    // thread, which then ends.
    m_uploader->interrupt();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_timer->stop();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    return m_thread->wait(5000);
}

void PLAVFtpTools::addTaskSlot(const ST_Task& task)
{
    m_tasks.append(task);
}

void PLAVFtpTools::doTaskSlot()
{
    if (m_taskState != 0 && m_taskState != 6)
        return;
    if (!m_tasks.isEmpty()) {
        const ST_Task task = m_tasks.takeFirst();
        m_taskType = task.type;
        m_taskState = task.state;
        m_date = task.date;
        m_zipPath = task.localFile;
        m_remoteDir = task.remoteDir;
        if (m_taskType == 1) {
            m_taskState = 2;
            m_zipPath = m_zipper ? m_zipper(m_date) : QString();
            if (!m_zipPath.isEmpty()) {
                m_taskState = 3;
                m_uploader->startUpload(m_remoteDir, m_zipPath);
            } else {
                emit sigActionFinished(0, m_date);
                m_taskState = 6;
            }
        } else {
            // An unknown kind would otherwise block the queue for ever.
            m_taskState = 6;
        }
    }
    if ((m_taskState == 0 || m_taskState == 6) && m_tasks.isEmpty())
        emit sigActionFinished(4, QString());
}

void PLAVFtpTools::onUploadResult(int code)
{
    // One result per task: a late report of an earlier upload is dropped.
    if (m_taskState != 3)
        return;
    m_taskState = 5;
    QFile::remove(m_zipPath);
    m_taskState = 6;
    emit sigActionFinished(code, m_date);
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(ST_Task, ST_Task)
