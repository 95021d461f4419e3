#include "SandboxNotice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sandbox {

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

SandboxNotice::SandboxNotice()
{
    m_peer.setHandler(QString::fromLatin1(kPath), [this](const HttpRequest&) { return answer(); });
}

SandboxNotice::~SandboxNotice()
{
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
    m_delayMs = delayMs;
}

void SandboxNotice::setRawBody(const QByteArray& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rawBody = body;
    m_mode = Mode::Raw;
}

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

HttpAnswer SandboxNotice::answer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    HttpAnswer a;
    switch (m_mode) {
    case Mode::Normal:
        a.body = listBody(m_notices);
        break;
    case Mode::BadJson:
        a.body = "{\"code\":200,\"data\":[";
        break;
    case Mode::ErrorCode:
        a.body = "{\"code\":500,\"message\":\"Internal error\"}";
        break;
    case Mode::NoCode:
        a.body = "{\"message\":\"success\",\"data\":[]}";
        break;
    case Mode::Slow:
        a.body = listBody(m_notices);
        a.delayMs = m_delayMs;
        break;
    case Mode::Raw:
        a.body = m_rawBody;
        break;
    }
    return a;
}

} // namespace sandbox
