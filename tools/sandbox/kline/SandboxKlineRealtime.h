#pragma once
// The k-line topics of the real-time service, carried by the tick publisher
// on the same endpoint: "ZMQHeart" at an interval, "KLine_Refresh" notices,
// and one topic per symbol and resolution ("<symbol>_<resolution>") whose
// body is a ListBarData. With live bars on, every new subscription to a bar
// topic is answered with the forming bar of that topic, and every heartbeat
// is followed by the forming bar of every subscribed bar topic.
#include "SandboxKline.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sandbox {

class SandboxTickPublisher;

class SandboxKlineRealtime
{
public:
    explicit SandboxKlineRealtime(SandboxTickPublisher& publisher);
    ~SandboxKlineRealtime();
    SandboxKlineRealtime(const SandboxKlineRealtime&) = delete;
    SandboxKlineRealtime& operator=(const SandboxKlineRealtime&) = delete;

    // 0 stops the heartbeat.
    void setHeartbeatInterval(int intervalMs);
    void setBarsOnSubscription(bool enabled);
    // Forming bars of these symbols lie around these prices (the market's),
    // as the request services' bars do.
    void setBasePrices(std::map<std::string, double> prices);
    // The sandbox program's one market: a forming bar of a path's symbol is
    // the path's (marketBars), closing at the live price.
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);

    void publishBars(const std::string& symbol, int resolution, const std::vector<SandboxBar>& bars);
    void publishRefresh(const std::vector<std::pair<std::string, std::vector<int>>>& symbols);

    static std::string barTopic(const std::string& symbol, int resolution);

private:
    void heartbeatLoop();
    void publishFormingBar(const std::string& topic);

    SandboxTickPublisher& m_publisher;
    std::atomic<bool> m_barsOnSubscription{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_intervalMs = 0;
    std::map<std::string, int> m_barTopics; // subscribers per bar topic
    std::map<std::string, double> m_basePrices;
    std::shared_ptr<const SandboxMarketPath> m_path;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace sandbox
