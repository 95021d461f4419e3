#pragma once
// Boundary of the quote-feed client: the operations the quote-feed worker
// calls (NnsMdApi), the callbacks it implements (NnsMdSpi) and the raw records
// the callbacks carry. The records are images of what the feed sent: numbers
// converted from text, texts still in the feed's own encodings (Latin-1,
// Big5, GB2312), NUL-terminated in fixed arrays. They stay inside this
// library; the worker turns them into the records of src/records.
#include <cstdint>
#include <string>

struct NnsMdServerInfo
{
    char ip[16] = {};  // dotted IPv4 text, at most 15 characters
    int32_t port = 0;  // low 16 bits used
};

struct NnsMdStaticInfo
{
    char symbol[32];
    char fid75[16];
    char fid30[64];
    int32_t securityType;  // field 22
    int32_t fid3525;
    char fid73[32];        // spread-table code
    char name[64];         // field 21, Latin-1
    char fid23[8];
    char nameBig5[64];     // field 36
    char nameGb[64];       // field 505
    int32_t fid24;         // lot size
    double preClose;       // field 31
    char fid3500;
    char fid101;
    char fid3510;
    char fid100;
    char fid140;
    char fid403;
    char fid3203[16];
    char fid3204[16];
    char fid200[64];
    char fid3205;
    double fid118;
    double fid3403;
    double fid104;
    double fid27;
    char dateText[16];  // field 29, "yyyy-MM-dd"
    char fid28;
    char fid3207;
    char fid3200[512];
    char fid201[66];
    int32_t prevOpenInterest;  // field 327
    char fid3208[4];
    double fid605;
    char fid20[16];  // exchange code
    char fid141[8];
    char fid26[8];
    double fid133;
    double fid504;
    double fid560;
    int32_t fid542;
    char fid543[32];
    char fid544[132];
    double fid137;
};

struct NnsMdQuoteInfo
{
    char symbol[32];
    int32_t fid5;
    char timeText[20];  // field 33
    double fid102;
    double lastPrice;  // field 3
    double highPrice;  // field 37
    double lowPrice;   // field 32
    int32_t bidCount[10];
    int32_t askCount[10];
    int64_t bidVolume[10];
    int64_t askVolume[10];
    int64_t volume;   // field 17
    double turnover;  // field 38
    char bidBrokers[512];
    char askBrokers[512];
    int32_t fid3218;
    double fid2014;
    char fid3501[16];
    char fid3502[16];
    double fid3503;
    double fid3504;
    double fid3505;
    double fid3511;
    double fid3512;
    double fid3513;
    int32_t fid3514;
    int64_t fid3515;
    double fid3516;
    int64_t fid3517;
    double fid3202;
    double fid701;
    double fid600;
    int32_t openInterest;        // field 18
    int32_t openInterestChange;  // field 3225
    double bidPrice[10];
    double askPrice[10];
    int32_t fid2007;
    int32_t fid2008;
    double fid171;
    double fid511;
    double fid516;
    double fid517;
    double fid515;
    double fid518;
};

namespace NnsMdChange {
enum : uint16_t { Quote = 1, Static = 2 };
}

// The parser's entry for one quote topic; lives as long as the parser.
struct NnsMdStock
{
    char symbol[32];
    uint16_t changeFlags;
    NnsMdStaticInfo* staticInfo;
    NnsMdQuoteInfo* quoteInfo;
    // The parser holds its callback back (see NnsMdSpi::EveryQuoteLine).
    bool held;
};

// One trade of an alphanumeric ticker symbol.
struct NnsMdTicker
{
    double tradePrice = 0;
    int64_t tradeQty = 0;
    int64_t fid8 = 0;
    int32_t fid457 = 0;
    int32_t fid11 = 0;
    int32_t fid22 = 0;
    int32_t fid40 = 0;
    int32_t fid25 = 0;
    int32_t fid74 = 0;
    std::string tradeTime;
};

// One trade of a ticker symbol beginning with a digit.
struct NnsMdNumTicker
{
    std::string tradeTime;
    char tradeFlag = 0;
    int64_t tradeQty = 0;
    double tradePrice = 0;
    int64_t fid8 = 0;
};

// The last five trades of one ticker symbol, newest first; a null slot has
// not been filled yet. recent holds NnsMdTicker or NnsMdNumTicker records
// according to the table the history lives in; owned by the history.
struct NnsMdTickerHistory
{
    static constexpr int kRecent = 5;
    char symbol[32] = {};
    void* recent[kRecent] = {};
};

// One order-depth message; owned by the callee of OnRtnOrderDepth.
struct NnsMdOrderDepth
{
    static constexpr int kSideBytes = 8192;
    static constexpr int kDepthBytes = 2 * kSideBytes;
    char symbol[32] = {};
    char* depth = nullptr;  // bid text in [0, 8192), ask text in [8192, 16384)

    NnsMdOrderDepth();
    ~NnsMdOrderDepth();
    NnsMdOrderDepth(const NnsMdOrderDepth&) = delete;
    NnsMdOrderDepth& operator=(const NnsMdOrderDepth&) = delete;
    const char* bids() const { return depth; }
    const char* asks() const { return depth + kSideBytes; }
};

// Callbacks of the client; every body is empty by default. OnConnected and
// OnDisconnected run on the socket's event-loop thread, the data callbacks on
// the parser thread, one at a time, in the order of the lines on the wire.
// Entries and histories stay owned by the parser and change with the next
// line of the same symbol: a callee copies what it keeps.
class NnsMdSpi
{
public:
    virtual ~NnsMdSpi() = default;
    virtual void OnConnected() {}
    virtual void OnDisconnected(int reason) { (void)reason; }
    virtual void OnRtnStock(NnsMdStock* stock) { (void)stock; }
    virtual void OnRtnTicker(NnsMdTickerHistory* history) { (void)history; }
    virtual void OnRtnCodeList(const char* symbol) { (void)symbol; }
    virtual void OnRtnTickerEx(NnsMdTickerHistory* history) { (void)history; }
    virtual void OnRtnKeyValue(std::string topic, std::string value)
    {
        (void)topic;
        (void)value;
    }
    // Takes ownership of the record.
    virtual void OnRtnOrderDepth(NnsMdOrderDepth* depth) { delete depth; }
    // On the parser thread, after the records of the lines parsed so far:
    // the ring is empty, or a long run of lines was parsed. A receiver that
    // batches its hand-over passes the batch on here.
    virtual void OnParsedLines() {}
    // Asked per quote line on the parser thread. False: a receiver that
    // keeps only each symbol's latest state lets the parser merge the
    // symbol's quote lines of a run into one OnRtnStock (the flags of all,
    // the values of the last), made before any other callback, and before
    // OnParsedLines; each callback then still comes in the lines' order.
    virtual bool EveryQuoteLine() const { return true; }
};

// What a client may be given besides the server: the reconnect period and the
// ring size (a power of two) are injectable so tests need not wait 9 s or
// allocate 64 MiB.
struct NnsMdOptions
{
    int reconnectIntervalMs = 9000;
    uint32_t ringBytes = 64u << 20;
};

class NnsMdApi
{
public:
    virtual ~NnsMdApi() = default;
    // 0, or -1 when the receive ring cannot be allocated. The connection is
    // made asynchronously and reported through OnConnected / OnDisconnected.
    virtual int ConnectServer(const NnsMdServerInfo* server, NnsMdSpi* spi) = 0;
    // Closes the connection; no reconnection follows.
    virtual void DisConnServer() = 0;
    virtual void Subscribe(char* symbols[], int count) = 0;
    virtual void UnSubscribe(char* symbols[], int count) = 0;
    // Sends the keep-alive line "PING|".
    virtual void ping() = 0;
};

// A new client; its parser thread already runs. The caller owns it.
NnsMdApi* CreateNnsMdApi();
NnsMdApi* CreateNnsMdApi(const NnsMdOptions& options);
