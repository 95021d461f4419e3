/*
 * Runs a gRPC server on the loopback address that answers the QuoteList rpcs with prepared
 * replies. Each overridden rpc passes its raw request to Impl::answer, which counts and logs it,
 * then either parks the call or hands it to Impl::finish. There a script set for the rpc comes
 * first, then the loaded data set, then UNIMPLEMENTED. Scripts, counters and parked calls share
 * one mutex, so they can be changed while the server runs. The data set is read without it, so
 * loadDataSet belongs before start.
 */
#include "PmsSandboxServer.h"

#include "pms_quotelist.grpc.pb.h"
#include "pms_quotelist.pb.h"

#include <grpcpp/grpcpp.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <map>
#include <mutex>

#include "PmsDataSet.h"

namespace {

using QL = PMS::QuoteList;

// Every rpc raw, so that a script can answer with any bytes.
using RawQuoteList =
    QL::WithRawCallbackMethod_QueryFutureExchangeSeries<
    QL::WithRawCallbackMethod_QueryFutureSectorSeries<
    QL::WithRawCallbackMethod_QueryRelatedContract<
    QL::WithRawCallbackMethod_QueryMiniRelatedContract<
    QL::WithRawCallbackMethod_QueryFutureSector<
    QL::WithRawCallbackMethod_QueryExchange<
    QL::WithRawCallbackMethod_QueryCodeDescription<
    QL::WithRawCallbackMethod_QuerySpreadTable<
    QL::WithRawCallbackMethod_QueryHoliday<
    QL::WithRawCallbackMethod_QuerySupportedFutures<
    QL::WithRawCallbackMethod_QueryBrokerInfo<
    QL::WithRawCallbackMethod_UpdateData<
    QL::WithRawCallbackMethod_QuerySupportedOptions<
    QL::WithRawCallbackMethod_QueryOptionsChainBySeries<
    QL::WithRawCallbackMethod_QueryOptionsChain<
    QL::WithRawCallbackMethod_QuerySupportedProducts4Options<
    QL::WithRawCallbackMethod_QuerySecuritiesByExchange<
    QL::WithRawCallbackMethod_QueryWarrantByUnderlier<
    QL::WithRawCallbackMethod_QueryLiquidDay<
    QL::Service>>>>>>>>>>>>>>>>>>>;

// Must name the same rpcs as RawQuoteList. A name without a raw layer there fails to compile, as
// its override matches no virtual function; a layer without a name here compiles, but its calls
// never reach Impl::answer.
#define PMS_SANDBOX_RPCS(X)                                                                        \
    X(QueryFutureExchangeSeries) X(QueryFutureSectorSeries) X(QueryRelatedContract)                \
    X(QueryMiniRelatedContract) X(QueryFutureSector) X(QueryExchange) X(QueryCodeDescription)      \
    X(QuerySpreadTable) X(QueryHoliday) X(QuerySupportedFutures) X(QueryBrokerInfo) X(UpdateData)  \
    X(QuerySupportedOptions) X(QueryOptionsChainBySeries) X(QueryOptionsChain)                     \
    X(QuerySupportedProducts4Options) X(QuerySecuritiesByExchange) X(QueryWarrantByUnderlier)      \
    X(QueryLiquidDay)

// Callers dereference the result unchecked, so errorResponse and the service have to stay in the
// same .proto file.
const google::protobuf::ServiceDescriptor* quoteListDescriptor()
{
    return PMS::errorResponse::descriptor()->file()->FindServiceByName("QuoteList");
}

std::string bytesOf(const grpc::ByteBuffer& buffer)
{
    // The buffer may hold several slices, joined here in order. A failed dump gives the same empty
    // string as an empty request.
    std::vector<grpc::Slice> slices;
    std::string out;
    if (!buffer.Dump(&slices).ok())
        return out;
    for (const grpc::Slice& s : slices)
        out.append(reinterpret_cast<const char*>(s.begin()), s.size());
    return out;
}

// Writes value as a varint of exactly `width` bytes (padded with redundant
// continuation bytes, which parsers accept).
void appendVarint(std::string& out, std::uint64_t value, std::size_t width)
{
    // Low seven bits go first: value 127 with width 2 gives 0xFF 0x00, which reads back as 127.
    // The width must be at least varintSize(value), or the high bits are lost.
    for (std::size_t i = 0; i + 1 < width; ++i) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value & 0x7F));
}

std::size_t varintSize(std::uint64_t value)
{
    std::size_t n = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++n;
    }
    return n;
}

} // namespace

struct PmsSandboxServer::Impl
{
    struct Script
    {
        enum Kind { Unimplemented, Body, Failure } kind = Unimplemented;
        std::string body;
        grpc::StatusCode code = grpc::StatusCode::UNIMPLEMENTED;
        std::string message;
    };
    struct RpcState
    {
        Script script;
        // Tells a script set on purpose from the default one: setUnimplemented stores a default
        // Script, and this flag alone makes it win over the data set.
        bool scripted = false;
        bool hold = false;
        int calls = 0;
        std::string lastRequest;
    };
    // A call whose reactor is not finished yet. gRPC keeps the reactor and response alive until
    // Finish, so plain pointers are enough.
    struct Held
    {
        std::string rpc;
        std::string request;
        grpc::ServerUnaryReactor* reactor = nullptr;
        grpc::ByteBuffer* response = nullptr;
    };

    class Service : public RawQuoteList
    {
    public:
        explicit Service(Impl* owner) : m_owner(owner) {}

#define PMS_SANDBOX_OVERRIDE(name)                                                                 \
    grpc::ServerUnaryReactor* name(grpc::CallbackServerContext* ctx, const grpc::ByteBuffer* request, \
                                   grpc::ByteBuffer* response) override                            \
    {                                                                                              \
        return m_owner->answer(#name, ctx, request, response);                                     \
    }
        PMS_SANDBOX_RPCS(PMS_SANDBOX_OVERRIDE)
#undef PMS_SANDBOX_OVERRIDE

    private:
        Impl* m_owner;
    };

    grpc::ServerUnaryReactor* answer(const char* rpc, grpc::CallbackServerContext* ctx,
                                     const grpc::ByteBuffer* request, grpc::ByteBuffer* response)
    {
        grpc::ServerUnaryReactor* reactor = ctx->DefaultReactor();
        const std::string body = bytesOf(*request);
        {
            // Counting, logging and parking are one step under the lock, so a call seen by
            // heldCount is already in callCount. The scope ends before finish, which locks the
            // same non-recursive mutex and would deadlock.
            std::lock_guard<std::mutex> lock(mutex);
            RpcState& state = rpcs[rpc];
            ++state.calls;
            state.lastRequest = body;
            callLog.push_back(PmsSandboxServer::Call{rpc, body});
            if (state.hold) {
                held.push_back(Held{rpc, body, reactor, response});
                return reactor;
            }
        }
        finish(rpc, body, reactor, response);
        return reactor;
    }

    // Reads the script when answering, not on arrival, so a reply set while a call is held is the
    // one that call gets. The script is copied so that the data set lookup and Finish run outside
    // the lock.
    void finish(const std::string& rpc, const std::string& request, grpc::ServerUnaryReactor* reactor,
                grpc::ByteBuffer* response)
    {
        Script script;
        bool scripted = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            RpcState& state = rpcs[rpc];
            script = state.script;
            scripted = state.scripted;
        }
        if (!scripted && dataSet) {
            std::string body;
            if (dataSet->answer(rpc, request, body)) {
                script.kind = Script::Body;
                script.body = std::move(body);
            }
        }
        switch (script.kind) {
        case Script::Body: {
            grpc::Slice slice(script.body);
            grpc::ByteBuffer body(&slice, 1);
            response->Swap(&body);
            reactor->Finish(grpc::Status::OK);
            break;
        }
        case Script::Failure:
            reactor->Finish(grpc::Status(script.code, script.message));
            break;
        case Script::Unimplemented:
            // What the generated service answers for an rpc it does not implement.
            reactor->Finish(grpc::Status(grpc::StatusCode::UNIMPLEMENTED, ""));
            break;
        }
    }

    // Empties the list under the lock and finishes the calls outside it, because finish locks the
    // mutex itself. Holds are lifted in the same step, so a call arriving meanwhile is answered at
    // once instead of being parked after the list was drained.
    void releaseHeld()
    {
        std::vector<Held> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.swap(held);
            for (auto& entry : rpcs)
                entry.second.hold = false;
        }
        for (Held& h : pending)
            finish(h.rpc, h.request, h.reactor, h.response);
    }

    // The rpc name of a name or method path; empty when the service has no such rpc.
    static std::string rpcName(const std::string& rpcOrPath)
    {
        static const std::string prefix = "/PMS.QuoteList/";
        // Both "QueryHoliday" and "/PMS.QuoteList/QueryHoliday" give "QueryHoliday".
        std::string name = rpcOrPath.compare(0, prefix.size(), prefix) == 0
                               ? rpcOrPath.substr(prefix.size())
                               : rpcOrPath;
        return quoteListDescriptor()->FindMethodByName(name) ? name : std::string();
    }

    bool setScript(const std::string& rpcOrPath, Script script)
    {
        const std::string name = rpcName(rpcOrPath);
        if (name.empty())
            return false;
        std::lock_guard<std::mutex> lock(mutex);
        rpcs[name].script = std::move(script);
        rpcs[name].scripted = true;
        return true;
    }

    // Guards rpcs, callLog and held. The server, service and port are used without it, so calls to
    // start, stop, port and target must not overlap.
    mutable std::mutex mutex;
    std::map<std::string, RpcState> rpcs;
    std::vector<PmsSandboxServer::Call> callLog;
    std::vector<Held> held;
    std::unique_ptr<sandbox::PmsDataSet> dataSet; // set before start, read-only afterwards
    int port = 0;
    // Destroyed in this order: the server before the service it calls.
    std::unique_ptr<Service> service;
    std::unique_ptr<grpc::Server> server;
};

PmsSandboxServer::PmsSandboxServer() : d(std::make_unique<Impl>()) {}

PmsSandboxServer::~PmsSandboxServer()
{
    stop();
}

// When already running, returns true even if listenPort differs from the port in use. A listenPort
// of 0 lets the system choose a free port, which BuildAndStart writes to the local port. On
// failure d is left untouched, so start can be tried again.
bool PmsSandboxServer::start(int listenPort)
{
    if (d->server)
        return true;
    auto service = std::make_unique<Impl::Service>(d.get());
    int port = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(listenPort), grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(service.get());
    std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
    if (!server || port == 0)
        return false;
    d->service = std::move(service);
    d->server = std::move(server);
    d->port = port;
    return true;
}

// Does nothing when not running, so the destructor may follow an explicit stop. Scripts, counters,
// the call log and the data set survive for a later start; holds do not.
void PmsSandboxServer::stop()
{
    if (!d->server)
        return;
    // Held calls are answered first: a reactor must be finished.
    d->releaseHeld();
    d->server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
    d->server->Wait();
    d->server.reset();
    d->service.reset();
    d->port = 0;
}

bool PmsSandboxServer::isRunning() const
{
    return d->server != nullptr;
}

int PmsSandboxServer::port() const
{
    return d->port;
}

std::string PmsSandboxServer::target() const
{
    return "127.0.0.1:" + std::to_string(d->port);
}

std::vector<std::string> PmsSandboxServer::rpcNames()
{
    std::vector<std::string> names;
    const google::protobuf::ServiceDescriptor* service = quoteListDescriptor();
    for (int i = 0; i < service->method_count(); ++i)
        names.push_back(service->method(i)->name());
    return names;
}

// Descriptors are compared by address, so the rpc's generated reply class matches, while a message
// from another descriptor pool is refused even if its type has the same name.
bool PmsSandboxServer::setReply(const std::string& rpc, const google::protobuf::Message& reply)
{
    const std::string name = Impl::rpcName(rpc);
    if (name.empty()
        || quoteListDescriptor()->FindMethodByName(name)->output_type() != reply.GetDescriptor())
        return false;
    Impl::Script script;
    script.kind = Impl::Script::Body;
    reply.SerializeToString(&script.body);
    return d->setScript(name, std::move(script));
}

// The bytes are not checked against the reply type. An empty body still goes out with status OK
// and parses as a reply with no fields set.
bool PmsSandboxServer::setRawReply(const std::string& rpc, std::string body)
{
    Impl::Script script;
    script.kind = Impl::Script::Body;
    script.body = std::move(body);
    return d->setScript(rpc, std::move(script));
}

bool PmsSandboxServer::setOversizeReply(const std::string& rpc, std::size_t bytes)
{
    // Field 15, length-delimited: no reply type declares it, so any reply
    // type parses it as an unknown field.
    const std::size_t width = varintSize(bytes);
    if (bytes < 1 + width)
        return false;
    // The total is one tag byte, the length bytes and the payload. For bytes = 130, width is 2 and
    // payload is 127; its length would fit one byte, but padding it to two keeps the total at 1 +
    // 2 + 127 = 130.
    const std::size_t payload = bytes - 1 - width;
    std::string body(1, static_cast<char>((15 << 3) | 2));
    appendVarint(body, payload, width);
    body.append(payload, 'x');
    return setRawReply(rpc, std::move(body));
}

bool PmsSandboxServer::setUndecodableReply(const std::string& rpc)
{
    // errMsg { errCode: 1 } then field 2 with a length of 16 and one byte.
    return setRawReply(rpc, std::string("\x0A\x02\x08\x01\x12\x10x", 7));
}

bool PmsSandboxServer::setStatus(const std::string& rpc, grpc::StatusCode code,
                                 const std::string& message)
{
    Impl::Script script;
    script.kind = Impl::Script::Failure;
    script.code = code;
    script.message = message;
    return d->setScript(rpc, std::move(script));
}

bool PmsSandboxServer::setUnimplemented(const std::string& rpc)
{
    return d->setScript(rpc, Impl::Script());
}

// An unknown rpc gives an empty name, which is never a key of rpcs, so the result is 0, as for an
// rpc not called yet.
int PmsSandboxServer::callCount(const std::string& rpc) const
{
    const std::string name = Impl::rpcName(rpc);
    std::lock_guard<std::mutex> lock(d->mutex);
    auto it = d->rpcs.find(name);
    return it == d->rpcs.end() ? 0 : it->second.calls;
}

std::string PmsSandboxServer::lastRequest(const std::string& rpc) const
{
    const std::string name = Impl::rpcName(rpc);
    std::lock_guard<std::mutex> lock(d->mutex);
    auto it = d->rpcs.find(name);
    return it == d->rpcs.end() ? std::string() : it->second.lastRequest;
}

// Returns a copy, since gRPC threads may append to the log once the lock is released. Held calls
// are included.
std::vector<PmsSandboxServer::Call> PmsSandboxServer::calls() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->callLog;
}

bool PmsSandboxServer::setCutReply(const std::string& rpc, const google::protobuf::Message& reply)
{
    const std::string name = Impl::rpcName(rpc);
    if (name.empty()
        || quoteListDescriptor()->FindMethodByName(name)->output_type() != reply.GetDescriptor())
        return false;
    std::string body = reply.SerializeAsString();
    // A reply with no fields set serializes to nothing, which leaves no byte to cut.
    if (body.size() < 2)
        return false;
    // The last field's length now claims one byte more than the body holds.
    body.pop_back();
    return setRawReply(name, std::move(body));
}

// Affects calls that arrive from now on, scripted or not. releaseHeld lifts the holds of all rpcs
// together, not of one.
bool PmsSandboxServer::holdCalls(const std::string& rpc)
{
    const std::string name = Impl::rpcName(rpc);
    if (name.empty())
        return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->rpcs[name].hold = true;
    return true;
}

int PmsSandboxServer::heldCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return static_cast<int>(d->held.size());
}

void PmsSandboxServer::releaseHeld()
{
    d->releaseHeld();
}

// An impossible date, such as 0, 0, 0, selects the current day. The new set replaces the old one
// only after it has loaded, so a failed load keeps the previous data.
bool PmsSandboxServer::loadDataSet(const std::string& path, int todayYear, int todayMonth, int todayDay)
{
    QDate today(todayYear, todayMonth, todayDay);
    if (!today.isValid())
        today = QDate::currentDate();
    auto dataSet = std::make_unique<sandbox::PmsDataSet>();
    if (!dataSet->load(QString::fromStdString(path), today))
        return false;
    d->dataSet = std::move(dataSet);
    return true;
}

std::string PmsSandboxServer::defaultDataSetPath()
{
    return PMS_SANDBOX_DATA_FILE;
}

std::string PmsSandboxServer::generatedSeriesReply(int count)
{
    return sandbox::PmsDataSet::generatedSeries(count);
}

std::string PmsSandboxServer::generatedOptionsReply(int count)
{
    return sandbox::PmsDataSet::generatedOptions(count);
}
