#pragma once
// In-process stand-in for the product master: the generated PMS.QuoteList
// service on 127.0.0.1 (port chosen by the system), answering each rpc as the
// test scripted it. An rpc without a script answers UNIMPLEMENTED, as the
// generated service does for an rpc it does not implement.
//
//     PmsSandboxServer server;
//     server.start();
//     PMS::QueryHolidayResponse reply; ...
//     server.setReply("QueryHoliday", reply);
//     ... channel to server.target() ...
//
// Scripts may be changed while the server runs; each call uses the script of
// the moment it arrives. The replies travel as raw bytes, so a script can also
// send what a real service would not: bytes that do not decode, or a body
// larger than the client accepts. Generated headers stay out of this header.

#include <grpcpp/support/status_code_enum.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace google::protobuf {
class Message;
}

class PmsSandboxServer
{
public:
    PmsSandboxServer();
    ~PmsSandboxServer(); // stops the server
    PmsSandboxServer(const PmsSandboxServer&) = delete;
    PmsSandboxServer& operator=(const PmsSandboxServer&) = delete;

    // Listens on 127.0.0.1, on `port` or (0) a port chosen by the system;
    // false when the server could not start. A second call while running
    // does nothing.
    bool start(int port = 0);
    // Ends the pending calls and stops listening.
    void stop();
    bool isRunning() const;
    int port() const;             // 0 while not running
    std::string target() const;   // "127.0.0.1:<port>"

    // The nineteen rpc names of the service, in declaration order.
    static std::vector<std::string> rpcNames();

    // Scripts for one rpc, by its name ("QueryHoliday") or its method path
    // ("/PMS.QuoteList/QueryHoliday"). Each returns false, and changes
    // nothing, for an rpc the service does not have; setReply also refuses a
    // message of another type than the rpc's reply.
    bool setReply(const std::string& rpc, const google::protobuf::Message& reply);
    // The reply body as given, byte for byte.
    bool setRawReply(const std::string& rpc, std::string body);
    // A well-formed reply of exactly `bytes` bytes (one unknown field of
    // filler): for the client's receive limit (20971520 bytes accepted).
    bool setOversizeReply(const std::string& rpc, std::size_t bytes = kDefaultOversize);
    // A reply that fails to decode part-way: errMsg.errCode 1 is readable,
    // then field 2 claims more bytes than the body holds.
    bool setUndecodableReply(const std::string& rpc);
    // Ends every call of the rpc with this status and no reply.
    bool setStatus(const std::string& rpc, grpc::StatusCode code, const std::string& message = {});
    // Back to the default: UNIMPLEMENTED.
    bool setUnimplemented(const std::string& rpc);

    // Calls of the rpc received so far, and the request body of the last one
    // (empty when none).
    int callCount(const std::string& rpc) const;
    std::string lastRequest(const std::string& rpc) const;

    // Every call received, in arrival order: rpc name and request body.
    struct Call
    {
        std::string rpc;
        std::string request;
    };
    std::vector<Call> calls() const;

    // A reply that does not decode although its error part reads as
    // success: the reply (errCode 0, at least two items in its last field)
    // is sent with its last byte cut, so the first item is whole and the
    // last one is cut.
    bool setCutReply(const std::string& rpc, const google::protobuf::Message& reply);

    // Calls of the rpc wait, unanswered, until releaseHeld() (or stop()),
    // which answers each by the script of that moment and ends the holding.
    bool holdCalls(const std::string& rpc);
    int heldCount() const;
    void releaseHeld();

    // The product-master data set of the data file (JSON), dated relative
    // to `today`: rpcs without a script of their own answer from it,
    // filtered by the request as the service does. False when the file
    // cannot be read.
    bool loadDataSet(const std::string& path, int todayYear = 0, int todayMonth = 0, int todayDay = 0);
    // The data file that comes with the sandbox.
    static std::string defaultDataSetPath();

    // Generated answers (serialized): `count` futures series, or `count`
    // options in chains of 50 per month; for size limits and benchmarks.
    static std::string generatedSeriesReply(int count);
    static std::string generatedOptionsReply(int count);

    static constexpr std::size_t kDefaultOversize = 20971520 + 1;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
