// The product-master service over a real gRPC channel on 127.0.0.1: method
// paths, asynchronous unary calls through a completion queue, and the
// failures the client must see (limit, unimplemented rpc, undecodable reply).
#include "PmsSandboxServer.h"
#include "ProtoTestUtil.h"

#include "pms_quotelist.grpc.pb.h"
#include "pms_quotelist.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using prototest::bytes;
using prototest::hex;

namespace {

// 20 * 1024 * 1024 bytes. The limit test below relies on this exact value being accepted and one
// byte more being refused.
constexpr int kReceiveLimit = 20971520; // what the product-master client accepts

std::shared_ptr<grpc::Channel> channelTo(const std::string& target)
{
    // Without the first argument gRPC's own receive limit of 4 MiB would apply. The second keeps a
    // proxy set in the environment from being used for these loopback calls.
    grpc::ChannelArguments args;
    args.SetMaxReceiveMessageSize(kReceiveLimit);
    args.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    return grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), args);
}

std::chrono::system_clock::time_point inSeconds(int s)
{
    // AsyncNext takes an absolute point in time, not a duration.
    return std::chrono::system_clock::now() + std::chrono::seconds(s);
}

// The body of a reply whose errMsg.errCode is `code` (1..127).
std::string verdict(int code)
{
    // 0x0a opens field 1 with 2 bytes, 0x08 is field 1 inside it as a varint: verdict(9) is 0a 02
    // 08 09. Above 127 the varint would take two bytes and the length 2 would be wrong.
    return bytes({0x0a, 2, 0x08, code});
}

// The outcome of one call, copied out so that it outlives the queue, the context and the reply it
// came from.
struct Finished
{
    bool delivered = false; // the queue handed our tag back
    // The queue's own flag for the operation. It is independent of the status: a reply that cannot
    // be decoded gives ok false beside an OK status.
    bool ok = false;
    grpc::Status status;
    std::string replyType;
    // Stays -1 when no typed reply was looked at, as in callPath; callAsync overwrites it, with 0
    // when the reply has no errMsg.
    int errCode = -1;
    std::string replyBytes;
};

// One started asynchronous unary call, finished through a completion queue
// into a reply, a status and our tag, as the product-master client makes it.
template <class Request, class Reply>
Finished callAsync(PMS::QuoteList::Stub& stub,
                   std::unique_ptr<grpc::ClientAsyncResponseReader<Reply>> (
                       PMS::QuoteList::Stub::*async)(grpc::ClientContext*, const Request&,
                                                     grpc::CompletionQueue*),
                   const Request& request = Request())
{
    // Finish keeps the addresses of the reply, the status and the tag, and writes to them until
    // the tag comes back. All of them therefore live in this function until the queue has been
    // drained.
    grpc::CompletionQueue queue;
    grpc::ClientContext context;
    Reply reply;
    Finished result;
    int tag = 0;
    // The pointer to member chooses the rpc, and the compiler deduces Request and Reply from it.
    // The Async methods start the call at once, so no StartCall follows.
    auto reader = (stub.*async)(&context, request, &queue);
    reader->Finish(&reply, &result.status, &tag);
    void* gotTag = nullptr;
    // The address of a local serves as the tag, which makes it unique to this call. On a timeout
    // delivered stays false, and the tests check it before they trust the other members.
    if (queue.AsyncNext(&gotTag, &result.ok, inSeconds(30)) == grpc::CompletionQueue::GOT_EVENT)
        result.delivered = gotTag == &tag;
    // gRPC requires a completion queue to be shut down and emptied before it is destroyed; Next
    // returns false once nothing is left.
    queue.Shutdown();
    while (queue.Next(&gotTag, &result.ok)) {
    }
    result.replyType = reply.GetTypeName();
    result.errCode = reply.errmsg().errcode();
    reply.SerializeToString(&result.replyBytes);
    return result;
}

// One unary call on a method path given as text.
Finished callPath(grpc::Channel& channel, const std::string& path, const std::string& body = {})
{
    // The stub wants shared ownership, but the caller owns the channel. The empty deleter makes
    // this a borrowed pointer, so the channel must outlive the call.
    grpc::GenericStub stub(std::shared_ptr<grpc::Channel>(&channel, [](grpc::Channel*) {}));
    grpc::CompletionQueue queue;
    grpc::ClientContext context;
    // The body travels as it is, with no protobuf encoding on this side, so it need not be a valid
    // message.
    grpc::Slice slice(body);
    grpc::ByteBuffer request(&slice, 1);
    grpc::ByteBuffer reply;
    Finished result;
    int tag = 0;
    auto call = stub.PrepareUnaryCall(&context, path, request, &queue);
    // PrepareUnaryCall only sets the call up. It has to be started before Finish is requested.
    call->StartCall();
    call->Finish(&reply, &result.status, &tag);
    void* gotTag = nullptr;
    if (queue.AsyncNext(&gotTag, &result.ok, inSeconds(30)) == grpc::CompletionQueue::GOT_EVENT)
        result.delivered = gotTag == &tag;
    queue.Shutdown();
    while (queue.Next(&gotTag, &result.ok)) {
    }
    std::vector<grpc::Slice> slices;
    // A call that failed without a reply leaves the buffer unset. Dump then returns an error and
    // replyBytes stays empty. A reply may be split over several slices, which are joined in order.
    if (reply.Dump(&slices).ok())
        for (const auto& s : slices)
            result.replyBytes.append(reinterpret_cast<const char*>(s.begin()), s.size());
    return result;
}

// Every test gets its own server, so scripts and call counts do not carry over from one test to
// the next.
class QuoteListGrpc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The port is known only after the start, so the channel has to be made afterwards. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(server.start());
        ASSERT_GT(server.port(), 0);
        channel = channelTo(server.target());
        stub = PMS::QuoteList::NewStub(channel);
    }

    // Members are destroyed in reverse order: the stub and the channel go before the server they
    // talk to.
    PmsSandboxServer server;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<PMS::QuoteList::Stub> stub;
};

TEST_F(QuoteListGrpc, TheNineteenMethodPathsAreServedByteForByte)
{
    const char* paths[] = {
        "/PMS.QuoteList/QueryFutureExchangeSeries",  "/PMS.QuoteList/QueryFutureSectorSeries",
        "/PMS.QuoteList/QueryRelatedContract",       "/PMS.QuoteList/QueryMiniRelatedContract",
        "/PMS.QuoteList/QueryFutureSector",          "/PMS.QuoteList/QueryExchange",
        "/PMS.QuoteList/QueryCodeDescription",       "/PMS.QuoteList/QuerySpreadTable",
        "/PMS.QuoteList/QueryHoliday",               "/PMS.QuoteList/QuerySupportedFutures",
        "/PMS.QuoteList/QueryBrokerInfo",            "/PMS.QuoteList/UpdateData",
        "/PMS.QuoteList/QuerySupportedOptions",      "/PMS.QuoteList/QueryOptionsChainBySeries",
        "/PMS.QuoteList/QueryOptionsChain",          "/PMS.QuoteList/QuerySupportedProducts4Options",
        "/PMS.QuoteList/QuerySecuritiesByExchange",  "/PMS.QuoteList/QueryWarrantByUnderlier",
        "/PMS.QuoteList/QueryLiquidDay"};
    ASSERT_EQ(PmsSandboxServer::rpcNames().size(), 19u);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(paths[i]);
        // Each path gets its own code, 1 to 19, so an answer meant for another rpc would be
        // noticed. Scripts are accepted under the full path here and under the bare rpc name in
        // the other tests.
        ASSERT_TRUE(server.setRawReply(paths[i], verdict(i + 1)));
        // "req" is no valid message: 'r' is 0x72, field 14 with a length, and 'e' asks for 101
        // bytes where one is left. That the call succeeds shows that the server hands on the bytes
        // without decoding them.
        const Finished f = callPath(*channel, paths[i], "req");
        ASSERT_TRUE(f.delivered);
        EXPECT_TRUE(f.ok);
        EXPECT_TRUE(f.status.ok()) << f.status.error_message();
        EXPECT_EQ(hex(f.replyBytes), hex(verdict(i + 1)));
        EXPECT_EQ(server.callCount(paths[i]), 1);
        EXPECT_EQ(server.lastRequest(paths[i]), "req");
    }
    // A path the service does not have, or one spelled in another case.
    for (const char* path : {"/PMS.QuoteList/QueryNothing", "/pms.QuoteList/QueryHoliday",
                             "/PMS.QuoteList/queryHoliday"}) {
        const Finished f = callPath(*channel, path);
        ASSERT_TRUE(f.delivered) << path;
        EXPECT_EQ(f.status.error_code(), grpc::StatusCode::UNIMPLEMENTED) << path;
    }
}

TEST_F(QuoteListGrpc, TheStubReachesEveryRpcWithItsOwnReplyType)
{
    using Stub = PMS::QuoteList::Stub;
    struct Rpc
    {
        const char* name;
        const char* replyType;
        std::function<Finished()> call;
    };
// PMS_RPC(QueryHoliday, QueryHolidayResponse) gives the name "QueryHoliday", the type
// "PMS.QueryHolidayResponse" and a lambda that calls Stub::AsyncQueryHoliday with a default
// request.
#define PMS_RPC(rpc, reply) {#rpc, "PMS." #reply, [this] { return callAsync(*stub, &Stub::Async##rpc); }}
    const Rpc rpcs[] = {
        PMS_RPC(QueryFutureExchangeSeries, QueryFutureExchangeSeriesResponse),
        PMS_RPC(QueryFutureSectorSeries, QueryFutureSectorSeriesResponse),
        PMS_RPC(QueryRelatedContract, QueryRelatedContractResponse),
        PMS_RPC(QueryMiniRelatedContract, QueryMiniRelatedContractResponse),
        PMS_RPC(QueryFutureSector, QueryFutureSectorResponse),
        PMS_RPC(QueryExchange, QueryExchangeResponse),
        PMS_RPC(QueryCodeDescription, QueryCodeDescriptionResponse),
        PMS_RPC(QuerySpreadTable, QuerySpreadTableResponse),
        PMS_RPC(QueryHoliday, QueryHolidayResponse),
        PMS_RPC(QuerySupportedFutures, QuerySupportedFuturesResponse),
        PMS_RPC(QueryBrokerInfo, QueryBrokerInfoResponse),
        PMS_RPC(UpdateData, UpdateDataResponse),
        PMS_RPC(QuerySupportedOptions, SupportedOptionsResponse),
        PMS_RPC(QueryOptionsChainBySeries, OptionsChainBySeriesResponse),
        PMS_RPC(QueryOptionsChain, OptionsChainResponse),
        PMS_RPC(QuerySupportedProducts4Options, SupportedProducts4OptionsResponse),
        PMS_RPC(QuerySecuritiesByExchange, SecuritiesByExchangeResponse),
        PMS_RPC(QueryWarrantByUnderlier, WarrantByUnderlierResponse),
        PMS_RPC(QueryLiquidDay, liquidDayResponse),
    };
#undef PMS_RPC
    // All scripts are set before the first call, so a stub method that reached the wrong rpc would
    // return that one's code and not an unimplemented error.
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(server.setRawReply(rpcs[i].name, verdict(i + 1)));
    }
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(rpcs[i].name);
        const Finished f = rpcs[i].call();
        ASSERT_TRUE(f.delivered);
        EXPECT_TRUE(f.ok);
        EXPECT_TRUE(f.status.ok()) << f.status.error_message();
        // The name comes from the Reply type deduced from the generated method, so this checks the
        // service definition and not the bytes received.
        EXPECT_EQ(f.replyType, rpcs[i].replyType);
        EXPECT_EQ(f.errCode, i + 1);
        EXPECT_EQ(server.callCount(rpcs[i].name), 1);
        EXPECT_EQ(server.lastRequest(rpcs[i].name), ""); // empty requests are empty bodies
    }
}

TEST_F(QuoteListGrpc, AsyncUnaryCallCarriesRequestAndReply)
{
    PMS::QueryHolidayResponse scripted;
    auto* day = scripted.add_data();
    day->set_exchangeid("HKFE");
    day->set_calendarday("2026-01-01");
    day->set_holidaydescription_tc("\xe5\x85\x83\xe6\x97\xa6"); // 元旦
    ASSERT_TRUE(server.setReply("QueryHoliday", scripted));
    // A reply of another type is refused, and so is an rpc the service lacks.
    EXPECT_FALSE(server.setReply("QueryHoliday", PMS::QueryBrokerInfoResponse()));
    // Neither refused script disturbs the accepted one: the reply below still equals the first.
    EXPECT_FALSE(server.setRawReply("QueryNothing", ""));

    PMS::QueryHolidayRequest request;
    request.set_year("2026");
    grpc::CompletionQueue queue;
    grpc::ClientContext context;
    PMS::QueryHolidayResponse reply;
    grpc::Status status;
    int tag = 0;
    // The steps of callAsync written out, because this test compares the typed reply, which
    // callAsync does not return.
    auto reader = stub->AsyncQueryHoliday(&context, request, &queue);
    reader->Finish(&reply, &status, &tag);
    void* gotTag = nullptr;
    bool ok = false;
    ASSERT_EQ(queue.AsyncNext(&gotTag, &ok, inSeconds(30)), grpc::CompletionQueue::GOT_EVENT);
    EXPECT_EQ(gotTag, &tag);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(reply, scripted));
    // Field 1 with 4 bytes, the year as text.
    EXPECT_EQ(hex(server.lastRequest("QueryHoliday")), hex(bytes({0x0a, 4, '2', '0', '2', '6'})));
    queue.Shutdown();
    while (queue.Next(&gotTag, &ok)) {
    }
}

TEST_F(QuoteListGrpc, RepliesAboveTheReceiveLimitAreRefused)
{
    // The size is that of the whole reply body. The limit is inclusive: exactly kReceiveLimit
    // bytes pass, and one more ends the call.
    ASSERT_TRUE(server.setOversizeReply("QuerySupportedOptions", kReceiveLimit));
    Finished atLimit = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQuerySupportedOptions);
    ASSERT_TRUE(atLimit.delivered);
    EXPECT_TRUE(atLimit.status.ok()) << atLimit.status.error_message();
    EXPECT_EQ(atLimit.replyBytes.size(), std::size_t(kReceiveLimit)); // kept as an unknown field

    ASSERT_TRUE(server.setOversizeReply("QuerySupportedOptions", kReceiveLimit + 1));
    Finished over = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQuerySupportedOptions);
    ASSERT_TRUE(over.delivered);
    EXPECT_EQ(over.status.error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    // 0 and not -1: callAsync did look at the reply, and nothing had been read into it.
    EXPECT_EQ(over.errCode, 0);
}

TEST_F(QuoteListGrpc, UnimplementedAndFailedRpcsEndWithTheirStatus)
{
    // No script: the service does not implement the rpc.
    Finished none = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQueryExchange);
    ASSERT_TRUE(none.delivered);
    EXPECT_EQ(none.status.error_code(), grpc::StatusCode::UNIMPLEMENTED);

    // A new script for the same rpc replaces the one before it, as setUnimplemented does again
    // further down.
    ASSERT_TRUE(server.setStatus("QueryExchange", grpc::StatusCode::UNAVAILABLE, "maintenance"));
    Finished failed = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQueryExchange);
    EXPECT_EQ(failed.status.error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(failed.status.error_message(), "maintenance");

    ASSERT_TRUE(server.setUnimplemented("QueryExchange"));
    EXPECT_EQ(callAsync(*stub, &PMS::QuoteList::Stub::AsyncQueryExchange).status.error_code(),
              grpc::StatusCode::UNIMPLEMENTED);
    // The calls answered as unimplemented are counted too, the one before any script included.
    EXPECT_EQ(server.callCount("QueryExchange"), 3);
}

TEST_F(QuoteListGrpc, UndecodableReplyFailsOnTheQueueNotInTheStatus)
{
    // gRPC 1.51: the status stays OK, the queue reports ok false, and the
    // reply holds what was read before the failure. The product-master client
    // has to look at ok as well as the status.
    ASSERT_TRUE(server.setUndecodableReply("QueryLiquidDay"));
    Finished f = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQueryLiquidDay);
    ASSERT_TRUE(f.delivered);
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.status.ok()) << f.status.error_message();
    EXPECT_EQ(f.errCode, 1);
}

TEST(PmsSandbox, RestartsOnANewPortAndKeepsItsScripts)
{
    PmsSandboxServer server;
    EXPECT_EQ(server.port(), 0);
    ASSERT_TRUE(server.start());
    const int first = server.port();
    // Scripted while the server runs, then expected to answer after a stop and a second start.
    ASSERT_TRUE(server.setRawReply("QueryHoliday", verdict(9)));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    ASSERT_TRUE(server.start());
    EXPECT_GT(server.port(), 0);
    // The target holds the port, so the channel can be made only after the second start. The first
    // port is not compared, it just goes into the failure text.
    auto stub = PMS::QuoteList::NewStub(channelTo(server.target()));
    Finished f = callAsync(*stub, &PMS::QuoteList::Stub::AsyncQueryHoliday);
    EXPECT_TRUE(f.status.ok()) << f.status.error_message() << " first port " << first;
    EXPECT_EQ(f.errCode, 9);
}

} // namespace
