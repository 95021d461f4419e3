// The stored configuration and the hot symbols on the customer centre's HTTP
// service (JSON over HTTP, on the session thread).
#include "CustomerCenterSession.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "BaseConfig.h"
#include "CustomerConfPayload.h"
#include "LogThread.h"
#include "ReplyTimeout.h"
#include "SessionInfo.h"

namespace {

// The edition suffix up to its first "_" names the application.
QString appName()
{
    // A suffix "lite_x" gives "lite", "lite" alone is returned whole, and one that starts with "_"
    // gives an empty name, since left(0) keeps nothing.
    const QString suffix = BaseConfig::instance()->getApplicationSuffix();
    const int underscore = suffix.indexOf(QLatin1Char('_'));
    return underscore < 0 ? suffix : suffix.left(underscore);
}

// The common start of the three HTTP bodies built here. The values come from the record passed in,
// so the caller decides whether that is a fresh login or the stored one.
QJsonObject identity(const STLoginInfo& login)
{
    QJsonObject body;
    body.insert(QStringLiteral("id"), login.clientId);
    body.insert(QStringLiteral("sessionId"), login.sessionId);
    body.insert(QStringLiteral("type"), 1);
    return body;
}

// Takes the body by value and returns the extended copy. The two own-data requests send these
// fields; the hot-symbol request goes out with the bare identity.
QJsonObject withApplication(QJsonObject body)
{
    body.insert(QStringLiteral("appName"), appName());
    body.insert(QStringLiteral("appVersion"), BaseConfig::instance()->getVersion());
    return body;
}

// "code" as an integer: 0 when absent, not a number or not a whole number.
int replyCode(const QJsonObject& reply)
{
    // The reply slots treat 0 as success, so a reply without a usable code takes their success
    // branch and is then judged by its data.
    return reply.value(QStringLiteral("code")).toInt(0);
}

// Empty when the member is absent or not a string. The text goes to the log and decides nothing.
QString replyMessage(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("message")).toString();
}

} // namespace

// Returns null while there is no network manager, that is before init has run and after
// onThreadFinished, so callers must test the result. The manager belongs to the session thread,
// and this must be called there. A returned reply has to be handed to watchReply, whose slot
// releases it.
QNetworkReply* CCustomerCenterSession::postJson(const QString& path, const QJsonObject& body)
{
    if (!pNetworkManager)
        return nullptr;
    // The host and HTTP port are those last stored by outConnectCCSSlot. The path follows the port
    // directly, so it must bring its own leading slash. The three-argument arg() fills the places
    // in one pass and does not look for markers inside the inserted texts.
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:%2%3").arg(strCCSIp, QString::number(nHttpPort), path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // QJsonObject keeps its members sorted by name: the body lists them in
    // ascending order, compact.
    return pNetworkManager->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Puts a watchdog between the reply and its handler: the reply's finished signal goes to the
// watchdog, and the handler listens to the watchdog, not to the reply. Connecting the handler to
// the reply as well would run it twice for one answer.
void CCustomerCenterSession::watchReply(QNetworkReply* reply, void (CCustomerCenterSession::*slot)(QNetworkReply*))
{
    auto* watchdog = new QReplyTimeout(reply, m_timing.httpTimeoutMs);
    connect(reply, &QNetworkReply::finished, watchdog, &QReplyTimeout::finishedSlot, Qt::UniqueConnection);
    connect(watchdog, &QReplyTimeout::finished, this, slot, Qt::UniqueConnection);
}

// Runs on the session thread, reached through inRequesCustomerConfSignal. The type must match
// exactly: a variant that could merely be converted to STLoginInfo is refused, with a log line and
// no signal.
void CCustomerCenterSession::outRequesCustomerConfSlot(QVariant varLoginInfo)
{
    if (varLoginInfo.metaType() != QMetaType::fromType<STLoginInfo>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Failed to STLoginInfo parse parameter"));
        return;
    }
    requestCustomerConfig(varLoginInfo.value<STLoginInfo>());
}

// Uses the login record it is given, not the stored one, and accepts it only with result true. The
// configuration comes back through outHttpCustomerConfRsqSlot. When no request can be made, no
// outCustomerConfRsqSignal follows; the stored return code alone shows the failure.
void CCustomerCenterSession::requestCustomerConfig(const STLoginInfo& loginInfo)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] begin to request customer config."));
    if (!loginInfo.result) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Request Customer Config param error"));
        return;
    }
    QNetworkReply* reply = postJson(QStringLiteral("/api/owndata/req"), withApplication(identity(loginInfo)));
    if (!reply) {
        // The return code tells the stages apart: -2 not sent, -4 no usable reply, -5 a reply that
        // is no JSON, otherwise the code the centre sent. Any value but 0 makes the next periodic
        // update stop its timer.
        setCcsRetCode(-2);
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send request Customer Config fail"));
        return;
    }
    watchReply(reply, &CCustomerCenterSession::outHttpCustomerConfRsqSlot);
}

// Unwraps the configuration from three layers: the reply object with code, message and data; the
// JSON text inside data, with a data member of its own; and the encoded payload inside that.
// Whatever fails on the way, the slot runs to its end, releases the reply and emits
// outCustomerConfRsqSignal once.
void CCustomerCenterSession::outHttpCustomerConfRsqSlot(QNetworkReply* pReply)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] receive request customer config response."));
    bool result = false;
    QJsonObject config;
    if (!pReply) {
        setCcsRetCode(-4);
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Request Customer Config failed,reason:QNetworkReply is empty"));
    } else if (pReply->error() != QNetworkReply::NoError) {
        setCcsRetCode(-4);
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Request Customer Config failed,reason:errcode(%1) errmsg(%2)")
                      .arg(int(pReply->error()))
                      .arg(pReply->errorString()));
    } else {
        const QString text = QString::fromUtf8(pReply->readAll());
        QJsonParseError parseError;
        // The bytes went through QString first, so invalid UTF-8 has become replacement characters
        // before the parser sees it.
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            setCcsRetCode(-5);
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CCustomerCenterSession] Request Customer Config ParseError error:%1")
                          .arg(parseError.errorString()));
        } else {
            // Valid JSON that is not an object, such as an array, gives an empty object here: code
            // reads as 0, the payload is empty, and the slot ends with result true and an empty
            // configuration.
            const QJsonObject top = doc.object();
            const int code = replyCode(top);
            const QString message = replyMessage(top);
            // Stored before the branch, so a 0 also clears an earlier failure and lets the
            // periodic update continue.
            setCcsRetCode(code);
            if (code != 0) {
                LOG_ERROR(LogModule::SESSION,
                          QStringLiteral("[CCustomerCenterSession] Request Customer Config failed:code(%1) message(%2)")
                              .arg(code)
                              .arg(message));
            } else {
                LOG_INFO(LogModule::SESSION,
                         QStringLiteral("[CCustomerCenterSession] start regularly update customer config timer, interval:%1.")
                             .arg(pUpdateTimer ? pUpdateTimer->interval() : m_timing.updateIntervalMs));
                // Starting a running timer begins its interval anew, so each accepted request also
                // puts off the next periodic save.
                if (pUpdateTimer)
                    pUpdateTimer->start();
                // Set before the payload is decoded: true means that the centre accepted the
                // request, not that a configuration was read. Receivers must look at both
                // arguments of the signal.
                result = true;
                const QJsonDocument inner =
                    QJsonDocument::fromJson(top.value(QStringLiteral("data")).toString().toUtf8());
                // A parse failure in the inner text is not reported by itself. It leads through an
                // empty object to an empty payload and so to an empty configuration.
                const QJsonObject innerObject = inner.isObject() ? inner.object() : QJsonObject();
                const QString payload = innerObject.value(QStringLiteral("data")).toString();
                bool decodedOk = false;
                const QJsonDocument confDoc = QJsonDocument::fromJson(CustomerConfPayload::decodeBytes(payload, &decodedOk));
                config = confDoc.isObject() ? confDoc.object() : QJsonObject();
                // An empty payload is no error: it takes the other branch and is logged as an
                // empty configuration. Only text that is present but cannot be decoded is refused.
                if (!decodedOk && !payload.isEmpty()) {
                    // A payload that is no compressed text, or one that would
                    // inflate beyond the cap, is dropped unread: no configuration.
                    LOG_ERROR(LogModule::SESSION,
                              QStringLiteral("[CCustomerCenterSession] Request Customer Config ParseError error:%1")
                                  .arg(QStringLiteral("payload refused (%1 bytes)").arg(payload.size())));
                } else {
                    // The configuration is the user's: what may be a secret in
                    // it never reaches the log.
                    LOG_INFO(LogModule::SESSION,
                             QStringLiteral("[CCustomerCenterSession] parse customer config success. data:%1")
                                 .arg(CustomerConfPayload::maskedText(config)));
                }
            }
        }
    }
    // Deferred deletion, because this slot runs inside the signal chain that the reply started;
    // deleting it at once would pull it away from under its caller.
    if (pReply)
        pReply->deleteLater();
    // Without a usable configuration the centre's hot symbols are asked for instead. This covers
    // both a failed request and an accepted one that brought nothing.
    if (config.isEmpty() || !result)
        requestHotSymbol();
    emit outCustomerConfRsqSignal(result, config);
}

// Takes the login from the store, since the reply slot that calls it has no record at hand.
// Failures here are logged and leave the return code alone, so they do not stop the periodic
// update.
void CCustomerCenterSession::requestHotSymbol()
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] begin to request hot symbol."));
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] STLoginInfo is empty, request Hot Symbol fail"));
        return;
    }
    QNetworkReply* reply = postJson(QStringLiteral("/api/hotsymbol/req"), identity(login));
    if (!reply) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Send request Hot Symbol fail"));
        return;
    }
    watchReply(reply, &CCustomerCenterSession::outRequestHotSymbolSlot);
}

// The symbols are one layer less deep than the configuration: data holds JSON text whose hotSymbol
// member is a comma-separated string. For example "A,,B" becomes three entries, the middle one
// empty.
void CCustomerCenterSession::outRequestHotSymbolSlot(QNetworkReply* pReply)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] receive request hot symbol response."));
    bool result = false;
    QStringList symbols;
    if (!pReply) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Request Hot Symbol failed,reason:QNetworkReply is empty"));
    } else if (pReply->error() != QNetworkReply::NoError) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Reques Hot Symbol failed,reason:errcode(%1) errmsg(%2)")
                      .arg(int(pReply->error()))
                      .arg(pReply->errorString()));
    } else {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(pReply->readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CCustomerCenterSession] ParseError error:%1").arg(parseError.errorString()));
        } else {
            const QJsonObject top = doc.object();
            const int code = replyCode(top);
            if (code != 0) {
                LOG_ERROR(LogModule::SESSION,
                          QStringLiteral("[CCustomerCenterSession] Reques Hot Symbol failed:code(%1) message(%2)")
                              .arg(code)
                              .arg(replyMessage(top)));
            } else {
                result = true;
                QJsonParseError innerError;
                const QJsonDocument inner =
                    QJsonDocument::fromJson(top.value(QStringLiteral("data")).toString().toUtf8(), &innerError);
                // The result is already true here, but the list stays empty, so no signal goes out
                // for an inner text that cannot be parsed.
                if (innerError.error != QJsonParseError::NoError) {
                    LOG_ERROR(LogModule::SESSION,
                              QStringLiteral("[CCustomerCenterSession] ParseError error:%1").arg(innerError.errorString()));
                } else {
                    // Empty entries are kept as they are: the store skips them.
                    symbols = inner.object()
                                  .value(QStringLiteral("hotSymbol"))
                                  .toString()
                                  .split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
                }
            }
        }
    }
    if (pReply)
        pReply->deleteLater();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Hot symbol(%1)").arg(symbols.join(QLatin1Char(','))));
    // The list is empty only when an earlier step failed. Splitting a missing or empty hotSymbol
    // still gives one empty entry, so that case is signalled, with result true.
    if (!symbols.isEmpty())
        emit outHotSymbolRsqSignal(result, symbols);
}

// Uploads the configuration under the stored login. Each way out leads to one
// outUpdateCustomerConfRsqSignal, emitted here when nothing was sent and by the reply slot
// otherwise; a new early return must keep that up.
void CCustomerCenterSession::inUpdateCustomerConfSlot(QJsonObject confObject)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] begin to update customer config. data:%1")
                                     .arg(CustomerConfPayload::maskedText(confObject)));
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] STLoginInfo is empty update Customer Config fail"));
        // A save that waits for this answer must not wait for ever.
        emit outUpdateCustomerConfRsqSignal();
        return;
    }
    QJsonObject body = withApplication(identity(login));
    // The configuration travels as encoded text, not as a nested object. The request slot above
    // reads it back with decodeBytes.
    body.insert(QStringLiteral("data"), CustomerConfPayload::encode(confObject));
    QNetworkReply* reply = postJson(QStringLiteral("/api/owndata/update"), body);
    if (!reply) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Update Customer Config fail"));
        emit outUpdateCustomerConfRsqSignal();
        return;
    }
    watchReply(reply, &CCustomerCenterSession::outHttpUpdateCustomerConfRsqSlot);
}

// The outcome of an upload goes to the log alone: the signal carries no result, and the stored
// return code stays as the last configuration request left it. A failed upload therefore does not
// stop the periodic update.
void CCustomerCenterSession::outHttpUpdateCustomerConfRsqSlot(QNetworkReply* pReply)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] receive update customer config response."));
    if (!pReply) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Update Customer Config failed,reason:QNetworkReply is empty"));
    } else if (pReply->error() != QNetworkReply::NoError) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] Update Customer Config failed,reason:errcode(%1) errmsg(%2)")
                      .arg(int(pReply->error()))
                      .arg(pReply->errorString()));
    } else {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(pReply->readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Update Customer Config ParseError error:%1")
                                              .arg(parseError.errorString()));
        } else {
            const QJsonObject top = doc.object();
            const int code = replyCode(top);
            if (code != 0) {
                LOG_ERROR(LogModule::SESSION,
                          QStringLiteral("[CCustomerCenterSession] Update Customer Config failed:code(%1) message(%2)")
                              .arg(code)
                              .arg(replyMessage(top)));
            } else {
                LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] Update Customer Config success"));
            }
        }
    }
    if (pReply)
        pReply->deleteLater();
    emit outUpdateCustomerConfRsqSignal();
}

// One tick of the update timer. It uploads nothing itself but asks for a save, after checking that
// there is a valid login and that the last configuration request succeeded.
void CCustomerCenterSession::onRegularlyUpdateCustomerConfSlot()
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] regularly update customer config."));
    STLoginInfo login;
    // Skips this tick and leaves the timer running, so a login that appears later is picked up by
    // a following tick.
    if (!CSessionInfo::instance()->getLoginInfo(login) || !login.result) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CCustomerCenterSession] failed to get login info. do not update "
                                                     "customer config this time."));
        return;
    }
    const int code = getCcsRetCode();
    // Unlike a missing login, a failure code ends the ticks. If a request left -4, the next tick
    // reads it and stops the timer; a later configuration reply with code 0 starts it again.
    if (code != 0) {
        if (pUpdateTimer)
            pUpdateTimer->stop();
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CCustomerCenterSession] CcsRetCode=%1, so stop regularly update customer config timer.")
                      .arg(code));
        return;
    }
    // The main window connects this to its save, which uploads through
    // inUpdateCustomerConfSlot; without a main window nothing happens.
    emit outSaveConfigSignal();
}
