/*
 * Asks the k-line query service for bars and puts them in the caller's list, from a one-frame
 * reply for command 50010 and a two-frame reply for 50006. Both queries wrap the request with
 * envelopeOf(), go through ask() for the exchange and its repeats, and leave the decoding to
 * kline::decodeBarFrame(). Each holds m_mutex from before its exchange until it returns, so the
 * channel carries one query at a time and a second caller waits. The connection has to be made
 * first, through init(); without one a query returns -1.
 */
#include "KlineQueryClient.h"

#include "KlineBars.h"
#include "LogThread.h"

#include "market.pb.h"


namespace {

// The first exchange counts as one of them.
constexpr int kAttempts = 3;

// The business message is serialized on its own and carried as bytes inside the envelope, so one
// function serves both request types; the cmdId says which one the bytes hold.
std::string envelopeOf(int cmdId, const QString& clientId, const google::protobuf::MessageLite& business)
{
    MarketPROTO::MarketRequest request;
    request.set_cmdid(cmdId);
    request.set_clientid(clientId.toUtf8().toStdString());
    request.set_businessproto(business.SerializeAsString());
    return request.SerializeAsString();
}

// The length is passed along, so a NUL byte inside a protobuf string does not cut the text short.
QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

KlineQueryClient::KlineQueryClient() = default;

KlineQueryClient::~KlineQueryClient()
{
    disconnect();
}

bool KlineQueryClient::setClientId(const QString& clientId)
{
    m_clientId = clientId;
    return true;
}

bool KlineQueryClient::init(const QString& ip, int port)
{
    m_ip = ip;
    m_port = port;
    return initConnect();
}

// Takes no lock: a running query holds m_mutex through its exchange and repeats, so waiting for it
// here would put the abort off until that query had ended.
void KlineQueryClient::abort()
{
    m_channel.abort();
}

bool KlineQueryClient::initConnect()
{
    ZmqRequestChannel::Options options;
    // Only the receive time-out is set; sending keeps the channel's default. A value changed later
    // is handed on by the next initConnect().
    options.receiveTimeoutMs = m_receiveTimeoutMs;
    options.outageSummaryMs = m_outageSummaryMs;
    m_channel.setOptions(options);
    return m_channel.connectTo(m_ip, m_port);
}

bool KlineQueryClient::reconnect()
{
    return m_channel.reconnect();
}

bool KlineQueryClient::disconnect()
{
    m_channel.disconnect();
    return true;
}

// Called before the exchange, so the level follows the outage state that earlier requests left
// behind.
void KlineQueryClient::requestLine(const QString& text) const
{
    // Inside an outage each request fails: the channel's lines tell it.
    if (m_channel.inOutage())
        LOG_DEBUG(LogModule::KLINE, text);
    else
        LOG_INFO(LogModule::KLINE, text);
}

// Success means that the first frame exists and is not empty, which is what lets both callers use
// reply.frames.front() without a test. `query` and `what` serve the log text alone.
bool KlineQueryClient::ask(const std::string& envelope, int frames, ZmqRequestChannel::Reply& reply,
                           const char* query, const QString& what)
{
    const QByteArray request = QByteArray::fromStdString(envelope);
    // An aborted channel ends the query before its first attempt, and so without a failure line.
    if (m_channel.isAborted())
        return false;
    // An attempt that is made again is a warning; the last one failing is
    // the error. A reply without its first frame is asked again too.
    const ZmqRequestChannel::Result result = m_channel.exchangeTrying(
        request, frames, reply, kAttempts, {},
        [&](ZmqRequestChannel::Result failed, int, bool last) {
            // Any result other than SendFailed is worded as a receive error.
            const QString text = QStringLiteral("[KlineQueryClient] %1, %2 error, %3")
                                     .arg(QLatin1String(query),
                                          QLatin1String(failed == ZmqRequestChannel::Result::SendFailed ? "send" : "recv"),
                                          what);
            // A service that is away or silent is the channel's to tell, once.
            if (m_channel.inOutage())
                LOG_DEBUG(LogModule::KLINE, text);
            else if (last)
                LOG_ERROR(LogModule::KLINE, text);
            else
                LOG_WARN(LogModule::KLINE, text);
        },
        [](const ZmqRequestChannel::Reply& r) { return !r.frames.empty() && !r.frames.front().isEmpty(); });
    return result == ZmqRequestChannel::Result::Ok;
}

// Adds to `bars` without clearing it: with 200 bars held and 100 in the reply, the 100 go in front
// and the size becomes 300. Returns -1 with `bars` untouched when there is no connection or no
// usable reply. 0 means that the service answered, even if that brought no bars.
int KlineQueryClient::QrySymbolKlineData(const MarketPROTO::QueryKLineDataRequest& request, QVector<Bar>& bars)
{
    QMutexLocker lock(&m_mutex);
    if (!m_channel.isConnected())
        return -1;
    const QString symbol = utf8(request.symbol());
    const QString beginTime = utf8(request.begintime());
    const QString endTime = utf8(request.endtime());
    const QString instruction = utf8(request.instruction());
    requestLine(QStringLiteral("[KlineQueryClient] QrySymbolKlineData request instruction(%1), symbol(%2), "
                               "resolution(%3), datasize(%4), begintime(%5), endtime(%6)")
                    .arg(instruction, symbol, QString::number(request.resolution()),
                         QString::number(request.datasize()), beginTime, endTime));
    const std::string envelope = envelopeOf(50010, m_clientId, request);
    ZmqRequestChannel::Reply reply;
    if (!ask(envelope, 1, reply, "QrySymbolKlineData",
             QStringLiteral("symbol(%1), resolution(%2), begintime(%3), endtime(%4).")
                 .arg(symbol, QString::number(request.resolution()), beginTime, endTime)))
        return -1;
    const QByteArray& frame = reply.frames.front();
    const int before = bars.size();
    kline::decodeBarFrame(frame, bars);
    // The growth of the list picks the log form: it is 0 for a refused frame as well as for an
    // empty list.
    const int added = bars.size() - before;
    // first() and last() need a list that is not empty, which this test ensures. The size and the
    // two times logged describe the whole list, 300 bars in the example above, not just the new
    // ones.
    if (added > 0)
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                                  "symbol(%2), resolution(%3), datasize(%4), begintime(%5), endtime(%6)")
                                       .arg(instruction, symbol, QString::number(request.resolution()),
                                            QString::number(bars.size()), bars.first().timeText,
                                            bars.last().timeText));
    else
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                                  "symbol(%2), resolution(%3), datasize(%4)")
                                       .arg(instruction, symbol, QString::number(request.resolution()),
                                            QString::number(bars.size())));
    return 0;
}

// Starts from an empty list, unlike QrySymbolKlineData(), so `bars` is empty on each -1 return and
// keeps nothing of an earlier result.
int KlineQueryClient::QrySymbolPreBarData(const MarketPROTO::SubKLineDataRequest& request, QVector<Bar>& bars)
{
    bars.resize(0); // keeps the capacity
    const QString symbol = utf8(request.symbol());
    const QString instruction = utf8(request.instruction());
    QMutexLocker lock(&m_mutex);
    requestLine(QStringLiteral("[KlineQueryClient] QrySymbolKlineData request instruction(%1), symbol(%2), "
                               "resolution(%3), preday(%4)")
                    .arg(instruction, symbol, QString::number(request.resolution()),
                         QString::number(request.preday())));
    if (!m_channel.isConnected())
        return -1;
    const std::string envelope = envelopeOf(50006, m_clientId, request);
    ZmqRequestChannel::Reply reply;
    if (!ask(envelope, 2, reply, "QrySymbolPreBarData",
             QStringLiteral("symbol(%1), resolution(%2).").arg(symbol, QString::number(request.resolution()))))
        return -1;
    MarketPROTO::Response first;
    const QByteArray& frame = reply.frames.front();
    // The first frame only confirms the command. If it does not parse or names another cmdId, the
    // second frame is left unread and the query ends with 0 and an empty list.
    if (first.ParseFromArray(frame.constData(), static_cast<int>(frame.size())) && first.cmdid() == 50006) {
        // The bars travel in the reply's second frame; a reply without one
        // ends the query at once.
        if (reply.frames.size() < 2 || reply.frames[1].isEmpty())
            return -1;
        // The second frame is a Response of its own, with cmdId 50010 or 50011, as
        // decodeBarFrame() accepts no other; 50006 belongs to the first frame.
        kline::decodeBarFrame(reply.frames[1], bars);
    }
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                              "symbol(%2), resolution(%3), size(%4)")
                                   .arg(instruction, symbol, QString::number(request.resolution()),
                                        QString::number(bars.size())));
    // Whether bars came is told by bars.size(), not by this 0.
    return 0;
}
