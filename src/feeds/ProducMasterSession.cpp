/*
 * Asks the product master over gRPC for reference data and turns successful answers into shared
 * records sent through outIMsgSignal. A query method fills a request and starts an asynchronous
 * call under the Impl mutex; outConnectnnsSlot takes finished calls off the completion queue on
 * the session thread and passes each good answer to the decoding overload for its type.
 * dispatchResponse reaches the same decoders from a type name and serialized bytes. The order is
 * setIpPort, startUp, then inConnectnnsSignal, because a query is refused until the stub exists.
 * stop cancels what is pending and ends the session for good.
 */
#include "ProducMasterSession.h"

#include "CrashHandler.h"
#include "LogThread.h"
#include "ProductMasterMessages.h"
#include "ThreadStateRegistry.h"

#include "pms_quotelist.grpc.pb.h"
#include "pms_quotelist.pb.h"

#include <grpcpp/grpcpp.h>

#include <QDeadlineTimer>
#include <QThread>

#include <mutex>
#include <set>

namespace {

constexpr int kThreadSlot = 5;
// 20 * 1024 * 1024, so 20 MiB; gRPC's own default is 4 MiB. A larger answer ends its call with an
// error status, which the completion loop logs, and no decoder sees it.
constexpr int kMaxReceiveBytes = 20971520;

// The tag of one call: gRPC gets its address and hands it back on completion.
struct IGrpcCb
{
    grpc::ClientContext context; // no deadline: a call may wait for ever
    // gRPC writes the status and the answer at any time until it hands the tag back. Until then
    // the object must stay in place and nobody else may read or free it.
    grpc::Status status;

    // Calls are deleted through this base, so the destructor has to be virtual for the typed
    // answer and its reader to be freed as well.
    virtual ~IGrpcCb() = default;
    virtual QByteArray getMsgTypeName(QString& /*typeName*/) { return QByteArray(); }
    virtual std::string getMsgType() const { return std::string(); }
    // Hands the filled answer straight to its decoder (no second parse).
    virtual bool dispatch(CProducMasterSession& /*session*/) { return false; }
};

// One call together with its typed answer. IGrpcCb has to stay the only base: gRPC is given the
// address of the whole GrpcCb as a void pointer, and the loop casts that straight back to IGrpcCb,
// which fits only while the base part lies at the very start.
template <class Response>
struct GrpcCb final : public IGrpcCb
{
    // Works on the context in the base class. Members of a derived class are destroyed before its
    // base, so the reader is gone before that context.
    std::unique_ptr<grpc::ClientAsyncResponseReader<Response>> reader;
    Response response;

    // Yields the pair that dispatchResponse takes: the full protobuf name, such as
    // PMS.QueryHolidayResponse, and the answer serialized again. It costs a copy of the whole
    // answer, which dispatch() avoids.
    QByteArray getMsgTypeName(QString& typeName) override
    {
        typeName = QString::fromStdString(response.GetTypeName());
        return QByteArray::fromStdString(response.SerializeAsString());
    }
    std::string getMsgType() const override { return response.GetTypeName(); }
    // The overload is chosen by Response at compile time, so a call type without a matching
    // decoding() does not build.
    bool dispatch(CProducMasterSession& session) override { return session.decoding(response); }
};

// PMS texts are read as UTF-8 up to their first NUL byte.
QString pmText(const std::string& s)
{
    // Four bytes "AB", NUL, "C" give n = 2 and the text "AB". Without a NUL, find() returns npos
    // and the full size is used. Passing an explicit length means the string need not be
    // terminated.
    const std::size_t n = s.find('\0');
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(n == std::string::npos ? s.size() : n));
}

// Unlike pmText, keeps each byte as it came, embedded NULs included, and does no UTF-8 decoding.
// The option records use it for their text fields.
QByteArray pmBytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The way out for request fields: protobuf strings must hold UTF-8, so the local 8-bit encoding
// must not be used here.
std::string stdText(const QString& s)
{
    return s.toUtf8().toStdString();
}

// "yyyy-MM-dd hh:mm:ss" -> "yyyy-MM-dd"; empty when the text has another form.
QString dateOfDateTime(const QString& text)
{
    // 19 characters are 10 of date, the space at index 10 and 8 of time. A bare date of 10
    // characters fails here and gives an empty string. The size test comes first, which keeps
    // at(10) inside the text.
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return QString();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss"));
    // The time is parsed only to check it. A text of the right shape but with an impossible value,
    // such as 30 February or hour 25, also ends as an empty string.
    if (!date.isValid() || !time.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Three ";"-parts (empty ones count) or the whole text in the first field.
void splitThree(const QString& text, QString& eng, QString& gb, QString& chi)
{
    // "a;b;c" fills all three fields and "a;;c" leaves gb empty, as empty parts are kept and still
    // count. "a;b" has two parts and "a;b;c;d" four, so both go undivided into eng and the other
    // two are cleared. An empty text is one empty part and leaves all three empty.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() == 3) {
        eng = parts.at(0);
        gb = parts.at(1);
        chi = parts.at(2);
    } else {
        eng = text;
        gb.clear();
        chi.clear();
    }
}

// Records are shared because outIMsgSignal may have several receivers; each can keep its pointer
// after the decoder has returned.
template <class T>
std::shared_ptr<T> makeRecord()
{
    return std::make_shared<T>();
}

} // namespace

// State shared by the threads that start calls or stop the session and the session thread that
// completes them. It lives apart from the QObject so that the gRPC types stay in this source file.
struct CProducMasterSession::Impl
{
    std::mutex mutex; // guards everything below but the queue itself
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<PMS::QuoteList::Stub> stub;
    // Must be shut down and drained before it is destroyed. The loop in outConnectnnsSlot does the
    // draining, or stop() when that loop never ran.
    grpc::CompletionQueue completionQueue;
    bool running = false;
    // Set once and never reset. It makes a second connect signal do nothing, and tells stop()
    // whether the loop or stop() itself has to empty the queue.
    bool loopStarted = false;
    // Goes from false to true once and never back, so a stopped session cannot be connected again.
    bool shutDown = false;
    QString ip;
    int port = 0;
    // Calls started and not yet completed, kept only so that stop() can cancel them. A pointer is
    // removed under the mutex before its call is deleted, so each one found here is still alive.
    std::set<IGrpcCb*> outstanding;

    // Starts one call; false when the session cannot send (stopped, or no stub yet).
    template <class Response, class Start>
    bool startCall(const char* what, Start start)
    {
        // Held until the call is both started and recorded. stop() sets shutDown and shuts the
        // queue under the same mutex, so no call can be added to a queue that is already shut
        // down, which gRPC forbids. The start callback runs inside the lock and must therefore not
        // call anything that takes this mutex again.
        std::lock_guard<std::mutex> lock(mutex);
        if (shutDown)
            return false;
        // A query that comes before the connect is logged and dropped. It is not kept for later,
        // so the caller has to ask again once outConnectStatusSignal has come.
        if (!stub) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CProducMasterSession] %1 before the product master is connected, not sent")
                          .arg(QLatin1String(what)));
            return false;
        }
        // From Finish() on, the object belongs to the completion queue: it is deleted by whoever
        // takes its tag out, not here.
        auto* cb = new GrpcCb<Response>();
        cb->reader = start(stub.get(), &cb->context, &completionQueue);
        // The last argument is the tag. The loop may receive it before the next line has run, but
        // it then waits for the mutex before erasing. Without the lock, erase could come before
        // insert and leave a pointer to a deleted call in the set.
        cb->reader->Finish(&cb->response, &cb->status, cb);
        outstanding.insert(cb);
        return true;
    }
};

CProducMasterSession::CProducMasterSession(QObject* parent) : CInnerMessage(parent), d(std::make_unique<Impl>())
{
    // Created without a parent, because the session moves into this thread and deletes the thread
    // object itself in its destructor.
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("Produc Master Session Thread"));
    // started is emitted from the new thread, and the automatic connection type is decided at that
    // moment. By then the session lives in the same thread, so runSessionThread runs there
    // directly.
    connect(m_thread, &QThread::started, this, &CProducMasterSession::runSessionThread);
    // From here on, slots reached by automatic or queued connections run on the session thread.
    // Direct method calls, such as the queries, still run on the caller's thread.
    moveToThread(m_thread);
}

CProducMasterSession::~CProducMasterSession()
{
    if (!stop()) {
        // The thread is still inside gRPC: leave what it uses in memory.
        (void)d.release();
        m_thread = nullptr;
        return;
    }
    // stop() returned true, so the thread is not running. Qt aborts the program when a QThread is
    // destroyed while it still runs.
    delete m_thread;
}

CProducMasterSession* CProducMasterSession::getInstance()
{
    // Created by the first call and kept for the life of the process; after stop() later calls
    // still return the same, stopped object.
    static CProducMasterSession* instance = nullptr;
    if (!instance)
        instance = new CProducMasterSession();
    return instance;
}

void CProducMasterSession::setIpPort(const QString& ip, int port)
{
    {
        // The pair is set under one lock so that the connect slot cannot read a new ip with an old
        // port. It is read once, when the connection is made; a change after that has no effect on
        // the open channel.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ip = ip;
        d->port = port;
    }
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CProducMasterSession] set pm ip(%1) port(%2)").arg(ip, QString::number(port)));
}

void CProducMasterSession::startUp()
{
    // Only starts the thread and its event loop. No channel exists until inConnectnnsSignal is
    // emitted, and Qt ignores a start while the thread is already running.
    m_thread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CProducMasterSession] Start CProducMasterSession thread"));
}

void CProducMasterSession::runSessionThread()
{
    // Runs first and on the session thread itself, before any other work is done there.
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CProducMasterSession] CProducMasterSession thread run."));
    CThreadStateRegistry::instance()->setState(kThreadSlot, 0);
    // The signal has a receiver only from this point on, so a connect signal emitted before the
    // thread got here is lost. UniqueConnection keeps a second run of this method from adding the
    // same connection again.
    connect(this, &CProducMasterSession::inConnectnnsSignal, this, &CProducMasterSession::outConnectnnsSlot,
            static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection));
}

// Opens the channel and then stays in the completion loop until stop() shuts the queue. Meanwhile
// the thread's event loop handles nothing, so a queued call to this object would wait until the
// session ends. Queries must therefore be called directly, which the mutex allows from other
// threads.
void CProducMasterSession::outConnectnnsSlot()
{
    QString ip;
    int port = 0;
    {
        // Address and flags are copied out under a short lock, so that the channel can be built
        // without holding up setIpPort() or stop().
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->shutDown || d->loopStarted)
            return;
        ip = d->ip;
        port = d->port;
    }
    const QString target = ip + QLatin1Char(':') + QString::number(port);
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CProducMasterSession] Product Master ip(%1) port(%2)").arg(ip, QString::number(port)));

    grpc::ChannelArguments args;
    args.SetInt("grpc.max_receive_message_length", kMaxReceiveBytes);
    std::shared_ptr<grpc::Channel> channel =
        grpc::CreateCustomChannel(stdText(target), grpc::InsecureChannelCredentials(), args);
    {
        // stop() may have run while the channel was being built, so shutDown is tested again. In
        // that case stop() saw loopStarted as false and drained the queue itself, and this slot
        // must not touch it.
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->shutDown)
            return;
        // Channel, stub and flags change together under the lock. A query sees either no stub, and
        // is refused, or a stub whose queue is about to be served.
        d->channel = channel;
        d->stub = PMS::QuoteList::NewStub(channel);
        d->running = true;
        d->loopStarted = true;
    }
    // Means that queries can now be started. gRPC opens the connection lazily, so it does not yet
    // show that the server was reached. The lock is released here, so a directly connected slot
    // may start queries at once; their completions wait in the queue for the loop.
    emit outConnectStatusSignal(true);

    void* tag = nullptr;
    bool ok = false;
    // Next() returns false only once the queue is shut down and drained.
    while (d->completionQueue.Next(&tag, &ok)) {
        // Each tag put into the queue is a GrpcCb from startCall(), so the cast needs no check.
        // The queue must not be used with tags of another kind.
        auto* cb = static_cast<IGrpcCb*>(tag);
        {
            // Taken out of the set before the answer is decoded and the call deleted. stop() walks
            // the set under the same mutex and could otherwise cancel a call that no longer
            // exists.
            std::lock_guard<std::mutex> lock(d->mutex);
            d->outstanding.erase(cb);
        }
        // The status is tested before the answer is looked at. Calls cancelled by stop() also come
        // through here and are logged as errors. The type name belongs to the message class, so it
        // is known even when the answer stayed empty.
        if (!cb->status.ok()) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CProducMasterSession] grpc recieve massege error(%1) err_code(%2) msgType(%3)")
                          .arg(QString::fromStdString(cb->status.error_message()))
                          .arg(static_cast<int>(cb->status.error_code()))
                          .arg(QString::fromStdString(cb->getMsgType())));
        } else if (!ok) {
            // The status reads OK but the answer did not decode: it is only
            // partly filled and never reaches a decoder.
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CProducMasterSession] grpc recieve massege error(%1) err_code(%2) msgType(%3)")
                          .arg(QStringLiteral("reply not decodable"))
                          .arg(static_cast<int>(cb->status.error_code()))
                          .arg(QString::fromStdString(cb->getMsgType())));
        } else {
            // Runs without the mutex, so a slot connected directly to the result signal may start
            // another query, which locks it. The result is not needed: false means that no record
            // was sent. A slow receiver on this thread delays all answers behind this one.
            cb->dispatch(*this);
        }
        // Ends the ownership that startCall() gave to the queue. The decoders have copied what
        // they need, so no record points into the answer.
        delete cb;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    d->running = false;
}

// Cancels the pending calls, lets the loop drain, then ends the thread. It can be called again,
// and then only waits once more. Call it from another thread, as a thread cannot wait for its own
// end. False means that the time ran out and the session thread may still be using this object.
bool CProducMasterSession::stop(int timeoutMs)
{
    if (!d)
        return true;
    // Starts counting at entry, so time spent on cancelling is taken off the time left for the
    // wait below.
    QDeadlineTimer deadline(timeoutMs);
    bool drainHere = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->shutDown) {
            d->shutDown = true;
            // Calls have no deadline, so without the cancel one unanswered call could keep the
            // loop waiting for ever. A cancelled call still returns its tag, and the loop deletes
            // it.
            for (IGrpcCb* cb : d->outstanding)
                cb->context.TryCancel();
            // Comes after shutDown is set, so no later call can be added. Next() still delivers
            // the remaining tags and returns false after the last one, which ends the loop.
            d->completionQueue.Shutdown();
            // With a loop running, only that loop may take out the tags. The flag is read in the
            // same locked section that sets shutDown, so no loop can begin after this decision.
            drainHere = !d->loopStarted;
        }
    }
    if (drainHere) {
        // No loop ever ran, so no call was started: the queue is empty.
        void* tag = nullptr;
        bool ok = false;
        while (d->completionQueue.Next(&tag, &ok))
            delete static_cast<IGrpcCb*>(tag);
    }
    // Covers a session that was never started up and one whose thread has already ended.
    if (!m_thread || !m_thread->isRunning())
        return true;
    // Takes effect only when the connect slot has returned to the event loop. The queue therefore
    // had to be shut down first; otherwise the slot would stay in Next() and the wait would use up
    // its time.
    m_thread->quit();
    return m_thread->wait(deadline);
}

// ---- queries -------------------------------------------------------------

void CProducMasterSession::queryAreaSeries(const QString& regionId, const QString& exchangeId)
{
    // Both ids are required. With either one empty nothing is sent or logged, and no answer will
    // follow.
    if (regionId.isEmpty() || exchangeId.isEmpty())
        return;
    PMS::QueryFutureExchangeSeriesRequest req;
    req.set_regionid(stdText(regionId));
    req.set_exchangeid(stdText(exchangeId));
    // The lambda may take req by reference because startCall() runs it before returning. The
    // result says only that the call was started; the answer comes later through the matching
    // decoding() on the session thread. The other queries work the same way.
    const bool started = d->startCall<PMS::QueryFutureExchangeSeriesResponse>(
        "queryAreaSeries", [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQueryFutureExchangeSeries(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get Area Series from product master, regionId: %1. exchangeId:%2")
                     .arg(regionId, exchangeId));
}

void CProducMasterSession::queryBrokerInfo(const QString& exchangeID)
{
    // The exchange is passed on as given, with no check, so an empty one is sent too.
    PMS::QueryBrokerInfoRequest req;
    req.set_exchangeid(stdText(exchangeID));
    const bool started = d->startCall<PMS::QueryBrokerInfoResponse>(
        "queryBrokerInfo", [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQueryBrokerInfo(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CProducMasterSession] get Broker Info from product master"));
}

void CProducMasterSession::queryHoliday(const QString& year, const QString& exchangeID)
{
    // Only the year is required; an empty exchange is sent as it is.
    if (year.isEmpty())
        return;
    PMS::QueryHolidayRequest req;
    req.set_year(stdText(year));
    req.set_exchangeid(stdText(exchangeID));
    const bool started = d->startCall<PMS::QueryHolidayResponse>(
        "queryHoliday", [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQueryHoliday(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get Query Holiday from product master, year: %1. exchangeId:%2")
                     .arg(year, exchangeID));
}

void CProducMasterSession::queryLiquidDate(const QString& regionID, const QString& exchangeID, const QString& series)
{
    // None of the three filters is checked, so empty values reach the server.
    PMS::liquidDayRequest req;
    req.set_regionid(stdText(regionID));
    req.set_exchangeid(stdText(exchangeID));
    req.set_series(stdText(series));
    const bool started = d->startCall<PMS::liquidDayResponse>(
        "queryLiquidDate", [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQueryLiquidDay(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get close by exchange from product master"));
}

void CProducMasterSession::queryMiniProductContract(const QString& regionID, const QString& exchangeID,
                                                    const QString& series)
{
    // Exchange and series are required, while the region may be empty and is still sent.
    if (exchangeID.isEmpty() || series.isEmpty())
        return;
    PMS::QueryMiniRelatedContractRequest req;
    req.set_regionid(stdText(regionID));
    req.set_exchangeid(stdText(exchangeID));
    req.set_series(stdText(series));
    const bool started = d->startCall<PMS::QueryMiniRelatedContractResponse>(
        "queryMiniProductContract",
        [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQueryMiniRelatedContract(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get Product Mini Contract from product master, series: %1. "
                                "exchangeId: %2. regionId :%3")
                     .arg(series, exchangeID, regionID));
}

void CProducMasterSession::querySpreadTable()
{
    // The request has no fields to fill. The same holds for the two queries of supported products
    // below.
    PMS::QuerySpreadTableRequest req;
    const bool started = d->startCall<PMS::QuerySpreadTableResponse>(
        "querySpreadTable", [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQuerySpreadTable(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CProducMasterSession] get SpreadTable from product master"));
}

void CProducMasterSession::querySupportedFutures()
{
    PMS::QuerySupportedFuturesRequest req;
    const bool started = d->startCall<PMS::QuerySupportedFuturesResponse>(
        "querySupportedFutures",
        [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQuerySupportedFutures(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get Query Query Supported Futures product master"));
}

void CProducMasterSession::querySupportedOptions()
{
    PMS::SupportedOptionsRequest req;
    const bool started = d->startCall<PMS::SupportedOptionsResponse>(
        "querySupportedOptions",
        [&](PMS::QuoteList::Stub* stub, grpc::ClientContext* ctx, grpc::CompletionQueue* cq) {
            return stub->AsyncQuerySupportedOptions(ctx, req, cq);
        });
    if (started)
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[CProducMasterSession] get Query supported options from product master"));
}

// ---- dispatch ------------------------------------------------------------

namespace {

// The way in for answers that arrive as bytes. Bytes that do not parse are logged and dropped, so
// a decoder gets only a completely parsed message, just as it does from the completion loop.
template <class Message>
void parseAndDecode(CProducMasterSession& session, const QString& typeName, const QByteArray& bytes)
{
    Message message;
    if (!message.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()))) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CProducMasterSession] dispatchResponse parse error, msgType(%1) size(%2)")
                      .arg(typeName)
                      .arg(bytes.size()));
        return;
    }
    session.decoding(message);
}

using DispatchFn = void (*)(CProducMasterSession&, const QString&, const QByteArray&);

// Pairs a protobuf type name with the parser instantiated for that type, so a name known only at
// run time leads to a typed decoder.
struct DispatchEntry
{
    const char* typeName;
    DispatchFn fn;
};

// Each name must be the message's full protobuf name, package included and case exact, and must
// stand beside its own type. The table also covers answers that none of the queries above asks
// for. A new answer type needs a decoding() overload and a line here.
const DispatchEntry kDispatchTable[] = {
    {"PMS.QueryFutureExchangeSeriesResponse", &parseAndDecode<PMS::QueryFutureExchangeSeriesResponse>},
    {"PMS.QueryRelatedContractResponse", &parseAndDecode<PMS::QueryRelatedContractResponse>},
    {"PMS.QueryMiniRelatedContractResponse", &parseAndDecode<PMS::QueryMiniRelatedContractResponse>},
    {"PMS.QueryBrokerInfoResponse", &parseAndDecode<PMS::QueryBrokerInfoResponse>},
    {"PMS.QueryCodeDescriptionResponse", &parseAndDecode<PMS::QueryCodeDescriptionResponse>},
    {"PMS.QuerySpreadTableResponse", &parseAndDecode<PMS::QuerySpreadTableResponse>},
    {"PMS.QueryExchangeResponse", &parseAndDecode<PMS::QueryExchangeResponse>},
    {"PMS.QueryHolidayResponse", &parseAndDecode<PMS::QueryHolidayResponse>},
    {"PMS.QuerySupportedFuturesResponse", &parseAndDecode<PMS::QuerySupportedFuturesResponse>},
    {"PMS.QueryFutureSectorSeriesResponse", &parseAndDecode<PMS::QueryFutureSectorSeriesResponse>},
    {"PMS.SecuritiesByExchangeResponse", &parseAndDecode<PMS::SecuritiesByExchangeResponse>},
    {"PMS.SupportedOptionsResponse", &parseAndDecode<PMS::SupportedOptionsResponse>},
    {"PMS.WarrantByUnderlierResponse", &parseAndDecode<PMS::WarrantByUnderlierResponse>},
    {"PMS.liquidDayResponse", &parseAndDecode<PMS::liquidDayResponse>},
};

// The error part of an answer (its default when absent).
struct ErrPart
{
    int code = 0;
    QString text;
};

template <class Answer>
ErrPart errPart(const Answer& rsp)
{
    // An absent error part reads as protobuf's default instance, with code 0 and no text. The
    // decoders take code 0 as success, so an answer without errmsg counts as good.
    const PMS::errorResponse& e = rsp.errmsg();
    return ErrPart{e.errcode(), pmText(e.errmsg())};
}

#define PM_DECODE_LOG_ERROR(text) LOG_ERROR(LogModule::SESSION, text)
#define PM_DECODE_LOG_INFO(text) LOG_INFO(LogModule::SESSION, text)

} // namespace

void CProducMasterSession::dispatchResponse(const QString& typeName, const QByteArray& bytes)
{
    // Runs the decoder on the calling thread, so the result signal is emitted from there as well.
    // A name that is not in the table is ignored without a log line.
    for (const DispatchEntry& entry : kDispatchTable) {
        if (typeName == QLatin1String(entry.typeName)) {
            entry.fn(*this, typeName, bytes);
            return;
        }
    }
}

QStringList CProducMasterSession::answerTypeNames()
{
    // Built from the dispatch table itself, so the list holds exactly the names that
    // dispatchResponse accepts, in table order.
    QStringList names;
    for (const DispatchEntry& entry : kDispatchTable)
        names << QLatin1String(entry.typeName);
    return names;
}

// ---- field copies --------------------------------------------------------

void fillSeriesBaseInfo(const PMS::ProductBasicInfo& in, ProducMaster::SeriesBaseInfo& out)
{
    // Each text is cut at its first NUL, while numbers and flags are copied unchanged. Dates stay
    // text and are not checked. The callers pass a newly made object, so nothing from an earlier
    // item can remain.
    out.regionID = pmText(in.regionid());
    out.exchangeID = pmText(in.exchangeid());
    out.submarket = pmText(in.submarket());
    out.IMCMarketCode = pmText(in.imcmarketcode());
    out.localSymbol = pmText(in.localsymbol());
    out.globalSymbol = pmText(in.globalsymbol());
    out.referSymbol = pmText(in.refersymbol());
    out.ISINCode = pmText(in.isincode());
    out.engName = pmText(in.engname());
    out.CHI_Name = pmText(in.chi_name());
    out.GB_Name = pmText(in.gb_name());
    out.productType = pmText(in.producttype());
    out.currency = pmText(in.currency());
    out.baseCurrency = pmText(in.basecurrency());
    out.lotsize = in.lotsize();
    out.listingDate = pmText(in.listingdate());
    out.lastTradeDate = pmText(in.lasttradedate());
    out.expiryDate = pmText(in.expirydate());
    out.FinalSettlementDate = pmText(in.finalsettlementdate());
    out.contractMonth = pmText(in.contractmonth());
    out.series = pmText(in.series());
    out.underlier = pmText(in.underlier());
    out.putCall = in.putcall();
    out.style = in.style();
    out.strikePrice = in.strikeprice();
    out.strikePrice2 = in.strikeprice2();
    out.conversionRatio = in.conversionratio();
    out.callPrice = in.callprice();
    out.contractSize = in.contractsize();
    out.contractMultiplier = in.contractmultiplier();
    out.engName_short = pmText(in.engname_short());
    out.CHI_Name_short = pmText(in.chi_name_short());
    out.GB_Name_short = pmText(in.gb_name_short());
    out.isSuspended = in.issuspended();
    out.SuspendedStartDate = pmText(in.suspendedstartdate());
    out.issueShares = in.issueshares();
    out.isSynthesis = in.issynthesis();
    out.sectorCode = pmText(in.sectorcode());
    out.firstNoticeDate = pmText(in.firstnoticedate());
    out.spreadTableCode = pmText(in.spreadtablecode());
    out.legCount = in.legcount();
    out.lastNoticeDate = pmText(in.lastnoticedate());
    out.firstHoldingDate = pmText(in.firstholdingdate());
    out.lastHoldingDate = pmText(in.lastholdingdate());
    out.firstDeliveryDate = pmText(in.firstdeliverydate());
    out.lastDeliveryDate = pmText(in.lastdeliverydate());
    out.firstTradeDate = pmText(in.firsttradedate());
    out.margin_inital = in.margin_inital();
    out.margin_maintaince = in.margin_maintaince();
}

void fillSecurityBaseInfo(const PMS::ProductBaseInfo& in, ProducMaster::SeriesBaseInfo& out)
{
    // The message of a single security has fewer fields than the one for series. What is not
    // assigned here, such as expiryDate, strikePrice or contractSize, keeps the value it had in
    // out, so callers pass a fresh object.
    out.regionID = pmText(in.regionid());
    out.exchangeID = pmText(in.exchangeid());
    out.submarket = pmText(in.submarket());
    // This message calls the market code miccode, while the series message calls it imcmarketcode;
    // both end in the same field.
    out.IMCMarketCode = pmText(in.miccode());
    out.localSymbol = pmText(in.localsymbol());
    out.globalSymbol = pmText(in.globalsymbol());
    out.referSymbol = pmText(in.refersymbol());
    out.ISINCode = pmText(in.isincode());
    out.engName = pmText(in.engname());
    out.CHI_Name = pmText(in.chi_name());
    out.GB_Name = pmText(in.gb_name());
    // The type is a number in this message but text in SeriesBaseInfo, so 3 becomes "3".
    out.productType = QString::number(in.producttype());
    out.baseCurrency = pmText(in.basecurrency());
    out.lotsize = in.lotsize();
    out.listingDate = pmText(in.listingday());
    out.spreadTableCode = pmText(in.spreadtablecode());
    out.engName_short = pmText(in.engname_full());
    out.CHI_Name_short = pmText(in.chi_name_full());
    out.GB_Name_short = pmText(in.gb_name_full());
}

void fillWarrantBaseInfo(const PMS::ProductBaseInfo& in, ProducMaster::ProductBaseInfo& out)
{
    out.regionID = pmText(in.regionid());
    out.exchangeID = pmText(in.exchangeid());
    out.submarket = pmText(in.submarket());
    out.micCode = pmText(in.miccode());
    out.localSymbol = pmText(in.localsymbol());
    out.globalSymbol = pmText(in.globalsymbol());
    out.referSymbol = pmText(in.refersymbol());
    out.ISINCode = pmText(in.isincode());
    out.engName = pmText(in.engname());
    out.CHI_Name = pmText(in.chi_name());
    out.GB_Name = pmText(in.gb_name());
    // Stays a number here, unlike in SeriesBaseInfo, where the same field is kept as text.
    out.productType = in.producttype();
    out.baseCurrency = pmText(in.basecurrency());
    out.quoteCurrency = pmText(in.quotecurrency());
    out.settlementCurrency = pmText(in.settlementcurrency());
    out.lotsize = in.lotsize();
    out.listingDay = pmText(in.listingday());
    out.spreadTableCode = pmText(in.spreadtablecode());
    out.engName_full = pmText(in.engname_full());
    out.CHI_Name_full = pmText(in.chi_name_full());
    out.GB_Name_full = pmText(in.gb_name_full());
}

void fillWarrantSpecInfo(const PMS::SecuritiesBaseInfo& in, ProducMaster::WarrantBaseInfo& out)
{
    // Only the warrant branch carries these; any other branch keeps the defaults.
    const PMS::WarrantBaseInfo& w = in.data_case() == PMS::SecuritiesBaseInfo::kWarrant
                                        ? in.warrant().warrantspecinfo()
                                        : PMS::WarrantBaseInfo::default_instance();
    // w refers either into the answer or to protobuf's static default, so nothing is copied and
    // the reference stays valid while in does.
    out.warrantType = w.warranttype();
    out.underlier = pmText(w.underlier());
    out.putCall = w.putcall();
    out.style = w.style();
    out.strikePrice = w.strikeprice();
    out.strikePrice2 = w.strikeprice2();
    out.callPrice = w.callprice();
    out.conversionRatio = w.conversionratio();
    out.settlementMethod = w.settlementmethod();
    // The server sends date and time, and only the date is kept. A value in any other form, an
    // empty one included, becomes empty rather than being passed on.
    out.expireDay = dateOfDateTime(pmText(w.expireday()));
    out.lastTradeDay = dateOfDateTime(pmText(w.lasttradeday()));
    out.issuer = pmText(w.issuer());
    out.issuer_chiName = pmText(w.issuer_chiname());
    out.issuer_GBName = pmText(w.issuer_gbname());
}

void fillWarrantExtendInfo(const PMS::SecuritiesBaseInfo& in, ProducMaster::WarrantExtendInfo& out)
{
    // The branch is chosen as in fillWarrantSpecInfo: a security whose data is not a warrant gets
    // the default values instead of an error.
    const PMS::WarrantExtendInfo& e = in.data_case() == PMS::SecuritiesBaseInfo::kWarrant
                                          ? in.warrant().warrantextendinfo()
                                          : PMS::WarrantExtendInfo::default_instance();
    out.gearing = e.gearing();
    out.gearing_effective = e.gearing_effective();
    out.outstanding_qty = e.outstanding_qty();
    out.outstanding_ratio = e.outstanding_ratio();
    out.delta = e.delta();
}

// ---- decoders ------------------------------------------------------------

bool CProducMasterSession::decoding(const PMS::QueryFutureExchangeSeriesResponse& rsp)
{
    // The pattern of the decoders: a non-zero error code is logged, nothing is emitted and false
    // is returned. An answer with code 0 but no items is a success and still sends its records,
    // empty.
    const ErrPart err = errPart(rsp);
    const QString regionId = pmText(rsp.regionid());
    const QString exchangeId = pmText(rsp.exchangeid());
    if (err.code != 0) {
        // All texts go into one arg() call, which replaces the placeholders in a single pass. A
        // "%2" inside the server's error text is therefore printed as it is and not taken for a
        // placeholder.
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query future exchange series fail:error(%1),"
                                           "regionid(%2),exchangeid(%3)")
                                .arg(err.text, regionId, exchangeId));
        return false;
    }
    auto series = makeRecord<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    auto symbols = makeRecord<ST_IMsg_ProductMaster_MainSymbolList>();
    // 0 marks the contracts of a whole exchange. The decoders for related contracts, sectors and
    // options set -1 in the same record type, so a receiver can tell them apart.
    series->sourceKind = 0;
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query future exchange series success:size(%1),"
                                      "regionid(%2),exchangeid(%3)")
                           .arg(QString::number(rsp.futureseriesitems_size()), regionId, exchangeId));
    series->seriesList.reserve(rsp.futureseriesitems_size());
    symbols->symbolList.reserve(rsp.futureseriesitems_size());
    for (const PMS::ProductBasicInfo& item : rsp.futureseriesitems()) {
        auto info = std::make_shared<ProducMaster::SeriesBaseInfo>();
        fillSeriesBaseInfo(item, *info);
        // Must come before the append below, which moves info away and leaves it null. Both lists
        // get one entry per item, in the order of the answer.
        symbols->symbolList.append(info->localSymbol);
        series->seriesList.append(std::move(info));
    }
    if (rsp.futureseriesitems_size() > 0) {
        // Region and exchange are taken from the first item and stand for the whole list; later
        // items are not compared with them.
        symbols->regionID = series->seriesList.first()->regionID;
        symbols->exchangeID = series->seriesList.first()->exchangeID;
    } else {
        // No item to take them from: the answer's own pair names the list.
        symbols->regionID = regionId;
        symbols->exchangeID = exchangeId;
    }
    // The details go out before the list of symbols, so a receiver of both has had the data of
    // each symbol by the time the list arrives.
    emit outIMsgSignal(series);
    emit outIMsgSignal(symbols);
    return true;
}

namespace {

// Contracts of a series (mini or related): 47 (sourceKind -1) then 56.
template <class Answer>
std::pair<std::shared_ptr<ST_IMsg_ProductMaster_SeriesBaseInfo>,
          std::shared_ptr<ST_IMsg_ProductMaster_RelatedContractlList>>
buildContracts(const Answer& rsp)
{
    auto series = makeRecord<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    auto contracts = makeRecord<ST_IMsg_ProductMaster_RelatedContractlList>();
    // Tells receivers that these are selected contracts and not the full series list of an
    // exchange, which carries 0.
    series->sourceKind = -1;
    series->seriesList.reserve(rsp.itemsinfo_size());
    contracts->symbolList.reserve(rsp.itemsinfo_size());
    for (const PMS::ProductBasicInfo& item : rsp.itemsinfo()) {
        auto info = std::make_shared<ProducMaster::SeriesBaseInfo>();
        fillSeriesBaseInfo(item, *info);
        // The symbol is read before info is moved into the other list; after the move the pointer
        // is null.
        contracts->symbolList.append(info->localSymbol);
        series->seriesList.append(std::move(info));
    }
    contracts->series = pmText(rsp.series());
    return {series, contracts};
}

} // namespace

namespace {

// Related and mini related contracts answer alike; only the label in the log differs.
template <class Answer>
bool decodeContracts(CProducMasterSession& session, const Answer& rsp, const QString& label)
{
    const ErrPart err = errPart(rsp);
    const QString regionId = pmText(rsp.regionid());
    const QString exchangeId = pmText(rsp.exchangeid());
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query %1 fail:error(%2),"
                                           "regionid(%3),exchangeid(%4)")
                                .arg(label, err.text, regionId, exchangeId));
        return false;
    }
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query %1 success:size(%2),"
                                      "regionid(%3),exchangeid(%4)")
                           .arg(label, QString::number(rsp.itemsinfo_size()), regionId, exchangeId));
    // Both records are complete before the first is emitted, and the details again go out ahead of
    // the symbol list.
    const auto records = buildContracts(rsp);
    emit session.outIMsgSignal(records.first);
    emit session.outIMsgSignal(records.second);
    return true;
}

} // namespace

bool CProducMasterSession::decoding(const PMS::QueryRelatedContractResponse& rsp)
{
    return decodeContracts(*this, rsp, QStringLiteral("Product Contract"));
}

bool CProducMasterSession::decoding(const PMS::QueryMiniRelatedContractResponse& rsp)
{
    return decodeContracts(*this, rsp, QStringLiteral("Mini Product Contract"));
}

bool CProducMasterSession::decoding(const PMS::QueryFutureSectorSeriesResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    const QString sectorCode = pmText(rsp.sectorcode());
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query future sector fail:error(%1),sectorcode(%2)")
                                .arg(err.text, sectorCode));
        return false;
    }
    // A sector answer yields only the details; no symbol list is sent, unlike in the decoder for a
    // whole exchange.
    auto series = makeRecord<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    series->sourceKind = -1;
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query future sector suceess:size(%1),sectorcode(%2)")
                           .arg(QString::number(rsp.futureseriesitems_size()), sectorCode));
    series->seriesList.reserve(rsp.futureseriesitems_size());
    for (const PMS::ProductBasicInfo& item : rsp.futureseriesitems()) {
        auto info = std::make_shared<ProducMaster::SeriesBaseInfo>();
        fillSeriesBaseInfo(item, *info);
        series->seriesList.append(std::move(info));
    }
    emit outIMsgSignal(series);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QueryBrokerInfoResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query Broker Info fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_BrokerInfo>();
    PM_DECODE_LOG_INFO(
        QStringLiteral("[CProducMasterSession] Query Broker Info success:size(%1)").arg(rsp.data_size()));
    for (const PMS::BrokerInfo& item : rsp.data()) {
        // Creates the entry, or finds it again when a broker number comes twice. All eight fields
        // are then assigned, so the later item replaces the earlier one completely.
        ProducMaster::BrokerInfo& b = rec->brokerMap[pmText(item.brokerno())];
        b.brokerNo = pmText(item.brokerno());
        b.participantId = pmText(item.participantid());
        b.participantName_eng = pmText(item.participantname_eng());
        b.participantName_chs = pmText(item.participantname_chs());
        b.participantName_cht = pmText(item.participantname_cht());
        b.participantNameShortName_eng = pmText(item.participantnameshortname_eng());
        b.participantNameShortName_chs = pmText(item.participantnameshortname_chs());
        b.participantNameShortName_cht = pmText(item.participantnameshortname_cht());
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QueryCodeDescriptionResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(
            QStringLiteral("[CProducMasterSession] Query Code Description fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_CodeDescription>();
    PM_DECODE_LOG_INFO(
        QStringLiteral("[CProducMasterSession] Query Code Description success:size(%1)").arg(rsp.data_size()));
    for (const PMS::CodeDescription& item : rsp.data()) {
        ProducMaster::CodeDescription c;
        c.Code = pmText(item.code());
        c.engName = pmText(item.engname());
        c.CHS_Name = pmText(item.chs_name());
        c.CHT_Name = pmText(item.cht_name());
        c.Description = pmText(item.description());
        // The map is reached through a pointer that is not tested here, so the record's
        // constructor has to provide it.
        rec->codeDescriptionMap->insert(c.Code, c);
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QuerySpreadTableResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query SpreadTable fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_SpreadTable>();
    PM_DECODE_LOG_INFO(
        QStringLiteral("[CProducMasterSession] Query SpreadTable success:size(%1)").arg(rsp.data_size()));
    // The value is stored as the server's text, unparsed, under its table code.
    for (const PMS::SpreadTable& item : rsp.data())
        rec->spreadTableMap.insert(pmText(item.spreadtablecode()), pmText(item.value()));
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QueryExchangeResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    const QString regionId = pmText(rsp.regionid());
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query Exchange fail:error(%1),regionid(%2)")
                                .arg(err.text, regionId));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_Exchange>();
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query Exchange success:size(%1),regionid(%2)")
                           .arg(QString::number(rsp.code_size()), regionId));
    // The region's entry appears with its first code. An answer without codes therefore sends a
    // record whose map has no entry for the region, not one with an empty list.
    for (const std::string& code : rsp.code())
        rec->exchangeMap[regionId].append(pmText(code));
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QueryHolidayResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query holiday fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_HolidayInfo>();
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query holiday success:size(%1)").arg(rsp.data_size()));
    for (const PMS::HolidayInfo& item : rsp.data()) {
        ProducMaster::HolidayInfo h;
        h.regionID = pmText(item.regionid());
        h.exchangeID = pmText(item.exchangeid());
        h.holidayDescription = pmText(item.holidaydescription());
        h.holidayDescription_sc = pmText(item.holidaydescription_sc());
        h.holidayDescription_tc = pmText(item.holidaydescription_tc());
        h.holidayDate = pmText(item.holidaydate());
        h.tradeDay = pmText(item.tradeday());
        h.calendarDay = pmText(item.calendarday());
        h.time = pmText(item.time());
        h.timeZone = pmText(item.timezone());
        h.sectorCode = pmText(item.sectorcode());
        // Two levels: the exchange first, then the calendar day within it. Both keys are read from
        // h, which is why h is copied into the map and not moved.
        rec->holidayMap[h.exchangeID].insert(h.calendarDay, h);
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::QuerySupportedFuturesResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(
            QStringLiteral("[CProducMasterSession] Query supported futures fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_SupportedFuturesInfo>();
    PM_DECODE_LOG_INFO(
        QStringLiteral("[CProducMasterSession] Query supported futures success:size(%1)").arg(rsp.data_size()));
    for (const PMS::SupportedFuturesInfo& item : rsp.data()) {
        auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
        f->regionID = pmText(item.regionid());
        f->exchangeID = pmText(item.exchangeid());
        f->series = pmText(item.series());
        f->engName = pmText(item.engname());
        f->GB_Name = pmText(item.gb_name());
        f->CHI_Name = pmText(item.chi_name());
        f->contractSize = item.contractsize();
        f->contractMultiplier = item.contractmultiplier();
        f->currency = pmText(item.currency());
        f->priceMultiplier = item.pricemultiplier();
        f->priceMultiplier2 = item.pricemultiplier2();
        f->priceDecimal = item.pricedecimal();
        f->preMarketOpeningPeriod = pmText(item.premarketopeningperiod());
        f->settlementMethod = pmText(item.settlementmethod());
        // One server text holds three languages separated by ";". If it does not have exactly
        // three parts, the English field holds the whole text and the other two stay empty.
        splitThree(pmText(item.minimumpricefluction()), f->minimumPriceFluction_eng, f->minimumPriceFluction_GB,
                   f->minimumPriceFluction_CHI);
        f->sector = pmText(item.sector());
        f->area = pmText(item.area());
        f->productCode = pmText(item.productcode());
        f->clearingCode = pmText(item.clearingcode());
        f->productLink = pmText(item.productlink());
        f->tradingHours = pmText(item.tradinghours());
        splitThree(pmText(item.contractunit()), f->contractUnit_eng, f->contractUnit_GB, f->contractUnit_CHI);
        // The part of the English text before its first space: "0.01 per unit" gives "0.01". With
        // empty parts kept, split() returns at least one element even for an empty text, so
        // first() always has something to return. This line needs splitThree() above to have run.
        f->fraction = f->minimumPriceFluction_eng.split(QLatin1Char(' '), Qt::KeepEmptyParts).first();
        // Copied out first, because the next line gives away the pointer through which the series
        // would be read.
        const QString key = f->series;
        rec->supportedFuturesMap.insert(key, std::move(f));
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::SecuritiesByExchangeResponse& rsp)
{
    // The region decides the key in securitiesMap: 1 for "HK" and 2 for "US". It is tested before
    // the error code, so an answer for any other region returns false with no log line, even when
    // it carries an error.
    const QString regionId = pmText(rsp.regionid());
    int market = 0;
    if (regionId == QLatin1String("HK"))
        market = 1;
    else if (regionId == QLatin1String("US"))
        market = 2;
    else
        return false;
    const ErrPart err = errPart(rsp);
    const QString exchangeId = pmText(rsp.exchangeid());
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(QStringLiteral("[CProducMasterSession] Query security by exchange fail:error(%1),"
                                           "regionid(%2),exchangeid(%3)")
                                .arg(err.text, regionId, exchangeId));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_StockProductBasicInfo>();
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query security by exchange success:regionid(%1),"
                                      "exchangeid(%2),size(%3)")
                           .arg(regionId, exchangeId, QString::number(rsp.item_size())));
    // The map entry for the market is made by the first item, so an empty answer sends a record
    // without that key.
    for (const PMS::SecuritiesBaseInfo& item : rsp.item()) {
        auto info = std::make_shared<ProducMaster::SeriesBaseInfo>();
        fillSecurityBaseInfo(item.baseinfo(), *info);
        rec->securitiesMap[market].append(std::move(info));
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::SupportedOptionsResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(
            QStringLiteral("[CProducMasterSession] Query support options fail:error(%1)").arg(err.text));
        return false;
    }
    auto options = makeRecord<ST_IMsg_ProductMaster_OptionsResponse>();
    auto series = makeRecord<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    // Set only on this path. A failed query sends no record at all, so a receiver does not learn
    // of the failure through these fields.
    options->optionsInfo.success = true;
    options->optionsInfo.errCode = 0;
    series->sourceKind = -1;
    PM_DECODE_LOG_INFO(
        QStringLiteral("[CProducMasterSession] Query support options success:size(%1)").arg(rsp.item_size()));
    // Option records are large: every list gets its final size up front.
    options->optionsInfo.items.reserve(rsp.item_size());
    // Counted in a first pass because series->seriesList is flat while the answer is nested. Two
    // series, one with chains of 3 and 2 options and one with a single chain of 4, give 9 places.
    int optionCount = 0;
    for (const PMS::OptionsChainBySeries& bySeries : rsp.item()) {
        for (const PMS::OptionsChain& chain : bySeries.item())
            optionCount += chain.options_size();
    }
    series->seriesList.reserve(optionCount);
    for (const PMS::OptionsChainBySeries& bySeries : rsp.item()) {
        ProducMaster::OptionsChainBySeries outSeries;
        // The nested option records keep raw bytes, whereas the flat series records below hold
        // decoded text. The same id therefore appears in both forms.
        outSeries.regionID = pmBytes(bySeries.regionid());
        outSeries.exchangeID = pmBytes(bySeries.exchangeid());
        outSeries.series = pmBytes(bySeries.series());
        outSeries.chains.reserve(bySeries.item_size());
        // Decoded once for each series and shared by all its options, instead of once for each
        // option.
        const QString seriesText = pmText(bySeries.series());
        for (const PMS::OptionsChain& chain : bySeries.item()) {
            ProducMaster::OptionsChain outChain;
            outChain.regionID = pmBytes(chain.regionid());
            outChain.exchangeID = pmBytes(chain.exchangeid());
            outChain.series = pmBytes(chain.series());
            outChain.contractMonth = pmBytes(chain.contractmonth());
            outChain.options.reserve(chain.options_size());
            for (const PMS::OptionsBaseInfo& option : chain.options()) {
                ProducMaster::OptionInfo o;
                o.series = pmBytes(option.series());
                o.underlier = pmBytes(option.underlier());
                o.contractSize = option.contractsize();
                o.contractMultiplier = option.contractmultiplier();
                o.expiryDay = pmBytes(option.expiryday());
                o.lastTradeDay = pmBytes(option.lasttradeday());
                o.contractMonth = pmBytes(option.contractmonth());
                o.putCall = option.putcall();
                o.style = option.style();
                o.strikePrice = option.strikeprice();
                o.legCount = option.legcount();
                o.decimalInStrikePrice = option.decimalinstrikeprice();
                o.decimalInContractSize = option.decimalincontractsize();
                o.decimalInPremium = option.decimalinpremium();

                // Each option is written twice: as a flat SeriesBaseInfo for the series record and
                // inside its chain. The identity and names come from base, while dates, contract
                // size and margin come from the option itself.
                auto info = std::make_shared<ProducMaster::SeriesBaseInfo>();
                const PMS::ProductBaseInfo& base = option.baseinfo();
                info->regionID = pmText(base.regionid());
                info->exchangeID = pmText(base.exchangeid());
                info->submarket = pmText(base.submarket());
                info->localSymbol = pmText(base.localsymbol());
                info->globalSymbol = pmText(base.globalsymbol());
                info->referSymbol = pmText(base.refersymbol());
                info->ISINCode = pmText(base.isincode());
                info->engName = pmText(base.engname());
                info->CHI_Name = pmText(base.chi_name());
                info->GB_Name = pmText(base.gb_name());
                info->productType = QString::number(base.producttype());
                info->currency = pmText(base.basecurrency());
                info->lotsize = base.lotsize();
                info->lastTradeDate = pmText(option.lasttradeday());
                info->expiryDate = pmText(option.expiryday());
                // Taken from the enclosing series, while o.series above holds what the option
                // itself states.
                info->series = seriesText;
                info->contractSize = option.contractsize();
                info->margin_inital = option.margin_inital();
                // Must precede the append, which leaves info null. The option gets its own copy,
                // so the two records do not share one object.
                o.baseInfo = *info;
                series->seriesList.append(std::move(info));
                outChain.options.append(std::move(o));
            }
            outSeries.chains.append(std::move(outChain));
        }
        options->optionsInfo.items.append(std::move(outSeries));
    }
    // Sent first, so a receiver of both has the flat contract data before the chains that refer to
    // the same options.
    emit outIMsgSignal(series);
    emit outIMsgSignal(options);
    return true;
}

bool CProducMasterSession::decoding(const PMS::WarrantByUnderlierResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(
            QStringLiteral("[CProducMasterSession] Query warrent by underlier fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_WarrantByUnderlier>();
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query warrent by underlier success"));
    // Used for all three lists below. A security whose data is not the warrant branch still gets
    // its base fields, with defaults in the two warrant parts.
    const auto build = [](const PMS::SecuritiesBaseInfo& security) {
        ProducMaster::SecuritiesBaseInfo s;
        fillWarrantBaseInfo(security.baseinfo(), s.baseInfo);
        fillWarrantSpecInfo(security, s.warrantSpecInfo);
        fillWarrantExtendInfo(security, s.warrantExtendInfo);
        return s;
    };
    for (const PMS::WarrantByUnderlier& item : rsp.item()) {
        ProducMaster::WarrantByUnderlier w;
        w.regionID = pmText(item.regionid());
        w.exchangeID = pmText(item.exchangeid());
        w.underlier = pmText(item.underlier());
        for (const PMS::SecuritiesBaseInfo& security : item.warrantlist()) {
            ProducMaster::SecuritiesBaseInfo s = build(security);
            // Keyed by the global symbol. s is still needed for its own key here, and for a second
            // list in the loops below, so it is copied and not moved.
            w.warrantList.insert(s.baseInfo.globalSymbol, s);
        }
        for (const PMS::SecuritiesBaseInfo& security : item.cbbclist()) {
            ProducMaster::SecuritiesBaseInfo s = build(security);
            // warrantList collects all three kinds, and the two other lists hold their own kind
            // again. With distinct symbols, 2 warrants, 1 entry in cbbclist and 1 in inlinelist
            // give 4 in warrantList, 1 in cbbcList and 1 in inlineList.
            w.warrantList.insert(s.baseInfo.globalSymbol, s);
            w.cbbcList.insert(s.baseInfo.globalSymbol, s);
        }
        for (const PMS::SecuritiesBaseInfo& security : item.inlinelist()) {
            ProducMaster::SecuritiesBaseInfo s = build(security);
            w.warrantList.insert(s.baseInfo.globalSymbol, s);
            w.inlineList.insert(s.baseInfo.globalSymbol, s);
        }
        rec->underlierMap.insert(w.underlier, w);
    }
    emit outIMsgSignal(rec);
    return true;
}

bool CProducMasterSession::decoding(const PMS::liquidDayResponse& rsp)
{
    const ErrPart err = errPart(rsp);
    if (err.code != 0) {
        PM_DECODE_LOG_ERROR(
            QStringLiteral("[CProducMasterSession] Query close out date for exchange fail:error(%1)").arg(err.text));
        return false;
    }
    auto rec = makeRecord<ST_IMsg_ProductMaster_LiquidDate>();
    PM_DECODE_LOG_INFO(QStringLiteral("[CProducMasterSession] Query close out date for exchange success"));
    for (const PMS::liquidInfoBySeries& group : rsp.item()) {
        // Region and exchange stand only on the group, so they are decoded once and copied into
        // each of its entries.
        const QString regionId = pmText(group.regionid());
        const QString exchangeId = pmText(group.exchangeid());
        for (const PMS::liquidInfo& entry : group.item()) {
            auto info = std::make_shared<ProducMaster::LiquidDateInfo>();
            info->regionID = regionId;
            info->exchangeID = exchangeId;
            info->localSymbol = pmText(entry.localsymbol());
            info->referSymbol = pmText(entry.refersymbol());
            info->liquidDay = pmText(entry.liquidday());
            // Copied before info is moved. The key is the local symbol alone, so entries with the
            // same symbol in different regions or exchanges share one key.
            const QString key = info->localSymbol;
            rec->liquidDateMap.insert(key, std::move(info));
        }
    }
    emit outIMsgSignal(rec);
    return true;
}
