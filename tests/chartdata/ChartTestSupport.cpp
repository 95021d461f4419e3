/*
 * Runs a chart server inside a test and plays its clients against it. The rig starts the server
 * and copies the published ports and token into access, which the HTTP requests and WebSocket
 * pages then use, so start() has to succeed first. Replies, page messages and the server's view
 * signals arrive through the test thread's event loop, so each step waits by polling a condition
 * with a time limit instead of blocking.
 */
#include "ChartTestSupport.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>
#include <QUrl>

#include "TestSupport.h"

// The first match wins when a name is repeated, and a missing header reads the same as an empty
// one.
QByteArray HttpAnswer::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

TestPage::TestPage(const QString& origin) : socket(origin)
{
    connect(&socket, &QWebSocket::connected, this, [this] { wasConnected = true; });
    connect(&socket, &QWebSocket::disconnected, this, [this] { wasDisconnected = true; });
    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        // Text that is not a JSON object is still appended, as an empty object.
        received.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
}

TestPage::~TestPage()
{
    // abort() can emit disconnected, so the handlers are cut first and none runs on a page being
    // destroyed.
    socket.disconnect(this);
    socket.abort();
}

bool TestPage::open(quint16 port, const QString& query)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    url.setQuery(query);
    socket.open(url);
    // A disconnect also ends the wait, so a rejected page need not use up the time limit.
    return testsupport::waitUntil([this] { return wasConnected || wasDisconnected; }) && wasConnected;
}

void TestPage::send(const QJsonObject& o)
{
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

// Messages stay in received, so one that came before the call matches at once and a repeated call
// finds the same first match.
QJsonObject TestPage::waitFor(const QString& function, int timeoutMs)
{
    QJsonObject found;
    testsupport::waitUntil(
        [&] {
            for (const QJsonObject& o : received)
                if (o.value(QStringLiteral("function")).toString() == function) {
                    found = o;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

ChartServerRig::ChartServerRig() = default;

ChartServerRig::~ChartServerRig()
{
    if (server) {
        // A server that did not stop within 10 s is not deleted, as its thread may still be using
        // it.
        if (server->shutDown(10000))
            delete server;
    }
}

bool ChartServerRig::start(const std::function<void(TVCommunicate*)>& beforeStart)
{
    server = new TVCommunicate();
    if (beforeStart)
        beforeStart(server);
    // With context as receiver the slot runs on the thread that owns the rig, so viewMessages is
    // not touched from the server's thread.
    QObject::connect(server, &TVCommunicate::viewMessageSignal, &context,
                     [this](const QJsonObject& o) { viewMessages.append(o); });
    server->startUp();
    const quint64 generation = server->generation();
    const bool ok = testsupport::waitUntil([&] {
        const auto a = BaseConfig::instance()->getChartServer();
        // The generation must match, or the entry of an earlier server would be taken for this
        // one.
        return a.generation == generation && a.webSocketPort != 0;
    });
    access = BaseConfig::instance()->getChartServer();
    return ok;
}

HttpAnswer ChartServerRig::get(const QString& pathAndQuery, const QByteArray& host, const QByteArray& origin)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(access.httpPort).arg(pathAndQuery)));
    if (!host.isEmpty())
        request.setRawHeader("Host", host);
    if (!origin.isEmpty())
        request.setRawHeader("Origin", origin);
    QNetworkReply* reply = nam.get(request);
    HttpAnswer answer;
    testsupport::waitUntil([&] { return reply->isFinished(); }, 10000);
    answer.finished = reply->isFinished();
    // Without an HTTP response the attribute is invalid and status becomes 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    for (const auto& pair : reply->rawHeaderPairs())
        answer.headers.append(pair);
    reply->deleteLater();
    return answer;
}

std::unique_ptr<TestPage> ChartServerRig::page(const QString& viewId, const QString& origin)
{
    auto p = std::make_unique<TestPage>(origin);
    if (!p->open(access.webSocketPort, tokenQuery()))
        return p;
    // Counted before sending, so an announcement that arrives quickly is not missed.
    const int before = viewMessages.size();
    p->send({{"function", "onInitViewId"}, {"viewId", viewId}});
    testsupport::waitUntil([&] { return viewMessages.size() > before; });
    return p;
}

void ChartServerRig::onServer(const std::function<void()>& fn)
{
    QSemaphore done;
    // Queued, so fn runs in the server thread's event loop.
    QMetaObject::invokeMethod(
        server,
        [&] {
            fn();
            done.release();
        },
        Qt::QueuedConnection);
    testsupport::waitUntil([&] { return done.available() > 0; }, 10000);
    done.tryAcquire(1, 1000);
}

market_quote::TradeDataItem makeItem(const QString& symbol, const QString& exchange, int prodType)
{
    market_quote::TradeDataItem item;
    item.symbol = symbol;
    item.securityInfo.symbol = symbol;
    item.securityInfo.exchange = exchange;
    item.securityInfo.prod_type = prodType;
    return item;
}
