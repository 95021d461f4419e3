/*
 * Sends one request envelope at a time over the REQ channel and turns the reply's frames into a
 * file name with bytes, or into a version number. The three Qry methods share one path: query()
 * wraps the business message, exchanges it and hands over the raw frames, then a decoder passes
 * them in turn through readFrame(), which checks error code and cmdId before the body. init() has
 * to come first, since it stores the address that query() needs for its tries. Results reach the
 * caller's variables only when exchange and decoding have both succeeded; m_lastAnswered records
 * the exchange alone.
 */
#include "KlineFileDownload.h"

#include "LogThread.h"

#include "market.pb.h"

#include <zmq.h>


namespace {

// One frame of a reply: false after its error-code line (the reply fails);
// `accepted` when the frame answers cmdId and its body parsed into `body`.
bool readFrame(int cmdId, const QByteArray& frame, google::protobuf::MessageLite& body, bool& accepted)
{
    accepted = false;
    MarketPROTO::Response response;
    if (!response.ParseFromArray(frame.constData(), static_cast<int>(frame.size())))
        response.Clear(); // read as cmdId 0
    // The error code is tested before the cmdId, so an error frame fails the reply whichever
    // command it names. Bytes that did not parse carry code 0 after Clear() and fall through to
    // the cmdId test, where they are logged and skipped.
    if (response.errorcode() != 0) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CKlineFileDownload] Request data error: errorcode(%1) errormsg(%2)")
                      .arg(response.errorcode())
                      .arg(QString::fromUtf8(response.errormsg().data(),
                                             static_cast<qsizetype>(response.errormsg().size()))));
        return false;
    }
    if (response.cmdid() != cmdId) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CKlineFileDownload] cmdId(%1) != %2 error").arg(cmdId).arg(response.cmdid()));
        // True with `accepted` still false: a frame of another command is passed over, and the
        // frames after it still count.
        return true;
    }
    // The body travels serialized in the errormsg field, which is read as text only when the error
    // code is not 0. A body that does not parse leaves `accepted` false without failing the reply.
    accepted = body.ParseFromString(response.errormsg());
    return true;
}

// The last accepted frame wins: frames holding 7 and then 9 give 9. `version` is written only at
// the end, so a failed reply leaves the caller's number as it was.
bool decodeVersionFrames(const std::vector<QByteArray>& frames, int& version)
{
    bool any = false;
    int last = 0;
    for (const QByteArray& frame : frames) {
        MarketPROTO::LasterSerialNumber number;
        bool accepted = false;
        if (!readFrame(50016, frame, number, accepted))
            return false;
        if (accepted) {
            any = true;
            last = number.future_number();
        }
    }
    // A reply that carried no version is no answer.
    if (!any)
        return false;
    version = last;
    return true;
}

} // namespace

CKlineFileDownload::CKlineFileDownload(QObject* parent) : QObject(parent) {}

CKlineFileDownload::~CKlineFileDownload()
{
    // The class's own disconnect(), which hides QObject's function of that name: it drops the
    // channel's link, not signal connections.
    disconnect();
}

void CKlineFileDownload::setClientId(const QString& clientId)
{
    m_clientId = clientId;
}

bool CKlineFileDownload::init(const QString& ip, int port)
{
    m_ip = ip;
    m_port = port;
    return initConnect();
}

bool CKlineFileDownload::initConnect()
{
    // One value bounds both sending and receiving. The options go in before connectTo(), so a
    // time-out changed later is handed on by the next initConnect().
    ZmqRequestChannel::Options options;
    options.sendTimeoutMs = m_timeoutMs;
    options.receiveTimeoutMs = m_timeoutMs;
    options.outageSummaryMs = m_outageSummaryMs;
    m_channel.setOptions(options);
    return m_channel.connectTo(m_ip, m_port);
}

bool CKlineFileDownload::reconnect()
{
    return m_channel.reconnect();
}

bool CKlineFileDownload::disconnect()
{
    m_channel.disconnect();
    return true;
}

bool CKlineFileDownload::stopping() const
{
    // An empty std::function throws when called, so m_stopped is tested before it is asked;
    // without one, only an aborted channel counts as stopping.
    return (m_stopped && m_stopped()) || m_channel.isAborted();
}

bool CKlineFileDownload::query(int cmdId, const std::string* business, std::vector<QByteArray>& frames)
{
    MarketPROTO::MarketRequest envelope;
    envelope.set_cmdid(cmdId);
    envelope.set_clientid(m_clientId.toUtf8().toStdString());
    // A null `business` leaves the field unset, as for the version request, which has no
    // parameters.
    if (business)
        envelope.set_businessproto(*business);
    const QByteArray request = QByteArray::fromStdString(envelope.SerializeAsString());
    // A busy service answers after the wait: the request (a read) is sent
    // again, as the other query clients do, so one slow answer does not
    // leave a chart without its history. An owner that stops wants no more
    // tries.
    ZmqRequestChannel::Reply reply;
    // The first lambda lets the tries go on only while an address is set and no stop is asked for.
    // The second logs a failed try and reads reply.error, so `reply` has to be captured by
    // reference.
    const auto result = m_channel.exchangeTrying(
        request, 0, reply, kAttempts, [this] { return !m_ip.isEmpty() && !(m_stopped && m_stopped()); },
        [&](ZmqRequestChannel::Result, int attempt, bool last) {
            const QString text = QStringLiteral("[CKlineFileDownload] cmdId(%1) request command, reply failed, "
                                                "error(%2), errormsg(%3), attempt %4 of %5")
                                     .arg(QString::number(cmdId), QString::number(reply.error),
                                          QString::fromUtf8(zmq_strerror(reply.error)), QString::number(attempt),
                                          QString::number(kAttempts));
            // A service that is away or silent is the channel's to tell, once.
            if (last && stopping())
                LOG_INFO(LogModule::KLINE_DOWNLOAD, text + QStringLiteral(", stopping"));
            else if (m_channel.inOutage())
                LOG_DEBUG(LogModule::KLINE_DOWNLOAD, text);
            else if (last)
                LOG_ERROR(LogModule::KLINE_DOWNLOAD, text);
            else
                LOG_WARN(LogModule::KLINE_DOWNLOAD, text);
        });
    // Set before the decoders run, so a reply they refuse, such as one with an error code, still
    // counts as answered.
    m_lastAnswered = result == ZmqRequestChannel::Result::Ok;
    if (result != ZmqRequestChannel::Result::Ok)
        return false;
    frames = std::move(reply.frames);
    return true;
}

// Collects the accepted parts first and writes the outputs only after the loop, so an error code
// in a late frame leaves both untouched. Parts are joined in arrival order and the name comes from
// the first: parts of 100 and 50 bytes add 150 bytes to `data`, after anything it already held.
bool CKlineFileDownload::decodeFileFrames(int cmdId, const std::vector<QByteArray>& frames, QString& fileName,
                                          QByteArray& data)
{
    std::vector<MarketPROTO::FileData> files;
    files.reserve(10);
    for (const QByteArray& frame : frames) {
        MarketPROTO::FileData file;
        bool accepted = false;
        if (!readFrame(cmdId, frame, file, accepted))
            return false; // the reply's later frames were already read off the socket
        if (accepted)
            files.push_back(std::move(file));
    }
    // One accepted part is enough to pass, even one with no bytes in it.
    if (files.empty()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] K-line file is empty, cmdId(%1)").arg(cmdId));
        return false;
    }
    fileName = QString::fromStdString(files.front().filename());
    for (const MarketPROTO::FileData& file : files)
        data.append(file.filedata().data(), static_cast<qsizetype>(file.filedata().size()));
    return true;
}

bool CKlineFileDownload::QryKLineDataFile(const MarketPROTO::QueryKLineFileRequest& request, QString& fileName,
                                          QByteArray& data)
{
    // Reset here because the return below skips query(), which otherwise sets the flag; the answer
    // of an earlier query would show through.
    m_lastAnswered = false;
    if (!m_channel.isConnected()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] m_pSockQuery is null"));
        return false;
    }
    std::vector<QByteArray> frames;
    QString name;
    QByteArray bytes;
    const std::string business = request.SerializeAsString();
    // The decoder does not run after a failed exchange; both kinds of failure share the log lines
    // below.
    if (!query(50014, &business, frames) || !decodeFileFrames(50014, frames, name, bytes)) {
        QString text = QString::fromStdString(request.Utf8DebugString());
        // The debug text spreads over several lines; joined, the request stays one log line.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text = QStringLiteral("[CKlineFileDownload] Failed to send %1 request, %2").arg(50014).arg(text);
        // The order matters: stopping outranks an outage, and only a failure outside both is
        // logged as an error.
        if (stopping())
            LOG_INFO(LogModule::KLINE_DOWNLOAD, text + QStringLiteral(" (stopping)"));
        else if (m_channel.inOutage())
            LOG_DEBUG(LogModule::KLINE_DOWNLOAD, text);
        else
            LOG_ERROR(LogModule::KLINE_DOWNLOAD, text);
        return false;
    }
    fileName = name;
    data.append(bytes);
    return true;
}

bool CKlineFileDownload::QryKlineVesion(int& version)
{
    std::vector<QByteArray> frames;
    // decodeVersionFrames() can be given the caller's variable directly, since it writes only on
    // success.
    const bool ok = query(50016, nullptr, frames) && decodeVersionFrames(frames, version);
    if (!ok && m_channel.inOutage())
        LOG_DEBUG(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] Failed to recv %1 request").arg(50016));
    else if (!ok)
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] Failed to recv %1 request").arg(50016));
    return ok;
}

bool CKlineFileDownload::QryRefreshConfig(int type, QByteArray& data)
{
    MarketPROTO::QueryRefreshConfig config;
    config.set_ntype(static_cast<MarketPROTO::RefreshConfigType>(type));
    std::vector<QByteArray> frames;
    QString name;
    QByteArray bytes;
    const std::string business = config.SerializeAsString();
    // The reply has the same file-part form as an archive, so one decoder serves both; the file
    // name is dropped here.
    if (!query(50017, &business, frames) || !decodeFileFrames(50017, frames, name, bytes))
        return false;
    data.append(bytes);
    return true;
}
