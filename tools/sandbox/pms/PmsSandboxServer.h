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

    // Listens on 127.0.0.1 with a port chosen by the system; false when the
    // server could not start. A second call while running does nothing.
    bool start();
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

    static constexpr std::size_t kDefaultOversize = 20971520 + 1;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
