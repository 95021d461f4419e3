#pragma once
// The quote-feed client as a whole: the socket client, the line parser and
// the subscription manager, decoupled by a byte ring between the socket's
// event-loop thread (producer: one copy per line, no decoding) and a parser
// thread of its own (consumer: parses in place and makes every data callback).
#include <atomic>
#include <memory>
#include <thread>

#include "NnsMdApi.h"

class NnsMdParser;
class NnsMdRing;
class NnsMdSockClient;
class NnsMdSubMgr;

class NnsMdReceiver : public NnsMdApi
{
public:
    explicit NnsMdReceiver(const NnsMdOptions& options = NnsMdOptions());
    ~NnsMdReceiver() override;

    int ConnectServer(const NnsMdServerInfo* server, NnsMdSpi* spi) override;
    void DisConnServer() override;
    void Subscribe(char* symbols[], int count) override;
    void UnSubscribe(char* symbols[], int count) override;
    void ping() override;

    // For tests and the fuzz entry point: the producer side of one line.
    void ProcessMessage(const char* line, int length);

    const NnsMdRing* ring() const { return m_ring.get(); }
    NnsMdSubMgr* subscriptions() const { return m_subMgr.get(); }
    NnsMdSockClient* socketClient() const { return m_sockClient.get(); }

private:
    static void onConnectHook(void* context, int socket, bool connected);
    static void onLineHook(void* context, int socket, const char* line, int length);
    void ProcessOnConnect(bool connected);
    void ProcessMessageThread();

    NnsMdOptions m_options;
    std::unique_ptr<NnsMdSockClient> m_sockClient;
    NnsMdSpi* m_spi = nullptr;
    std::unique_ptr<NnsMdParser> m_parser;
    std::unique_ptr<NnsMdSubMgr> m_subMgr;
    std::unique_ptr<NnsMdRing> m_ring;
    // False until the first connection: the parser thread waits for it (the
    // ring and the parser are made before it turns true).
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::thread m_parserThread;
};
