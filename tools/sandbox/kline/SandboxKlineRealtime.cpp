/*
 * Publishes heartbeats, bar lists and refresh notices through a tick publisher and keeps count of
 * the bar topics clients subscribe to. Subscription events and a thread of its own both lead to
 * publishFormingBar, which takes the current bar from the market path or, without one for the
 * symbol, from the generator. Topic counts, interval, prices and path are shared under one mutex.
 * The publisher is held by reference and must outlive the object.
 */
#include "SandboxKlineRealtime.h"

#include "SandboxMarketPath.h"

#include "SandboxTickPublisher.h"

#include <QDateTime>

#include <chrono>

namespace sandbox {

SandboxKlineRealtime::SandboxKlineRealtime(SandboxTickPublisher& publisher) : m_publisher(publisher)
{
    m_publisher.setSubscriptionHandler([this](const SandboxTickPublisher::SubscriptionEvent& event) {
        // Splits at the last underscore, so a symbol may contain some itself: "A_B_5" is symbol
        // "A_B" with resolution 5.
        const std::size_t sep = event.topic.rfind('_');
        if (sep == std::string::npos || event.topic.compare(0, 5, "Tick_") == 0 || event.topic == "KLine_Refresh")
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Counts subscriptions, so a topic stays until its last subscriber leaves. An
            // unsubscribe without an entry creates one at 0, drops to -1 and is erased at once.
            int& count = m_barTopics[event.topic];
            count += event.subscribe ? 1 : -1;
            if (count <= 0)
                m_barTopics.erase(event.topic);
        }
        // Runs after the lock is released, because publishFormingBar takes the same non-recursive
        // mutex.
        if (event.subscribe && m_barsOnSubscription.load())
            publishFormingBar(event.topic);
    });
    m_thread = std::thread([this] { heartbeatLoop(); });
}

SandboxKlineRealtime::~SandboxKlineRealtime()
{
    // First: once it returns no subscription reaches this object.
    m_publisher.setSubscriptionHandler(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// The wake-up makes the loop begin a new wait with the new interval at once. Zero or less pauses
// the heartbeat.
void SandboxKlineRealtime::setHeartbeatInterval(int intervalMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_intervalMs = intervalMs;
    }
    m_wake.notify_all();
}

void SandboxKlineRealtime::setBasePrices(std::map<std::string, double> prices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_basePrices = std::move(prices);
}

void SandboxKlineRealtime::setBarsOnSubscription(bool enabled)
{
    m_barsOnSubscription.store(enabled);
}

void SandboxKlineRealtime::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = std::move(path);
}

void SandboxKlineRealtime::publishBars(const std::string& symbol, int resolution, const std::vector<SandboxBar>& bars)
{
    m_publisher.publish(barTopic(symbol, resolution), barListBody(resolution, bars));
}

void SandboxKlineRealtime::publishRefresh(const std::vector<std::pair<std::string, std::vector<int>>>& symbols)
{
    m_publisher.publish("KLine_Refresh", refreshBody(symbols));
}

// The topic must contain an underscore; the subscription handler lets no other through, to here or
// into m_barTopics.
void SandboxKlineRealtime::publishFormingBar(const std::string& topic)
{
    const std::size_t sep = topic.rfind('_');
    const std::string symbol = topic.substr(0, sep);
    const int resolution = std::atoi(topic.c_str() + sep + 1);
    const QDateTime now = QDateTime::currentDateTime();
    double base = kBarBasePrice;
    std::shared_ptr<const SandboxMarketPath> path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_basePrices.find(symbol);
        if (it != m_basePrices.end())
            base = it->second;
        // The copied pointer keeps the path alive after unlocking, even if setMarketPath replaces
        // it.
        path = m_path;
    }
    if (path && path->has(symbol)) {
        const int64_t secs = path->now();
        const QDateTime at = QDateTime::fromSecsSinceEpoch(secs);
        const int step = resolutionSeconds(resolution);
        // One step back always reaches the forming bar. For weeks the window spans eight dates; on
        // a Monday it holds two Mondays, and back() picks the later.
        const std::vector<SandboxBar> bars = marketBars(*path, symbol, resolution, at.addSecs(-qint64(step)), at, secs);
        if (!bars.empty())
            m_publisher.publish(topic, barListBody(resolution, {bars.back()}));
        return;
    }
    // Ten days reach past a weekend and include a Monday, so outside the session the latest
    // earlier bar is sent.
    std::vector<SandboxBar> bars = generateBars(symbol, resolution, now.addDays(-10), now, base);
    if (bars.empty())
        return;
    // At second 37 the fraction is 0.7, so low 100 and high 110 give a close of 107.
    SandboxBar forming = bars.back();
    // The forming bar moves with the clock inside its high and low.
    forming.close = forming.low + (forming.high - forming.low) * ((now.time().second() % 10) / 10.0);
    m_publisher.publish(topic, barListBody(resolution, {forming}));
}

std::string SandboxKlineRealtime::barTopic(const std::string& symbol, int resolution)
{
    return symbol + "_" + std::to_string(resolution);
}

void SandboxKlineRealtime::heartbeatLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_intervalMs <= 0) {
            m_wake.wait(lock);
            continue;
        }
        // Only a full timeout publishes; an early wake-up goes back to check m_stopping and the
        // interval. The interval is tested again because it may have changed during the wait.
        if (m_wake.wait_for(lock, std::chrono::milliseconds(m_intervalMs)) == std::cv_status::timeout
            && m_intervalMs > 0) {
            m_publisher.publish("ZMQHeart", QDateTime::currentDateTime().toString(Qt::ISODate).toStdString());
            if (!m_barsOnSubscription.load())
                continue;
            // Copied because subscriptions may alter the map while the lock is released for
            // publishing.
            std::vector<std::string> topics;
            for (const auto& entry : m_barTopics)
                topics.push_back(entry.first);
            lock.unlock();
            for (const std::string& topic : topics)
                publishFormingBar(topic);
            // Taken again before the loop condition reads m_stopping, so a stop requested during
            // publishing is noticed here.
            lock.lock();
        }
    }
}

} // namespace sandbox
