/*
 * Answers history-tick requests from per-symbol tick books, on one thread that owns the sockets.
 * run() polls the router and its monitor, and handle() decodes and records a request, takes the
 * next script and sends, delays or withholds the reply. answerFor() builds the bytes, with ticks
 * from ticksFor(), which finds or makes the book through bookLocked(). Books, scripts and recorded
 * requests are shared with callers under m_mutex; m_pending and, while the thread runs, the
 * sockets are left to that thread.
 */
#include "SandboxHistoryTicker.h"

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <cstring>

#include <google/protobuf/unknown_field_set.h>
#include <zmq.h>

#include "SandboxMarketPath.h"
#include "SandboxTicks.h"

#include "market.pb.h"
#include "tick.pb.h"

namespace sandbox {

namespace {

constexpr int kHistoryTickCmd = 50005;

// Takes one frame without waiting; callers poll first. A failed receive gives an empty string and
// clears more, which ends the loop in receiveMessage().
std::string receiveFrame(void* socket, bool& more)
{
    zmq_msg_t msg;
    zmq_msg_init(&msg);
    if (zmq_msg_recv(&msg, socket, ZMQ_DONTWAIT) < 0) {
        zmq_msg_close(&msg);
        more = false;
        return std::string();
    }
    std::string data(static_cast<const char*>(zmq_msg_data(&msg)), zmq_msg_size(&msg));
    // Must be read before the message is closed.
    more = zmq_msg_more(&msg) != 0;
    zmq_msg_close(&msg);
    return data;
}

// Gives at least one part, an empty one if nothing could be received, so callers check the number
// of parts.
std::vector<std::string> receiveMessage(void* socket)
{
    std::vector<std::string> parts;
    bool more = true;
    while (more)
        parts.push_back(receiveFrame(socket, more));
    return parts;
}

// errorMsg doubles as the payload: on success it carries the serialized tick list.
std::string responseBytes(int errorCode, const std::string& errorMsg)
{
    MarketPROTO::Response response;
    response.set_cmdid(kHistoryTickCmd);
    response.set_errorcode(errorCode);
    response.set_errormsg(errorMsg);
    return response.SerializeAsString();
}

// Makes 2000 ticks by walking from basePrice, then rewrites their times so that they end at the
// walk's last second.
std::vector<SandboxTick> generatedBook(const std::string& symbol, double basePrice)
{
    // The walk's starting state depends on the symbol's bytes alone, so different symbols normally
    // start from different states.
    uint32_t state = 2166136261u;
    for (unsigned char c : symbol)
        state = (state ^ c) * 16777619u;
    SandboxTick tick;
    tick.price = basePrice;
    tick.seq = 0;
    std::vector<SandboxTick> book;
    book.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        tick = nextWalkTick(tick, state);
        book.push_back(tick);
    }
    // A second apart up to the walk's clock now, where the live ticks go on.
    const int64_t lastSecond = book.back().nTime / 1000;
    for (size_t i = 0; i < book.size(); ++i) {
        // The last tick keeps lastSecond and the first gets lastSecond - 1999. nTime is in
        // milliseconds, here a whole second, and strTime is the same moment in local time.
        const std::time_t secs = static_cast<std::time_t>(lastSecond - int64_t(book.size() - 1 - i));
        std::tm local{};
        localtime_r(&secs, &local);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        book[i].strTime = text;
        book[i].nTime = static_cast<int64_t>(secs) * 1000;
    }
    return book;
}

} // namespace

SandboxHistoryTicker::SandboxHistoryTicker() = default;

SandboxHistoryTicker::~SandboxHistoryTicker()
{
    stop();
}

// Returns true at once when already running. Port 0 lets the system choose, and the bound port
// ends up in m_port.
bool SandboxHistoryTicker::start(uint16_t port)
{
    if (m_running)
        return true;
    m_context = zmq_ctx_new();
    m_router = zmq_socket(m_context, ZMQ_ROUTER);
    const int zero = 0;
    // No linger: replies not yet sent are dropped at close, so they can't hold up zmq_ctx_term()
    // in stop().
    zmq_setsockopt(m_router, ZMQ_LINGER, &zero, sizeof zero);
    if (!bindLoopback(m_context, m_router, port, m_port))
        return false;
    // Accepted connections are counted from the socket's own events.
    zmq_socket_monitor(m_router, "inproc://sandbox-history-ticker", ZMQ_EVENT_ACCEPTED);
    m_monitor = zmq_socket(m_context, ZMQ_PAIR);
    zmq_setsockopt(m_monitor, ZMQ_LINGER, &zero, sizeof zero);
    zmq_connect(m_monitor, "inproc://sandbox-history-ticker");
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// The thread is joined before the sockets are closed, as a ZeroMQ socket must not be used from two
// threads at once. The context goes last: zmq_ctx_term() waits until its sockets are closed.
void SandboxHistoryTicker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_thread.join();
    zmq_socket_monitor(m_router, nullptr, 0);
    zmq_close(m_monitor);
    zmq_close(m_router);
    zmq_ctx_term(m_context);
    m_monitor = m_router = m_context = nullptr;
    m_pending.clear();
}

// Replaces the whole book. A book set here takes precedence over the market path and over a
// generated one.
void SandboxHistoryTicker::setTicks(const std::string& symbol, std::vector<SandboxTick> ticks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_books[symbol] = std::move(ticks);
}

// Affects books generated later; one already made keeps its walk.
void SandboxHistoryTicker::setBasePrices(std::map<std::string, double> prices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_basePrices = std::move(prices);
}

void SandboxHistoryTicker::setGenerateBooks(bool generate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_generate = generate;
}

// value is the error code for ErrorCode and the delay in milliseconds for Delay; the other scripts
// ignore it.
void SandboxHistoryTicker::pushScript(Script script, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.emplace_back(script, value);
}

std::vector<HisTickRequest> SandboxHistoryTicker::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int SandboxHistoryTicker::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

// Each round sends the delayed replies that are due, then waits up to 5 ms for input. That wait
// also bounds how late an idle thread sees a due reply or a stop.
void SandboxHistoryTicker::run()
{
    while (m_running) {
        int timeoutMs = 5;
        const auto now = std::chrono::steady_clock::now();
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->due <= now) {
                sendReply(it->identity, it->reply);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
        zmq_pollitem_t items[2] = {{m_router, 0, ZMQ_POLLIN, 0}, {m_monitor, 0, ZMQ_POLLIN, 0}};
        if (zmq_poll(items, 2, timeoutMs) <= 0)
            continue;
        if (items[1].revents & ZMQ_POLLIN) {
            const std::vector<std::string> event = receiveMessage(m_monitor);
            // A monitor event has two frames; the first starts with a 16-bit event number, copied
            // out because the bytes need not be aligned.
            if (event.size() == 2 && event[0].size() >= 2) {
                uint16_t number = 0;
                std::memcpy(&number, event[0].data(), sizeof number);
                if (number == ZMQ_EVENT_ACCEPTED)
                    ++m_connections;
            }
        }
        if (items[0].revents & ZMQ_POLLIN) {
            // A REQ peer sends [identity][empty delimiter][body].
            const std::vector<std::string> parts = receiveMessage(m_router);
            if (parts.size() == 3 && parts[1].empty())
                handle(parts[0], parts[2]);
        }
    }
}

// Runs on the peer thread. A request is recorded even when it doesn't decode, with parsed and
// innerParsed telling how far it got.
void SandboxHistoryTicker::handle(const std::string& identity, const std::string& body)
{
    HisTickRequest request;
    MarketPROTO::MarketRequest outer;
    request.parsed = outer.ParseFromString(body);
    request.cmdId = outer.cmdid();
    request.clientId = outer.clientid();
    Tick::QueryTickDataRequest inner;
    request.innerParsed = inner.ParseFromString(outer.businessproto());
    request.symbol = inner.symbol();
    request.tradeDate = inner.tradedate();
    request.beginPos = inner.beginpos();
    request.endPos = inner.endpos();
    request.dataSize = inner.datasize();
    request.session = inner.session();
    request.instruction = inner.instruction();
    google::protobuf::UnknownFieldSet fields;
    // An UnknownFieldSet knows no schema, so it lists every field on the wire in order. That tells
    // a field that was sent from one that merely reads as its default.
    if (fields.ParseFromString(outer.businessproto())) {
        for (int i = 0; i < fields.field_count(); ++i)
            request.innerFields.push_back(fields.field(i).number());
    }

    Script script = Script::Answer;
    int value = 0;
    {
        // Recording the request and taking its script happen under one lock, so the nth script
        // after a given moment goes to the nth request after it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        if (!m_scripts.empty()) {
            script = m_scripts.front().first;
            value = m_scripts.front().second;
            m_scripts.pop_front();
        }
    }
    // The script is used up and the request stays recorded; a ROUTER socket may leave a peer
    // unanswered.
    if (script == Script::Silence)
        return;
    std::string reply = answerFor(request, script, value);
    if (script == Script::Delay) {
        // The answer is built now and only its sending waits, so ticks added during the delay are
        // not in it.
        m_pending.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(value), identity,
                             std::move(reply)});
        return;
    }
    sendReply(identity, reply, script == Script::ExtraFrame);
}

void SandboxHistoryTicker::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = std::move(path);
}

// Looks for a stored book first, then the market path, then generates one if allowed. The pointer
// holds only under the lock, and a path book is overwritten by the next call for any path symbol.
std::vector<SandboxTick>* SandboxHistoryTicker::bookLocked(const std::string& symbol)
{
    auto it = m_books.find(symbol);
    if (it == m_books.end() && m_path && m_path->has(symbol)) {
        // The path's day so far, made anew: it always ends now.
        m_pathBook = marketTicks(*m_path, symbol, m_path->now(), 2000);
        return &m_pathBook;
    }
    if (it == m_books.end()) {
        // Without generation, or for an empty symbol, there is no book.
        if (!m_generate || symbol.empty())
            return nullptr;
        const auto base = m_basePrices.find(symbol);
        const double price = base == m_basePrices.end() ? 100.0 : base->second;
        // Stored, so later requests see the same ticks plus those appended since.
        it = m_books.emplace(symbol, generatedBook(symbol, price)).first;
    }
    return &it->second;
}

bool SandboxHistoryTicker::lastTick(const std::string& symbol, SandboxTick& tick)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<SandboxTick>* book = bookLocked(symbol);
    if (!book || book->empty())
        return false;
    tick = book->back();
    return true;
}

// A book is created if the symbol has none, and bookLocked() then finds it and generates nothing.
void SandboxHistoryTicker::appendTick(const std::string& symbol, const SandboxTick& tick)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_path && m_path->has(symbol) && m_books.find(symbol) == m_books.end())
        return;  // the path's book holds every live tick already
    std::vector<SandboxTick>& book = m_books[symbol];
    // With a book ending at seq 2000, tick 2001 is added, while tick 2000 or 1 empties the book
    // and becomes its first.
    if (!book.empty() && tick.seq <= book.back().seq)
        book.clear();
    book.push_back(tick);
}

// Returns copies, so the result may be used after the lock is released. An unknown symbol gives an
// empty list, which is still answered with error code 0.
std::vector<SandboxTick> SandboxHistoryTicker::ticksFor(const HisTickRequest& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::vector<SandboxTick>* found = bookLocked(request.symbol);
    if (!found)
        return {};
    const std::vector<SandboxTick>& book = *found;
    if (request.dataSize > 0) {
        // Asking for 300 of 2000 ticks gives the last 300, still in book order; asking for more
        // than there are gives the whole book.
        const std::size_t n = std::min<std::size_t>(book.size(), static_cast<std::size_t>(request.dataSize));
        return std::vector<SandboxTick>(book.end() - static_cast<std::ptrdiff_t>(n), book.end());
    }
    // Both ends are included; a negative dataSize comes here too.
    std::vector<SandboxTick> range;
    for (const SandboxTick& tick : book) {
        if (tick.seq >= request.beginPos && tick.seq <= request.endPos)
            range.push_back(tick);
    }
    return range;
}

std::string SandboxHistoryTicker::answerFor(const HisTickRequest& request, Script script, int value)
{
    switch (script) {
    case Script::ErrorCode:
        return responseBytes(value, std::string());
    case Script::NoTicks:
        return responseBytes(0, serializeTickList(request.symbol, {}));
    case Script::BadResponse:
        return std::string("\x08\x01\x1a\x7f\x0a", 5);  // errorMsg claims 127 bytes, holds 1
    case Script::BadTickList:
        return responseBytes(0, std::string("\x1a\x40\x0a\x01", 4));  // a tick claims 64 bytes
    case Script::Oversize: {
        // The book's answer with a symbol field padded past the limit, put
        // together by hand: a well-formed message is a concatenation of
        // fields, and this keeps the 10 MiB out of the message classes.
        std::string payload = serializeTickList(request.symbol, ticksFor(request));
        payload += '\x0a';  // field 1 (symbol), length-delimited
        std::size_t length = kOversizeBytes;
        // Writes the length as a protobuf varint, seven bits at a time from the low end, with the
        // top bit set on all but the last byte. 10489856 becomes 80 A0 80 05.
        while (length >= 0x80) {
            payload += static_cast<char>((length & 0x7F) | 0x80);
            length >>= 7;
        }
        payload += static_cast<char>(length);
        payload.append(kOversizeBytes, 'x');
        return responseBytes(0, payload);
    }
    case Script::Answer:
    case Script::Delay:
    case Script::Silence:
    case Script::ExtraFrame:
        break;
    }
    return responseBytes(0, serializeTickList(request.symbol, ticksFor(request)));
}

// The ROUTER socket uses up the first frame to choose the peer; the empty frame is the delimiter a
// REQ socket expects before the body. Peer thread only.
void SandboxHistoryTicker::sendReply(const std::string& identity, const std::string& reply, bool extraFrame)
{
    zmq_send(m_router, identity.data(), identity.size(), ZMQ_SNDMORE);
    zmq_send(m_router, nullptr, 0, ZMQ_SNDMORE);
    zmq_send(m_router, reply.data(), reply.size(), extraFrame ? ZMQ_SNDMORE : 0);
    if (extraFrame)
        zmq_send(m_router, reply.data(), reply.size(), 0);
    ++m_answered;
}

} // namespace sandbox
