#pragma once
// A callback target that records what the quote-feed client delivers, safe
// to read from the test thread while the client's threads write.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "NnsMdApi.h"

namespace quotefeedtest {

struct StockEvent
{
    std::string symbol;
    uint16_t flags = 0;
    NnsMdStaticInfo staticInfo{};
    NnsMdQuoteInfo quoteInfo{};
};

struct TickerEvent
{
    std::string symbol;
    bool numeric = false;
    int filled = 0;  // non-null places of recent
    double price = 0;
    int64_t qty = 0;
    std::string time;
    char flag = 0;
    int32_t fid457 = 0;
};

struct DepthEvent
{
    std::string symbol;
    std::string bids;
    std::string asks;
};

class RecordingSpi : public NnsMdSpi
{
public:
    void OnConnected() override;
    void OnDisconnected(int reason) override;
    void OnRtnStock(NnsMdStock* stock) override;
    void OnRtnTicker(NnsMdTickerHistory* history) override;
    void OnRtnCodeList(const char* symbol) override;
    void OnRtnTickerEx(NnsMdTickerHistory* history) override;
    void OnRtnKeyValue(std::string topic, std::string value) override;
    void OnRtnOrderDepth(NnsMdOrderDepth* depth) override;
    bool EveryQuoteLine() const override { return everyQuoteLine; }

    // Every event as one text ("stock 00700 3", "ticker ...") in order.
    std::vector<std::string> events() const;
    std::vector<StockEvent> stocks() const;
    std::vector<TickerEvent> tickers() const;
    std::vector<DepthEvent> depths() const;
    std::vector<std::pair<std::string, std::string>> keyValues() const;
    std::vector<std::string> codeLists() const;
    size_t eventCount() const;
    bool waitForEvents(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clear();

    // False: the parser may merge a symbol's quote lines (set before use).
    bool everyQuoteLine = true;
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};

private:
    void add(const std::string& event);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<StockEvent> m_stocks;
    std::vector<TickerEvent> m_tickers;
    std::vector<DepthEvent> m_depths;
    std::vector<std::pair<std::string, std::string>> m_keyValues;
    std::vector<std::string> m_codeLists;
};

} // namespace quotefeedtest
