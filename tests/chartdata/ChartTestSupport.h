#pragma once
// A started chart server with real clients: QNetworkAccessManager for the
// HTTP routes and QWebSocket pages, all on 127.0.0.1.
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QWebSocket>

#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "MarketRecords.h"
#include "TVCommunicate.h"

struct HttpAnswer
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool finished = false;
    QByteArray header(const QByteArray& name) const;
};

// One chart page: a WebSocket with the messages it received.
class TestPage : public QObject
{
    Q_OBJECT
public:
    explicit TestPage(const QString& origin = QString());
    ~TestPage() override;
    // Opens ws://127.0.0.1:port/?<query>; true once connected.
    bool open(quint16 port, const QString& query);
    void send(const QJsonObject& o);
    // Waits for a message with this "function"; empty object on time-out.
    QJsonObject waitFor(const QString& function, int timeoutMs = 5000);
    QList<QJsonObject> received;
    QWebSocket socket;
    bool wasConnected = false;
    bool wasDisconnected = false;
};

class ChartServerRig
{
public:
    ChartServerRig();
    ~ChartServerRig();
    // beforeStart runs on the new server before its thread starts.
    bool start(const std::function<void(TVCommunicate*)>& beforeStart = {});
    TVCommunicate* server = nullptr;
    BaseConfig::ChartServerAccess access;
    QNetworkAccessManager nam;
    QString tokenQuery() const { return QStringLiteral("token=") + access.token; }
    // GET http://127.0.0.1:<port><pathAndQuery> with optional Host and Origin.
    HttpAnswer get(const QString& pathAndQuery, const QByteArray& host = QByteArray(),
                   const QByteArray& origin = QByteArray());
    // A page of the view, announced with "onInitViewId".
    std::unique_ptr<TestPage> page(const QString& viewId, const QString& origin = QStringLiteral("null"));
    QList<QJsonObject> viewMessages;
    // Runs fn on the server's thread and waits for it.
    void onServer(const std::function<void()>& fn);
    QObject context;
};

market_quote::TradeDataItem makeItem(const QString& symbol, const QString& exchange = QStringLiteral("HKFE"),
                                     int prodType = 2);
