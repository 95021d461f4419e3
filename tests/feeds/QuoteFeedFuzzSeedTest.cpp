// Replays the seed corpus of the quote-feed fuzz target through its entry
// point, with deterministic mutations of every seed (bytes flipped, cut,
// separators and lead bytes inserted) and lines of the sandbox's generator.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "NnsMdFuzz.h"
#include "QuoteFeedLines.h"
#include "TestSupport.h"

namespace {

int run(const std::string& bytes)
{
    return nnsMdDecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(QuoteFeedFuzzSeeds, SeedsAndMutationsDecodeWithinBounds)
{
    const QDir dir(testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/quote_feed_lines")));
    const QFileInfoList seeds = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), 8);
    int callbacks = 0;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    const char inserts[] = {'|', '\n', '\r', char(0xA5), char(0x7C), '0', ' '};
    for (const QFileInfo& info : seeds) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const std::string seed(raw.constData(), size_t(raw.size()));
        callbacks += run(seed);
        for (int m = 0; m < 40 && !seed.empty(); ++m) {
            std::string mutated = seed;
            const size_t at = next() % mutated.size();
            switch (m % 4) {
            case 0: mutated[at] = char(mutated[at] ^ (1 << (next() % 8))); break;
            case 1: mutated.resize(at); break;
            case 2: mutated.insert(at, 1, inserts[next() % sizeof inserts]); break;
            default: mutated.erase(at, std::min<size_t>(mutated.size() - at, 1 + next() % 16)); break;
            }
            run(mutated);
        }
    }
    EXPECT_GT(callbacks, 50);  // the seeds decode into records, not only errors
    // Fresh lines of the generator in every read size.
    sandbox::QuoteFeedLines lines(99);
    const std::string corpus = lines.corpus(20000);
    for (int chunk : {0, 1, 16, 255})
        EXPECT_GT(run(std::string(1, char(chunk)) + corpus), 100) << chunk;
}
