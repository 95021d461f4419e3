/*
 * Answers k-line requests over a ZeroMQ ROUTER socket from one thread of its own. start() binds
 * the socket and launches run(), which receives a request, records it, takes a waiting script,
 * lets answer() build the frames and sends them back to the asking connection. Setters and getters
 * may be called from other threads meanwhile: settings, scripts and recorded requests are shared
 * under m_mutex, the kept archives under m_archiveMutex, while m_lastScripted belongs to the
 * service thread. m_mutex is not recursive, so helpers that lock it, such as now(), basePriceOf()
 * and bars(), must be called without holding it.
 */
#include "SandboxKlineService.h"

#include <algorithm>

#include "SandboxMarketPath.h"
#include "market.pb.h"

#include <zmq.h>

#include <chrono>

namespace sandbox {

namespace {

// Takes one message part without blocking. On false, data and more keep their old values, so the
// caller has to stop on the result and not on more alone.
bool receivePart(void* socket, std::string& data, bool& more)
{
    zmq_msg_t msg;
    zmq_msg_init(&msg);
    if (zmq_msg_recv(&msg, socket, ZMQ_DONTWAIT) < 0) {
        zmq_msg_close(&msg);
        return false;
    }
    data.assign(static_cast<const char*>(zmq_msg_data(&msg)), zmq_msg_size(&msg));
    more = zmq_msg_more(&msg) != 0;
    zmq_msg_close(&msg);
    return true;
}

// The payload travels in the errormsg field on success as well as on failure; errorcode alone
// tells a reader whether it holds serialized data or an error text.
std::string responseFrame(int cmdId, const std::string& body, int errorCode = 0)
{
    MarketPROTO::Response r;
    r.set_cmdid(cmdId);
    r.set_errorcode(errorCode);
    r.set_errormsg(body);
    return r.SerializeAsString();
}

// Two layers: the FileData message is serialized first and then becomes the body of a Response, so
// a client has to parse twice to reach the bytes.
std::string fileFrame(int cmdId, const std::string& name, const std::string& data)
{
    MarketPROTO::FileData f;
    f.set_filename(name);
    f.set_filedata(data);
    return responseFrame(cmdId, f.SerializeAsString());
}

// Cuts data into at most `parts` pieces of equal size, the last one possibly shorter. Rounding the
// size up keeps the count within the limit: 10 bytes in 3 parts give 4, 4 and 2, but 4 bytes in 3
// parts give only two pieces of 2.
std::vector<std::string> split(const std::string& data, int parts)
{
    std::vector<std::string> out;
    parts = std::max(1, parts);
    const std::size_t chunk = (data.size() + parts - 1) / parts;
    for (std::size_t pos = 0; pos < data.size(); pos += chunk)
        out.push_back(data.substr(pos, chunk));
    // Empty data still yields one empty piece, so a file reply has at least one frame.
    if (out.empty())
        out.emplace_back();
    return out;
}

// The text is read as local time; text of another shape gives an invalid QDateTime.
QDateTime parseTime(const std::string& text)
{
    return QDateTime::fromString(QString::fromStdString(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

SandboxKlineService::SandboxKlineService() = default;

SandboxKlineService::~SandboxKlineService()
{
    stop();
}

// Returns true without looking at `port` when the service already runs. A failed bind releases the
// socket and context again, so start() can be tried once more with another port.
bool SandboxKlineService::start(uint16_t port)
{
    if (m_running.load())
        return true;
    m_context = zmq_ctx_new();
    m_router = zmq_socket(m_context, ZMQ_ROUTER);
    // Without linger, replies still queued for a client are discarded on close; otherwise
    // zmq_ctx_term in stop() could wait for them.
    const int linger = 0;
    zmq_setsockopt(m_router, ZMQ_LINGER, &linger, sizeof(linger));
    const std::string endpoint = "tcp://127.0.0.1:" + std::to_string(port);
    if (zmq_bind(m_router, endpoint.c_str()) != 0) {
        zmq_close(m_router);
        zmq_ctx_term(m_context);
        m_router = m_context = nullptr;
        return false;
    }
    char last[256] = {};
    size_t size = sizeof(last);
    zmq_getsockopt(m_router, ZMQ_LAST_ENDPOINT, last, &size);
    const std::string lastEndpoint(last);
    m_port = static_cast<uint16_t>(std::stoi(lastEndpoint.substr(lastEndpoint.rfind(':') + 1)));
    // Set before the thread starts, because run() leaves its loop as soon as it reads false.
    m_running.store(true);
    m_thread = std::thread([this] { run(); });
    return true;
}

// The exchange lets one caller do the shutdown and turns repeated calls, the destructor's
// included, into no-ops. The thread is joined first since a ZeroMQ socket must not be used by two
// threads at once, and the socket is closed before zmq_ctx_term, which blocks while one is open.
void SandboxKlineService::stop()
{
    if (!m_running.exchange(false))
        return;
    m_thread.join();
    zmq_close(m_router);
    zmq_ctx_term(m_context);
    m_router = m_context = nullptr;
    m_port = 0;
}

void SandboxKlineService::setNow(const QDateTime& now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = now;
}

void SandboxKlineService::setVersion(int version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_version = version;
}

// split() treats values below 1 as 1. Short archives may go out in fewer frames than set here.
void SandboxKlineService::setArchiveFrames(int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_archiveFrames = frames;
}

// Scripts queue up and are used in order, one for each request received while the service is not
// silent.
void SandboxKlineService::pushScript(Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.push_back(script);
}

void SandboxKlineService::holdNextAnswers(int count, int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldAnswers = count;
    m_holdMs = ms;
}

// Uses up one held answer and waits on the service thread, so no other request is served
// meanwhile. The count and delay are copied out first; sleeping with m_mutex held would block the
// setters.
void SandboxKlineService::holdAnswer()
{
    int ms = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_heldAnswers <= 0)
            return;
        --m_heldAnswers;
        ms = m_holdMs;
    }
    // Busy, as a service that takes long to build a reply: later requests
    // wait in the socket meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Short sleeps keep stop() from having to wait out the full delay.
    while (m_running.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void SandboxKlineService::setArchiveOverride(const std::string& symbol, const std::string& fileName,
                                             const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_archiveOverrides[symbol] = {fileName, bytes};
}

void SandboxKlineService::clearArchiveOverrides()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_archiveOverrides.clear();
}

void SandboxKlineService::setListingDate(const std::string& symbol, const QDate& date)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listings[symbol] = date;
}

void SandboxKlineService::setRefreshConfig(const std::string& ini)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refreshConfig = ini;
}

// Replaces the whole map: a symbol absent from the new one falls back to kBarBasePrice.
void SandboxKlineService::setBasePrices(std::map<std::string, double> prices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_basePrices = std::move(prices);
}

double SandboxKlineService::basePriceOf(const std::string& symbol) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_basePrices.find(symbol);
    return it == m_basePrices.end() ? kBarBasePrice : it->second;
}

void SandboxKlineService::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = std::move(path);
}

// The shared_ptr is copied under the lock and used after it, so a concurrent setMarketPath()
// cannot free the path in use, and now() and basePriceOf() can take the mutex themselves.
std::vector<SandboxBar> SandboxKlineService::bars(const std::string& symbol, int resolution, const QDateTime& from,
                                                  const QDateTime& to) const
{
    std::shared_ptr<const SandboxMarketPath> path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_path;
    }
    if (path && path->has(symbol))
        return marketBars(*path, symbol, resolution, from, to, now().toSecsSinceEpoch());
    return generateBars(symbol, resolution, from, to, basePriceOf(symbol));
}

std::vector<KlineRequest> SandboxKlineService::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int SandboxKlineService::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

void SandboxKlineService::setTodayAnswerFrom(const QDateTime& from)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_todayFrom = from;
}

QDateTime SandboxKlineService::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now.isValid() ? m_now : QDateTime::currentDateTime();
}

// Runs the same answer() as the service thread with the settings of the moment, but records
// nothing, takes no script and is not delayed by holdNextAnswers().
std::vector<std::string> SandboxKlineService::replyFrames(const std::string& request) const
{
    KlineRequest r;
    MarketPROTO::MarketRequest envelope;
    r.parsed = envelope.ParseFromString(request);
    r.cmdId = envelope.cmdid();
    r.clientId = envelope.clientid();
    r.business = envelope.businessproto();
    return answer(r, Script());
}

std::string SandboxKlineService::archive(const std::string& symbol, int resolution, const QDate& from,
                                         const QDateTime& end) const
{
    // Bars start on whole minutes, so the end to the minute gives the same
    // bars: this month's archive is built anew once a minute at most. The
    // first day as an instant: another time zone makes other bars.
    const double basePrice = basePriceOf(symbol);
    const QDateTime start(from, QTime(0, 0));
    // The end counts in whole minutes: requests at 10:15:05 and 10:15:50 share an archive, one at
    // 10:16:00 builds a new one. The base price is part of the key so that changed prices do not
    // return old bars.
    const ArchiveKey key{symbol, resolution, start.toSecsSinceEpoch(), end.toSecsSinceEpoch() / 60, basePrice};
    {
        std::lock_guard<std::mutex> lock(m_archiveMutex);
        const auto kept = m_archives.find(key);
        if (kept != m_archives.end())
            return kept->second;
    }
    // Built with no lock held, as generating and packing a month takes long and other callers may
    // want kept archives meanwhile.
    std::string zip = zipOneEntry(symbol + ".txt", archiveLines(resolution, bars(symbol, resolution, start, end)));
    std::lock_guard<std::mutex> lock(m_archiveMutex);
    // Bounded: a run that asks for very many archives builds some twice.
    if (m_archiveBytes + zip.size() > kKeptArchiveBytes) {
        m_archives.clear();
        m_archiveBytes = 0;
    }
    m_archiveBytes += zip.size();
    m_archives.emplace(key, zip);
    return zip;
}

// Works in two steps: the command id picks how the regular frames are built, then the script
// damages or extends them. Settings are copied in short locked blocks, because bars(), now() and
// archive() lock for themselves.
std::vector<std::string> SandboxKlineService::answer(const KlineRequest& request, const Script& script) const
{
    std::vector<std::string> frames;
    const int cmdId = request.cmdId;
    // BigReply forces this branch whatever the command id, so the business bytes are read as a bar
    // query then.
    if (cmdId == 50010 || script.kind == Script::BigReply) {
        MarketPROTO::QueryKLineDataRequest q;
        q.ParseFromString(request.business);
        // No bars after the service's own clock, whatever end is asked for
        // (the chart server asks for the latest bars with a far end).
        const QDateTime end = q.endtime().empty() ? now() : std::min(parseTime(q.endtime()), now());
        // Without a begin time the last 30 days are served. BigReply ignores the asked begin and
        // size and takes 130 days to make the frame large.
        QDateTime begin = q.begintime().empty() ? end.addDays(-30) : parseTime(q.begintime());
        if (script.kind == Script::BigReply)
            begin = end.addDays(-130);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto listed = m_listings.find(q.symbol());
            if (listed != m_listings.end() && begin < QDateTime(listed->second, QTime(0, 0)))
                begin = QDateTime(listed->second, QTime(0, 0));
        }
        // The market's bars follow one another without gaps: no more of
        // them made than asked for.
        const int step = resolutionSeconds(q.resolution());
        bool onPath = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            onPath = m_path && m_path->has(q.symbol());
        }
        // Moves the begin forward, never back: 100 bars of 60 seconds need at most the last 6000
        // seconds. An earlier listing or begin limit stays in force through std::max.
        if (onPath && q.datasize() > 0 && step > 0 && script.kind != Script::BigReply)
            begin = std::max(begin, end.addSecs(-qint64(step) * q.datasize()));
        std::vector<SandboxBar> bars = this->bars(q.symbol(), q.resolution(), begin, end);
        // Bars are in ascending time here, so dropping from the front keeps the newest ones. This
        // has to happen before the reversal below.
        if (q.datasize() > 0 && bars.size() > static_cast<std::size_t>(q.datasize()) && script.kind != Script::BigReply)
            bars.erase(bars.begin(), bars.end() - q.datasize());
        std::reverse(bars.begin(), bars.end()); // newest first
        frames.push_back(responseFrame(50010, barListBody(q.resolution(), bars)));
    } else if (cmdId == 50006) {
        MarketPROTO::SubKLineDataRequest q;
        q.ParseFromString(request.business);
        const QDateTime end = now();
        QDateTime from(end.date(), QTime(0, 0));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_todayFrom.isValid())
                from = m_todayFrom;
        }
        std::vector<SandboxBar> bars = this->bars(q.symbol(), q.resolution(), from, end);
        std::reverse(bars.begin(), bars.end());
        // The empty 50006 frame acknowledges the subscription; the bars follow under the id of the
        // query command, which the client must expect in the same message.
        frames.push_back(responseFrame(50006, std::string()));
        frames.push_back(responseFrame(50010, barListBody(q.resolution(), bars)));
    } else if (cmdId == 50014) {
        MarketPROTO::QueryKLineFileRequest q;
        q.ParseFromString(request.business);
        const QDate day = QDate::fromString(QString::fromStdString(q.datetime()), QStringLiteral("yyyy-MM-dd"));
        const QDate first(day.year(), day.month(), 1);
        // The month's last day by way of the next month's first, which handles all lengths:
        // February 2024 ends on the 29th.
        const QDate last = first.addMonths(1).addDays(-1);
        std::pair<std::string, std::string> override;
        bool overridden = false;
        QDate listed;
        int parts = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            parts = m_archiveFrames;
            const auto it = m_archiveOverrides.find(q.symbol());
            if (it != m_archiveOverrides.end()) {
                override = it->second;
                overridden = true;
            }
            const auto l = m_listings.find(q.symbol());
            if (l != m_listings.end())
                listed = l->second;
        }
        // An override wins over the listing date and is sent even for a month before it.
        if (overridden) {
            for (const std::string& part : split(override.second, parts))
                frames.push_back(fileFrame(50014, override.first, part));
        } else if (listed.isValid() && day.isValid() && last < listed) {
            frames.push_back(responseFrame(50014, "no data", 5));
        } else {
            const QDate from = listed.isValid() && listed > first ? listed : first;
            // No bar after the service's clock.
            const QDateTime end = std::min(QDateTime(last, QTime(23, 59, 59)), now());
            const std::string zip = archive(q.symbol(), q.resolution(), from, end);
            for (const std::string& part : split(zip, parts))
                frames.push_back(fileFrame(50014, q.symbol() + ".zip", part));
        }
    } else if (cmdId == 50016) {
        MarketPROTO::LasterSerialNumber number;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            number.set_future_number(m_version);
        }
        frames.push_back(responseFrame(50016, number.SerializeAsString()));
    } else if (cmdId == 50017) {
        int version = 0;
        std::string configured;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            version = m_version;
            configured = m_refreshConfig;
        }
        // The default text uses the version twice, as the latest number and in the name of its
        // group, so version 12 points to [Number_12]. The two must stay equal for the group to be
        // found.
        const std::string ini = !configured.empty() ? configured : "[SerialNumber]\nlasterNumber=" + std::to_string(version) + "\n[Number_"
                                + std::to_string(version) + "]\nsymbol=HSImain,HHImain\nresolution=2\ntime="
                                + now().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "\n";
        for (const std::string& part : split(ini, 2))
            frames.push_back(fileFrame(50017, "refresh.ini", part));
    } else {
        frames.push_back(responseFrame(cmdId, "unknown command", 1));
    }

    // A negative index counts as 0. An index past the last frame leaves the reply unchanged, as
    // the bounds checks below skip it.
    const std::size_t at = static_cast<std::size_t>(std::max(0, script.frame));
    switch (script.kind) {
    case Script::ErrorFrame:
        // The error carries the request's command id, so for 50006 the second frame changes from
        // 50010 to 50006 as well.
        if (at < frames.size())
            frames[at] = responseFrame(cmdId, "no data", 5);
        break;
    case Script::WrongCmdId:
        if (at < frames.size()) {
            MarketPROTO::Response r;
            // Parsed and serialized again so that only the id changes; body and error code stay as
            // built.
            r.ParseFromString(frames[at]);
            r.set_cmdid(script.value);
            frames[at] = r.SerializeAsString();
        }
        break;
    case Script::Unparsable:
        if (at < frames.size())
            frames[at] = std::string("\x0A\x7F\x01", 3);
        break;
    case Script::EmptyFrame:
        if (at < frames.size())
            frames[at].clear();
        break;
    case Script::DropFrame:
        if (at < frames.size())
            frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    case Script::ExtraFrame:
        frames.push_back(responseFrame(cmdId, "extra"));
        break;
    default:
        break;
    }
    return frames;
}

void SandboxKlineService::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

// Serves one request at a time. The 20 ms poll limit is what lets the loop notice stop() while no
// requests arrive.
void SandboxKlineService::run()
{
    while (m_running.load()) {
        zmq_pollitem_t item{m_router, 0, ZMQ_POLLIN, 0};
        if (zmq_poll(&item, 1, 20) <= 0)
            continue;
        std::vector<std::string> parts;
        std::string part;
        bool more = true;
        // ZeroMQ delivers a multipart message whole, so once the first part is there the
        // non-blocking reads find the rest.
        while (more && receivePart(m_router, part, more))
            parts.push_back(part);
        // identity, empty delimiter, request
        if (parts.size() < 3)
            continue;
        KlineRequest request;
        MarketPROTO::MarketRequest envelope;
        request.parsed = envelope.ParseFromString(parts[2]);
        request.cmdId = envelope.cmdid();
        request.clientId = envelope.clientid();
        request.business = envelope.businessproto();
        Script script;
        bool scripted = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the silent check and before the reply, so requestCount() can rise
            // before the client has its answer. Messages that fail to parse are recorded too, with
            // parsed false.
            m_requests.push_back(request);
            // A silent service takes every request and answers none; the
            // scripts wait for it to answer again.
            if (m_silent)
                continue;
            if (!m_scripts.empty()) {
                script = m_scripts.front();
                m_scripts.pop_front();
                scripted = true;
            }
        }
        const std::string& identity = parts[0];
        // The same request from another connection: the client's retry.
        const bool retry = !scripted && m_lastScripted.valid && m_lastScripted.cmdId == request.cmdId
                           && m_lastScripted.business == request.business && m_lastScripted.identity != identity;
        // Any other request in between ends the memory, so a later repeat is answered normally.
        if (!retry)
            m_lastScripted = ScriptedReply();
        if (script.kind == Script::Silence)
            continue;
        std::vector<std::string> frames;
        if (retry) {
            frames = m_lastScripted.frames;
            // The newest connection is remembered, so a further retry from a third one gets the
            // same frames again.
            m_lastScripted.identity = identity;
        } else {
            frames = answer(request, script);
            if (scripted && script.kind != Script::Answer)
                m_lastScripted = {true, identity, request.cmdId, request.business, frames};
        }
        holdAnswer();
        zmq_send(m_router, identity.data(), identity.size(), ZMQ_SNDMORE);
        // The empty delimiter is what a REQ client expects before the body. It must be marked as
        // the last part when a script has dropped the only frame, or the message would stay
        // unfinished.
        zmq_send(m_router, "", 0, frames.empty() ? 0 : ZMQ_SNDMORE);
        for (std::size_t i = 0; i < frames.size(); ++i)
            zmq_send(m_router, frames[i].data(), frames[i].size(), i + 1 < frames.size() ? ZMQ_SNDMORE : 0);
    }
}

} // namespace sandbox
