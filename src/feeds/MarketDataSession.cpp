/*
 * Turns the quote client's callbacks into the system's records and keeps the counted subscriptions
 * that outlive any one client. A definition record creates a symbol's cache entry; quote lines
 * then update that entry in place, and trades are judged against its prices, so both are dropped
 * until a definition has come. Each finished record leaves through a publish method, as a signal
 * and to the worker if there is one. Connecting, subscribing and tearing down share one mutex over
 * the client pointer and the subscription map. The caches have no lock and rely on the data
 * callbacks running on a single thread.
 */
#include "MarketDataSession.h"

#include <QDate>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QStringList>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "LogModule.h"
#include "LogThread.h"
#include "MarketDataThread.h"
#include "NnsMdSubscribe.h"

namespace {

// Prices are doubles, so they are compared with this margin: a value below it counts as absent,
// and two prices closer together than this count as equal.
constexpr double kEpsilon = 1e-9;

// Guards the emitter below, which is shared by all sessions: it may be set on one thread while a
// client's event-loop thread reads it.
std::mutex g_emitterMutex;
MarketDataSession::StatusEmitter g_statusEmitter;

// Needs a non-null text. The length search stops after 4096 bytes, so a longer text is cut there.
QString latin1(const char* text)
{
    return QString::fromLatin1(text, int(strnlen(text, 4096)));
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text, int(strnlen(text, 4096)));
}

// The same text as utf8(), written into `to`'s own buffer when nobody else
// holds it and it is long enough: a text that changes with every line then
// costs no allocation. Anything but plain ASCII takes the decoder.
void assignUtf8(QString& to, const char* text)
{
    // An empty text fails the test below and goes through the decoder too, which replaces the old
    // content with an empty string.
    const qsizetype length = qsizetype(strnlen(text, 4096));
    // If a published copy still shares the buffer, isDetached() is false and a new string is made,
    // so that copy keeps its old text. The capacity test makes sure the resize below does not
    // reallocate.
    bool ascii = length > 0 && !to.isNull() && to.isDetached() && to.capacity() >= length;
    for (qsizetype i = 0; ascii && i < length; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (!ascii) {
        to = QString::fromUtf8(text, length);
        return;
    }
    to.resize(length);
    QChar* out = to.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(text[i]);
}

// A zero-filled 31-byte buffer with the symbol's 8-bit text, as the client takes it.
struct SymbolBuffer
{
    // `list` points into this same object, so a buffer must be built where it is used: a copy's
    // list would still point at the original's text. At most 30 bytes are copied, which leaves the
    // last zero of `text` as the terminator.
    explicit SymbolBuffer(const QString& symbol)
    {
        const QByteArray bytes = symbol.toLatin1();
        std::memcpy(text, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), sizeof text - 1)));
        list[0] = text;
    }
    char text[31] = {};
    char* list[1] = {};
};

// The field need not end in a NUL: it is read no further than its size.
QVector<ProducMaster::BrokerInfo> brokersOf(std::string_view text)
{
    QVector<ProducMaster::BrokerInfo> out;
    const QString all = QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (all.isEmpty())
        return out;
    // Empty pieces inside the text are kept, as each position in the queue counts: "12,,34,"
    // splits into four pieces, loses the last one, and gives three entries with an empty one in
    // the middle.
    QStringList pieces = all.split(QLatin1Char(','));
    if (pieces.last().isEmpty())
        pieces.removeLast();  // a trailing separator gives no piece
    out.reserve(pieces.size());
    for (const QString& piece : pieces) {
        ProducMaster::BrokerInfo b;
        b.brokerNo = piece;
        out.append(b);
    }
    return out;
}

// Rebuilds a queue only when its text differs from the one it was last made from. `seen` and
// `queue` must change together, or a later equal text would keep a queue that does not belong to
// it. Both start out empty, so an empty first text rightly leaves the queue empty.
void refreshBrokers(QVector<ProducMaster::BrokerInfo>& queue, std::string& seen, const char* text, size_t capacity)
{
    const std::string_view now(text, strnlen(text, capacity));
    if (now == seen)
        return;
    seen.assign(now);
    queue = brokersOf(now);
}

// Reads comma-separated orders whose fields are separated by colons; the second is the quantity
// and the third the price. "1:500:10.25:3" gives quantity 500 at price 10.25. The text may fill
// its whole buffer without a NUL, so `capacity` bounds the read.
QVector<market_quote::OrderDepthItem> depthOf(const char* text, int capacity)
{
    QVector<market_quote::OrderDepthItem> out;
    const QString all = QString::fromLatin1(text, int(strnlen(text, size_t(capacity))));
    const QStringList pieces = all.split(QLatin1Char(','), Qt::SkipEmptyParts);
    out.reserve(pieces.size());
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // Empty fields were skipped by the split, which would shift the later ones to the left.
        // "1::10.25:3" has only three parts left and is dropped here, rather than read with its
        // price as the quantity.
        if (parts.size() < 4)
            continue;
        market_quote::OrderDepthItem item;
        item.quantity = parts.at(1).toInt();  // 0 when it does not convert
        item.price = parts.at(2).toDouble();
        out.append(item);
    }
    return out;
}

} // namespace

// One emitter serves every session, and an empty one restores the worker's own signal. A status
// report already under way works on its own copy, so the previous emitter may still be running
// when this returns.
void MarketDataSession::setStatusEmitter(StatusEmitter emitter)
{
    std::lock_guard<std::mutex> lock(g_emitterMutex);
    g_statusEmitter = std::move(emitter);
}

MarketDataSession::MarketDataSession(MarketDataThread* owner)
    : m_owner(owner), m_subscriptionLock(new QMutex()), m_subscriptions(new QMap<QString, int>())
{
    // Qt owns the codecs, so they are never deleted here. A codec that Qt does not offer is null,
    // and onStatic then leaves the name in question empty.
    m_big5 = QTextCodec::codecForName("big5");
    m_gb = QTextCodec::codecForName("gb2312");
}

MarketDataSession::~MarketDataSession()
{
    // Must run before the lock is taken below, because clearSub takes the same non-recursive
    // mutex, and before the client is deleted, because it sends the unsubscriptions through it.
    clearSub();
    {
        // The inner block releases the mutex before it is itself deleted further down; the locker
        // would otherwise unlock freed memory.
        QMutexLocker lock(m_subscriptionLock);
        delete m_api;
        m_api = nullptr;
    }
    delete m_subscriptionLock;
    delete m_subscriptions;
}

void MarketDataSession::setClientOptions(const NnsMdOptions& options)
{
    m_options = options;
}

QMap<QString, int> MarketDataSession::subscriptionCounts() const
{
    // The copy is made under the lock, so the caller gets a consistent picture that later
    // subscriptions do not alter.
    QMutexLocker lock(m_subscriptionLock);
    return *m_subscriptions;
}

void MarketDataSession::outConnectNnssSlot(QString strIp, int nPort)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] start CreateNnsMdApi."));
    m_serverIp = strIp;
    m_serverPort = quint16(nPort);
    NnsMdServerInfo server;
    const QByteArray ip = strIp.toLatin1().left(15);
    std::memcpy(server.ip, ip.constData(), size_t(ip.size()));
    server.port = m_serverPort;
    {
        // The old client goes and the new one comes under the lock, so a
        // subscription from another thread never reaches a freed client; the
        // new client gets every symbol the session holds, or quotes would
        // stop for every symbol on screen.
        QMutexLocker lock(m_subscriptionLock);
        // On the first connect the pointer is null and the delete does nothing. On later ones the
        // old client is gone before its successor exists, so the two never report to this session
        // at the same time.
        delete m_api;
        m_api = CreateNnsMdApi(m_options);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] start ConnectServer"));
        m_api->ConnectServer(&server, this);
        // The held symbols are subscribed straight after ConnectServer, without waiting for
        // OnConnected. Each is sent once, however high its count, since the count only tells how
        // many callers here want it.
        for (auto it = m_subscriptions->cbegin(); it != m_subscriptions->cend(); ++it) {
            if (it.value() > 0) {
                SymbolBuffer buffer(it.key());
                m_api->Subscribe(buffer.list, 1);
            }
        }
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] connect quote server ip(%1) prot(%2)")
                                     .arg(m_serverIp)
                                     .arg(m_serverPort));
    // No sleep on the calling (GUI) thread: the time-out alone waits.
    QTimer::singleShot(kConnectTimeoutMs, Qt::PreciseTimer, this, [this] {
        // The time-out only reports: it neither stops nor replaces the client, so OnConnected may
        // still come later and emit true. With `this` as the timer's context, the check is dropped
        // if the session is destroyed first.
        const bool connected = isConnected();
        LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] timeout:%1").arg(connected ? 1 : 0));
        if (!connected)
            emit connectQuoteSignal(false);
    });
}

bool MarketDataSession::sendable(const QString& symbol)
{
    // Tests the Latin-1 bytes, the same form that SymbolBuffer hands to the client.
    return NnsMdSubMgr::acceptable(symbol.toLatin1().toStdString());
}

// Counts the callers of a symbol, and only the first one causes a Subscribe. Two calls followed by
// two of unsubMarketData send one Subscribe at the first and one UnSubscribe at the last. The
// length limit of 30 matches the 31-byte SymbolBuffer with its terminator, so an accepted symbol
// is never cut.
bool MarketDataSession::subMarketData(const QString& symbol)
{
    if (symbol.isEmpty() || symbol.size() > kMaxSymbolLength)
        return false;
    if (!sendable(symbol)) {
        // The refused symbol is percent-encoded because it may hold line breaks or other
        // characters that would garble the log.
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[MarketDataSession] subscription refused, symbol:%1")
                      .arg(QString::fromLatin1(symbol.toUtf8().toPercentEncoding())));
        return false;
    }
    QMutexLocker lock(m_subscriptionLock);
    auto it = m_subscriptions->find(symbol);
    if (it == m_subscriptions->end()) {
        m_subscriptions->insert(symbol, 1);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] subscription data, symbol:%1").arg(symbol));
        // Without a client yet (the connect is still queued to the worker's
        // thread) the symbol is only held: the connect sends every held one.
        if (m_api) {
            SymbolBuffer buffer(symbol);
            m_api->Subscribe(buffer.list, 1);
        }
    } else {
        ++it.value();
    }
    return true;
}

// Gives back one subscription. A symbol that is not held also returns true, so a surplus call does
// no harm; only a symbol that is too long returns false.
bool MarketDataSession::unsubMarketData(const QString& symbol)
{
    if (symbol.size() > kMaxSymbolLength)
        return false;
    QMutexLocker lock(m_subscriptionLock);
    auto it = m_subscriptions->find(symbol);
    if (it != m_subscriptions->end()) {
        if (--it.value() <= 0) {
            // The iterator is invalid from here on, so the lines below use the caller's `symbol`.
            m_subscriptions->erase(it);
            LOG_INFO(LogModule::SESSION,
                     QStringLiteral("[MarketDataSession]  unsubscription data, symbol:%1.").arg(symbol));
            if (m_api) {
                SymbolBuffer buffer(symbol);
                m_api->UnSubscribe(buffer.list, 1);
            }
        }
    }
    return true;
}

// Drops every symbol whatever its count, so callers that still count on a subscription lose it.
// Their later unsubMarketData calls find nothing and return true. Takes the subscription lock
// itself and must not be called with it held.
bool MarketDataSession::clearSub()
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession]  clear subscription."));
    QMutexLocker lock(m_subscriptionLock);
    for (auto it = m_subscriptions->cbegin(); it != m_subscriptions->cend(); ++it) {
        if (it.value() > 0 && m_api) {
            SymbolBuffer buffer(it.key());
            m_api->UnSubscribe(buffer.list, 1);
        }
    }
    *m_subscriptions = QMap<QString, int>();
    return true;
}

void MarketDataSession::emitStatus(bool connected)
{
    StatusEmitter emitter;
    {
        // Only the copy is made under the lock. The emitter runs after it is released, so it may
        // call setStatusEmitter itself without a deadlock.
        std::lock_guard<std::mutex> lock(g_emitterMutex);
        emitter = g_statusEmitter;
    }
    if (emitter)
        emitter(m_owner, connected);
    else if (m_owner)
        emit m_owner->quoteServerStatusChange_signal(connected);
}

void MarketDataSession::OnConnected()
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] OnConnected."));
    // Stored before anything is emitted, so a listener that asks isConnected() in its handler
    // already sees the new state.
    m_connected.store(true, std::memory_order_release);
    emitStatus(true);
    emit connectQuoteSignal(true);
}

void MarketDataSession::OnDisconnected(int)
{
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] OnDisconnected."));
    m_connected.store(false, std::memory_order_release);
    // A lost connection is reported through the status path alone; connectQuoteSignal(false) comes
    // only from the connect time-out.
    emitStatus(false);
}

// The later rules win: a filled fid3208 turns the type into 10, but an fid3525 of 3, 11 or 15
// replaces even that with 4, 9 or 8. A record with securityType 1, a filled fid3208 and fid3525 of
// 11 therefore gives 9.
int MarketDataSession::productTypeOf(const NnsMdStaticInfo& s)
{
    int type = s.securityType;
    if (s.fid3208[0] != '\0')
        type = 10;
    switch (s.fid3525) {
    case 3: type = 4; break;
    case 11: type = 9; break;
    case 15: type = 8; break;
    default: break;
    }
    return type;
}

void MarketDataSession::OnRtnStock(NnsMdStock* stock)
{
    if (!stock)
        return;
    // The definition goes first: a record that carries both parts then has its cache entry,
    // product type and previous close ready when onQuote needs them. The other way round, a new
    // symbol's first quote would be dropped.
    if ((stock->changeFlags & NnsMdChange::Static) && stock->staticInfo)
        onStatic(*stock->staticInfo);
    if ((stock->changeFlags & NnsMdChange::Quote) && stock->quoteInfo)
        onQuote(*stock->quoteInfo);
}

void MarketDataSession::onStatic(const NnsMdStaticInfo& s)
{
    const QString symbol = latin1(s.symbol);
    // Creates the entry at the first definition and finds the same one at a repeated definition,
    // so quote values received in between are kept.
    CacheEntry& entry = m_quoteCache[symbol];
    // The map's entries stay where they are (it is never copied nor erased
    // from), so the index may point at them.
    m_quoteIndex[std::string(s.symbol, strnlen(s.symbol, 4096))] = &entry;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataSession] OnRtnStock SECDEF_UPDATED symbol(%1).").arg(symbol));
    const int type = productTypeOf(s);
    entry.productType = type;
    entry.symbol = symbol;
    market_quote::SecurityInfo& info = entry.info;
    market_quote::BaseQuotData& quote = entry.quote;
    info.symbol = quote.symbol = symbol;
    info.prod_type = quote.securityType = type;

    // The name fields are arrays that may be full to the last byte without a NUL, so their size
    // bounds the length.
    const int big5Length = int(strnlen(s.nameBig5, sizeof s.nameBig5));
    info.chi_name = big5Length == 0 || !m_big5 ? QString() : m_big5->toUnicode(s.nameBig5, big5Length);
    const int gbLength = int(strnlen(s.nameGb, sizeof s.nameGb));
    info.gb_name = gbLength == 0 || !m_gb ? QString() : m_gb->toUnicode(s.nameGb, gbLength);
    info.short_name = latin1(s.name);
    info.lot_size = s.fid24;
    info.contract_size = s.fid504;
    // Without a multiplier from the feed, type 1 counts single units and other types fall back on
    // the contract size set just above.
    info.contract_multiplier = s.fid560 < kEpsilon ? (type == 1 ? 1.0 : info.contract_size) : s.fid560;
    // A text in another format, or an empty one, gives an invalid QDate rather than an error.
    info.maturity_date = QDate::fromString(latin1(s.dateText), QStringLiteral("yyyy-MM-dd"));
    info.strike_price = s.fid27;
    info.put_call = qint8(s.fid28);
    info.currency = utf8(s.fid141);
    info.exchange = latin1(s.fid20);
    info.series = latin1(s.fid23);
    info.leg_count = s.fid542;
    info.spread_code = utf8(s.fid73);

    quote.definitionPrice = s.fid133;
    quote.previousClose = s.preClose;
    quote.definitionValue = s.fid137;
    quote.previousOpenInterest = s.prevOpenInterest;
    // A repeated definition may bring a new previous close after quotes have arrived, so the
    // change is worked out again here. With a last price of 51 and a previous close of 50 the
    // change is 1 and the ratio 0.02. Records with two or more legs get no change.
    if (quote.lastPrice > kEpsilon && quote.previousClose > kEpsilon && info.leg_count < 2) {
        quote.hasChange = true;
        quote.change = quote.lastPrice - quote.previousClose;
        quote.changeRatio = quote.change / quote.previousClose;
    }
    // Without a previous open interest the feed's own figure is used; otherwise the difference
    // counts, so 1200 now against 1000 before gives 200.
    if (type == 2)
        quote.openInterestChange = quote.previousOpenInterest == 0 ? quote.feedOpenInterestChange
                                                                   : quote.openInterest - quote.previousOpenInterest;
    publishSecurityInfo(symbol, info);
    publishSnapshot(symbol, quote);
}

void MarketDataSession::onQuote(const NnsMdQuoteInfo& q)
{
    // Found by the feed's own bytes: no text is made for the look-up.
    m_symbolKey.assign(q.symbol, strnlen(q.symbol, 4096));
    const auto found = m_quoteIndex.find(m_symbolKey);
    if (found == m_quoteIndex.end())
        return;  // no definition yet
    CacheEntry& entry = *found->second;
    const QString& symbol = entry.symbol;
    const market_quote::SecurityInfo& info = entry.info;
    market_quote::BaseQuotData& quote = entry.quote;
    quote.symbol = symbol;
    quote.highPrice = q.highPrice;
    quote.lowPrice = q.lowPrice;
    quote.volume = q.volume;
    quote.turnover = q.turnover;
    quote.openInterest = q.openInterest;
    quote.feedOpenInterestChange = q.openInterestChange;
    // The previous close comes from the definition, and the tests keep it and the volume from
    // being a zero divisor. A high of 52 and a low of 49 on a close of 50 give an amplitude of
    // 0.06.
    switch (entry.productType) {
    case 1:
        if (quote.previousClose > kEpsilon)
            quote.amplitude = (quote.highPrice - quote.lowPrice) / quote.previousClose;
        if (double(quote.volume) > kEpsilon)
            quote.averagePrice = quote.turnover / double(quote.volume);
        break;
    case 2:
        quote.openInterestChange = quote.previousOpenInterest == 0 ? q.openInterestChange
                                                                   : q.openInterest - quote.previousOpenInterest;
        break;
    case 10:
        if (quote.previousClose > kEpsilon)
            quote.amplitude = (quote.highPrice - quote.lowPrice) / quote.previousClose;
        break;
    default:
        break;
    }
    quote.impliedVolatility = q.fid171;
    quote.optionValue1 = q.fid511;
    quote.optionValue2 = q.fid516;
    quote.optionValue3 = q.fid517;
    quote.optionValue4 = q.fid515;
    quote.optionValue5 = q.fid518;
    quote.outstandingQuantity = q.fid3202;
    quote.outstandingRatio = q.fid701;
    quote.warrantDelta = q.fid600;
    // An unchanged queue text keeps the queue made from it: no parsing, and
    // the centre sees the same queue and has nothing to name again.
    refreshBrokers(quote.bidBrokers, entry.bidBrokerText, q.bidBrokers, sizeof q.bidBrokers);
    refreshBrokers(quote.askBrokers, entry.askBrokerText, q.askBrokers, sizeof q.askBrokers);

    // SEHK securities carry the best price in every level; the market data
    // centre spreads them over the tick ladder.
    const int t = entry.productType;
    const bool sehkLadder = info.exchange == QLatin1String("SEHK")
                            && (t == 1 || t == 4 || t == 6 || t == 7 || t == 8 || t == 9);
    // Written in place: once the centre has let go of the last ones, no
    // allocation.
    QVector<market_quote::LevelItem>& bids = quote.levelQuot.bidLevels;
    QVector<market_quote::LevelItem>& asks = quote.levelQuot.askLevels;
    // Both sides always have exactly ten levels after a quote line, so the loop may index them
    // freely. If a published copy still shares the vector, Qt detaches it at the first change and
    // the copy stays as it was.
    bids.resize(10);
    asks.resize(10);
    for (int i = 0; i < 10; ++i) {
        bids[i].price = sehkLadder ? q.bidPrice[0] : q.bidPrice[i];
        bids[i].volume = int(uint32_t(uint64_t(q.bidVolume[i])));
        bids[i].orderCount = q.bidCount[i];
        asks[i].price = sehkLadder ? q.askPrice[0] : q.askPrice[i];
        asks[i].volume = int(uint32_t(uint64_t(q.askVolume[i])));
        asks[i].orderCount = q.askCount[i];
    }

    quote.lastPrice = q.lastPrice;
    // Before the first trade the previous close stands in as the last price, so a close of 50
    // shows a price of 50 with a change of 0. Records with two or more legs keep what the feed
    // sent.
    if (quote.lastPrice < kEpsilon && info.leg_count < 2)
        quote.lastPrice = quote.previousClose;
    if (quote.lastPrice > kEpsilon) {
        quote.hasPrice = true;
        if (quote.previousClose > kEpsilon && info.leg_count < 2) {
            quote.hasChange = true;
            quote.change = quote.lastPrice - quote.previousClose;
            quote.changeRatio = quote.change / quote.previousClose;
        } else {
            quote.hasChange = false;
        }
    } else {
        // For records with two or more legs a price of zero or below is a real price, as a
        // difference between legs can be; for others it means there is none.
        quote.hasPrice = info.leg_count >= 2;
        quote.hasChange = false;
    }
    assignUtf8(quote.quoteText, q.timeText);
    publishSnapshot(quote.symbol, quote);
}

void MarketDataSession::OnRtnTicker(NnsMdTickerHistory* history)
{
    if (!history || !history->recent[0])
        return;
    // The cast is unchecked: this callback must be given NnsMdNumTicker records and OnRtnTickerEx
    // NnsMdTicker records. Only the latter passes no trade flag, hence its 0.
    const auto* t = static_cast<const NnsMdNumTicker*>(history->recent[0]);
    onTicker(latin1(history->symbol), t->tradePrice, t->tradeQty, t->tradeTime, t->tradeFlag);
}

void MarketDataSession::OnRtnTickerEx(NnsMdTickerHistory* history)
{
    if (!history || !history->recent[0])
        return;
    const auto* t = static_cast<const NnsMdTicker*>(history->recent[0]);
    onTicker(latin1(history->symbol), t->tradePrice, t->tradeQty, t->tradeTime, 0);
}

void MarketDataSession::onTicker(const QString& symbol, double price, qint64 qty, const std::string& time, char flag)
{
    // Numbers each symbol's trades from 1000000 upwards. The number is taken before the cache
    // look-up, so a trade dropped for want of a definition still uses one up.
    auto seq = m_tickerSeq.find(symbol);
    if (seq == m_tickerSeq.end())
        seq = m_tickerSeq.insert(symbol, 1000000);
    else
        ++seq.value();
    market_quote::TradeTickerItem item;
    item.symbol = symbol;
    item.timeText = QString::fromUtf8(time.data(), int(time.size()));
    item.price = price;
    item.volume = double(qty);
    item.tickType = flag;
    item.sequence = qint64(seq.value());
    auto found = m_quoteCache.constFind(symbol);
    if (found == m_quoteCache.cend())
        return;
    const market_quote::BaseQuotData& quote = found.value().quote;
    const auto& bids = quote.levelQuot.bidLevels;
    const auto& asks = quote.levelQuot.askLevels;
    // A trade at or below the best bid gets side 1, one at or above the best ask side 2, and one
    // in between keeps the default. With 10.0 bid and 10.2 asked, 10.0 gives 1, 10.2 gives 2 and
    // 10.1 neither. Before the first quote line both sides are empty and no side is set.
    if (!bids.isEmpty() && price - bids.first().price < kEpsilon)
        item.tradeSide = 1;
    else if (!asks.isEmpty() && price - asks.first().price > -kEpsilon)
        item.tradeSide = 2;
    // The direction is measured against the previous close, not the trade before: 2 is above it, 1
    // below, and an equal price keeps the default.
    if (price - quote.previousClose > kEpsilon)
        item.changeDirection = 2;
    else if (price - quote.previousClose < -kEpsilon)
        item.changeDirection = 1;
    publishTicker(QStringLiteral("sub"), symbol, QVariant::fromValue(item));
}

// Key-value records are dropped; nothing is cached or published from them.
void MarketDataSession::OnRtnKeyValue(std::string, std::string) {}

// Takes ownership of the record and deletes it, so the caller must not use it afterwards.
void MarketDataSession::OnRtnOrderDepth(NnsMdOrderDepth* record)
{
    if (!record)
        return;
    market_quote::OrderDepthData depth;
    depth.bids = depthOf(record->bids(), NnsMdOrderDepth::kSideBytes);
    depth.asks = depthOf(record->asks(), NnsMdOrderDepth::kSideBytes);
    // Best price first on each side: bids fall and asks rise. The sort is stable, so orders at the
    // same price keep the sequence the feed gave them.
    std::stable_sort(depth.bids.begin(), depth.bids.end(),
                     [](const market_quote::OrderDepthItem& a, const market_quote::OrderDepthItem& b) {
                         return a.price > b.price;
                     });
    std::stable_sort(depth.asks.begin(), depth.asks.end(),
                     [](const market_quote::OrderDepthItem& a, const market_quote::OrderDepthItem& b) {
                         return a.price < b.price;
                     });
    // Copied out before the delete, as the text lives inside the record.
    const QString symbol = utf8(record->symbol);
    delete record;
    publishOrderDepth(symbol, depth);
}

bool MarketDataSession::EveryQuoteLine() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MarketDataSession::securityData_signal);
    // The order matters: the worker is asked only after the null test. A session without a worker
    // gets every line, since no mailbox keeps the latest one for it.
    return isSignalConnected(signal) || !m_owner || m_owner->everySnapshotListened();
}

void MarketDataSession::OnParsedLines()
{
    if (m_owner)
        m_owner->handOver();
}

// Each record goes to the session's own signal (for a listener of the
// session alone) and to the worker, which hands it to the market data
// centre and its listeners.
void MarketDataSession::publishSecurityInfo(const QString& symbol, const market_quote::SecurityInfo& info)
{
    emit securityInfo_signal(symbol, info);
    if (m_owner)
        m_owner->deliverSecurityInfo(symbol, info);
}

void MarketDataSession::publishSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote)
{
    // The signal takes its arguments by value, so a queued listener holds its own snapshot and not
    // the cache entry, which the next quote line overwrites.
    emit securityData_signal(symbol, quote);
    if (m_owner)
        m_owner->deliverSnapshot(symbol, quote);
}

void MarketDataSession::publishTicker(const QString& flag, const QString& symbol, const QVariant& item)
{
    emit ticker_signal(flag, symbol, item);
    if (m_owner)
        m_owner->deliverTicker(flag, symbol, item);
}

void MarketDataSession::publishOrderDepth(const QString& symbol, const market_quote::OrderDepthData& depth)
{
    emit orderDepthData_signal(symbol, depth);
    if (m_owner)
        m_owner->deliverOrderDepth(symbol, depth);
}
