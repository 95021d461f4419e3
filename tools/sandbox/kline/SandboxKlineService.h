#pragma once
// A stand-in for the k-line request services (klineFast, klineSlow and
// klineFile) on 127.0.0.1 (port 0: chosen by the system). A ROUTER socket,
// so a REQ client sees an ordinary reply socket while a request may stay
// unanswered. Every request (a MarketPROTO.MarketRequest) is recorded with
// its cmdId, clientId and business bytes; the answers:
//   50006  one message of two frames: Response{50006}, then Response{50010}
//          with today's bars newest first
//   50010  one frame: Response{50010} with the asked bars newest first
//   50014  a ZIP archive "<symbol>.zip" holding "<symbol>.txt" with the
//          month's bar lines, split over `archiveFrames` FileData frames
//   50016  one frame with LasterSerialNumber{version}
//   50017  the refresh configuration (INI text) over two FileData frames
// Bars come from the deterministic generator in local time, up to the
// service's clock. Scripts change the next replies, one request each. A
// client that gave up waiting retries the same request on a new connection:
// that retry gets the scripted reply again (the first went to the closed
// connection), so a slow answer on a busy machine does not turn a scripted
// case into an unscripted one. Silence is a lost request and is not repeated.
#include "SandboxKline.h"

#include <QDateTime>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace sandbox {

struct KlineRequest
{
    bool parsed = false;
    int cmdId = 0;
    std::string clientId;
    std::string business; // businessProto bytes
};

class SandboxKlineService
{
public:
    struct Script
    {
        enum Kind {
            Answer,      // as without a script
            ErrorFrame,  // frame `frame` replaced by Response{cmdId, errorCode 5, "no data"}
            WrongCmdId,  // frame `frame` answers cmdId `value`
            Unparsable,  // frame `frame` replaced by bytes that are no Response
            EmptyFrame,  // frame `frame` replaced by an empty frame
            DropFrame,   // frame `frame` left out
            ExtraFrame,  // one more frame after the reply
            BigReply,    // 50010 with bars enough for a frame above 2 MiB
            Silence,     // no reply at all
        } kind = Answer;
        int frame = 0;
        int value = 0;
    };

    SandboxKlineService();
    ~SandboxKlineService();
    SandboxKlineService(const SandboxKlineService&) = delete;
    SandboxKlineService& operator=(const SandboxKlineService&) = delete;

    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }
    std::string host() const { return "127.0.0.1"; }

    // The service's "now" (default: the real clock when invalid).
    void setNow(const QDateTime& now);
    void setVersion(int version);
    // 50006 answers the bars from this time on instead of from today's
    // midnight (a service that also sends the previous session's tail).
    void setTodayAnswerFrom(const QDateTime& from);
    void setArchiveFrames(int frames);
    void pushScript(Script script);
    // Connections are taken and every request is recorded, none answered,
    // until it is turned off (a service that hangs).
    void setSilent(bool silent);
    // The next `count` answers leave `ms` late, as from a busy service.
    void holdNextAnswers(int count, int ms);
    // 50014 for `symbol` answers this file name and these bytes (hostile
    // archives), whatever the month.
    void setArchiveOverride(const std::string& symbol, const std::string& fileName, const std::string& bytes);
    void clearArchiveOverrides();
    // Months wholly before the listing day answer 50014 with "no data"
    // (errorCode 5), and no bar before it is generated.
    void setListingDate(const std::string& symbol, const QDate& date);
    // 50017 answers this INI text (patch groups) instead of the default.
    void setRefreshConfig(const std::string& ini);
    // Bars of these symbols lie around these prices (the market's), others
    // around kBarBasePrice.
    void setBasePrices(std::map<std::string, double> prices);
    // The sandbox program's one market: bars of the path's symbols come from
    // it (marketBars), around the clock up to the service's clock.
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);

    std::vector<KlineRequest> requests() const;
    int requestCount() const;

    // The reply frames of a request as the service builds them (no script).
    std::vector<std::string> replyFrames(const std::string& request) const;

private:
    void run();
    std::vector<std::string> answer(const KlineRequest& request, const Script& script) const;
    // The month archive of the bars of [from, end], built once and kept:
    // a file service hands out files it has (building a month of one-minute
    // bars on every request kept a client waiting past its timeout).
    std::string archive(const std::string& symbol, int resolution, const QDate& from, const QDateTime& end) const;
    void holdAnswer();
    QDateTime now() const;
    double basePriceOf(const std::string& symbol) const;
    // The bars of [from, to]: the market path's or the generator's.
    std::vector<SandboxBar> bars(const std::string& symbol, int resolution, const QDateTime& from,
                                 const QDateTime& to) const;

    void* m_context = nullptr;
    void* m_router = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    uint16_t m_port = 0;

    mutable std::mutex m_mutex;
    QDateTime m_now;
    QDateTime m_todayFrom;
    int m_version = 12;
    int m_archiveFrames = 3;
    std::deque<Script> m_scripts;
    bool m_silent = false;
    int m_heldAnswers = 0;
    int m_holdMs = 0;
    // The last scripted reply and the request and connection it answered
    // (service thread only).
    struct ScriptedReply
    {
        bool valid = false;
        std::string identity;
        int cmdId = 0;
        std::string business;
        std::vector<std::string> frames;
    } m_lastScripted;
    std::map<std::string, std::pair<std::string, std::string>> m_archiveOverrides;
    std::map<std::string, QDate> m_listings;
    std::string m_refreshConfig;
    std::map<std::string, double> m_basePrices;
    std::shared_ptr<const SandboxMarketPath> m_path;
    std::vector<KlineRequest> m_requests;
    // symbol, resolution, first day's start (seconds), end minute, base price
    using ArchiveKey = std::tuple<std::string, int, qint64, qint64, double>;
    static constexpr std::size_t kKeptArchiveBytes = 64u << 20;
    mutable std::mutex m_archiveMutex;
    mutable std::map<ArchiveKey, std::string> m_archives;
    mutable std::size_t m_archiveBytes = 0;
};

} // namespace sandbox
