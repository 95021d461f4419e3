/*
 * Publishes ticks to subscribers from one thread that owns the XPUB socket. Callers queue messages
 * under m_mutex; run() records subscription changes, sends the queue and, at the set interval,
 * calls walk(). walk() works out the subscribed symbols from the topic counts and moves each one
 * on, either along the market path through walkPath() or by a random walk kept in m_walkState.
 * Sent ticks are reported through the walked callback, so that another component can follow the
 * same market.
 */
#include "SandboxTickPublisher.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <zmq.h>

#include "SandboxMarketPath.h"
#include "SandboxTicks.h"

namespace sandbox {

namespace {

// walk() recognises a tick topic by these two ends: "Tick_ABC_0" stands for symbol ABC.
const std::string kTickPrefix = "Tick_";
const std::string kTickSuffix = "_0";

} // namespace

SandboxTickPublisher::SandboxTickPublisher() = default;

SandboxTickPublisher::~SandboxTickPublisher()
{
    stop();
}

// Messages queued before the start are kept and go out in the first round. m_walkState is kept
// too, so walks go on from where they were after a restart.
bool SandboxTickPublisher::start(uint16_t port)
{
    if (m_running)
        return true;
    m_context = zmq_ctx_new();
    m_xpub = zmq_socket(m_context, ZMQ_XPUB);
    const int one = 1;
    const int zero = 0;
    // Every subscription message of every subscriber, unsubscribes included.
    zmq_setsockopt(m_xpub, ZMQ_XPUB_VERBOSER, &one, sizeof one);
    // Unsent messages are dropped at close and so can't block zmq_ctx_term().
    zmq_setsockopt(m_xpub, ZMQ_LINGER, &zero, sizeof zero);
    if (!bindLoopback(m_context, m_xpub, port, m_port))
        return false;
    {
        // A started service knows no subscriber yet.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
        m_counts.clear();
    }
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// The thread must end before its socket is closed, and the socket before the context is
// terminated. What is still queued is discarded.
void SandboxTickPublisher::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_thread.join();
    zmq_close(m_xpub);
    zmq_ctx_term(m_context);
    m_xpub = m_context = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outgoing.clear();
}

// Comes back on the port it had, so subscribers that reconnect by themselves find it again. They
// must be counted anew, as start() clears the counts.
bool SandboxTickPublisher::restart()
{
    const uint16_t port = m_port;
    stop();
    return start(port);
}

void SandboxTickPublisher::publish(const std::string& topic, const std::string& body)
{
    publishRaw({topic, body});
}

void SandboxTickPublisher::publishTick(const std::string& symbol, const SandboxTick& tick)
{
    publish(tickTopic(symbol), serializeTick(tick));
}

// Only queues: the socket belongs to run(), since ZeroMQ sockets must not be shared between
// threads. Messages leave in the order they were queued.
void SandboxTickPublisher::publishRaw(std::vector<std::string> parts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outgoing.push_back(std::move(parts));
}

// walk() copies both callbacks before it goes through the symbols, so a change takes effect with
// the next round. They run on the peer thread, without m_mutex held.
void SandboxTickPublisher::setWalkLink(WalkStart start, Walked walked)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_walkStart = std::move(start);
    m_walked = std::move(walked);
}

void SandboxTickPublisher::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = std::move(path);
}

// Zero or less turns the walk off. A new interval counts from the next walk on; the one already
// scheduled keeps its time.
void SandboxTickPublisher::setWalkInterval(int intervalMs)
{
    m_walkIntervalMs = intervalMs > 0 ? intervalMs : 0;
}

// Used for a symbol's first walk step when the walk start callback gives no tick; a walk under way
// keeps its price.
void SandboxTickPublisher::setBasePrices(std::map<std::string, double> prices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_basePrices = std::move(prices);
}

// Waits for a handler call in progress, so the handler itself must not call this: the mutex is not
// recursive.
void SandboxTickPublisher::setSubscriptionHandler(SubscriptionHandler handler)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_handler = std::move(handler);
}

std::vector<SandboxTickPublisher::SubscriptionEvent> SandboxTickPublisher::subscriptionEvents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

int SandboxTickPublisher::subscriptionCount(const std::string& topic) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_counts.find(topic);
    return it == m_counts.end() ? 0 : it->second;
}

// One round handles at most one subscription message, then the whole queue, then a walk if one is
// due. The 5 ms poll bounds how long an idle round lasts.
void SandboxTickPublisher::run()
{
    auto nextWalk = std::chrono::steady_clock::now();
    while (m_running) {
        zmq_pollitem_t item{m_xpub, 0, ZMQ_POLLIN, 0};
        if (zmq_poll(&item, 1, 5) > 0 && (item.revents & ZMQ_POLLIN)) {
            zmq_msg_t msg;
            zmq_msg_init(&msg);
            if (zmq_msg_recv(&msg, m_xpub, ZMQ_DONTWAIT) >= 0 && zmq_msg_size(&msg) >= 1) {
                const char* data = static_cast<const char*>(zmq_msg_data(&msg));
                SubscriptionEvent event;
                // An XPUB message is one byte, 1 for subscribe and 0 for unsubscribe, followed by
                // the topic.
                event.subscribe = data[0] == 1;
                event.topic.assign(data + 1, zmq_msg_size(&msg) - 1);
                {
                    // m_mutex is released before the handler runs, so the handler may publish or
                    // read the counts.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_events.push_back(event);
                    m_counts[event.topic] += event.subscribe ? 1 : -1;
                }
                // Called under its own lock: a handler being replaced (its
                // owner going) is either done or never started.
                std::lock_guard<std::mutex> lock(m_handlerMutex);
                if (m_handler)
                    m_handler(event);
            }
            zmq_msg_close(&msg);
        }
        // Swapped out so that callers can go on queueing while these are sent.
        std::deque<std::vector<std::string>> outgoing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            outgoing.swap(m_outgoing);
        }
        for (const std::vector<std::string>& parts : outgoing) {
            for (std::size_t i = 0; i < parts.size(); ++i)
                zmq_send(m_xpub, parts[i].data(), parts[i].size(), i + 1 < parts.size() ? ZMQ_SNDMORE : 0);
            ++m_published;
        }
        const int interval = m_walkIntervalMs.load();
        const auto now = std::chrono::steady_clock::now();
        if (interval > 0 && now >= nextWalk) {
            walk();
            // Counted from now, not from the planned time, so a late walk is not made up for by a
            // burst: with 1000 ms, a walk at 1300 puts the next at 2300.
            nextWalk = now + std::chrono::milliseconds(interval);
        }
    }
}

// Acts once, in the next round that walks the symbol, so it waits until someone subscribes. Asking
// twice before then counts once.
void SandboxTickPublisher::scriptOutOfOrderAndRestart(const std::string& symbol)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_restarts.insert(symbol);
}

// The topic goes in the first frame, as that is what ZeroMQ matches subscriptions against. Peer
// thread only.
void SandboxTickPublisher::send(const std::string& symbol, const SandboxTick& tick)
{
    const std::string topic = tickTopic(symbol);
    const std::string body = serializeTick(tick);
    zmq_send(m_xpub, topic.data(), topic.size(), ZMQ_SNDMORE);
    zmq_send(m_xpub, body.data(), body.size(), 0);
    ++m_published;
}

// Sends the path's ticks for the seconds since the last one sent, and called by walk() for symbols
// it found in the path.
void SandboxTickPublisher::walkPath(const std::string& symbol, bool restart, const Walked& walked)
{
    // Peer thread only, like m_walkState: the path is read-only.
    std::shared_ptr<const SandboxMarketPath> path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_path;
    }
    const int64_t now = path->now();
    auto it = m_walkState.find(symbol);
    // The seconds not sent yet (a few at most after a slow round), in order.
    int64_t from = now;
    // With now at 100 and the last tick at 97, seconds 98, 99 and 100 are sent; with the last at
    // 50, the gap is cut to 96 to 100. If 100 was already sent, from is 101 and nothing goes out.
    // A new symbol starts with the current second alone.
    if (it != m_walkState.end())
        from = std::max(it->second.nTime / 1000 + 1, now - 4);
    // The current second goes out before the one preceding it. Only the later one is kept and
    // reported, so the next round goes on after it.
    if (restart) {
        const SandboxTick later = marketTick(*path, symbol, now);
        send(symbol, later);
        send(symbol, marketTick(*path, symbol, now - 1));
        m_walkState[symbol] = later;
        if (walked)
            walked(symbol, later);
        return;
    }
    for (int64_t t = from; t <= now; ++t) {
        const SandboxTick tick = marketTick(*path, symbol, t);
        send(symbol, tick);
        m_walkState[symbol] = tick;
        if (walked)
            walked(symbol, tick);
    }
}

// Symbols are gathered first and the lock released, because the sending and the callbacks below
// must not run under m_mutex.
void SandboxTickPublisher::walk()
{
    std::vector<std::string> symbols;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [topic, count] : m_counts) {
            // Skips topics nobody holds any more and those with no room for a symbol, such as
            // "Tick__0". A broad prefix such as "Tick_" names no symbol and starts no walk.
            if (count <= 0 || topic.size() <= kTickPrefix.size() + kTickSuffix.size())
                continue;
            if (topic.compare(0, kTickPrefix.size(), kTickPrefix) != 0
                || topic.compare(topic.size() - kTickSuffix.size(), kTickSuffix.size(), kTickSuffix) != 0)
                continue;
            symbols.push_back(topic.substr(kTickPrefix.size(), topic.size() - kTickPrefix.size() - kTickSuffix.size()));
        }
    }
    WalkStart start;
    Walked walked;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        start = m_walkStart;
        walked = m_walked;
    }
    std::shared_ptr<const SandboxMarketPath> path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_path;
    }
    for (const std::string& symbol : symbols) {
        // A symbol of the path leaves here and never touches the random walk.
        if (path && path->has(symbol)) {
            bool restart = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                restart = m_restarts.erase(symbol) > 0;
            }
            walkPath(symbol, restart, walked);
            continue;
        }
        auto it = m_walkState.find(symbol);
        if (it == m_walkState.end()) {
            SandboxTick first;
            // The callback may supply the tick to go on from, such as the last one in a history
            // book. The tick itself is not sent; the walk's next step is.
            if (!start || !start(symbol, first)) {
                // Reset, as a callback that returned false may have written to it.
                first = SandboxTick();
                first.price = 100.0;
                std::lock_guard<std::mutex> lock(m_mutex);
                const auto base = m_basePrices.find(symbol);
                if (base != m_basePrices.end())
                    first.price = base->second;
                // Carry on after the history book's 2000 generated ticks.
                first.seq = 2000;
            }
            it = m_walkState.emplace(symbol, first).first;
        }
        bool restart = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            restart = m_restarts.erase(symbol) > 0;
        }
        const std::string topic = tickTopic(symbol);
        if (restart) {
            const SandboxTick first = nextWalkTick(it->second, m_randomState);
            const SandboxTick second = nextWalkTick(first, m_randomState);
            // Two steps of the walk, the later sent first. walked hears of the later one only, so
            // a listener that needs rising numbers isn't given the earlier one after it.
            for (const SandboxTick* t : {&second, &first}) {
                const std::string body = serializeTick(*t);
                zmq_send(m_xpub, topic.data(), topic.size(), ZMQ_SNDMORE);
                zmq_send(m_xpub, body.data(), body.size(), 0);
                ++m_published;
            }
            if (walked)
                walked(symbol, second);
            it->second = second;
            // Price and the rest carry on, but the numbering starts over from 0 with the ordinary
            // step below, which is sent in this same round.
            it->second.seq = 0;
        }
        it->second = nextWalkTick(it->second, m_randomState);
        const std::string body = serializeTick(it->second);
        zmq_send(m_xpub, topic.data(), topic.size(), ZMQ_SNDMORE);
        zmq_send(m_xpub, body.data(), body.size(), 0);
        ++m_published;
        if (walked)
            walked(symbol, it->second);
    }
}

} // namespace sandbox
