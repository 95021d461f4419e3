#pragma once
// The quote-feed client as a whole: the socket client, the line parser and
// the subscription manager, decoupled by a byte ring between the socket's
// event-loop thread (producer: one copy per line, no decoding) and a parser
// thread of its own (consumer: parses in place and makes every data callback).
// The parser thread sleeps on a condition variable while the ring is empty
// and the producer wakes it per line, so a line waits for no poll period and
// an idle receiver costs no CPU.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "NnsMdApi.h"

class NnsMdParser;
class NnsMdRing;
class NnsMdSockClient;
class NnsMdSubMgr;

class NnsMdReceiver : public NnsMdApi
{
public:
    // A long backlog is handed over in runs of this many lines.
    static constexpr int kLinesPerHandOver = 256;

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
    bool parserHasWork() const;
    void wakeParser();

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
    // The parser thread's sleep: every change it waits for (a line in the
    // ring, running, stop) is followed by wakeParser().
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::thread m_parserThread;
};
