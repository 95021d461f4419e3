// Replays the fuzz seed corpora of the tick decoders: each file's name
// starts with the outcome it must have ("ok-", "error-", "empty-", "bad-",
// "badlist-").
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "TickCodec.h"

namespace {

// A missing directory gives an empty list rather than an error, so callers check the count before
// looping. Sorting by name keeps the replay order the same on each run.
QFileInfoList seeds(const char* corpus)
{
    return QDir(testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/") + QLatin1String(corpus)))
        .entryInfoList(QDir::Files, QDir::Name);
}

// EXPECT rather than ASSERT, since a gtest ASSERT can't return from a function with a result. A
// file that won't open is recorded as a failure and yields no bytes.
QByteArray contents(const QFileInfo& file)
{
    QFile f(file.absoluteFilePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return f.readAll();
}

// Takes the text before the first dash, so "badlist-x" gives "badlist" and not "bad". A name with
// no dash comes back whole.
QString outcomeOf(const QFileInfo& file)
{
    return file.fileName().section(QLatin1Char('-'), 0, 0);
}

TEST(TickCorpus, HistoryRepliesDecodeAsNamed)
{
    const QFileInfoList files = seeds("tick_history_reply");
    ASSERT_GE(files.size(), 5);
    const QMap<QString, TickCodec::HisTickReply::Status> expected = {
        {QStringLiteral("ok"), TickCodec::HisTickReply::Ok},
        {QStringLiteral("error"), TickCodec::HisTickReply::ErrorCode},
        {QStringLiteral("empty"), TickCodec::HisTickReply::NoTicks},
        {QStringLiteral("bad"), TickCodec::HisTickReply::BadResponse},
        {QStringLiteral("badlist"), TickCodec::HisTickReply::BadTickList},
    };
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        // An unlisted prefix stops the test here; value() below would otherwise quietly return a
        // default status for it.
        ASSERT_TRUE(expected.contains(outcomeOf(file)));
        const QByteArray bytes = contents(file);
        const TickCodec::HisTickReply reply =
            TickCodec::decodeHisTickReply(bytes.constData(), static_cast<size_t>(bytes.size()), QStringLiteral("S"));
        EXPECT_EQ(reply.status, expected.value(outcomeOf(file)));
        // Holds in both directions: an Ok reply must carry items, and any other status must leave
        // the list empty.
        EXPECT_EQ(reply.items.isEmpty(), reply.status != TickCodec::HisTickReply::Ok);
        for (const auto& item : reply.items)
            EXPECT_EQ(item.symbol, QStringLiteral("S"));  // the request's, never the reply's
    }
}

TEST(TickCorpus, RealTimeBodiesDecodeAsNamed)
{
    const QFileInfoList files = seeds("tick_realtime_body");
    ASSERT_GE(files.size(), 3);
    for (const QFileInfo& file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = contents(file);
        market_quote::TradeTickerItem item;
        // A marker set before decoding, so that a refused body which still wrote to the sequence
        // shows up below.
        item.sequence = 424242;
        const bool ok = TickCodec::decodeRealTick(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                  QStringLiteral("S"), item);
        // Only the "ok" prefix counts as success; with any other one the decoder must return
        // false.
        EXPECT_EQ(ok, outcomeOf(file) == QLatin1String("ok"));
        if (!ok)
            EXPECT_EQ(item.sequence, 424242);  // untouched
        else
            EXPECT_EQ(item.tickType, 0);
    }
}

} // namespace
