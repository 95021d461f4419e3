#pragma once
// A stand-in for the broker's notice service on 127.0.0.1: an HTTP GET of
// kPath returns the to-do list as JSON
//   {"code":200,"message":"success","data":[{"toDoBusiness":"NOTICE",
//    "planCode":..,"frameConfig":{"contentMultiLanguate":{"cnContent",..}},
//    "titleMultiLanguage":{"cnTitle",..}}, ...]}
// Scripted variants: a body that is not JSON, a "code" other than 200, no
// "code", an answer delayed past the client's time-out, or a raw body.
//
// Like the real service it answers only the request the terminal must send:
// a GET without body carrying "Request-Origion: SwaggerBootstrapUi",
// "Content-Type: application/json", "accept: */*", an "Accept-Language" and
// an "appVersion" (the expected one, when set) and no credentials in
// "Authorization". Anything else is refused (405 for another method, 400
// otherwise, a JSON body with the reason), logged and counted, so a client
// that writes its request wrong fails its tests.

#include <QByteArray>
#include <QString>

#include <mutex>
#include <string>
#include <vector>

#include "HttpPeer.h"

namespace sandbox {

struct NoticeItem
{
    std::string kind = "NOTICE";  // "toDoBusiness"; other kinds are skipped by the terminal
    std::string planCode;
    std::string cnTitle;
    std::string tcTitle;
    std::string enTitle;
    std::string cnContent;
    std::string tcContent;
    std::string enContent;
};

class SandboxNotice
{
public:
    static constexpr const char* kPath = "/api/todo/list";

    enum class Mode {
        Normal,     // code 200 and the notices
        BadJson,    // a body that is not JSON
        ErrorCode,  // code 500
        NoCode,     // an object without "code"
        Slow,       // the normal answer after the delay given to setMode
        Raw,        // the body given to setRawBody
    };

    SandboxNotice();
    ~SandboxNotice();

    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_peer.port(); }
    // Address of the list, as the server configuration's [Announcement] url.
    QString url() const;
    HttpPeer& peer() { return m_peer; }

    void setNotices(std::vector<NoticeItem> notices);
    void setMode(Mode mode, int delayMs = 0);
    void setRawBody(const QByteArray& body);

    // The appVersion header a request must carry; empty (the default): any
    // non-empty value.
    void setExpectedVersion(const QByteArray& version);
    // Reasons of the requests refused so far, in order.
    std::vector<std::string> refusals() const;

    size_t requestCount() const { return m_peer.requestCount(QString::fromLatin1(kPath)); }
    bool waitForRequests(size_t count, int timeoutMs = 5000) const
    {
        return m_peer.waitForRequests(count, QString::fromLatin1(kPath), timeoutMs);
    }

    // The JSON body of a list (also used by the sandbox server's fixtures).
    static QByteArray listBody(const std::vector<NoticeItem>& notices);

private:
    HttpAnswer answer(const HttpRequest& request);
    // Why the request is not one the terminal sends; empty when it is.
    std::string refusalOf(const HttpRequest& request, int* status) const;

    HttpPeer m_peer;
    mutable std::mutex m_mutex;
    std::vector<NoticeItem> m_notices;
    Mode m_mode = Mode::Normal;
    int m_delayMs = 0;
    QByteArray m_rawBody;
    QByteArray m_expectedVersion;
    std::vector<std::string> m_refusals;
};

} // namespace sandbox
