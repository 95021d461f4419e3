#pragma once
// The sandbox quote feed: a TCP peer on 127.0.0.1 speaking the feed's line
// protocol. It records every line a client writes (without CR LF) and
// answers subscriptions as the feed does:
//   "open|S|S|mode|both|"               an image of S, then updates
//   "open|TICKER_S|TICKER_S|mode|both|" ticker lines (numeric or alphanumeric);
//                                       of a symbol of the market, each
//                                       second's trade once per connection
//   "open|ORDDP_S|ORDDP_S|mode|both|"   order-depth lines
//   "close|S|"                          stops what S opened
// Updates of every open topic are written every update interval (0: only
// the answers to "open"). A script may write raw bytes with its own write
// boundaries, bursts of lines in one write, drop the connections, refuse
// connections for a while and be restarted on the same port.
//
// Plain C++ and POSIX on a thread of its own; no event loop needed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuoteFeedLines.h"

namespace sandbox {

class SandboxQuoteFeed
{
public:
    SandboxQuoteFeed();
    ~SandboxQuoteFeed();
    SandboxQuoteFeed(const SandboxQuoteFeed&) = delete;
    SandboxQuoteFeed& operator=(const SandboxQuoteFeed&) = delete;

    // Listens on 127.0.0.1:port (0: chosen by the system).
    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }

    void setUpdateInterval(std::chrono::milliseconds interval);
    // Whether "open" lines are answered (images, tickers, depth); on by default.
    void setAnswerSubscriptions(bool on);

    // Writes to every open connection; false when none is open.
    bool sendRaw(const std::string& bytes);
    // The bytes in pieces ending at the given offsets, with a pause between.
    bool sendRawSplit(const std::string& bytes, const std::vector<size_t>& cuts,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(20));
    // Lines joined with LF into one write.
    bool sendBurst(const std::vector<std::string>& lines);

    void dropConnections();
    void refuseFor(std::chrono::milliseconds duration);

    std::vector<std::string> received() const;
    size_t receivedCount() const;
    void clearReceived();
    bool waitForReceived(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForLine(const std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    int acceptedCount() const;
    int openConnectionCount() const;
    bool waitForAccepted(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForOpenConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Topics open on any connection.
    std::set<std::string> openTopics() const;

    // Every "open" and "close" of every connection, in arrival order.
    struct TopicEvent
    {
        bool subscribe = true;
        std::string topic;
    };
    std::vector<TopicEvent> topicEvents() const;

    // The scripted market's symbols (definitions, names, spread codes, prices).
    void setSymbols(std::vector<QuoteFeedSymbol> symbols);
    // The sandbox program's one market (QuoteFeedLines::setMarketPath).
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);

    // Update lines of the symbols in turn, `linesPerSecond` in all, to every
    // connection that has the symbol open, until stopStream(). Lines due
    // together leave in one write.
    void startStream(std::vector<std::string> symbols, double linesPerSecond);
    void stopStream();
    // Lines written by the stream since it started (one per connection).
    int64_t streamedLines() const;

private:
    struct Connection
    {
        int fd = -1;
        std::mutex writeMutex;
        std::string inbox;
        std::set<std::string> topics;
        // The last second whose trade went out, by ticker topic (the feed's
        // thread only): each trade is sent once.
        std::map<std::string, int64_t> tradeSent;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    void run();
    bool openListener(uint16_t port);
    void closeListener();
    void readFrom(const ConnectionPtr& conn);
    void handleLine(const ConnectionPtr& conn, const std::string& line);
    void sendUpdates();
    // Writes the stream's lines due by now; the milliseconds until the next.
    int sendStream(std::chrono::steady_clock::time_point now);
    bool writeAll(const ConnectionPtr& conn, const std::string& bytes);
    std::string lineFor(const std::string& topic, bool image);
    // The lines a topic has for a connection now, each ending in LF: a
    // market symbol's ticker gives the trades it has not sent yet.
    std::string linesFor(Connection& conn, const std::string& topic, bool image);
    std::vector<ConnectionPtr> connections() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ConnectionPtr> m_connections;
    std::vector<std::string> m_received;
    int m_accepted = 0;
    bool m_running = false;
    bool m_answer = true;
    std::chrono::milliseconds m_interval{0};
    std::vector<TopicEvent> m_topicEvents;
    std::vector<std::string> m_streamSymbols;
    double m_streamRate = 0;
    std::chrono::steady_clock::time_point m_streamStart{};
    int64_t m_streamDue = 0;    // lines the stream has produced so far
    int64_t m_streamed = 0;     // lines written to connections
    std::chrono::steady_clock::time_point m_refuseUntil{};
    bool m_refusing = false;
    std::mutex m_generatorMutex;
    QuoteFeedLines m_lines;

    int m_listenFd = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
};

} // namespace sandbox
