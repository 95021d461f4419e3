#pragma once
// The quote feed's line parser: routes each received line by message type
// and topic to a record decoder, which fills the per-symbol records and calls
// the NnsMdSpi callbacks. Runs on the receiver's parser thread only; lines
// are parsed in place and never read past their length.
//
// A byte of 0x80 or above starts a two-byte character (Big5, GB2312): its
// second byte is never a separator, and a text is never cut inside one.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "NnsMdApi.h"

// Tokenizer over one line; does not own the text.
class NnsLineParse
{
public:
    NnsLineParse(const char* line, int length, const char* delimiter);

    void Reset(const char* line, int length);
    // Copies the next token (no NUL); its length, or -1 when the line is used
    // up or the token exceeds capacity (then pos stays put).
    int NextCopy(char* destination, int capacity);
    // As NextCopy, but a middle token must leave room for a terminator, and
    // one that does not ends the line.
    int Next(char* destination, int capacity);
    // The next token in place: same rules as NextCopy without copying.
    int NextSpan(const char** token, int capacity);

    int pos() const { return m_pos; }

private:
    // Offset of the next delimiter at or after from (two-byte rule), or -1.
    int findDelimiter(int from) const;

    const char* m_line = nullptr;
    int m_pos = 0;
    int m_len = 0;
    std::string m_delimiter;
};

// Offset of the first "|" in [from, length) with the two-byte rule, or -1.
int nnsFindSeparator(const char* line, int from, int length);

// Copies at most capacity - 1 bytes of text into a zeroed array of capacity
// bytes, never cutting a two-byte character and never reading past length.
void nnsCopyText(char* destination, int capacity, const char* text, int length);

class NnsMdParser
{
public:
    static constexpr int kSymbolBytes = 32;
    static constexpr int kWorkBytes = 128;
    static constexpr int kDepthValueBytes = NnsMdOrderDepth::kSideBytes;
    static constexpr int kSpreadValueBytes = 1024;
    static constexpr int kIdCapacity = 19;

    explicit NnsMdParser(NnsMdSpi* spi);
    ~NnsMdParser();
    NnsMdParser(const NnsMdParser&) = delete;
    NnsMdParser& operator=(const NnsMdParser&) = delete;

    // Reads "UnderlyerList.csv" from the working directory (or the path given).
    void LoadUnderlyerList();
    void LoadUnderlyerList(const std::string& path);
    // The list as given, without reading a file.
    void SetUnderlyers(std::set<std::string> underlyers);

    void ParseMessage(const char* line, int length);
    // Makes the OnRtnStock callbacks held back from the lines so far, in the
    // order of their first lines (see NnsMdSpi::EveryQuoteLine).
    void FlushHeldQuotes();

    // The decoders; the dispatcher calls them with the rest of the line after the topic.
    void ParseQuote(const char* topic, const char* rest, bool image, int length);
    void ParseTicker(const char* symbol, const char* rest, int length);
    void ParseNumTicker(const char* symbol, const char* rest, int length);
    void ParseOrderDepth(const char* topic, const char* rest, int length);
    void ParseSpread(const char* topic, const char* rest, int length);

    // Read access for the callbacks' users and tests.
    const NnsMdStock* stock(const std::string& symbol) const;
    const NnsMdTickerHistory* tickerHistory(const std::string& symbol, bool numeric) const;
    const std::set<std::string>& underlyers() const { return m_underlyers; }
    bool underlyersLoaded() const { return m_underlyersLoaded; }
    const std::vector<std::string>& codeList() const { return m_codeList; }
    const char* listSymbol() const { return m_listSymbol; }

private:
    struct StockDeleter
    {
        void operator()(NnsMdStock* s) const;
    };
    struct NumHistoryDeleter
    {
        void operator()(NnsMdTickerHistory* h) const;
    };
    struct HistoryDeleter
    {
        void operator()(NnsMdTickerHistory* h) const;
    };

    NnsMdStock* findOrCreateStock(const char* topic);
    template <typename Deleter>
    NnsMdTickerHistory* findOrCreateHistory(
        std::unordered_map<std::string, std::unique_ptr<NnsMdTickerHistory, Deleter>>& table, const char* symbol);
    void parseCodeList(const char* topic, const char* text, int length);

    std::unordered_map<std::string, std::unique_ptr<NnsMdStock, StockDeleter>> m_stocks;
    std::unordered_map<std::string, std::unique_ptr<NnsMdTickerHistory, NumHistoryDeleter>> m_numTickers;
    std::unordered_map<std::string, std::unique_ptr<NnsMdTickerHistory, HistoryDeleter>> m_tickers;
    NnsMdSpi* m_spi;
    NnsLineParse m_fieldParser;
    NnsLineParse m_listParser;
    char m_listSymbol[kSymbolBytes] = {};
    std::vector<std::string> m_codeList;
    std::string m_codeListText;
    std::string m_lookup;  // reused key of the table look-ups
    std::vector<NnsMdStock*> m_held;  // callbacks held back, oldest first
    std::set<std::string> m_underlyers;
    bool m_underlyersLoaded = false;
};

// Rows of an "UnderlyerList.csv" text: columns split at ",", double-quoted
// columns keep separators and line ends ("" is one quote), white space at
// both ends of a column trimmed outside the quotes.
std::vector<std::vector<std::string>> nnsParseCsv(const std::string& text);
