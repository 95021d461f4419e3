#include "SessionsFuzz.h"

#include "AddressSplit.h"
#include "BytesReply.h"
#include "CHttpClient.h"
#include "CustomerCenterSession.h"
#include "CustomerConfPayload.h"
#include "CustomerReceiveSession.h"
#include "GatewayFuzz.h"
#include "LoadBalanceInfo.h"
#include "LoadBalanceSession.h"
#include "SocketClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QNetworkReply>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Qt objects below want an application object; the replay test has one,
// a fuzz target makes its own.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives as long as the process
}

// The slots hand their reply to deleteLater: let it go now.
void releaseReplies()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

int fuzzCustomerCentreBytes(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ensureApplication();
    // One receive side per process, called on this thread; its thread and
    // socket are never used.
    static CSocketClient* socket = new CSocketClient;
    static CCustomerReceiveSession* receive = new CCustomerReceiveSession(socket);
    static std::vector<char> cache(static_cast<size_t>(CCustomerReceiveSession::kCacheSize));
    feedStreamInPieces(data, size, cache, [](char* buffer, int& cached) { return receive->ParseMsg(buffer, cached); });
    return 0;
}

int fuzzLoadBalanceReplyBytes(const uint8_t* data, size_t size)
{
    ensureApplication();
    static CLoadBalanceSession* session = new CLoadBalanceSession;
    QByteArray reply = bytes(data, std::min<size_t>(size, CLoadBalanceSession::kReplyBufferSize));
    const qsizetype zero = reply.indexOf('\0');
    if (zero >= 0)
        reply.truncate(zero);
    const QList<QByteArray> lines = reply.split('\n');
    QByteArray json = lines.size() >= 2 ? lines.at(1) : reply;
    const qsizetype cr = json.indexOf('\r');
    if (cr >= 0)
        json.truncate(cr);
    LoadBalanceInfo info;
    session->parsingJson(QString::fromUtf8(json), info);
    for (int port : {info.duvPort, info.quotePort, info.klineFastPort, info.klineSlowPort, info.klineRealtimePort,
                     info.klineFilePort, info.productMasterPort, info.hisTickerPort}) {
        if (port < 0 || port > 65535)
            std::abort();
    }
    // The address splitter on the raw line too.
    QString ip;
    int port = 0;
    bool ok = false;
    splitIpPort(QString::fromUtf8(json), ip, port, ok);
    if (ok && (port < 1 || port > 65535))
        std::abort();
    return 0;
}

int fuzzNoticeReplyBytes(const uint8_t* data, size_t size)
{
    ensureApplication();
    static CHttpClient* client = new CHttpClient(QStringLiteral("http://127.0.0.1:1/todo"), QStringLiteral("1.0.0"));
    auto* reply = new BytesReply(bytes(data, size));
    // By name: the slot is private. A renamed slot stops here, not silently.
    if (!QMetaObject::invokeMethod(client, "onTodoRsp", Qt::DirectConnection, Q_ARG(QNetworkReply*, reply)))
        std::abort();
    releaseReplies();
    return 0;
}

int fuzzStoredConfigReplyBytes(const uint8_t* data, size_t size)
{
    ensureApplication();
    static CSocketClient* socket = new CSocketClient;
    static CCustomerCenterSession* session = new CCustomerCenterSession(socket);
    session->outHttpCustomerConfRsqSlot(new BytesReply(bytes(data, size)));
    releaseReplies();
    // The payload decoder alone, on the same bytes as a payload text.
    bool ok = false;
    const QByteArray text = CustomerConfPayload::decodeBytes(QString::fromLatin1(bytes(data, size)), &ok);
    if (text.size() > CustomerConfPayload::kMaxDecodedSize || (!ok && !text.isEmpty()))
        std::abort();
    return 0;
}

int fuzzHotSymbolReplyBytes(const uint8_t* data, size_t size)
{
    ensureApplication();
    static CSocketClient* socket = new CSocketClient;
    static CCustomerCenterSession* session = new CCustomerCenterSession(socket);
    session->outRequestHotSymbolSlot(new BytesReply(bytes(data, size)));
    releaseReplies();
    return 0;
}
