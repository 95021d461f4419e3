/*
 * Runs received bytes through the whole decoding chain on the calling thread, with a new cutter,
 * ring and parser for each input, so no decoding state passes from one call to the next. The
 * cutter hands each line to onLine, which pushes it into the ring and drains the ring into the
 * parser before it returns. The parser then calls ReadingSpi, which keeps the default
 * EveryQuoteLine, so no quote is held back and no flush is needed at the end.
 */
#include "NnsMdFuzz.h"

#include <cstring>
#include <string>

#include "NnsMdLineCutter.h"
#include "NnsMdParser.h"
#include "NnsMdRing.h"

namespace {

// Touches every byte of what it is given, so a read past a record shows.
class ReadingSpi : public NnsMdSpi
{
public:
    int calls = 0;
    uint64_t sum = 0;

    void OnRtnStock(NnsMdStock* stock) override
    {
        ++calls;
        sum += std::strlen(stock->symbol) + stock->changeFlags;
        sum += std::strlen(stock->staticInfo->name) + std::strlen(stock->staticInfo->nameBig5)
               + std::strlen(stock->staticInfo->fid3200) + std::strlen(stock->quoteInfo->bidBrokers)
               + uint64_t(stock->quoteInfo->volume) + uint64_t(stock->quoteInfo->bidPrice[9] != 0);
    }
    void OnRtnTicker(NnsMdTickerHistory* history) override { readHistory(history, true); }
    void OnRtnTickerEx(NnsMdTickerHistory* history) override { readHistory(history, false); }
    void OnRtnCodeList(const char* symbol) override
    {
        ++calls;
        sum += std::strlen(symbol);
    }
    void OnRtnKeyValue(std::string topic, std::string value) override
    {
        ++calls;
        sum += topic.size() + value.size();
    }
    void OnRtnOrderDepth(NnsMdOrderDepth* depth) override
    {
        ++calls;
        sum += std::strlen(depth->symbol) + std::strlen(depth->bids()) + std::strlen(depth->asks());
        // The override replaces the base body that frees the record, so it has to free it itself.
        delete depth;
    }

private:
    void readHistory(NnsMdTickerHistory* history, bool numeric)
    {
        ++calls;
        sum += std::strlen(history->symbol);
        for (void* r : history->recent) {
            if (!r)
                continue;
            // The slots are void pointers, so the cast must match the table the history came from:
            // digit-led symbols hold NnsMdNumTicker, the others NnsMdTicker.
            sum += numeric ? static_cast<NnsMdNumTicker*>(r)->tradeTime.size()
                           : static_cast<NnsMdTicker*>(r)->tradeTime.size();
        }
    }
};

struct Pipeline
{
    ReadingSpi spi;
    NnsMdParser parser{&spi};
    NnsMdRing ring{1u << 16};
    // Setting the list opens the parser to quote topics that begin with a letter, without reading
    // a file.
    Pipeline() { parser.SetUnderlyers({"TMC"}); }
};

void onLine(void* context, const char* line, int length)
{
    auto* p = static_cast<Pipeline*>(context);
    const void* bar = std::memchr(line, '|', size_t(length));
    const int typeLength = bar ? int(static_cast<const char*>(bar) - line) : length;
    if (typeLength == 5 && std::memcmp(line, "error", 5) == 0)
        return;
    p->ring.push(line, length);
    while (p->ring.pop([p](const char* payload, int n) { p->parser.ParseMessage(payload, n); })) {
    }
}

} // namespace

int nnsMdDecodeBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The size lies between 1 and 256, so the loop below moves on at each turn; a first byte of 0
    // feeds the rest byte by byte.
    const int chunk = 1 + data[0];
    ++data;
    --size;
    Pipeline pipeline;
    NnsMdLineCutter cutter;
    for (size_t at = 0; at < size; at += size_t(chunk)) {
        const size_t n = size - at < size_t(chunk) ? size - at : size_t(chunk);
        cutter.feed(reinterpret_cast<const char*>(data + at), int(n), &onLine, &pipeline);
    }
    static volatile uint64_t sink = 0;
    // The volatile store keeps the compiler from removing the reads that make up the sum.
    sink = sink + pipeline.spi.sum;
    return pipeline.spi.calls;
}
