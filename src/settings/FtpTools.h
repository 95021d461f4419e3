#pragma once
// The log-upload worker: a queue of tasks worked off on its own thread
// "PLAVFtpTools" by a 1000 ms timer. Each task zips one day of logs and
// uploads the zip; sigActionFinished reports 0 (zip failed), 2 (uploaded),
// 3 (upload failed) per task and 4 once the queue is empty.
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>

class QThread;
class QTimer;
class SecureFileUploader;

struct ST_Task
{
    int type = 1;        // 1: zip one day's logs and upload the zip
    int state = 1;
    QString date;        // the log folder's name, yyyyMMdd
    QString localFile;   // filled by the worker
    QString remoteDir;
};
QT_DECL_METATYPE_EXTERN_TAGGED(ST_Task, ST_Task, )

class PLAVFtpTools : public QObject
{
    Q_OBJECT
public:
    using ST_Task = ::ST_Task;

    PLAVFtpTools();
    ~PLAVFtpTools() override;

    void addTask(const ST_Task& task);
    // Only while no task is queued.
    void setConnectionParameters(const QString& host, const QString& userName, const QString& password, int port,
                                 int timeout, const QString& hostKeySha256 = QString());
    // Stops the timer on the worker's thread, ends a running upload and the
    // thread; waits at most 5 s.
    bool stopTasks();

    // The zipper of a day (tests give the clock and folders); defaults to
    // CQuazip::CompressTheLogOfTheDay. Set before the first task.
    void setZipper(std::function<QString(const QString& day)> zipper);
    SecureFileUploader* uploader() const { return m_uploader; }

signals:
    void sigAddTask(const ST_Task& task);
    void sigActionFinished(int sigType, const QString& msg);

public slots:
    void addTaskSlot(const ST_Task& task);
    void doTaskSlot();

private:
    void onUploadResult(int code);

    QThread* m_thread = nullptr;
    SecureFileUploader* m_uploader = nullptr;
    int m_taskType = 1;
    int m_taskState = 0;
    QString m_date;
    QString m_zipPath;
    QString m_remoteDir;
    QList<ST_Task> m_tasks;
    QTimer* m_timer = nullptr;
    std::function<QString(const QString&)> m_zipper;
};
