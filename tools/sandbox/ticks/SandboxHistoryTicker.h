#pragma once
// A stand-in for the history-tick service on 127.0.0.1 (port 0: chosen by
// the system). It listens on a ROUTER socket, so a REQ client sees an
// ordinary reply socket while the service may leave one request unanswered
// and still answer the next connection. Each request is a serialized
// MarketPROTO.MarketRequest (cmdId 50005) carrying a Tick.QueryTickDataRequest;
// each answer a MarketPROTO.Response whose errorMsg bytes carry a
// Tick.ListTickData from the tick book of the symbol: the latest `dataSize`
// ticks, or those with beginPos <= seq <= endPos when dataSize is 0.
//
// Scripts apply to the next requests, one each, in order; without a script
// a request is answered from the book. Plain C++ on a thread of its own.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SandboxTicks.h"

namespace sandbox {

// One request as received.
struct HisTickRequest
{
    bool parsed = false;        // the MarketRequest decoded
    int cmdId = 0;
    std::string clientId;
    bool innerParsed = false;   // businessProto decoded as QueryTickDataRequest
    std::string symbol;
    std::string tradeDate;
    int beginPos = 0;
    int endPos = 0;
    int dataSize = 0;
    int session = 0;
    std::string instruction;
    // Field numbers of the inner request present on the wire, in order.
    std::vector<int> innerFields;
};

class SandboxHistoryTicker
{
public:
    enum class Script {
        Answer,        // from the book
        ErrorCode,     // errorCode = the script's code, no ticks
        NoTicks,       // errorCode 0, an empty ListTickData
        BadResponse,   // bytes that do not decode as a Response
        BadTickList,   // errorCode 0, errorMsg bytes that do not decode as ListTickData
        Oversize,      // a well-formed reply above 10 MiB carrying the book's answer
        Delay,         // the book's answer after the script's delay
        Silence,       // no answer at all
        ExtraFrame,    // the book's answer, then one more frame
    };
    static constexpr std::size_t kOversizeBytes = 10485760 + 4096;

    SandboxHistoryTicker();
    ~SandboxHistoryTicker();
    SandboxHistoryTicker(const SandboxHistoryTicker&) = delete;
    SandboxHistoryTicker& operator=(const SandboxHistoryTicker&) = delete;

    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }
    std::string host() const { return "127.0.0.1"; }

    // The tick book of a symbol, in seq order.
    void setTicks(const std::string& symbol, std::vector<SandboxTick> ticks);
    // Symbols without a book get a generated random walk (sandbox program).
    void setGenerateBooks(bool generate);
    // Where a generated book's walk starts, by symbol (100 otherwise). A
    // generated book's ticks are a second apart and end when it is made.
    void setBasePrices(std::map<std::string, double> prices);
    // The last tick of the symbol's book (made now if generated books are
    // on); false without one. The live walk starts from it.
    bool lastTick(const std::string& symbol, SandboxTick& tick);
    // A live tick joins the symbol's book, so a later request sees the
    // market up to now; a tick numbered no later than the book's last
    // starts the book over (the service's day began again).
    void appendTick(const std::string& symbol, const SandboxTick& tick);
    // The sandbox program's one market: a symbol of the path without a book
    // set by hand is answered from the path's ticks of the day up to now
    // (2,000 at most, one a second, marketTicks), which the live publisher
    // of the same path sends too; live ticks need not join it.
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);

    void pushScript(Script script, int value = 0);

    std::vector<HisTickRequest> requests() const;
    int requestCount() const;
    // TCP connections accepted so far.
    int connectionCount() const { return m_connections.load(); }
    int answeredCount() const { return m_answered.load(); }

private:
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        std::string identity;
        std::string reply;
    };
    void run();
    void handle(const std::string& identity, const std::string& body);
    std::string answerFor(const HisTickRequest& request, Script script, int value);
    std::vector<SandboxTick> ticksFor(const HisTickRequest& request);
    // The symbol's book, generated when missing and allowed; null otherwise.
    // Under the lock.
    std::vector<SandboxTick>* bookLocked(const std::string& symbol);
    void sendReply(const std::string& identity, const std::string& reply, bool extraFrame = false);

    void* m_context = nullptr;
    void* m_router = nullptr;
    void* m_monitor = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    uint16_t m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_answered{0};

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<SandboxTick>> m_books;
    bool m_generate = false;
    std::map<std::string, double> m_basePrices;
    std::shared_ptr<const SandboxMarketPath> m_path;
    std::vector<SandboxTick> m_pathBook;  // the last path book made, under the lock
    std::deque<std::pair<Script, int>> m_scripts;
    std::vector<HisTickRequest> m_requests;
    std::vector<Pending> m_pending;  // peer thread only
};

} // namespace sandbox
