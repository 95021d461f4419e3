// The sandbox gateway is as strict about request headers as a real server:
// a header with any byte the wire description fixes set wrong closes the
// connection, so a client fault shows in the tests; the client's own
// frames pass.
#include <gtest/gtest.h>

#include <string>

#include "DuvMsgId.h"
#include "DuvPkg.h"
#include "MsgPkg.h"
#include "SandboxGateway.h"
#include "SocketClient.h"

namespace {

// A verify-session request as the client packs it, then one byte changed.
std::string request(int at = -1, char value = 0)
{
    STMsgPkg pkg;
    uint32_t id = 0;
    EXPECT_TRUE(CDuvPkg::CreateVerifySessionPkg(QStringLiteral("C1"), QStringLiteral("S1"), QStringLiteral("I1"), &pkg,
                                                &id));
    std::string bytes = frameBytes(pkg);
    if (at >= 0)
        bytes[static_cast<size_t>(at)] = value;
    return bytes;
}

// A login request as the client packs it.
std::string loginRequest()
{
    STLoginReq req;
    req.account = QStringLiteral("demo");
    req.password = QStringLiteral("demo123");
    req.appVersion = QStringLiteral("1.0.0");
    req.clientIP = QStringLiteral("127.0.0.1");
    STMsgPkg pkg;
    uint32_t id = 0;
    EXPECT_TRUE(CDuvPkg::PkgLogin(req, &pkg, &id));
    return frameBytes(pkg);
}

// Sends the bytes on a new connection and reads until the gateway answers
// (true) or closes (false).
bool answered(const sandbox::SandboxGateway& gateway, const std::string& bytes,
              uint32_t cmd = DuvMsgId::MSG_ID_VERIFY_SESSION)
{
    CSocketClient client;
    client.setRecvTimeout(5000);
    if (!client.connectServer(gateway.host(), gateway.port()))
        return false;
    if (client.sendData(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return false;
    char reply[kCommHeadSize];
    int got = 0;
    while (got < kCommHeadSize) {
        const int n = client.recvData(reply + got, kCommHeadSize - got);
        if (n <= 0)
            return false;
        got += n;
    }
    return readCommHead(reply).cmd == cmd;
}

TEST(SandboxHeaders, EveryFixedByteIsCheckedAndTheClientsFramesPass)
{
    sandbox::SandboxGateway gateway;
    ASSERT_TRUE(gateway.start());
    ASSERT_TRUE(answered(gateway, request()));

    std::string tooLong = request();
    writeBigEndian32(64 * 1024 * 1024 + 1, tooLong.data() + 1);
    // A length that counts only the body: the cut login body still decodes.
    std::string bodyOnly = loginRequest();
    const auto bodySize = static_cast<uint32_t>(bodyOnly.size() - kCommHeadSize);
    writeBigEndian32(bodySize, bodyOnly.data() + 1);
    const std::string bodyOnlyRefusal = "length " + std::to_string(bodySize) + " ends inside its body";
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {"start byte 00", request(0, 0), "start byte 0x00"},
        {"length below the header", request(4, 20), "length 20"},
        {"length beyond any frame", tooLong, "length 67108865"},
        {"reserved byte 5", request(5, 1), "reserved byte 5 is 0x01"},
        {"reserved byte 6", request(6, '\x80'), "reserved byte 6 is 0x80"},
        {"reply flag Y on a request", request(15, 'Y'), "result byte 0x59"},
        {"byte 16 not 2", request(16, 3), "byte 16 is 0x03"},
        {"reserved byte 17", request(17, 1), "reserved byte 17 is 0x01"},
        {"reserved byte 20", request(20, 7), "reserved byte 20 is 0x07"},
        {"length counting only the body", bodyOnly, bodyOnlyRefusal.c_str()},
    };
    size_t refused = 0;
    for (const auto& c : cases) {
        EXPECT_FALSE(answered(gateway, c.bytes)) << c.name;
        const auto refusals = gateway.peer().refusals();
        ASSERT_EQ(refusals.size(), ++refused) << c.name;
        EXPECT_EQ(refusals.back(), c.refusal) << c.name;
    }
    // Refusing one connection leaves the gateway serving the next.
    EXPECT_TRUE(answered(gateway, request()));
    EXPECT_TRUE(answered(gateway, loginRequest(), DuvMsgId::MSG_ID_LOGIN));
    EXPECT_EQ(gateway.peer().refusals().size(), refused);
}

} // namespace
