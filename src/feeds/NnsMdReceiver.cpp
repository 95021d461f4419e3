#include "NnsMdReceiver.h"

#include <pthread.h>

#include <cstring>
#include <string>

#include "CrashHandler.h"
#include "LogModule.h"
#include "LogThread.h"
#include "NnsMdParser.h"
#include "NnsMdRing.h"
#include "NnsMdSocket.h"
#include "NnsMdSubscribe.h"

NnsMdApi* CreateNnsMdApi()
{
    return new NnsMdReceiver();
}

NnsMdApi* CreateNnsMdApi(const NnsMdOptions& options)
{
    return new NnsMdReceiver(options);
}

NnsMdReceiver::NnsMdReceiver(const NnsMdOptions& options) : m_options(options)
{
    m_parserThread = std::thread([this] { ProcessMessageThread(); });
}

NnsMdReceiver::~NnsMdReceiver()
{
    // The socket's loop thread goes first: it writes into the ring and calls
    // back into the subscriptions. Then the parser thread (woken here to end
    // meanwhile), then what they used.
    m_stop.store(true, std::memory_order_release);
    wakeParser();
    m_sockClient.reset();
    if (m_parserThread.joinable())
        m_parserThread.join();
    m_subMgr.reset();
    m_parser.reset();
    m_ring.reset();
}

int NnsMdReceiver::ConnectServer(const NnsMdServerInfo* server, NnsMdSpi* spi)
{
    if (!server || m_sockClient)
        return -1;
    char ip[sizeof server->ip + 1] = {};
    std::memcpy(ip, server->ip, sizeof server->ip);
    const uint16_t port = uint16_t(server->port & 0xFFFF);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] ConnectServer, NnsMdReceiver ConnectServer ip:%1, port:%2.")
                                     .arg(QString::fromLatin1(ip), QString::number(port)));
    auto ring = std::make_unique<NnsMdRing>(m_options.ringBytes);
    if (!ring->valid()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] ConnectServer, allocate memory failed, err:%1.").arg(12));
        return -1;
    }
    m_ring = std::move(ring);
    m_spi = spi;
    m_parser = std::make_unique<NnsMdParser>(spi);
    m_parser->LoadUnderlyerList();
    m_sockClient = std::make_unique<NnsMdSockClient>(ip, port, m_options.reconnectIntervalMs);
    m_sockClient->tcpNoDelay = true;
    m_sockClient->context = this;
    m_sockClient->onConnect = &NnsMdReceiver::onConnectHook;
    m_sockClient->onLine = &NnsMdReceiver::onLineHook;
    // Made before the loop starts: the connect hook resubscribes through it.
    m_subMgr = std::make_unique<NnsMdSubMgr>(m_sockClient.get());
    m_sockClient->open();
    return 0;
}

void NnsMdReceiver::DisConnServer()
{
    if (!m_sockClient)
        return;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] disconnect server"));
    m_sockClient->close();
}

void NnsMdReceiver::Subscribe(char* symbols[], int count)
{
    if (!m_subMgr || !symbols)
        return;
    for (int i = 0; i < count; ++i)
        if (symbols[i])
            m_subMgr->Subscribe(std::string(symbols[i]));
}

void NnsMdReceiver::UnSubscribe(char* symbols[], int count)
{
    if (!m_subMgr || !symbols)
        return;
    for (int i = 0; i < count; ++i)
        if (symbols[i])
            m_subMgr->UnSubscribe(std::string(symbols[i]));
}

void NnsMdReceiver::ping()
{
    if (!m_sockClient)
        return;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSubMgr] ping."));
    m_sockClient->SendLineMessage("PING|");
}

void NnsMdReceiver::onConnectHook(void* context, int, bool connected)
{
    static_cast<NnsMdReceiver*>(context)->ProcessOnConnect(connected);
}

void NnsMdReceiver::onLineHook(void* context, int, const char* line, int length)
{
    static_cast<NnsMdReceiver*>(context)->ProcessMessage(line, length);
}

void NnsMdReceiver::ProcessOnConnect(bool connected)
{
    if (connected) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] ProcessOnConnect, Price Host connected."));
        if (m_spi)
            m_spi->OnConnected();
        m_running.store(true, std::memory_order_release);
        wakeParser();
        m_subMgr->ReSubscribe();
    } else {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] ProcessOnConnect, Price Host disconnected."));
        m_subMgr->SetOffline();
        if (m_spi)
            m_spi->OnDisconnected(-1);
    }
}

void NnsMdReceiver::ProcessMessage(const char* line, int length)
{
    const void* bar = std::memchr(line, '|', size_t(length));
    const int typeLength = bar ? int(static_cast<const char*>(bar) - line) : length;
    if (typeLength == 5 && std::memcmp(line, "error", 5) == 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdReceiver] ProcessMessage, msg type is error, msg(%1).")
                                          .arg(QString::fromLatin1(line, length)));
        return;
    }
    if (m_ring->push(line, length)) {
        wakeParser();
    } else {
        // A stalled parser: the line is dropped rather than written over unread ones.
        const uint64_t dropped = m_ring->droppedLines();
        if ((dropped & (dropped - 1)) == 0)
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[NnsMdReceiver] ProcessMessage, ring full, line dropped (%1 so far).").arg(dropped));
    }
}

bool NnsMdReceiver::parserHasWork() const
{
    return m_stop.load(std::memory_order_acquire)
           || (m_running.load(std::memory_order_acquire) && !m_ring->empty());
}

void NnsMdReceiver::wakeParser()
{
    // The empty critical section orders the change just made before a parser
    // thread that is between its look at the ring and its wait: either it
    // sees the change or it is already waiting and gets the notification.
    { std::lock_guard<std::mutex> lock(m_wakeMutex); }
    m_wake.notify_one();
}

void NnsMdReceiver::ProcessMessageThread()
{
    setThreadCrashHandlers();
    pthread_setname_np(pthread_self(), "NnsMdParser");  // shows in top -H, gdb and /proc
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[NnsMdReceiver] ProcessMessageThread, NnsMdReceiver ProcessMessageThread start...."));
    NnsMdParser* parser = nullptr;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait(lock, [this] { return parserHasWork(); });
        }
        if (m_stop.load(std::memory_order_acquire))
            return;
        if (!parser)
            parser = m_parser.get();  // made before running turned true
        // Drain what is there; stop is looked at between lines so a backlog
        // never holds up destruction. The records are handed over once the
        // ring is empty, or every kLinesPerHandOver lines of a long backlog,
        // not per line.
        int run = 0;
        while (!m_stop.load(std::memory_order_acquire)
               && m_ring->pop([parser](const char* payload, int length) { parser->ParseMessage(payload, length); })) {
            if (++run == kLinesPerHandOver) {
                run = 0;
                parser->FlushHeldQuotes();
                if (m_spi)
                    m_spi->OnParsedLines();
            }
        }
        if (run > 0) {
            parser->FlushHeldQuotes();
            if (m_spi)
                m_spi->OnParsedLines();
        }
    }
}
