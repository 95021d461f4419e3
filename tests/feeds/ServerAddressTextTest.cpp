// Server addresses come from the server: a "%2" inside one is text. Every
// feed client that writes an address into an endpoint or a log line fills
// it in one pass, so the port never lands inside the address.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "KlineFileDownload.h"
#include "KlineQueryClient.h"
#include "LogCapture.h"
#include "NnsMdReceiver.h"
#include "ProducMasterSession.h"
#include "QueryTickSession.h"
#include "SubTickSession.h"
#include "TestSupport.h"

namespace {

TEST(ServerAddressText, APercentTwoInTheAddressStaysText)
{
    const QString address = QStringLiteral("10.0.%2.1");
    const int port = 7;
    const struct
    {
        const char* client;
        std::function<void(const LogCapture&)> connect;
    } rows[] = {
        {"history ticks",
         [&](const LogCapture&) {
             CQueryTickSession ticks;
             ticks.initConnect(address, port);
         }},
        {"k-line query",
         [&](const LogCapture&) {
             KlineQueryClient client;
             client.init(address, port);
         }},
        {"k-line file",
         [&](const LogCapture&) {
             CKlineFileDownload client;
             client.init(address, port);
         }},
        {"product master",
         [&](const LogCapture&) {
             CProducMasterSession session;
             session.setIpPort(address, port);
         }},
        {"real-time ticks",
         [&](const LogCapture& log) {
             CSubTickSession ticks;
             ticks.connectSubServer(address, port);
             // The endpoint is made on the session's own thread.
             EXPECT_TRUE(testsupport::waitUntil([&] {
                 return log.count(QStringLiteral("[CSubTickSession] connect tick server fail")) == 1
                        || log.count(QStringLiteral("[CSubTickSession] connect sub Tick server success")) == 1;
             }));
             EXPECT_TRUE(ticks.shutDown());
         }},
        {"quote feed",
         [&](const LogCapture&) {
             NnsMdReceiver receiver;
             NnsMdServerInfo server;
             std::memcpy(server.ip, "10.0.%2.1", 9);
             server.port = port;
             receiver.ConnectServer(&server, nullptr);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.client);
        LogCapture log;
        row.connect(log);
        const QString text = log.text();
        EXPECT_TRUE(text.contains(QStringLiteral("ip(10.0.%2.1) port(7)"))
                    || text.contains(QStringLiteral("ip:10.0.%2.1, port:7")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("10.0.7.1"))) << text.toStdString();
    }
}

} // namespace
