/*
 * Decodes one feed line at a time into records kept per symbol and reports them through NnsMdSpi.
 * ParseMessage splits off the type and the topic and picks a decoder by the topic; the decoder
 * walks the "id|value" pairs of the rest. Quote entries persist, so a field missing from a line
 * keeps its earlier value, while each ticker line makes a new record. Quotes may be held to merge
 * several lines, and FlushHeldQuotes runs before every other callback to keep the order. The
 * decoders share the field parser and lookup buffers, so lines must be parsed one after another.
 */
#include "NnsMdParser.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "LogModule.h"
#include "LogThread.h"
#include "NnsMdNumber.h"

namespace {

inline bool isLead(char c)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and the
    // comparison would fail.
    return static_cast<unsigned char>(c) >= 0x80;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool startsWith(const char* text, int length, const char* prefix)
{
    const int n = int(std::strlen(prefix));
    return length >= n && std::memcmp(text, prefix, size_t(n)) == 0;
}

QString latin1(const char* text, int length)
{
    // Latin-1 gives every byte a character, so bytes in any of the feed's encodings can be logged
    // without a conversion error.
    return QString::fromLatin1(text, length);
}

void logDropped(const char* what, const char* text, int length)
{
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdParser] ParseMessage, %1 longer than %2 bytes, line dropped: %3.")
                                      .arg(QLatin1String(what))
                                      .arg(NnsMdParser::kSymbolBytes - 1)
                                      .arg(latin1(text, length)));
}

} // namespace

namespace {

// Offset of the first byte equal to d in [from, length) with the two-byte
// rule, or -1. Eight bytes at a time while they hold neither d nor a lead
// byte (most fields are plain ASCII), one at a time otherwise.
inline int findByte(const char* line, int from, int length, char d)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    // The multiplication copies d into all eight bytes: '|' is 0x7C, which gives
    // 0x7C7C7C7C7C7C7C7C.
    const uint64_t pattern = kOnes * static_cast<unsigned char>(d);
    int i = from;
    while (i < length) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // A whole word is read only while eight bytes remain, so nothing past the line is touched;
        // the last few bytes take the slow path. Counting trailing zeros finds the first byte of
        // the line only on a little-endian machine, hence the condition around this block.
        if (i + 8 <= length) {
            uint64_t word;
            std::memcpy(&word, line + i, sizeof word);
            // The XOR turns bytes equal to d into zero, and the next step sets the high bit of
            // zero bytes. A borrow can mark a wrong byte only above a true match, so the lowest
            // mark is right.
            const uint64_t x = word ^ pattern;
            // The lowest set bit of each mask is the first byte equal to d
            // and the first lead byte, in line order.
            const uint64_t match = (x - kOnes) & ~x & kHigh;
            const uint64_t lead = word & kHigh;
            if (lead == 0) {
                if (match)
                    return i + __builtin_ctzll(match) / 8;
                i += 8;
                continue;
            }
            // A match counts only in front of the first lead byte. Behind it, the same value may
            // be the second half of a character: Big5 allows 0x7C, the code of '|', as a second
            // byte.
            const int firstLead = __builtin_ctzll(lead) / 8;
            if (match && __builtin_ctzll(match) / 8 < firstLead)
                return i + __builtin_ctzll(match) / 8;
            i += firstLead + 2;  // the lead byte and the byte it owns
            continue;
        }
#endif
        const char c = line[i];
        if (c == d)
            return i;
        // A lead byte at the very end moves i past length, which ends the loop with no match.
        i += isLead(c) ? 2 : 1;
    }
    return -1;
}

} // namespace

int nnsFindSeparator(const char* line, int from, int length)
{
    return findByte(line, from, length, '|');
}

// Stores a value in a fixed member, cut to capacity - 1 bytes without splitting a two-byte
// character. The member must be all zero before its first use, because later calls clear only as
// far as the previous text reached.
void nnsCopyText(char* destination, int capacity, const char* text, int length)
{
    // Every byte after a member's text is zero, so clearing up to the end of
    // the previous text clears the whole member.
    const int previous = int(strnlen(destination, size_t(capacity)));
    int limit = capacity - 1 < length ? capacity - 1 : length;
    // Nothing after a NUL of the value is ever read: it is not copied either.
    if (const void* nul = std::memchr(text, '\0', size_t(limit > 0 ? limit : 0)))
        limit = int(static_cast<const char*>(nul) - text);
    int i = 0;
    for (uint64_t word; i + 8 <= limit; i += 8) {  // plain ASCII, eight bytes at a time
        std::memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < limit) {
        if (isLead(text[i])) {
            // With capacity 8, six letters and one two-byte character, the limit is 7; the
            // character at index 6 would need 8 bytes, so the copy stops at 6.
            if (i + 2 > limit)
                break;
            i += 2;
        } else {
            ++i;
        }
    }
    std::memcpy(destination, text, size_t(i));
    // When "HI" replaces "HELLO", previous is 5 and i is 2, so bytes 2 to 5 are cleared. When the
    // new text is longer, everything behind it is zero already and one terminator is enough.
    if (previous >= i)
        std::memset(destination + i, 0, size_t(previous - i + (previous < capacity ? 1 : 0)));
    else
        destination[i] = '\0';
}

// ---- NnsLineParse --------------------------------------------------------

NnsLineParse::NnsLineParse(const char* line, int length, const char* delimiter)
    : m_line(line), m_pos(0), m_len(length), m_delimiter(delimiter)
{
}

// Points the parser at a new line without copying it, so the text must stay alive and unchanged
// while tokens are taken. An empty line starts in the ended state.
void NnsLineParse::Reset(const char* line, int length)
{
    m_line = line;
    m_len = length;
    m_pos = length == 0 ? -1 : 0;
}

int NnsLineParse::findDelimiter(int from) const
{
    const int dlen = int(m_delimiter.size());
    // Both parsers made in the constructor have a one-byte delimiter and take this faster search;
    // the loop below serves longer ones.
    if (dlen == 1)
        return findByte(m_line, from, m_len, m_delimiter[0]);
    for (int i = from; i < m_len;) {
        if (isLead(m_line[i])) {
            i += 2;
            continue;
        }
        if (i + dlen <= m_len && std::memcmp(m_line + i, m_delimiter.data(), size_t(dlen)) == 0)
            return i;
        ++i;
    }
    return -1;
}

// Gives the next token as a pointer into the line, without a terminator, and returns its length: 0
// for an empty token, negative at the end. "3|25.5|" yields lengths 1 and 4, then -1, because a
// delimiter at the end opens no further token.
int NnsLineParse::NextSpan(const char** token, int capacity)
{
    if (m_pos < 0)
        return m_pos;
    if (m_pos >= m_len) {
        m_pos = -1;
        return -1;
    }
    const int d = findDelimiter(m_pos);
    if (d >= 0) {
        const int k = d - m_pos;
        // A token over the capacity leaves the position where it is, so asking again with the same
        // capacity fails again; the callers take it as the end of the line.
        if (k > capacity)
            return -1;
        *token = m_line + m_pos;
        m_pos = d + int(m_delimiter.size());
        return k;
    }
    const int k = m_len - m_pos;
    if (k > capacity)
        return -1;
    *token = m_line + m_pos;
    m_pos = -1;
    return k;
}

int NnsLineParse::NextCopy(char* destination, int capacity)
{
    const char* token = nullptr;
    const int k = NextSpan(&token, capacity);
    if (k > 0)
        std::memcpy(destination, token, size_t(k));
    return k;
}

// Copies the next token without writing a terminator. A token followed by a delimiter may have at
// most capacity - 1 bytes, so a destination zeroed beforehand stays terminated; a longer one ends
// the parse. The last token of a text without a closing delimiter goes through NextCopy, which
// allows the full capacity.
int NnsLineParse::Next(char* destination, int capacity)
{
    if (m_pos < 0)
        return m_pos;
    if (m_pos >= m_len)
        return -1;
    const int d = findDelimiter(m_pos);
    if (d >= 0) {
        const int k = d - m_pos;
        if (k > capacity - 1) {
            m_pos = -1;
            return -1;
        }
        std::memcpy(destination, m_line + m_pos, size_t(k));
        m_pos = d + int(m_delimiter.size());
        return k;
    }
    return NextCopy(destination, capacity);
}

// ---- NnsMdParser ---------------------------------------------------------

void NnsMdParser::StockDeleter::operator()(NnsMdStock* s) const
{
    // The entry holds its two parts by plain pointers and has no destructor, so they are freed
    // here before it.
    delete s->staticInfo;
    delete s->quoteInfo;
    delete s;
}

void NnsMdParser::NumHistoryDeleter::operator()(NnsMdTickerHistory* h) const
{
    // The slots are void pointers and the records contain a std::string, so each must be deleted
    // as its real type. Slots not yet filled are null, which delete accepts.
    for (void* r : h->recent)
        delete static_cast<NnsMdNumTicker*>(r);
    delete h;
}

void NnsMdParser::HistoryDeleter::operator()(NnsMdTickerHistory* h) const
{
    for (void* r : h->recent)
        delete static_cast<NnsMdTicker*>(r);
    delete h;
}

// The receiver may be null: lines are then still decoded into the tables, and each callback is
// skipped.
NnsMdParser::NnsMdParser(NnsMdSpi* spi)
    : m_spi(spi), m_fieldParser(nullptr, 0, "|"), m_listParser(nullptr, 0, " ")
{
}

NnsMdParser::~NnsMdParser() = default;

// Looks a symbol up without creating an entry; null means that no quote line of it has been
// decoded.
const NnsMdStock* NnsMdParser::stock(const std::string& symbol) const
{
    auto it = m_stocks.find(symbol);
    return it == m_stocks.end() ? nullptr : it->second.get();
}

// The flag picks the table and with it the type behind the recent pointers: NnsMdNumTicker when
// numeric, NnsMdTicker otherwise.
const NnsMdTickerHistory* NnsMdParser::tickerHistory(const std::string& symbol, bool numeric) const
{
    if (numeric) {
        auto it = m_numTickers.find(symbol);
        return it == m_numTickers.end() ? nullptr : it->second.get();
    }
    auto it = m_tickers.find(symbol);
    return it == m_tickers.end() ? nullptr : it->second.get();
}

void NnsMdParser::LoadUnderlyerList()
{
    // A relative name, so the file is looked for in the working directory of the process.
    LoadUnderlyerList("UnderlyerList.csv");
}

void NnsMdParser::LoadUnderlyerList(const std::string& path)
{
    // Set before the file is opened: even when it is missing, ParseMessage must go on to accept
    // quote topics that begin with a letter.
    m_underlyersLoaded = true;
    std::ifstream in(path, std::ios::in);
    if (!in) {
        // Optional: no installation ships it and no decoder reads the set,
        // so a missing file is the normal case, not an error.
        LOG_INFO(LogModule::SESSION,
                  QStringLiteral("[NnsMdParser] LoadUnderlyerList error, Error: Cannot load underlyer list from file %1.")
                      .arg(QStringLiteral("UnderlyerList.csv")));
        return;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdParser] LoadUnderlyerList, Loading underlyer list..."));
    std::ostringstream all;
    all << in.rdbuf();
    const auto rows = nnsParseCsv(all.str());
    // Starts at 1, so the first row is passed over. The symbol is taken from the second column,
    // and shorter rows, such as the one an empty line gives, are skipped.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() >= 2)
            m_underlyers.insert(rows[i][1]);
    }
    m_underlyers.insert("TMC");
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdParser] LoadUnderlyerList, Loading underlyer done."));
}

// Replaces the whole set and, like loading the file, opens ParseMessage to letter-led quote
// topics.
void NnsMdParser::SetUnderlyers(std::set<std::string> underlyers)
{
    m_underlyers = std::move(underlyers);
    m_underlyersLoaded = true;
}

// Splits CSV text into rows in one pass over the bytes. Commas and line breaks inside quotes
// belong to the column, and a doubled quote there stands for one. The row a ,"b, ""c""" ,d gives
// the three columns a, then b, "c" and then d.
std::vector<std::vector<std::string>> nnsParseCsv(const std::string& text)
{
    // CR counts as white space, so the trimming in endColumn also removes it from lines that end
    // in CR LF.
    auto isWhite = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\v' || c == '\r'; };
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string column;
    size_t quotedEnd = 0;  // column bytes up to here came from quotes: not trimmed
    bool inQuotes = false;
    bool rowHasData = false;
    auto endColumn = [&] {
        size_t b = 0;
        size_t e = column.size();
        // Leading space is trimmed only when quotedEnd is 0; after a quoted part the column is
        // kept from its first byte, and the loop below stops at quotedEnd.
        while (b < e && b >= quotedEnd && isWhite(column[b]))
            ++b;
        while (e > b && e > quotedEnd && isWhite(column[e - 1]))
            --e;
        row.push_back(column.substr(b, e - b));
        column.clear();
        quotedEnd = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    column += '"';
                    ++i;
                } else {
                    inQuotes = false;
                    quotedEnd = column.size();
                }
            } else {
                column += c;
            }
            continue;
        }
        if (c == '"') {
            // White space before the opening quote is dropped.
            size_t b = 0;
            while (b < column.size() && isWhite(column[b]))
                ++b;
            column.erase(0, b);
            inQuotes = true;
            rowHasData = true;
        } else if (c == ',') {
            endColumn();
            rowHasData = true;
        } else if (c == '\n') {
            endColumn();
            rows.push_back(std::move(row));
            // A moved-from vector has no guaranteed content, so it is cleared before the next row
            // uses it.
            row.clear();
            rowHasData = false;
        } else {
            column += c;
            rowHasData = true;
        }
    }
    // Adds a last row that has no line break. After a closing line break all three conditions are
    // false, so no empty row is added.
    if (rowHasData || !column.empty() || !row.empty()) {
        endColumn();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Splits a line at its first two separators and sends the rest to a decoder. In
// "update|700|3|25.5" the separators are at 6 and 10, the topic is "700" and the rest is "3|25.5".
// Lines with fewer than two separators are ignored.
void NnsMdParser::ParseMessage(const char* line, int length)
{
    const int first = nnsFindSeparator(line, 0, length);
    if (first < 0 || first >= kWorkBytes)
        return;
    enum { Image, Update, ListSetup } type;
    if (first == 5 && std::memcmp(line, "image", 5) == 0)
        type = Image;
    else if (first == 6 && std::memcmp(line, "update", 6) == 0)
        type = Update;
    else if (first == 9 && std::memcmp(line, "listsetup", 9) == 0)
        type = ListSetup;
    else
        return;  // "onerror", "sockerr" and unknown types
    const int second = nnsFindSeparator(line, first + 1, length);
    if (second < 0)
        return;
    const int topicLength = second - first - 1;
    // The topic needs one more byte for its terminator, so a length equal to the buffer size is
    // refused too.
    if (topicLength >= kWorkBytes)
        return;
    // The decoders expect a terminated topic, and the line has a separator there, so the topic is
    // copied.
    char topic[kWorkBytes];
    std::memcpy(topic, line + first + 1, size_t(topicLength));
    topic[topicLength] = '\0';
    const char* rest = line + second + 1;
    const int restLength = length - second - 1;
    if (type == ListSetup)
        return;

    // The order of these tests matters: the prefixes must be checked before the last branch, which
    // would take such topics for symbols beginning with a letter.
    if (startsWith(topic, topicLength, "TICKER_")) {
        const char* symbol = topic + 7;
        // For a bare "TICKER_" this reads the terminator, which is no digit, so the empty symbol
        // goes to ParseTicker.
        if (isDigit(symbol[0]))
            ParseNumTicker(symbol, rest, restLength);
        else
            ParseTicker(symbol, rest, restLength);
    } else if (topicLength > 0 && isDigit(topic[0])) {
        ParseQuote(topic, rest, type == Image, restLength);
    } else if (startsWith(topic, topicLength, "EXCH_") || startsWith(topic, topicLength, "TURN")
               || startsWith(topic, topicLength, "ODD") || startsWith(topic, topicLength, "NEWS")) {
        return;
    } else if (startsWith(topic, topicLength, "SPREAD")) {
        ParseSpread(topic, rest, restLength);
    } else if (startsWith(topic, topicLength, "ORDDP_")) {
        ParseOrderDepth(topic, rest, restLength);
    } else if (topicLength == 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdParser] ParseMessage, Invalid Message: %1.").arg(latin1(rest, restLength)));
    } else if (topic[topicLength - 1] == '=') {
        return;
    } else if (m_underlyersLoaded) {
        // Reached by letter-led topics once LoadUnderlyerList or SetUnderlyers has run; before
        // that they are ignored. Whether the symbol is in the set is not checked.
        ParseQuote(topic, rest, type == Image, restLength);
    }
}

NnsMdStock* NnsMdParser::findOrCreateStock(const char* topic)
{
    // A member string is filled again for each lookup, so its storage can be reused from line to
    // line.
    m_lookup.assign(topic);
    auto it = m_stocks.find(m_lookup);
    if (it != m_stocks.end())
        return it->second.get();
    // The braces zero every member. nnsCopyText depends on that, and so do the strncpy calls
    // below, which leave the last byte of each array as terminator.
    auto* s = new NnsMdStock{};
    s->staticInfo = new NnsMdStaticInfo{};
    s->quoteInfo = new NnsMdQuoteInfo{};
    std::strncpy(s->symbol, topic, kSymbolBytes - 1);
    std::strncpy(s->staticInfo->symbol, topic, kSymbolBytes - 1);
    std::strncpy(s->quoteInfo->symbol, topic, kSymbolBytes - 1);
    // The table holds the entry through a pointer, so its address stays the same as the table
    // grows; m_held and the receiver are given that address.
    m_stocks.emplace(m_lookup, std::unique_ptr<NnsMdStock, StockDeleter>(s));
    return s;
}

// Serves both ticker tables; the deleter type ties each table to the record type that its
// histories hold. The caller has already checked the symbol's length, so the name is not cut here.
template <typename Deleter>
NnsMdTickerHistory* NnsMdParser::findOrCreateHistory(
    std::unordered_map<std::string, std::unique_ptr<NnsMdTickerHistory, Deleter>>& table, const char* symbol)
{
    m_lookup.assign(symbol);
    auto it = table.find(m_lookup);
    if (it != table.end())
        return it->second.get();
    auto* h = new NnsMdTickerHistory{};
    std::strncpy(h->symbol, symbol, kSymbolBytes - 1);
    table.emplace(m_lookup, std::unique_ptr<NnsMdTickerHistory, Deleter>(h));
    return h;
}

// These macros expect v and vLen in the scope where they are used. This one takes the capacity
// from sizeof, so it fits arrays only; ParseOrderDepth calls nnsCopyText itself for its heap
// buffer.
#define NNS_TEXT(member) nnsCopyText(member, int(sizeof(member)), v, vLen)
// An empty value overwrites the member with a zero character, just as the number macros below turn
// an empty value into 0. Only a field absent from the line leaves the old value.
#define NNS_CHAR(member) (member) = vLen > 0 ? v[0] : '\0'
#define NNS_DEC(member) (member) = nnsmd::toDouble(v, vLen)
#define NNS_INT(member) (member) = nnsmd::toInt32(v, vLen)
#define NNS_LONG(member) (member) = nnsmd::toInt64(v, vLen)

namespace {

// Walks the "id value" pairs of a line until one is incomplete; fn(id, v, vLen)
// returns false to stop early, and then so does this.
template <class Fn>
bool forEachField(NnsLineParse& parser, int valueCapacity, Fn&& fn)
{
    // For "3|25.5|17" fn is called once, with id 3 and the four bytes "25.5"; id 17 has no value,
    // so the walk ends and returns true. A token over its capacity ends the walk in the same way.
    for (;;) {
        const char* idText = nullptr;
        const int idLength = parser.NextSpan(&idText, NnsMdParser::kIdCapacity);
        if (idLength < 0)
            return true;
        const char* v = nullptr;
        const int vLen = parser.NextSpan(&v, valueCapacity);
        if (vLen < 0)
            return true;
        if (!fn(nnsmd::toInt32(idText, idLength), v, vLen))
            return false;
    }
}

// Frees the oldest ticker of a history, shifts the rest and puts a new one first.
template <class Ticker>
Ticker* pushNewTicker(NnsMdTickerHistory* h)
{
    // The last slot is null until five trades have come in, and deleting null does nothing.
    delete static_cast<Ticker*>(h->recent[NnsMdTickerHistory::kRecent - 1]);
    // Source and target overlap, which memmove allows. Four pointers move up by one; slot 0 still
    // holds its old pointer until the new record replaces it below, so no record has two owners.
    std::memmove(h->recent + 1, h->recent, sizeof(void*) * (NnsMdTickerHistory::kRecent - 1));
    auto* t = new Ticker();
    h->recent[0] = t;
    return t;
}

} // namespace

// Merges one line into the symbol's lasting entry, notes which part it touched, and either reports
// the entry at once or holds it for a merged report. An image does not clear the entry first; it
// differs from an update in that an empty one is still reported and its code list is ignored.
void NnsMdParser::ParseQuote(const char* topic, const char* rest, bool image, int length)
{
    const int topicLength = int(std::strlen(topic));
    if (topicLength > kSymbolBytes - 1) {
        // A longer topic would be cut in the entry's symbol arrays, and two topics could then show
        // the same name, so the line is refused before an entry is made.
        logDropped("quote topic", topic, topicLength);
        return;
    }
    // Asked again for each line, since the answer may change while the parser runs.
    const bool everyLine = !m_spi || m_spi->EveryQuoteLine();
    // If the receiver has just gone over to every line, quotes still held must go out before this
    // line writes to the entry; otherwise their callback would show the newer values.
    if (everyLine)
        FlushHeldQuotes();
    NnsMdStock* entry = findOrCreateStock(topic);
    NnsMdStaticInfo& s = *entry->staticInfo;
    NnsMdQuoteInfo& q = *entry->quoteInfo;
    // A held entry keeps the flags of its earlier lines.
    if (!entry->held)
        entry->changeFlags = 0;
    bool staticSeen = false;
    bool quoteSeen = false;
    bool nothingSeen = true;
    const char* codeText = nullptr;
    int codeLength = 0;

    m_fieldParser.Reset(rest, length);
    for (;;) {
        const char* idText = nullptr;
        const int idLength = m_fieldParser.NextSpan(&idText, kIdCapacity);
        if (idLength < 0)
            break;
        const char* v = nullptr;
        // No value can be longer than the rest of the line, so none is refused for its size.
        const int vLen = m_fieldParser.NextSpan(&v, length);
        if (vLen < 0)
            break;
        const int id = nnsmd::toInt32(idText, idLength);
        // Text without digits converts to 0. Such a pair is skipped before nothingSeen is cleared,
        // so an image made up only of such pairs still counts as empty.
        if (id == 0)
            continue;
        nothingSeen = false;
        switch (id) {
        // quote part (Q)
        case 1: NNS_DEC(q.bidPrice[0]); quoteSeen = true; break;
        case 2: NNS_DEC(q.askPrice[0]); quoteSeen = true; break;
        case 3: NNS_DEC(q.lastPrice); quoteSeen = true; break;
        case 5: NNS_INT(q.fid5); quoteSeen = true; break;
        case 16: NNS_INT(q.bidVolume[0]); quoteSeen = true; break;
        case 17: NNS_LONG(q.volume); quoteSeen = true; break;
        case 18: NNS_INT(q.openInterest); quoteSeen = true; break;
        case 19: NNS_INT(q.askVolume[0]); quoteSeen = true; break;
        case 32: NNS_DEC(q.lowPrice); quoteSeen = true; break;
        case 37: NNS_DEC(q.highPrice); quoteSeen = true; break;
        case 38: NNS_DEC(q.turnover); quoteSeen = true; break;
        // Index 0 of the volumes and prices comes from ids 1, 2, 16 and 19, so these ranges begin
        // at index 1: id 51 goes to index 1 and id 54 to index 4.
        case 51: case 52: case 53: case 54: NNS_INT(q.bidVolume[id - 50]); quoteSeen = true; break;
        // The counts have no separate id for the first level, so their range begins at index 0: id
        // 55 goes to index 0 and id 59 to index 4.
        case 55: case 56: case 57: case 58: case 59: NNS_INT(q.bidCount[id - 55]); quoteSeen = true; break;
        case 61: case 62: case 63: case 64: NNS_INT(q.askVolume[id - 60]); quoteSeen = true; break;
        case 65: case 66: case 67: case 68: case 69: NNS_INT(q.askCount[id - 65]); quoteSeen = true; break;
        case 81: case 82: case 83: case 84: NNS_DEC(q.bidPrice[id - 80]); quoteSeen = true; break;
        case 91: case 92: case 93: case 94: NNS_DEC(q.askPrice[id - 90]); quoteSeen = true; break;
        case 102: NNS_DEC(q.fid102); quoteSeen = true; break;
        case 171: NNS_DEC(q.fid171); quoteSeen = true; break;
        case 511: NNS_DEC(q.fid511); quoteSeen = true; break;
        case 515: NNS_DEC(q.fid515); quoteSeen = true; break;
        case 516: NNS_DEC(q.fid516); quoteSeen = true; break;
        case 517: NNS_DEC(q.fid517); quoteSeen = true; break;
        case 518: NNS_DEC(q.fid518); quoteSeen = true; break;
        case 600: NNS_DEC(q.fid600); quoteSeen = true; break;
        case 701: NNS_DEC(q.fid701); quoteSeen = true; break;
        case 2007: NNS_INT(q.fid2007); quoteSeen = true; break;
        case 2008: NNS_INT(q.fid2008); quoteSeen = true; break;
        case 2014: NNS_DEC(q.fid2014); quoteSeen = true; break;
        // The upper five levels: id 3136 goes to index 5 and id 3140 to index 9, the last of the
        // ten. The ranges below use their own offsets to reach the same indexes.
        case 3136: case 3137: case 3138: case 3139: case 3140:
            NNS_INT(q.bidCount[id - 3131]); quoteSeen = true; break;
        case 3146: case 3147: case 3148: case 3149: case 3150:
            NNS_INT(q.askCount[id - 3141]); quoteSeen = true; break;
        case 3155: case 3156: case 3157: case 3158: case 3159:
            NNS_INT(q.bidVolume[id - 3150]); quoteSeen = true; break;
        case 3165: case 3166: case 3167: case 3168: case 3169:
            NNS_INT(q.askVolume[id - 3160]); quoteSeen = true; break;
        case 3180: case 3181: case 3182: case 3183: case 3184:
            NNS_DEC(q.bidPrice[id - 3175]); quoteSeen = true; break;
        case 3190: case 3191: case 3192: case 3193: case 3194:
            NNS_DEC(q.askPrice[id - 3185]); quoteSeen = true; break;
        case 3202: NNS_DEC(q.fid3202); quoteSeen = true; break;
        case 3218: NNS_INT(q.fid3218); quoteSeen = true; break;
        case 3225: NNS_INT(q.openInterestChange); quoteSeen = true; break;
        case 3503: NNS_DEC(q.fid3503); quoteSeen = true; break;
        case 3504: NNS_DEC(q.fid3504); quoteSeen = true; break;
        case 3505: NNS_DEC(q.fid3505); quoteSeen = true; break;
        case 3511: NNS_DEC(q.fid3511); quoteSeen = true; break;
        case 3512: NNS_DEC(q.fid3512); quoteSeen = true; break;
        case 3513: NNS_DEC(q.fid3513); quoteSeen = true; break;
        case 3514: NNS_INT(q.fid3514); quoteSeen = true; break;
        case 3515: NNS_INT(q.fid3515); quoteSeen = true; break;
        case 3516: NNS_DEC(q.fid3516); quoteSeen = true; break;
        case 3517: NNS_INT(q.fid3517); quoteSeen = true; break;
        // texts of the quote part (T): stored, no flag
        case 33: NNS_TEXT(q.timeText); break;
        // A line with nothing but these texts raises no flag and causes no callback of its own;
        // the receiver finds the text in the entry at the symbol's next report.
        case 120: NNS_TEXT(q.bidBrokers); break;
        case 121: NNS_TEXT(q.askBrokers); break;
        case 3501: NNS_TEXT(q.fid3501); break;
        case 3502: NNS_TEXT(q.fid3502); break;
        // static part (S)
        case 20: NNS_TEXT(s.fid20); staticSeen = true; break;
        case 21: NNS_TEXT(s.name); staticSeen = true; break;
        case 22: NNS_INT(s.securityType); staticSeen = true; break;
        case 23: NNS_TEXT(s.fid23); staticSeen = true; break;
        case 24: NNS_INT(s.fid24); staticSeen = true; break;
        case 26: NNS_TEXT(s.fid26); staticSeen = true; break;
        case 27: NNS_DEC(s.fid27); staticSeen = true; break;
        case 28: NNS_CHAR(s.fid28); staticSeen = true; break;
        case 29: NNS_TEXT(s.dateText); staticSeen = true; break;
        case 30: NNS_TEXT(s.fid30); staticSeen = true; break;
        case 31: NNS_DEC(s.preClose); staticSeen = true; break;
        case 36: NNS_TEXT(s.nameBig5); staticSeen = true; break;
        case 73: NNS_TEXT(s.fid73); staticSeen = true; break;
        case 75: NNS_TEXT(s.fid75); staticSeen = true; break;
        case 100: NNS_CHAR(s.fid100); staticSeen = true; break;
        case 101: NNS_CHAR(s.fid101); staticSeen = true; break;
        case 104: NNS_DEC(s.fid104); staticSeen = true; break;
        case 118: NNS_DEC(s.fid118); staticSeen = true; break;
        case 133: NNS_DEC(s.fid133); staticSeen = true; break;
        case 137: NNS_DEC(s.fid137); staticSeen = true; break;
        case 140: NNS_CHAR(s.fid140); staticSeen = true; break;
        case 141: NNS_TEXT(s.fid141); staticSeen = true; break;
        case 200: NNS_TEXT(s.fid200); staticSeen = true; break;
        case 201: NNS_TEXT(s.fid201); staticSeen = true; break;
        case 327: NNS_INT(s.prevOpenInterest); staticSeen = true; break;
        case 403: NNS_CHAR(s.fid403); staticSeen = true; break;
        case 504: NNS_DEC(s.fid504); staticSeen = true; break;
        case 505: NNS_TEXT(s.nameGb); staticSeen = true; break;
        case 542: NNS_INT(s.fid542); staticSeen = true; break;
        case 543: NNS_TEXT(s.fid543); staticSeen = true; break;
        case 544: NNS_TEXT(s.fid544); staticSeen = true; break;
        case 560: NNS_DEC(s.fid560); staticSeen = true; break;
        case 605: NNS_DEC(s.fid605); staticSeen = true; break;
        case 3200: NNS_TEXT(s.fid3200); staticSeen = true; break;
        case 3203: NNS_TEXT(s.fid3203); staticSeen = true; break;
        case 3204: NNS_TEXT(s.fid3204); staticSeen = true; break;
        case 3205: NNS_CHAR(s.fid3205); staticSeen = true; break;
        case 3207: NNS_CHAR(s.fid3207); staticSeen = true; break;
        case 3208: NNS_TEXT(s.fid3208); staticSeen = true; break;
        case 3403: NNS_DEC(s.fid3403); staticSeen = true; break;
        case 3500: NNS_CHAR(s.fid3500); staticSeen = true; break;
        case 3510: NNS_CHAR(s.fid3510); staticSeen = true; break;
        case 3525: NNS_INT(s.fid3525); staticSeen = true; break;
        // code list (L): updates only, the last one wins
        case 135:
            if (!image) {
                // Points into the line, which lives until this call returns. An empty later value
                // also replaces an earlier one, and then no list is reported.
                codeText = v;
                codeLength = vLen;
            }
            break;
        default:
            break;
        }
    }

    // "image|700|" has no fields, so both flags are raised and the receiver still learns of the
    // symbol; "update|700|" raises none and stays silent.
    if (staticSeen || (image && nothingSeen))
        entry->changeFlags |= NnsMdChange::Static;
    if (quoteSeen || (image && nothingSeen))
        entry->changeFlags |= NnsMdChange::Quote;
    if (entry->changeFlags != 0 && m_spi) {
        if (everyLine) {
            m_spi->OnRtnStock(entry);
        } else if (!entry->held) {
            // The flag keeps the entry from entering m_held twice. If one line of a run brings
            // field 3 and the next field 21, the entry is listed once and reported with both
            // flags, 1 | 2 = 3.
            entry->held = true;
            m_held.push_back(entry);
        }
    }
    // Comes after the quote has been reported or held, so the receiver sees a line's quote before
    // its code list.
    if (codeLength > 0)
        parseCodeList(topic, codeText, codeLength);
}

// Reports the held entries in the order in which each was first held, with the values they have
// now. A callback must not feed lines back into this parser: that could add to m_held while this
// loop walks it.
void NnsMdParser::FlushHeldQuotes()
{
    for (NnsMdStock* entry : m_held) {
        // Cleared so that the symbol's next line starts with fresh flags and can be held again.
        entry->held = false;
        if (m_spi)
            m_spi->OnRtnStock(entry);
    }
    m_held.clear();
}

// Splits the text at blanks into m_codeList, where the codes stay until the next list replaces
// them. The callback is given the symbol alone.
void NnsMdParser::parseCodeList(const char* topic, const char* text, int length)
{
    m_codeListText.assign(text, size_t(length));
    // The added blank puts a delimiter behind the last code too, so all codes meet the same limit
    // of 15 bytes in Next. "AB CD" becomes "AB CD " and gives "AB", "CD" and then the end.
    m_codeListText += ' ';
    m_listParser.Reset(m_codeListText.data(), int(m_codeListText.size()));
    m_codeList.clear();
    // Cleared first, because strncpy writes no terminator when the topic fills all the bytes it
    // may copy.
    std::memset(m_listSymbol, 0, sizeof m_listSymbol);
    std::strncpy(m_listSymbol, topic, kSymbolBytes - 1);
    for (;;) {
        char code[16] = {};
        const int k = m_listParser.Next(code, int(sizeof code));
        if (k < 0)
            break;
        // The length is passed along because Next writes no terminator; two blanks in a row give
        // an empty code.
        m_codeList.emplace_back(code, size_t(k));
    }
    FlushHeldQuotes();  // every other callback comes after the quotes held before it
    if (m_spi)
        m_spi->OnRtnCodeList(m_listSymbol);
}

// Each line is one trade: a new record goes to the front of the symbol's history, and the receiver
// gets the whole history with that trade in slot 0.
void NnsMdParser::ParseTicker(const char* symbol, const char* rest, int length)
{
    const int symbolLength = int(std::strlen(symbol));
    if (symbolLength > kSymbolBytes - 1) {
        logDropped("ticker symbol", symbol, symbolLength);
        return;
    }
    NnsMdTickerHistory* h = findOrCreateHistory(m_tickers, symbol);
    // The record starts from its default values, so a field missing from this line reads as 0 or
    // empty instead of repeating the previous trade.
    auto* t = pushNewTicker<NnsMdTicker>(h);
    m_fieldParser.Reset(rest, length);
    forEachField(m_fieldParser, length, [t](int id, const char* v, int vLen) {
        switch (id) {
        case 3: NNS_DEC(t->tradePrice); break;
        case 4: NNS_LONG(t->tradeQty); break;
        case 8: NNS_LONG(t->fid8); break;
        case 457: NNS_INT(t->fid457); break;
        case 11: NNS_INT(t->fid11); break;
        case 22: NNS_INT(t->fid22); break;
        case 40: NNS_INT(t->fid40); break;
        case 25: NNS_INT(t->fid25); break;
        case 74: NNS_INT(t->fid74); break;
        // The value has no terminator in the line, so the text is copied by its length.
        case 33: t->tradeTime.assign(v, size_t(vLen)); break;
        default: break;
        }
        return true;
    });
    // Held quotes came from earlier lines and must reach the receiver before this trade.
    FlushHeldQuotes();
    if (m_spi)
        m_spi->OnRtnTickerEx(h);
}

// Works like ParseTicker but with its own table, record type and callback, because the record of
// digit-led symbols has other fields. The two tables must stay apart, since a history does not
// tell which type its slots hold.
void NnsMdParser::ParseNumTicker(const char* symbol, const char* rest, int length)
{
    const int symbolLength = int(std::strlen(symbol));
    if (symbolLength > kSymbolBytes - 1) {
        logDropped("ticker symbol", symbol, symbolLength);
        return;
    }
    NnsMdTickerHistory* h = findOrCreateHistory(m_numTickers, symbol);
    auto* t = pushNewTicker<NnsMdNumTicker>(h);
    m_fieldParser.Reset(rest, length);
    forEachField(m_fieldParser, length, [t](int id, const char* v, int vLen) {
        switch (id) {
        case 3: NNS_DEC(t->tradePrice); break;
        case 4: NNS_LONG(t->tradeQty); break;
        case 8: NNS_LONG(t->fid8); break;
        case 33: t->tradeTime.assign(v, size_t(vLen)); break;
        // Keeps the first byte of the value, or a zero character when the value is empty.
        case 43: NNS_CHAR(t->tradeFlag); break;
        default: break;
        }
        return true;
    });
    FlushHeldQuotes();
    if (m_spi)
        m_spi->OnRtnTicker(h);
}

// Builds a fresh record for each message, so nothing carries over from the one before. The symbol
// comes from field 0 of the message and not from the topic.
void NnsMdParser::ParseOrderDepth(const char* /*topic*/, const char* rest, int length)
{
    auto* record = new NnsMdOrderDepth();
    m_fieldParser.Reset(rest, length);
    // A value over the capacity ends the walk as an incomplete pair would, so whole stays true and
    // the fields read before it are still delivered. It becomes false only through the symbol
    // check below.
    const bool whole = forEachField(m_fieldParser, kDepthValueBytes - 1, [record](int id, const char* v, int vLen) {
        switch (id) {
        case 0:
            if (vLen > kSymbolBytes - 1) {
                logDropped("order-depth symbol", v, vLen);
                // Stops the walk, so that the record is dropped instead of going out under a
                // shortened symbol.
                return false;
            }
            NNS_TEXT(record->symbol);
            break;
        case 416: nnsCopyText(record->depth, NnsMdOrderDepth::kSideBytes, v, vLen); break;
        // Each side is limited to its own half: at most 8191 bytes of text and a terminator. The
        // bid text therefore ends before the ask text begins at byte 8192.
        case 417: nnsCopyText(record->depth + NnsMdOrderDepth::kSideBytes, NnsMdOrderDepth::kSideBytes, v, vLen); break;
        default: break;
        }
        return true;
    });
    if (!whole) {
        // No callback follows for this line, so held quotes can stay held.
        delete record;
        return;
    }
    FlushHeldQuotes();
    // From this call on the receiver owns the record, and it is not touched again here. A message
    // with an empty rest is not reported, and its record is freed below.
    if (length > 0 && m_spi)
        m_spi->OnRtnOrderDepth(record);
    else
        delete record;
}

// Looks for the first field 73 and passes its value on under the topic; nothing is stored in the
// parser. A line without that field causes no callback.
void NnsMdParser::ParseSpread(const char* topic, const char* rest, int length)
{
    m_fieldParser.Reset(rest, length);
    forEachField(m_fieldParser, kSpreadValueBytes - 1, [this, topic](int id, const char* v, int vLen) {
        if (id != 73)
            return true;
        // Done inside the walk because only here is it known that a callback follows.
        FlushHeldQuotes();
        if (m_spi)
            m_spi->OnRtnKeyValue(std::string(topic), std::string(v, size_t(vLen)));
        // Ends the walk, so a second field 73 in the same line is not reported.
        return false;
    });
}

// The empty parentheses zero all 16384 bytes, so both halves start as empty strings and meet the
// condition nnsCopyText sets for its destination.
NnsMdOrderDepth::NnsMdOrderDepth() : depth(new char[kDepthBytes]())
{
}

NnsMdOrderDepth::~NnsMdOrderDepth()
{
    // The buffer came from new[], so it needs the array form. Copying is deleted in the class,
    // which leaves one owner for it.
    delete[] depth;
}
