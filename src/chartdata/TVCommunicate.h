#pragma once
// The local chart server: an HTTP server (data routes per chart view) and a
// WebSocket server (JSON messages with every chart page) on loopback ports
// the system picks, on "TVCommunicate Thread". The chart data provider lives
// on a thread of its own ("Chart Query Thread"): a k-line service that is
// slow or silent holds up the answers that need it, never the page socket
// or the server's other answers.
//
// Only the terminal's own page gets in: every request carries the per-start
// token as the query item "token" (the page reads it from its URL fragment),
// the HTTP Host must name loopback with our port, and a browser Origin other
// than a file page is refused. The token is kept in memory and never logged.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>
#include <mutex>

#include "Bar.h"
#include "BaseConfig.h"
#include "ChartBridge.h"
#include "STOrderData.h"

class CSessionManagement;
class CappedTcpServer;
class ChartHttpFront;
struct ChartHttpReply;
class QThread;
class QTimer;
class QWebSocket;
class QWebSocketServer;
class TVCommunicate;
class TradingViewInterface;

class TVCommunicateClient : public QObject
{
    Q_OBJECT
public:
    explicit TVCommunicateClient(TVCommunicate* server) : m_server(server) {}
    ~TVCommunicateClient() override;
    void setSocket(QWebSocket* socket) { m_socket = socket; }
    QWebSocket* socket() const { return m_socket; }
    QString viewId() const { return m_viewId; }
    void sendObject(const QJsonObject& object);
    // Starts the page's idle watch: a ping every third of idleMs, closed
    // when nothing (a message, a pong) came for idleMs.
    void watchIdle(int idleMs);

    // Lines all pages together (their connections, closes and messages)
    // may add to the log in a minute; what is over is dropped (with one line
    // saying so) until the minute ends.
    static constexpr int kLogLinesPerMinute = 60;

public slots:
    void socketDisconnected();
    void processTextMessage(QString message);

private:
    bool mayLog();

    TVCommunicate* m_server;
    QWebSocket* m_socket = nullptr;
    QString m_viewId;
    QElapsedTimer m_heard;
};

class TVCommunicate : public IChartBridge
{
    Q_OBJECT
public:
    // The order checks of the UI bridge (set by it at start); unset, no
    // operation is allowed on an order.
    using OrderOperability = std::function<UIShowStruct::STOrderData(const UIShowStruct::STOrderData&)>;
    static void setOrderOperability(OrderOperability hook);

    // The page port's listener policy, the HTTP side's in kind: a bounded
    // number of connections (at the cap the oldest without the token gives
    // way), a handshake within the time of an HTTP request, the token
    // checked before anything else, pages that answer pings, and a cap on
    // what a page may send at once (its largest real message, a layout
    // save, is about 1 KiB).
    struct PageLimits
    {
        int maxConnections = 64;
        int handshakeMs = 5000;
        int idleMs = 60000;
        qint64 maxMessageBytes = 64 * 1024;
    };
    // Before startUp (tests).
    void setPageLimits(const PageLimits& limits) { m_pageLimits = limits; }
    // On the server's thread: whether one more line caused by the pages may
    // be written this minute (TVCommunicateClient::kLogLinesPerMinute).
    bool mayLogPageLine();

    explicit TVCommunicate(CSessionManagement* sessions = nullptr, QObject* parent = nullptr);
    ~TVCommunicate() override;

    // Starts the thread once; nothing after a shutDown.
    void startUp() override;
    // Called by the owner, on the owner's thread. Stops the queries, ends
    // the thread and waits at most waitMs. True when it ended: the object
    // then lives on the caller's thread and may be deleted there. False: the
    // object is no longer the caller's; it deletes itself on the caller's
    // thread once its thread has torn it down (a thread that never gets
    // there is left alone). Again after true: true at once; again after
    // false: false, and nothing is touched.
    bool shutDown(int waitMs) override;
    void switchConnection(int type, const QString& ip, int port) override;

    TVCommunicateClient* findClient(const QString& viewId);
    TradingViewInterface* provider() const { return m_tradingViewInterface; }
    quint64 generation() const { return m_generation; }

    // Registers this library's meta-types for queued signals.
    static void registerMetaTypes();

signals:
    void finished();
    void switchConnSignal(int type, QString ip, int port);
    void initRouteSignal(const QString& viewId);
    void setSymbolSignal(QString viewId, QVariant tradeDataItemVar);
    void visibleRangeChangedSignal(const QString& viewId, uint beginTime, uint endTime, const QString& resolution,
                                   QVariant tradeDataItemVar);
    void setPositionSignal(const QString& viewId, const QString& text, const QString& price, int position,
                           double unrealizedPNL, int scale);
    void addExchTradeSignal(const QString& viewId, const QString& priceStr, UIShowStruct::STOrderData order);
    void clearExchTradeSignal(QString viewId);
    void viewMessageSignal(QJsonObject message);
    void socketDisconnected(TVCommunicateClient* client);
    void setPositionInfoSignal(const QString& viewId, const QString& name, const double& dbTradeLimit,
                               const double& dbContractSize);
    void inUpdateStopLossProfitPrice(const QString& viewId, const QString& name, double dbLimitPrice,
                                     double dbStopLossPrice, double dbStopProfitPrice, int scal);
    void inSetResolution(const QString& value, const QString& viewId);
    // Both servers listen and their ports are published (tests, views).
    void serving();

public slots:
    void onPrintSocket();
    void switchConnSlot(int type, QString ip, int port);
    void onInitRoute(const QString& viewId);
    void onNewConnection();
    void onSetSymbol(QString viewId, QVariant tradeDataItemVar);
    void onSetPosition(const QString& viewId, const QString& text, const QString& price, int position,
                       double unrealizedPNL, int scale);
    void onAddExchTrade(const QString& viewId, const QString& priceStr, UIShowStruct::STOrderData order);
    void onClearExchTrade(QString viewId);
    void onSocketDisconnected(TVCommunicateClient* pClient);
    void onSetThemes(BaseConfig::ThemesType themesType);
    void onSetPositionInfo(const QString& viewId, const QString& name, const double& dbTradeLimit,
                           const double& dbContractSize);
    void onUpdateStopLossProfitPrice(const QString& viewId, const QString& name, double dbLimitPrice,
                                     double dbStopLossPrice, double dbStopProfitPrice, int scal);
    void onSetResolution(const QString& value, const QString& viewId);
    void onvisibleRangeChanged(const QString& viewId, uint beginTime, uint endTime, const QString& resolution,
                               QVariant tradeDataItemVar);
    void onSubApiReconnected();
    void onRefreshData();

private slots:
    void httpServerInit();
    void teardown(QThread* target);

private:
    // Where the server is in its life; one value, under m_lifeMutex.
    enum class Stage
    {
        Created,     // thread not started
        Running,     // started, no stop asked for
        Stopping,    // a shutDown waits for the teardown
        Abandoned,   // the shutDown gave up waiting: the object is its own
        TornDown,    // torn down, back on the owner's thread
        FreesItself, // torn down after the owner gave up: deleteLater is on its way
    };
    Stage stage() const;

    // Runs work with the provider on its thread, then done with the result
    // on this server's thread; dropped when the server stops first.
    template <typename T>
    void askProvider(std::function<T(TradingViewInterface*)> work, std::function<void(T)> done);
    void symbolsAnswer(const QString& viewId, const QByteArray& rawQuery, std::function<void(ChartHttpReply)> answer);
    void historyAnswer(const QString& viewId, const QByteArray& rawQuery, std::function<void(ChartHttpReply)> answer);
    void sendPositionInfo(const QString& viewId, const QString& name, double dbTradeLimit, double dbContractSize,
                          const QVector<Bar>& bars);
    void sendPriceRange(TVCommunicateClient* c, const Bar& highBar, const Bar& lowBar, const QVariant& tradeDataItemVar);
    QString formatItemPrice(double price, const QVariant& itemVar) const;
    void logSymbolMismatch(const QString& viewId, const QString& requested);

    QThread* m_thread = nullptr;
    QThread* m_queryThread = nullptr;
    // On the server's thread while it serves: where the provider's results
    // come back to (freed at the teardown with what is still on its way).
    QObject* m_answers = nullptr;
    QWebSocketServer* m_webSocketServer = nullptr;
    CappedTcpServer* m_webSocketListener = nullptr;
    QList<TVCommunicateClient*> m_clientList;
    TradingViewInterface* m_tradingViewInterface = nullptr;
    QString m_resolution;
    QMap<QString, QString> m_viewSymbolMap;
    QTimer* m_printTimer = nullptr;
    ChartHttpFront* m_httpFront = nullptr;
    QSet<QString> m_routedViews;
    PageLimits m_pageLimits;
    // A page connection until Qt hands its finished handshake over, by the
    // connection (both ends' address and port): its deadline, and the
    // access rule's verdict on the handshake's own head as it came in
    // (Qt's request keeps one value per header name, hiding a duplicate).
    struct Handshake
    {
        QPointer<QTimer> deadline;
        bool judged = false;
        bool allowed = false;
    };
    QHash<QString, Handshake> m_handshakes;
    // The pages' share of the log (server's thread).
    QElapsedTimer m_pageLogMinute;
    int m_pageLogLines = 0;

    const quint64 m_generation;
    // Fixed at construction, read on the server's thread only.
    const QString m_token;
    quint16 m_httpPort = 0;
    mutable std::mutex m_lifeMutex;
    Stage m_stage = Stage::Created;
};
