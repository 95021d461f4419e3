/*
 * Serves a scripted to-do list over HTTP and refuses requests whose headers do not have the
 * expected form. Everything goes through one handler registered with the HTTP peer: it checks the
 * request, records and answers a refusal, or else picks the body by the current mode. The setters
 * may change the script while the peer is running, because they and the handler share one mutex
 * that guards the fields other than the peer itself.
 */
#include "SandboxNotice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace sandbox {

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

SandboxNotice::SandboxNotice()
{
    m_peer.setHandler(QString::fromLatin1(kPath), [this](const HttpRequest& request) { return answer(request); });
}

SandboxNotice::~SandboxNotice()
{
    // The peer is declared before the mutex and the script fields and so would be destroyed after
    // them, while its handler uses them. Stopping it here comes before any member is destroyed.
    stop();
}

bool SandboxNotice::start(quint16 port)
{
    return m_peer.start(port);
}

void SandboxNotice::stop()
{
    m_peer.stop();
}

QString SandboxNotice::url() const
{
    return m_peer.baseUrl() + QString::fromLatin1(kPath);
}

void SandboxNotice::setNotices(std::vector<NoticeItem> notices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices = std::move(notices);
}

void SandboxNotice::setMode(Mode mode, int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
    // Stored on every call but used only in Slow mode, so switching to Slow without a delay gives
    // 0.
    m_delayMs = delayMs;
}

void SandboxNotice::setRawBody(const QByteArray& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rawBody = body;
    m_mode = Mode::Raw;
}

// Takes no lock and reads no member, so answer can call it while holding the mutex.
QByteArray SandboxNotice::listBody(const std::vector<NoticeItem>& notices)
{
    QJsonArray data;
    for (const NoticeItem& n : notices) {
        QJsonObject contents{{QStringLiteral("cnContent"), text(n.cnContent)},
                             {QStringLiteral("tcContent"), text(n.tcContent)},
                             {QStringLiteral("enContent"), text(n.enContent)}};
        QJsonObject titles{{QStringLiteral("cnTitle"), text(n.cnTitle)},
                           {QStringLiteral("tcTitle"), text(n.tcTitle)},
                           {QStringLiteral("enTitle"), text(n.enTitle)}};
        data.append(QJsonObject{
            {QStringLiteral("toDoBusiness"), text(n.kind)},
            {QStringLiteral("planCode"), text(n.planCode)},
            {QStringLiteral("frameConfig"), QJsonObject{{QStringLiteral("contentMultiLanguate"), contents}}},
            {QStringLiteral("titleMultiLanguage"), titles},
        });
    }
    const QJsonObject top{{QStringLiteral("code"), 200}, {QStringLiteral("message"), QStringLiteral("success")},
                          {QStringLiteral("data"), data}};
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

void SandboxNotice::setExpectedVersion(const QByteArray& version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expectedVersion = version;
}

std::vector<std::string> SandboxNotice::refusals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refusals;
}

// Called with the mutex held, so it must not lock it again. The first failed check decides the
// reason; the status is preset to 400 and means something only when a reason is returned.
std::string SandboxNotice::refusalOf(const HttpRequest& request, int* status) const
{
    *status = 400;
    if (request.method != "GET") {
        *status = 405;
        return "method " + request.method.toStdString() + " not allowed";
    }
    if (!request.body.isEmpty())
        return "a GET with a body";
    struct Required
    {
        const char* name;
        const char* value;  // nullptr: any non-empty value
    };
    const Required required[] = {
        {"Request-Origion", "SwaggerBootstrapUi"},
        {"Content-Type", "application/json"},
        {"accept", "*/*"},
        {"Accept-Language", nullptr},
        {"appVersion", nullptr},
    };
    for (const Required& r : required) {
        const QByteArray value = request.header(r.name);
        if (value.isEmpty())
            return std::string("header ") + r.name + " missing";
        // Values are compared byte for byte, so a Content-Type of "application/json;
        // charset=utf-8" is refused with 400.
        if (r.value && value != r.value)
            return std::string("header ") + r.name + " is \"" + value.toStdString() + "\"";
    }
    if (!m_expectedVersion.isEmpty() && request.header("appVersion") != m_expectedVersion)
        return "appVersion \"" + request.header("appVersion").toStdString() + "\" is not the expected one";
    // The service takes no credentials: a client must not send any.
    if (!request.header("Authorization").isEmpty()) {
        *status = 401;
        return "credentials in Authorization";
    }
    return std::string();
}

HttpAnswer SandboxNotice::answer(const HttpRequest& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    HttpAnswer a;
    int status = 0;
    const std::string refusal = refusalOf(request, &status);
    if (!refusal.empty()) {
        std::fprintf(stderr, "[SandboxNotice] request refused (%s)\n", refusal.c_str());
        m_refusals.push_back(refusal);
        a.status = status;
        a.body = QJsonDocument(QJsonObject{{QStringLiteral("code"), status},
                                           {QStringLiteral("message"), QString::fromStdString(refusal)}})
                     .toJson(QJsonDocument::Compact);
        return a;
    }
    // The modes apply only to requests that passed the checks: a wrong one gets its 4xx answer
    // even in Raw mode.
    switch (m_mode) {
    case Mode::Normal:
        a.body = listBody(m_notices);
        break;
    case Mode::BadJson:
        a.body = "{\"code\":200,\"data\":[";
        break;
    case Mode::ErrorCode:
        // The 500 is only in the JSON; the HTTP status stays at the HttpAnswer default.
        a.body = "{\"code\":500,\"message\":\"Internal error\"}";
        break;
    case Mode::NoCode:
        a.body = "{\"message\":\"success\",\"data\":[]}";
        break;
    case Mode::Slow:
        a.body = listBody(m_notices);
        // The wait is handed to the peer as a value, so the mutex is not held while it lasts.
        a.delayMs = m_delayMs;
        break;
    case Mode::Raw:
        a.body = m_rawBody;
        break;
    }
    return a;
}

} // namespace sandbox
