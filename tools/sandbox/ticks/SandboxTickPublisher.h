#pragma once
// A stand-in for the real-time publisher on 127.0.0.1 (port 0: chosen by the
// system). An XPUB socket with verbose subscriptions: every subscribe and
// unsubscribe message of every subscriber is recorded, in order, so tests see
// exactly what a client asked for. Messages are published as a topic part and
// a body part ("Tick_<symbol>_0" and a serialized Tick.TickData for ticks),
// on demand, as raw multipart messages of any shape, or as a slow random walk
// for every subscribed tick topic.
//
// The publisher is not tied to ticks: other topics on the same endpoint (the
// k-line service's) are served through publish() and a subscription handler
// that sees every subscription message on the peer's thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SandboxTicks.h"

namespace sandbox {

class SandboxTickPublisher
{
public:
    struct SubscriptionEvent
    {
        bool subscribe = true;
        std::string topic;
    };
    using SubscriptionHandler = std::function<void(const SubscriptionEvent&)>;

    SandboxTickPublisher();
    ~SandboxTickPublisher();
    SandboxTickPublisher(const SandboxTickPublisher&) = delete;
    SandboxTickPublisher& operator=(const SandboxTickPublisher&) = delete;

    // Forgets the subscriptions recorded before (a restarted service knows
    // no subscriber until they subscribe again).
    bool start(uint16_t port = 0);
    void stop();
    // Stops and binds the same port again (subscribers reconnect by themselves).
    bool restart();
    bool isRunning() const { return m_running.load(); }
    uint16_t port() const { return m_port; }
    std::string host() const { return "127.0.0.1"; }

    // Queued and sent by the peer's thread, in the order given.
    void publish(const std::string& topic, const std::string& body);
    void publishTick(const std::string& symbol, const SandboxTick& tick);
    void publishRaw(std::vector<std::string> parts);

    // Every intervalMs a walk tick for each subscribed "Tick_<symbol>_0"
    // topic; 0 stops the walk.
    void setWalkInterval(int intervalMs);
    // Where a symbol's walk starts (100 otherwise), as the history books do.
    void setBasePrices(std::map<std::string, double> prices);
    // One market with the other services: a symbol's walk goes on from the
    // tick `start` gives (the history book's last; false: the base price,
    // numbered after the book's 2,000), and `walked` learns every tick it
    // sends. Both are called on the peer's thread; either may be empty.
    using WalkStart = std::function<bool(const std::string& symbol, SandboxTick& last)>;
    using Walked = std::function<void(const std::string& symbol, const SandboxTick& tick)>;
    void setWalkLink(WalkStart start, Walked walked);
    // The sandbox program's one market: a symbol of the path walks on it
    // instead, one tick a second of its clock (marketTick, as the history
    // book of the same path holds them); `walked` still learns each. The
    // scripted restart then sends the tick of the second before after this
    // second's, and the numbers go on by the second of the day.
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);
    // On the symbol's next walk round: two ticks out of order (the later
    // number first), then the walk starts over at tick number 1, as the
    // service does when its day begins again.
    void scriptOutOfOrderAndRestart(const std::string& symbol);

    // Once it returns, the handler it replaced is not running and is never
    // called again: its owner may go.
    void setSubscriptionHandler(SubscriptionHandler handler);

    std::vector<SubscriptionEvent> subscriptionEvents() const;
    // Subscribes minus unsubscribes of a topic, across every subscriber.
    int subscriptionCount(const std::string& topic) const;
    int publishedCount() const { return m_published.load(); }

private:
    void run();
    void walk();
    // A symbol's walk on the market path.
    void walkPath(const std::string& symbol, bool restart, const Walked& walked);
    void send(const std::string& symbol, const SandboxTick& tick);

    void* m_context = nullptr;
    void* m_xpub = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    uint16_t m_port = 0;
    std::atomic<int> m_published{0};
    std::atomic<int> m_walkIntervalMs{0};

    mutable std::mutex m_mutex;
    std::deque<std::vector<std::string>> m_outgoing;
    std::vector<SubscriptionEvent> m_events;
    std::map<std::string, int> m_counts;
    // Held while the handler is replaced or runs (apart from m_mutex, which
    // the handler may need through publish()).
    std::mutex m_handlerMutex;
    SubscriptionHandler m_handler;
    std::map<std::string, double> m_basePrices;
    std::set<std::string> m_restarts;
    WalkStart m_walkStart;
    Walked m_walked;
    std::shared_ptr<const SandboxMarketPath> m_path;
    // Peer thread only.
    std::map<std::string, SandboxTick> m_walkState;
    uint32_t m_randomState = 88172645u;
};

} // namespace sandbox
