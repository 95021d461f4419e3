// Parse and decode of a recorded-like quote-feed corpus (at least 64 MiB of
// the sandbox generator's mix), in one run beside
//   (a) a naive parser: QString::fromLatin1 per line, split('|'), toInt /
//       toDouble per field, filling the same records (checked identical
//       before anything is timed), and
//   (b) the physical limit: memchr to every "|" and every LF, no conversion.
// Also per kind of line (update, image, ticker, depth) and the allocations
// per line (operator new is counted). Ours runs twice: the parser over lines
// found in place, and the whole client path (line cutter over 64 KiB reads,
// ring, parser).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "NnsMdLineCutter.h"
#include "NnsMdParser.h"
#include "NnsMdRing.h"
#include "QuoteFeedLines.h"

// ---- allocation counter ----------------------------------------------------
// Every malloc, calloc and realloc of the process, Qt's own included (QString
// does not go through operator new).

static std::atomic<uint64_t> g_allocations{0};

extern "C" {
// The names under which glibc exports its own allocator. The replacements below forward to them;
// calling malloc from inside malloc would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);

// Defined in the program, this takes the place of the library's malloc for the shared libraries
// too. Relaxed order is enough because the counter is only a sum and guards no other data. free
// needs no counterpart, as the memory still comes from glibc's own heap.
void* malloc(size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Every call counts as one, whether the block grows, shrinks or stays where it is.
void* realloc(void* p, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

// 64 MiB, 67,108,864 bytes, for the mix; each corpus of a single kind gets the 8 MiB below.
constexpr size_t kCorpusBytes = 64u << 20;
constexpr size_t kKindBytes = 8u << 20;

// ---- what both parsers report ------------------------------------------------

struct CountingSpi : NnsMdSpi
{
    uint64_t stocks = 0;
    uint64_t tickers = 0;
    uint64_t depths = 0;
    uint64_t keyValues = 0;
    // Multiplying by 31 before each addition makes the value depend on the order of the callbacks
    // as well as on their contents. Overflow wraps, which is well defined for unsigned values.
    uint64_t check = 0;  // folds what the records hold
    // Reads the record and keeps no pointer to it. From a check of 0, flags 1 with volume 500
    // gives 501; flags 2 with the same volume then gives 501 * 31 + 502 = 16033.
    void OnRtnStock(NnsMdStock* s) override
    {
        ++stocks;
        check = check * 31 + s->changeFlags + uint64_t(s->quoteInfo->volume);
    }
    // recent[0] is the newest record. The array holds untyped pointers, so the cast has to fit the
    // callback: NnsMdNumTicker here, NnsMdTicker in OnRtnTickerEx. Both add to the same ticker
    // count.
    void OnRtnTicker(NnsMdTickerHistory* h) override
    {
        ++tickers;
        check = check * 31 + uint64_t(static_cast<NnsMdNumTicker*>(h->recent[0])->tradeQty);
    }
    void OnRtnTickerEx(NnsMdTickerHistory* h) override
    {
        ++tickers;
        check = check * 31 + uint64_t(static_cast<NnsMdTicker*>(h->recent[0])->tradeQty);
    }
    // Only the length of the value enters the check; the key is not looked at.
    void OnRtnKeyValue(std::string, std::string v) override
    {
        ++keyValues;
        check = check * 31 + v.size();
    }
    // The depth record belongs to the receiver and is deleted here, unlike stocks and ticker
    // histories. strlen needs each side to end in a zero byte.
    void OnRtnOrderDepth(NnsMdOrderDepth* d) override
    {
        ++depths;
        check = check * 31 + std::strlen(d->bids()) + std::strlen(d->asks());
        delete d;
    }
};

// ---- the naive parser ---------------------------------------------------------

struct Field
{
    int id;
    // Decides which change flag a field raises. T fields lie in the quote record but raise none,
    // so a line with nothing else updates the record without a callback.
    char group;  // Q quote, S static, T text of the quote part
    // Chooses the record that offset counts from: the static one when true, the quote one when
    // false.
    bool staticPart;
    size_t offset;
    // Must fit the type of the member, because quote() copies raw bytes to its address: eight for
    // D, W and L, four for I, one for C. W is read as an int and stored in 64 bits.
    char kind;  // D double, I int, W int widened, L long, T text, C char
    // Room in the destination, ending zero included. Only kind T uses it, and the other kinds
    // carry 0.
    size_t size;
};

// Maps field numbers to members of the two records. The numbers of one price ladder are not
// consecutive: bid prices use 1 for the first level, 81 to 84 for the next four and 3180 to 3184
// for the last five. The order of the rows does not matter, but a number may appear only once, as
// fieldOf keeps the first.
const Field kFields[] = {
    {1, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[0]), 'D', 0},
    {2, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[0]), 'D', 0},
    {3, 'Q', false, offsetof(NnsMdQuoteInfo, lastPrice), 'D', 0},
    {5, 'Q', false, offsetof(NnsMdQuoteInfo, fid5), 'I', 0},
    {16, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[0]), 'W', 0},
    {17, 'Q', false, offsetof(NnsMdQuoteInfo, volume), 'L', 0},
    {18, 'Q', false, offsetof(NnsMdQuoteInfo, openInterest), 'I', 0},
    {19, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[0]), 'W', 0},
    {20, 'S', true, offsetof(NnsMdStaticInfo, fid20), 'T', sizeof(NnsMdStaticInfo::fid20)},
    {21, 'S', true, offsetof(NnsMdStaticInfo, name), 'T', sizeof(NnsMdStaticInfo::name)},
    {22, 'S', true, offsetof(NnsMdStaticInfo, securityType), 'I', 0},
    {23, 'S', true, offsetof(NnsMdStaticInfo, fid23), 'T', sizeof(NnsMdStaticInfo::fid23)},
    {24, 'S', true, offsetof(NnsMdStaticInfo, fid24), 'I', 0},
    {26, 'S', true, offsetof(NnsMdStaticInfo, fid26), 'T', sizeof(NnsMdStaticInfo::fid26)},
    {27, 'S', true, offsetof(NnsMdStaticInfo, fid27), 'D', 0},
    {28, 'S', true, offsetof(NnsMdStaticInfo, fid28), 'C', 0},
    {29, 'S', true, offsetof(NnsMdStaticInfo, dateText), 'T', sizeof(NnsMdStaticInfo::dateText)},
    {30, 'S', true, offsetof(NnsMdStaticInfo, fid30), 'T', sizeof(NnsMdStaticInfo::fid30)},
    {31, 'S', true, offsetof(NnsMdStaticInfo, preClose), 'D', 0},
    {32, 'Q', false, offsetof(NnsMdQuoteInfo, lowPrice), 'D', 0},
    {33, 'T', false, offsetof(NnsMdQuoteInfo, timeText), 'T', sizeof(NnsMdQuoteInfo::timeText)},
    {36, 'S', true, offsetof(NnsMdStaticInfo, nameBig5), 'T', sizeof(NnsMdStaticInfo::nameBig5)},
    {37, 'Q', false, offsetof(NnsMdQuoteInfo, highPrice), 'D', 0},
    {38, 'Q', false, offsetof(NnsMdQuoteInfo, turnover), 'D', 0},
    {51, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[1]), 'W', 0},
    {52, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[2]), 'W', 0},
    {53, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[3]), 'W', 0},
    {54, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[4]), 'W', 0},
    {55, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[0]), 'I', 0},
    {56, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[1]), 'I', 0},
    {57, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[2]), 'I', 0},
    {58, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[3]), 'I', 0},
    {59, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[4]), 'I', 0},
    {61, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[1]), 'W', 0},
    {62, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[2]), 'W', 0},
    {63, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[3]), 'W', 0},
    {64, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[4]), 'W', 0},
    {65, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[0]), 'I', 0},
    {66, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[1]), 'I', 0},
    {67, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[2]), 'I', 0},
    {68, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[3]), 'I', 0},
    {69, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[4]), 'I', 0},
    {73, 'S', true, offsetof(NnsMdStaticInfo, fid73), 'T', sizeof(NnsMdStaticInfo::fid73)},
    {75, 'S', true, offsetof(NnsMdStaticInfo, fid75), 'T', sizeof(NnsMdStaticInfo::fid75)},
    {81, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[1]), 'D', 0},
    {82, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[2]), 'D', 0},
    {83, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[3]), 'D', 0},
    {84, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[4]), 'D', 0},
    {91, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[1]), 'D', 0},
    {92, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[2]), 'D', 0},
    {93, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[3]), 'D', 0},
    {94, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[4]), 'D', 0},
    {100, 'S', true, offsetof(NnsMdStaticInfo, fid100), 'C', 0},
    {101, 'S', true, offsetof(NnsMdStaticInfo, fid101), 'C', 0},
    {102, 'Q', false, offsetof(NnsMdQuoteInfo, fid102), 'D', 0},
    {104, 'S', true, offsetof(NnsMdStaticInfo, fid104), 'D', 0},
    {118, 'S', true, offsetof(NnsMdStaticInfo, fid118), 'D', 0},
    {120, 'T', false, offsetof(NnsMdQuoteInfo, bidBrokers), 'T', sizeof(NnsMdQuoteInfo::bidBrokers)},
    {121, 'T', false, offsetof(NnsMdQuoteInfo, askBrokers), 'T', sizeof(NnsMdQuoteInfo::askBrokers)},
    {133, 'S', true, offsetof(NnsMdStaticInfo, fid133), 'D', 0},
    {137, 'S', true, offsetof(NnsMdStaticInfo, fid137), 'D', 0},
    {140, 'S', true, offsetof(NnsMdStaticInfo, fid140), 'C', 0},
    {141, 'S', true, offsetof(NnsMdStaticInfo, fid141), 'T', sizeof(NnsMdStaticInfo::fid141)},
    {171, 'Q', false, offsetof(NnsMdQuoteInfo, fid171), 'D', 0},
    {200, 'S', true, offsetof(NnsMdStaticInfo, fid200), 'T', sizeof(NnsMdStaticInfo::fid200)},
    {201, 'S', true, offsetof(NnsMdStaticInfo, fid201), 'T', sizeof(NnsMdStaticInfo::fid201)},
    {327, 'S', true, offsetof(NnsMdStaticInfo, prevOpenInterest), 'I', 0},
    {403, 'S', true, offsetof(NnsMdStaticInfo, fid403), 'C', 0},
    {504, 'S', true, offsetof(NnsMdStaticInfo, fid504), 'D', 0},
    {505, 'S', true, offsetof(NnsMdStaticInfo, nameGb), 'T', sizeof(NnsMdStaticInfo::nameGb)},
    {511, 'Q', false, offsetof(NnsMdQuoteInfo, fid511), 'D', 0},
    {515, 'Q', false, offsetof(NnsMdQuoteInfo, fid515), 'D', 0},
    {516, 'Q', false, offsetof(NnsMdQuoteInfo, fid516), 'D', 0},
    {517, 'Q', false, offsetof(NnsMdQuoteInfo, fid517), 'D', 0},
    {518, 'Q', false, offsetof(NnsMdQuoteInfo, fid518), 'D', 0},
    {542, 'S', true, offsetof(NnsMdStaticInfo, fid542), 'I', 0},
    {543, 'S', true, offsetof(NnsMdStaticInfo, fid543), 'T', sizeof(NnsMdStaticInfo::fid543)},
    {544, 'S', true, offsetof(NnsMdStaticInfo, fid544), 'T', sizeof(NnsMdStaticInfo::fid544)},
    {560, 'S', true, offsetof(NnsMdStaticInfo, fid560), 'D', 0},
    {600, 'Q', false, offsetof(NnsMdQuoteInfo, fid600), 'D', 0},
    {605, 'S', true, offsetof(NnsMdStaticInfo, fid605), 'D', 0},
    {701, 'Q', false, offsetof(NnsMdQuoteInfo, fid701), 'D', 0},
    {2007, 'Q', false, offsetof(NnsMdQuoteInfo, fid2007), 'I', 0},
    {2008, 'Q', false, offsetof(NnsMdQuoteInfo, fid2008), 'I', 0},
    {2014, 'Q', false, offsetof(NnsMdQuoteInfo, fid2014), 'D', 0},
    {3136, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[5]), 'I', 0},
    {3137, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[6]), 'I', 0},
    {3138, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[7]), 'I', 0},
    {3139, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[8]), 'I', 0},
    {3140, 'Q', false, offsetof(NnsMdQuoteInfo, bidCount[9]), 'I', 0},
    {3146, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[5]), 'I', 0},
    {3147, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[6]), 'I', 0},
    {3148, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[7]), 'I', 0},
    {3149, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[8]), 'I', 0},
    {3150, 'Q', false, offsetof(NnsMdQuoteInfo, askCount[9]), 'I', 0},
    {3155, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[5]), 'W', 0},
    {3156, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[6]), 'W', 0},
    {3157, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[7]), 'W', 0},
    {3158, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[8]), 'W', 0},
    {3159, 'Q', false, offsetof(NnsMdQuoteInfo, bidVolume[9]), 'W', 0},
    {3165, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[5]), 'W', 0},
    {3166, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[6]), 'W', 0},
    {3167, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[7]), 'W', 0},
    {3168, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[8]), 'W', 0},
    {3169, 'Q', false, offsetof(NnsMdQuoteInfo, askVolume[9]), 'W', 0},
    {3180, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[5]), 'D', 0},
    {3181, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[6]), 'D', 0},
    {3182, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[7]), 'D', 0},
    {3183, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[8]), 'D', 0},
    {3184, 'Q', false, offsetof(NnsMdQuoteInfo, bidPrice[9]), 'D', 0},
    {3190, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[5]), 'D', 0},
    {3191, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[6]), 'D', 0},
    {3192, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[7]), 'D', 0},
    {3193, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[8]), 'D', 0},
    {3194, 'Q', false, offsetof(NnsMdQuoteInfo, askPrice[9]), 'D', 0},
    {3200, 'S', true, offsetof(NnsMdStaticInfo, fid3200), 'T', sizeof(NnsMdStaticInfo::fid3200)},
    {3202, 'Q', false, offsetof(NnsMdQuoteInfo, fid3202), 'D', 0},
    {3203, 'S', true, offsetof(NnsMdStaticInfo, fid3203), 'T', sizeof(NnsMdStaticInfo::fid3203)},
    {3204, 'S', true, offsetof(NnsMdStaticInfo, fid3204), 'T', sizeof(NnsMdStaticInfo::fid3204)},
    {3205, 'S', true, offsetof(NnsMdStaticInfo, fid3205), 'C', 0},
    {3207, 'S', true, offsetof(NnsMdStaticInfo, fid3207), 'C', 0},
    {3208, 'S', true, offsetof(NnsMdStaticInfo, fid3208), 'T', sizeof(NnsMdStaticInfo::fid3208)},
    {3218, 'Q', false, offsetof(NnsMdQuoteInfo, fid3218), 'I', 0},
    {3225, 'Q', false, offsetof(NnsMdQuoteInfo, openInterestChange), 'I', 0},
    {3403, 'S', true, offsetof(NnsMdStaticInfo, fid3403), 'D', 0},
    {3500, 'S', true, offsetof(NnsMdStaticInfo, fid3500), 'C', 0},
    {3501, 'T', false, offsetof(NnsMdQuoteInfo, fid3501), 'T', sizeof(NnsMdQuoteInfo::fid3501)},
    {3502, 'T', false, offsetof(NnsMdQuoteInfo, fid3502), 'T', sizeof(NnsMdQuoteInfo::fid3502)},
    {3503, 'Q', false, offsetof(NnsMdQuoteInfo, fid3503), 'D', 0},
    {3504, 'Q', false, offsetof(NnsMdQuoteInfo, fid3504), 'D', 0},
    {3505, 'Q', false, offsetof(NnsMdQuoteInfo, fid3505), 'D', 0},
    {3510, 'S', true, offsetof(NnsMdStaticInfo, fid3510), 'C', 0},
    {3511, 'Q', false, offsetof(NnsMdQuoteInfo, fid3511), 'D', 0},
    {3512, 'Q', false, offsetof(NnsMdQuoteInfo, fid3512), 'D', 0},
    {3513, 'Q', false, offsetof(NnsMdQuoteInfo, fid3513), 'D', 0},
    {3514, 'Q', false, offsetof(NnsMdQuoteInfo, fid3514), 'I', 0},
    {3515, 'Q', false, offsetof(NnsMdQuoteInfo, fid3515), 'W', 0},
    {3516, 'Q', false, offsetof(NnsMdQuoteInfo, fid3516), 'D', 0},
    {3517, 'Q', false, offsetof(NnsMdQuoteInfo, fid3517), 'W', 0},
    {3525, 'S', true, offsetof(NnsMdStaticInfo, fid3525), 'I', 0},
};

// Returns null for a number the table does not have, which quote() takes as a field to skip.
const Field* fieldOf(int id)
{
    // Built on the first call and kept. sameRecords() parses before the benchmarks start, so
    // neither the time nor the allocations of building it reach the figures. The pointers lead
    // into kFields, which lives as long as the program.
    static const std::unordered_map<int, const Field*> map = [] {
        std::unordered_map<int, const Field*> m;
        for (const Field& f : kFields)
            m.emplace(f.id, &f);
        return m;
    }();
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// size must be at least 1, since one byte is kept for the ending zero. With size 8, a value of ten
// characters is cut to seven.
void copyText(char* dst, size_t size, const QString& value)
{
    const QByteArray bytes = value.toLatin1();
    // Clears the whole member and not just the byte after the text: sameRecords() compares raw
    // bytes, so the rest of a longer earlier value would show up as a difference.
    std::memset(dst, 0, size);
    std::memcpy(dst, bytes.constData(), std::min<size_t>(size - 1, size_t(bytes.size())));
}

// Keeps one stock per symbol and the five latest tickers per symbol, and hands the callbacks
// pointers into this state. An update line carries only some of the fields, so a stock's record is
// the sum of its lines so far. Depth records are the exception: they are made per line and given
// away.
class NaiveParser
{
public:
    // The receiver is not owned and has to outlive the parser.
    explicit NaiveParser(NnsMdSpi* spi) : m_spi(spi) {}
    // Frees the ticker records before the histories that point to them. Each table needs its own
    // cast, because deleting through a plain void pointer would not run the right destructor.
    // Slots not filled yet are null, which delete accepts.
    ~NaiveParser()
    {
        for (auto& s : m_stocks) {
            delete s.second->staticInfo;
            delete s.second->quoteInfo;
            delete s.second;
        }
        for (auto& h : m_numTickers)
            for (void* r : h.second->recent)
                delete static_cast<NnsMdNumTicker*>(r);
        for (auto& h : m_tickers)
            for (void* r : h.second->recent)
                delete static_cast<NnsMdTicker*>(r);
        for (auto& h : m_numTickers)
            delete h.second;
        for (auto& h : m_tickers)
            delete h.second;
    }

    // Takes one line without its LF, in the form type|topic|number|value|number|value. The topic
    // picks the handler, which then steps through the pairs from index 2; a number left without a
    // value at the end is ignored.
    void parse(const char* line, int length)
    {
        // Latin-1 turns each byte into one character and back without loss, so Chinese text in
        // other encodings passes through with its bytes unchanged.
        QStringList f = QString::fromLatin1(line, length).split(QLatin1Char('|'));
        // A "|" that is the second byte of a two-byte character does not split.
        for (int k = 0; k < f.size(); ++k) {
            // Walks the field as the receiver of two-byte text would: a byte from 0x80 up takes
            // the next one with it. If the walk overshoots the end, the field was cut in the
            // middle of a character.
            const QString& s = f.at(k);
            int j = 0;
            while (j < s.size())
                j += s.at(j).unicode() >= 0x80 ? 2 : 1;
            if (j > s.size() && k + 1 < f.size()) {
                // Puts back the "|" that split removed. A field of the bytes 41 A4 followed by the
                // field "B" gives a walk of 1 + 2 = 3 over two characters, so the two become 41 A4
                // 7C 42.
                f[k] = s + QLatin1Char('|') + f.at(k + 1);
                f.removeAt(k + 1);
                // Visits the same index again, because the joined field may itself end in the
                // first half of a character.
                --k;
            }
        }
        // Type, topic and one more field are the least a line needs. "image|00700|" passes, since
        // split yields an empty third field after the last "|".
        if (f.size() < 3)
            return;
        const QString type = f.at(0);
        const bool image = type == QLatin1String("image");
        // Lines of any other type are dropped without a callback.
        if (!image && type != QLatin1String("update"))
            return;
        const QString topic = f.at(1);
        if (topic.startsWith(QLatin1String("TICKER_"))) {
            // Skips the seven characters of "TICKER_". The first character of the rest chooses the
            // record type: 00700 is stored as a numeric ticker, HSImain as the other kind.
            const QString symbol = topic.mid(7);
            ticker(symbol, f, !symbol.isEmpty() && symbol.at(0).isDigit());
        } else if (!topic.isEmpty() && topic.at(0).isDigit()) {
            quote(topic, f, image);
        } else if (topic.startsWith(QLatin1String("EXCH_")) || topic.startsWith(QLatin1String("TURN"))
                   || topic.startsWith(QLatin1String("ODD")) || topic.startsWith(QLatin1String("NEWS"))) {
            // These topics are recognised only to be left out; without this branch they would
            // reach the last one and create stocks.
            return;
        } else if (topic.startsWith(QLatin1String("SPREAD"))) {
            // Reports the first field 73 and stops there; a line without one gives no callback.
            for (int i = 2; i + 1 < f.size(); i += 2)
                if (f.at(i).toInt() == 73) {
                    m_spi->OnRtnKeyValue(topic.toStdString(), f.at(i + 1).toLatin1().toStdString());
                    return;
                }
        } else if (topic.startsWith(QLatin1String("ORDDP_"))) {
            // Allocated per line and passed on with its ownership, so the parser's destructor has
            // nothing to do with it.
            auto* d = new NnsMdOrderDepth();
            for (int i = 2; i + 1 < f.size(); i += 2) {
                // toInt gives 0 for text that is not a number, so such a field is handled like
                // field 0 and sets the symbol. The two sides share one buffer: 416 fills the first
                // kSideBytes, 417 the part behind it.
                const int id = f.at(i).toInt();
                if (id == 0)
                    copyText(d->symbol, sizeof d->symbol, f.at(i + 1));
                else if (id == 416)
                    copyText(d->depth, NnsMdOrderDepth::kSideBytes, f.at(i + 1));
                else if (id == 417)
                    copyText(d->depth + NnsMdOrderDepth::kSideBytes, NnsMdOrderDepth::kSideBytes, f.at(i + 1));
            }
            m_spi->OnRtnOrderDepth(d);
        } else if (!topic.isEmpty() && !topic.endsWith(QLatin1Char('='))) {
            // What remains, such as a symbol that starts with a letter, is a quote. Empty topics
            // and those ending in "=" have been sorted out by the condition above.
            quote(topic, f, image);
        }
    }

    // Lets sameRecords() look at the final state. The records stay with the parser and are gone
    // once it is destroyed.
    const std::unordered_map<std::string, NnsMdStock*>& stocks() const { return m_stocks; }

private:
    // Writes the pairs of one line into the stock's two records and reports the stock if a change
    // flag results.
    void quote(const QString& topic, const QStringList& f, bool image)
    {
        const std::string key = topic.toLatin1().toStdString();
        // A reference to the slot in the map: a symbol seen for the first time gets a null pointer
        // here, which the next lines fill in place.
        NnsMdStock*& s = m_stocks[key];
        if (!s) {
            // The empty braces give every member a starting value, so that fields the feed has not
            // sent yet can be compared too.
            s = new NnsMdStock{};
            s->staticInfo = new NnsMdStaticInfo{};
            s->quoteInfo = new NnsMdQuoteInfo{};
            std::strncpy(s->symbol, key.c_str(), 31);
            std::strncpy(s->staticInfo->symbol, key.c_str(), 31);
            std::strncpy(s->quoteInfo->symbol, key.c_str(), 31);
        }
        // st and qt note whether a static or a quote field was stored. nothing stays true only
        // while no pair with a number other than 0 has been seen.
        bool st = false, qt = false, nothing = true;
        for (int i = 2; i + 1 < f.size(); i += 2) {
            const int id = f.at(i).toInt();
            if (id == 0)
                continue;
            // Set before the table is asked, so an unknown field still counts as content: an image
            // holding only unknown fields is not treated as empty and raises no flag.
            nothing = false;
            const Field* field = fieldOf(id);
            if (!field)
                continue;
            char* base = field->staticPart ? reinterpret_cast<char*>(s->staticInfo)
                                           : reinterpret_cast<char*>(s->quoteInfo);
            // Address of the member as plain bytes. The switch copies into it with memcpy, in the
            // width that the field's kind states.
            char* member = base + field->offset;
            const QString& v = f.at(i + 1);
            switch (field->kind) {
            case 'D': { const double x = v.toDouble(); std::memcpy(member, &x, sizeof x); break; }
            case 'I': { const int32_t x = v.toInt(); std::memcpy(member, &x, sizeof x); break; }
            // toInt limits the value to 32 bits although the member has 64; a larger number fails
            // to convert and is stored as 0.
            case 'W': { const int64_t x = v.toInt(); std::memcpy(member, &x, sizeof x); break; }
            case 'L': { const int64_t x = v.toLongLong(); std::memcpy(member, &x, sizeof x); break; }
            case 'C': *member = v.isEmpty() ? '\0' : char(v.at(0).unicode()); break;
            case 'T': copyText(member, field->size, v); break;
            }
            if (field->group == 'S')
                st = true;
            else if (field->group == 'Q')
                qt = true;
        }
        // The flags describe this line alone: 1 for quote fields, 2 for static fields, 3 for both.
        // "update|00700|3|320.2|" gives 1, and an image without any fields, "image|00700|", gives
        // 3.
        s->changeFlags = 0;
        if (st || (image && nothing))
            s->changeFlags |= 2;
        if (qt || (image && nothing))
            s->changeFlags |= 1;
        // With only field 33 in a line, the time text has been stored by now but the flags are 0,
        // so no callback follows.
        if (s->changeFlags)
            m_spi->OnRtnStock(s);
    }

    // Puts a new record at the front of the symbol's history and reports the history. Unlike a
    // quote, the record starts afresh, so nothing carries over from the ticker before it.
    void ticker(const QString& symbol, const QStringList& f, bool numeric)
    {
        // Separate tables keep each history to one record type, which the casts here, in the
        // callbacks and in the destructor depend on.
        auto& table = numeric ? m_numTickers : m_tickers;
        NnsMdTickerHistory*& h = table[symbol.toLatin1().toStdString()];
        if (!h) {
            h = new NnsMdTickerHistory{};
            std::strncpy(h->symbol, symbol.toLatin1().constData(), 31);
        }
        if (numeric) {
            // Frees the oldest record while its pointer is still there; the shift below overwrites
            // slot 4. In a history with fewer than five records the slot is null and delete does
            // nothing.
            delete static_cast<NnsMdNumTicker*>(h->recent[4]);
        } else {
            delete static_cast<NnsMdTicker*>(h->recent[4]);
        }
        // Moves slots 0 to 3 into 1 to 4, and memmove is needed because the ranges overlap. Until
        // the new record is stored, slots 0 and 1 hold the same pointer. After a sixth ticker the
        // history reads 6, 5, 4, 3, 2.
        std::memmove(h->recent + 1, h->recent, sizeof(void*) * 4);
        if (numeric) {
            auto* t = new NnsMdNumTicker();
            h->recent[0] = t;
            for (int i = 2; i + 1 < f.size(); i += 2) {
                const QString& v = f.at(i + 1);
                // Numbers not listed are passed over, and members whose field is missing keep what
                // the record's construction gave them.
                switch (f.at(i).toInt()) {
                case 3: t->tradePrice = v.toDouble(); break;
                case 4: t->tradeQty = v.toLongLong(); break;
                case 8: t->fid8 = v.toLongLong(); break;
                case 33: t->tradeTime = v.toLatin1().toStdString(); break;
                case 43: t->tradeFlag = v.isEmpty() ? '\0' : char(v.at(0).unicode()); break;
                default: break;
                }
            }
            // Called after all pairs are read, so the receiver finds the complete record in
            // recent[0].
            m_spi->OnRtnTicker(h);
        } else {
            auto* t = new NnsMdTicker();
            h->recent[0] = t;
            for (int i = 2; i + 1 < f.size(); i += 2) {
                const QString& v = f.at(i + 1);
                // This record type takes more fields than the numeric one, but has no case for 43.
                switch (f.at(i).toInt()) {
                case 3: t->tradePrice = v.toDouble(); break;
                case 4: t->tradeQty = v.toLongLong(); break;
                case 8: t->fid8 = v.toLongLong(); break;
                case 457: t->fid457 = v.toInt(); break;
                case 11: t->fid11 = v.toInt(); break;
                case 22: t->fid22 = v.toInt(); break;
                case 40: t->fid40 = v.toInt(); break;
                case 25: t->fid25 = v.toInt(); break;
                case 74: t->fid74 = v.toInt(); break;
                case 33: t->tradeTime = v.toLatin1().toStdString(); break;
                default: break;
                }
            }
            m_spi->OnRtnTickerEx(h);
        }
    }

    NnsMdSpi* m_spi;
    // Keyed by the topic's bytes, the same key that sameRecords() uses to ask our parser for its
    // stock.
    std::unordered_map<std::string, NnsMdStock*> m_stocks;
    std::unordered_map<std::string, NnsMdTickerHistory*> m_numTickers;
    std::unordered_map<std::string, NnsMdTickerHistory*> m_tickers;
};

// ---- corpora ---------------------------------------------------------------------

struct Corpus
{
    // Lines one after the other, each closed by an LF.
    std::string bytes;
    uint64_t lines = 0;
};

// Fills a corpus with whole lines until it holds at least target bytes. kind 0 is the mix, 1 to 3
// are updates, images and tickers, and other values give depth lines.
Corpus makeCorpus(size_t target, int kind)
{
    sandbox::QuoteFeedLines gen(2024);
    Corpus c;
    // The loop stops only after passing the target, so there is room for the line that crosses it;
    // the buffer then need not grow, and copy itself, at the very end.
    c.bytes.reserve(target + 65536);
    const auto& symbols = sandbox::QuoteFeedLines::knownSymbols();
    uint64_t i = 0;
    // Every symbol's definition first, as after a subscription.
    for (const auto& s : symbols) {
        c.bytes += gen.image(s.symbol) + "\n";
        ++c.lines;
    }
    while (c.bytes.size() < target) {
        // Goes through the symbols in turn, so a corpus of one kind spreads evenly over them. The
        // mix has no use for this symbol, as nextMixed() takes none.
        const std::string& symbol = symbols[i++ % symbols.size()].symbol;
        switch (kind) {
        case 0: c.bytes += gen.nextMixed(); break;
        case 1: c.bytes += gen.update(symbol); break;
        case 2: c.bytes += gen.image(symbol); break;
        case 3: c.bytes += gen.ticker(symbol); break;
        default: c.bytes += gen.depth(symbol, 20); break;
        }
        c.bytes += '\n';
        ++c.lines;
    }
    return c;
}

// Built at the first request and kept to the end of the program, so every benchmark of a kind
// reads the same bytes. kind is used as an index and must lie between 0 and 4.
const Corpus& corpus(int kind)
{
    static std::unique_ptr<Corpus> all[5];
    if (!all[kind])
        all[kind] = std::make_unique<Corpus>(makeCorpus(kind == 0 ? kCorpusBytes : kKindBytes, kind));
    return *all[kind];
}

// Calls fn with a pointer into the buffer and the length without the LF. Nothing is copied and no
// zero byte follows the line, so fn has to go by the length. Empty lines are passed on with length
// 0.
template <typename Fn>
void forEachLine(const std::string& bytes, Fn&& fn)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        // A last line without an LF runs to the end of the buffer.
        if (!lf)
            lf = end;
        fn(p, int(lf - p));
        p = lf + 1;
    }
}

// Starts a new parser for each pass, so a pass also pays for creating the stocks on their first
// lines, and for taking the parser down again. The sum it returns is for the benchmark to consume.
uint64_t runOurs(const Corpus& c, CountingSpi& spi)
{
    NnsMdParser parser(&spi);
    parser.SetUnderlyers({"TMC"});
    forEachLine(c.bytes, [&](const char* line, int n) { parser.ParseMessage(line, n); });
    return spi.stocks + spi.tickers + spi.depths;
}

// The receiver, parser and ring of one pass. spi stands before parser, which is given its address,
// so it is constructed earlier and destroyed later.
struct ClientPath
{
    CountingSpi spi;
    NnsMdParser parser{&spi};
    NnsMdRing ring{64u << 20};
};

// Called by the cutter for each complete line; context is the ClientPath handed to feed().
void clientLine(void* context, const char* line, int n)
{
    auto* p = static_cast<ClientPath*>(context);
    p->ring.push(line, n);
    // Drains the ring right after each push, on the same thread. The figure therefore includes
    // writing to and reading from the ring, but no handover between threads.
    while (p->ring.pop([p](const char* payload, int len) { p->parser.ParseMessage(payload, len); })) {
    }
}

void report(benchmark::State& state, const Corpus& c, uint64_t allocations)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes.size()));
    state.counters["lines"] = double(c.lines);
    // A rate turned upside down is time per line. It is kept in seconds and printed with a unit
    // prefix: 10 million lines in 2.5 s appear as 250n.
    state.counters["ns_per_line"] =
        benchmark::Counter(double(c.lines) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // An average over all passes, so the allocations that happen once per pass are spread over its
    // lines.
    state.counters["allocs_per_line"] = double(allocations) / double(c.lines * state.iterations());
}

void BM_Ours(benchmark::State& state)
{
    const Corpus& c = corpus(int(state.range(0)));
    uint64_t allocations = 0;
    for (auto _ : state) {
        CountingSpi spi;
        // Read before runOurs creates its parser, so the parser's own setup is part of the count.
        // The counter covers the whole process, which is why only the difference is used.
        const uint64_t before = g_allocations.load();
        benchmark::DoNotOptimize(runOurs(c, spi));
        allocations += g_allocations.load() - before;
    }
    report(state, c, allocations);
}

void BM_OursClientPath(benchmark::State& state)
{
    const Corpus& c = corpus(0);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Allocating the 64 MiB ring and preparing the parser are kept out of the measured time,
        // and the counter is read only after them.
        state.PauseTiming();
        auto path = std::make_unique<ClientPath>();
        path->parser.SetUnderlyers({"TMC"});
        // New for each pass, so no unfinished line is carried from one pass into the next.
        NnsMdLineCutter cutter;
        state.ResumeTiming();
        const uint64_t before = g_allocations.load();
        // The pieces end wherever 64 KiB ends, mostly inside a line, so the cutter has to join the
        // halves. The last piece is what is left: a corpus of 67,108,900 bytes gives 1024 full
        // pieces and one of 36 bytes.
        for (size_t at = 0; at < c.bytes.size(); at += 65536)
            cutter.feed(c.bytes.data() + at, int(std::min<size_t>(65536, c.bytes.size() - at)), &clientLine,
                        path.get());
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(path->spi.check);
    }
    report(state, c, allocations);
}

void BM_Naive(benchmark::State& state)
{
    const Corpus& c = corpus(int(state.range(0)));
    uint64_t allocations = 0;
    for (auto _ : state) {
        CountingSpi spi;
        // Constructed before the counter is read, but most of its allocations come later, while it
        // parses. It is destroyed inside the loop, so freeing its records belongs to the time.
        NaiveParser parser(&spi);
        const uint64_t before = g_allocations.load();
        forEachLine(c.bytes, [&](const char* line, int n) { parser.parse(line, n); });
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(spi.check);
    }
    report(state, c, allocations);
}

void BM_MemchrLimit(benchmark::State& state)
{
    const Corpus& c = corpus(int(state.range(0)));
    for (auto _ : state) {
        // Counting the bars gives the search a result that is used; without one the compiler could
        // drop the loop.
        uint64_t bars = 0;
        forEachLine(c.bytes, [&](const char* line, int n) {
            const char* p = line;
            const char* end = line + n;
            // Searches on from the byte after each hit. When the line ends in a "|", the remaining
            // length is 0, memchr returns null and the loop ends.
            while ((p = static_cast<const char*>(std::memchr(p, '|', size_t(end - p))))) {
                ++bars;
                ++p;
            }
        });
        benchmark::DoNotOptimize(bars);
    }
    // The 0 is a fixed value and not a measurement; this benchmark does not read the allocation
    // counter.
    report(state, c, 0);
}

// Kinds: 0 the mix, 1 updates, 2 images, 3 tickers, 4 depth.
BENCHMARK(BM_Ours)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Takes no argument because it runs over the mix only; compare it with the kind 0 rows of the
// others.
BENCHMARK(BM_OursClientPath)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Exactly one pass per kind, so each figure is a single sample, while the others repeat for at
// least a second.
BENCHMARK(BM_Naive)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemchrLimit)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both parsers must leave the same records behind before anything is timed.
bool sameRecords()
{
    // Each kind gets new parsers and receivers, so a difference can be traced to the kind it is
    // printed for.
    for (int kind = 0; kind < 5; ++kind) {
        const Corpus& c = corpus(kind);
        CountingSpi a;
        CountingSpi b;
        NnsMdParser ours(&a);
        ours.SetUnderlyers({"TMC"});
        NaiveParser naive(&b);
        // Both parsers get each line in turn, so they see the same sequence and their check values
        // can be compared.
        forEachLine(c.bytes, [&](const char* line, int n) {
            ours.ParseMessage(line, n);
            naive.parse(line, n);
        });
        // Compares what the callbacks delivered, including its order through check. The loop below
        // adds the final state of each stock, which also covers fields that no callback reads.
        bool same = a.stocks == b.stocks && a.tickers == b.tickers && a.depths == b.depths
                    && a.keyValues == b.keyValues && a.check == b.check;
        for (const auto& s : naive.stocks()) {
            const NnsMdStock* mine = ours.stock(s.first);
            // A symbol our parser does not know gives a null pointer and counts as a difference
            // before memcmp could touch it. The comparison is by bytes, so numbers must agree to
            // the last bit and text members in the part behind the text as well.
            same = same && mine && std::memcmp(mine->staticInfo, s.second->staticInfo, sizeof(NnsMdStaticInfo)) == 0
                   && std::memcmp(mine->quoteInfo, s.second->quoteInfo, sizeof(NnsMdQuoteInfo)) == 0;
        }
        std::printf("kind %d: %llu lines, %.1f MiB, records identical: %s (%llu stocks, %llu tickers, %llu depth)\n",
                    kind, static_cast<unsigned long long>(c.lines), double(c.bytes.size()) / (1 << 20),
                    same ? "yes" : "NO", static_cast<unsigned long long>(a.stocks),
                    static_cast<unsigned long long>(a.tickers), static_cast<unsigned long long>(a.depths));
        // Stops at the first kind that differs, after its line has been printed.
        if (!same)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the end-to-end runs need one
    // Takes the benchmark library's own options out of argv, so whatever is still there afterwards
    // is unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Runs whatever benchmarks were selected, and a difference ends the program with 1 before
    // anything is timed. It also builds all five corpora, at least 96 MiB in total, so none is
    // generated inside a benchmark.
    if (!sameRecords())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
