/*
 * Polls a web service for notices on a thread of its own and hands them on as a list. The object
 * moves itself to that thread, so run, the timer slot and the reply handler execute there and
 * share the timer and network manager without a lock. Each request passes from sendRequest through
 * a QReplyTimeout watchdog to onTodoRsp, which filters the JSON and emits the signal. Both helper
 * objects exist only between run and onThreadFinished; a later startUp creates them afresh.
 */
#include "CHttpClient.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "BaseConfig.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "ReplyTimeout.h"
#include "ThreadStateRegistry.h"

CHttpClient::CHttpClient(QObject* parent)
    : CHttpClient(BaseConfig::instance()->getAnnouncementUrl(), BaseConfig::instance()->getAnnouncementVersion(),
                  parent)
{
}

CHttpClient::CHttpClient(const QString& todoUrl, const QString& appVersion, QObject* parent)
    : QObject(parent)
    , pThread(new QThread)
    , strTodoUrl(todoUrl)
    , strAcceptLanguage(QStringLiteral("en-US"))
    , strAppVersion(appVersion)
{
    // Registered by name because the list leaves this thread through a signal: a queued delivery
    // has to copy the argument and needs its type known.
    qRegisterMetaType<HttpClient::STTodoNotice>("HttpClient::STTodoNotice");
    qRegisterMetaType<HttpClient::TodoNoticeList>("HttpClient::TodoNoticeList");
    pThread->setObjectName(QStringLiteral("HttpClientThread"));
    connect(pThread, &QThread::started, this, &CHttpClient::run);
    // On the client's thread once its event loop ended: the timer and the
    // network manager are released on the thread they belong to.
    connect(pThread, &QThread::finished, this, &CHttpClient::onThreadFinished, Qt::DirectConnection);
    // From here on, queued slots run on pThread. Qt moves only an object without a parent.
    moveToThread(pThread);
}

CHttpClient::~CHttpClient()
{
    if (!shutDown()) {
        // The thread still runs in this object: it must end before the object
        // goes, so the destructor waits for it.
        pThread->wait();
    }
    delete pThread;
}

// Both values are read without a lock on the client's thread, run taking the poll interval once.
// Keep the reply time-out below the poll interval, or a new request can start while the last one
// is still open.
void CHttpClient::setIntervals(int pollMs, int replyTimeoutMs)
{
    if (pollMs > 0)
        m_pollMs = pollMs;
    if (replyTimeoutMs > 0)
        m_replyTimeoutMs = replyTimeoutMs;
}

bool CHttpClient::isRunning() const
{
    return pThread->isRunning();
}

void CHttpClient::startUp()
{
    if (pThread->isRunning())
        return;
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CHttpClient] Start HttpClientThread"));
}

bool CHttpClient::shutDown(int waitMs)
{
    if (!pThread->isRunning())
        return true;
    pThread->quit();
    // A thread cannot wait for its own end, so only the quit request is left behind here;
    // onTodoClosed normally takes this path.
    if (QThread::currentThread() == pThread) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CHttpClient] Stop HttpClientThread"));
        return false;  // ends once the running slot returns
    }
    if (!pThread->wait(QDeadlineTimer(waitMs))) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CHttpClient] HttpClientThread did not end within %1 ms").arg(waitMs));
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CHttpClient] Stop HttpClientThread"));
    return true;
}

void CHttpClient::onThreadFinished()
{
    // The pointers are cleared as well as deleted, since sendRequest and onTodoClosed test them
    // for null and the object may outlive several thread runs.
    delete pTodoTimer;
    delete pNetworkManager;
    pTodoTimer = nullptr;
    pNetworkManager = nullptr;
}

void CHttpClient::run()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CHttpClient] HttpClient thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::NoticePoller, CThreadStateRegistry::Started);
    // Created here and not in the constructor, so that both belong to the thread whose event loop
    // serves them.
    pNetworkManager = new QNetworkAccessManager(this);
    pTodoTimer = new QTimer(this);
    pTodoTimer->setInterval(m_pollMs);
    connect(pTodoTimer, &QTimer::timeout, this, &CHttpClient::onTodoTimer);
    // The first request goes out at once; with the timer alone the first list would come a full
    // interval (120000 ms by default) later.
    sendRequest();
    pTodoTimer->start();
}

void CHttpClient::onTodoTimer()
{
    sendRequest();
}

void CHttpClient::sendRequest()
{
    if (!pNetworkManager)
        return;
    QNetworkRequest request{QUrl(strTodoUrl)};
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Request-Origion", "SwaggerBootstrapUi");
    request.setRawHeader("accept", "*/*");
    request.setRawHeader("Authorization", "");
    request.setRawHeader("Accept-Language", strAcceptLanguage.toUtf8());
    request.setRawHeader("appVersion", strAppVersion.toUtf8());
    QNetworkReply* reply = pNetworkManager->get(request);
    if (!reply)
        return;
    // The handler listens to the watchdog, not to the reply, so it is also called when the server
    // stays silent for m_replyTimeoutMs.
    auto* watchdog = new QReplyTimeout(reply, m_replyTimeoutMs);
    connect(reply, &QNetworkReply::finished, watchdog, &QReplyTimeout::finishedSlot, Qt::UniqueConnection);
    connect(watchdog, &QReplyTimeout::finished, this, &CHttpClient::onTodoRsp, Qt::UniqueConnection);
}

void CHttpClient::onTodoRsp(QNetworkReply* reply)
{
    if (!reply) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CHttpClient] Request todolist failed,reason:QNetworkReply is empty"));
        return;
    }
    // A reply handed over by the time-out is usually still without an error and passes this test;
    // its empty or cut-off body is then stopped by the JSON parser below.
    if (reply->error() != QNetworkReply::NoError) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CHttpClient] Request todolist failed,reason:errcode(%1) errmsg(%2)")
                                          .arg(int(reply->error()))
                                          .arg(reply->errorString()));
        reply->deleteLater();
        return;
    }
    const QString body = QString::fromUtf8(reply->readAll());
    // Deleting a reply that still runs (handed over by the time-out) ends it.
    reply->deleteLater();
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CHttpClient] receive request todolist response:%1.").arg(body));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CHttpClient] Request todolist ParseError error:%1").arg(parseError.errorString()));
        return;
    }
    const QJsonObject top = doc.object();
    // toInt gives 0 for anything but a number, so a code sent as the text "200" is refused too. A
    // top level that is no object reads as an empty one and ends here as well.
    if (!top.contains(QStringLiteral("code")) || top.value(QStringLiteral("code")).toInt() != 200) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CHttpClient] Request todolist Return error:%1").arg(body));
        return;
    }
    HttpClient::TodoNoticeList list;
    for (const QJsonValue& value : top.value(QStringLiteral("data")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("toDoBusiness")).toString() != QLatin1String("NOTICE"))
            continue;
        const QJsonObject contents =
            item.value(QStringLiteral("frameConfig")).toObject().value(QStringLiteral("contentMultiLanguate")).toObject();
        const QJsonObject titles = item.value(QStringLiteral("titleMultiLanguage")).toObject();
        // Missing keys read as empty texts, so an incomplete notice is still listed. Titles are
        // reduced to one line ("  Market \n closed " becomes "Market closed"), while contents keep
        // their line breaks.
        HttpClient::STTodoNotice notice;
        notice.planCode = item.value(QStringLiteral("planCode")).toString();
        notice.cnTitle = titles.value(QStringLiteral("cnTitle")).toString().simplified();
        notice.tcTitle = titles.value(QStringLiteral("tcTitle")).toString().simplified();
        notice.enTitle = titles.value(QStringLiteral("enTitle")).toString().simplified();
        notice.cnContent = contents.value(QStringLiteral("cnContent")).toString();
        notice.tcContent = contents.value(QStringLiteral("tcContent")).toString();
        notice.enContent = contents.value(QStringLiteral("enContent")).toString();
        list.append(notice);
    }
    // Also emitted with an empty list, when "data" is missing or holds no notice; receivers can
    // thus tell that nothing is left. Failed requests emit nothing.
    emit outTodoListSignal(list);
}

// Meant to be reached through a signal, so that it runs on the client's thread: a QTimer may only
// be stopped from the thread it lives on.
void CHttpClient::onTodoClosed()
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CHttpClient] Todo task is closed. Stop timer and thread now."));
    if (pTodoTimer)
        pTodoTimer->stop();
    shutDown();
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(HttpClient::STTodoNotice, HttpClient_STTodoNotice)
QT_IMPL_METATYPE_EXTERN_TAGGED(HttpClient::TodoNoticeList, HttpClient_TodoNoticeList)
