// The status bar's index strip inside a running market data centre: the
// index profile read from "indexSymbol_HKFE.csv" of the program folder, the
// indexes and the mini main contract quoted by the sandbox market's feed,
// channel 4 answered as the strip shows it while the quotes move.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include "BaseConfig.h"
#include "BusRequests.h"
#include "CentreTestSupport.h"
#include "DataModelControl.h"
#include "PriceColors.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelsATestSupport.h"
#include "ScriptedMarket.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

// A program folder whose "conf" holds the index profile (GBK, as shipped),
// read through the configuration for the test's time. Afterwards an empty
// folder is read, so the profile and the other tables are empty again.
struct ProgramFolder
{
    QTemporaryDir dir;
    QTemporaryDir empty;
    explicit ProgramFolder(const QString& profile)
    {
        QDir(dir.path()).mkpath(QStringLiteral("conf"));
        QFile file(dir.filePath(QStringLiteral("conf/indexSymbol_HKFE.csv")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QTextCodec::codecForName("GBK")->fromUnicode(profile));
        file.close();
        BaseConfig::instance()->setApplicationDir(dir.path());
    }
    ~ProgramFolder() { BaseConfig::instance()->setApplicationDir(empty.path()); }
};

} // namespace

TEST(QuoteModelsAStatusEndToEnd, StripOfTheProfilesIndexesAndTheMiniPremium)
{
    ProgramFolder folder(QStringLiteral("HSI,恒生指数,恒生指數,Hang Seng Index\r\n"
                                        "HHI,国企指数,國企指數,HS China Enterprises\r\n"
                                        "MHImain,小型恒指,小型恆指,Mini HSI\r\n"));
    ASSERT_EQ(BaseConfig::instance()->getHKFEIndexSymbols().size(), 3);
    quotemodelstest::ViewParams params{{3, 1}, {11, 0}}; // traditional names, red up

    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    sandbox::SandboxQuoteFeed feed;
    feed.setUpdateInterval(std::chrono::milliseconds(0)); // images only, then the lines sent here
    feed.setSymbols(market.symbols());
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    Centre c({worker.worker.data(), nullptr});

    QObject context;
    QList<std::shared_ptr<const ST_IMsg_QuoteStatus_Out>> answers;
    CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuoteStatusChannel);
    QObject::connect(channel, &CInnerMessage::outIMsgSignal, &context, [&](IMsgPtr m) {
        if (m->msgType == IMsg_QuoteStatus_Out)
            answers.append(imsgCast<ST_IMsg_QuoteStatus_Out>(m));
    });
    // Asked as the status bar asks on its timer, until the strip shows `premium`.
    auto stripShowing = [&](const char* premium) {
        std::shared_ptr<const ST_IMsg_QuoteStatus_Out> got;
        waitUntil([&] {
            auto request = std::make_shared<ST_IMsg_Base>();
            request->msgType = IMsg_QuoteStatus_In;
            const int before = answers.size();
            emit channel->inIMsgSignal(request);
            waitUntil([&] { return answers.size() > before; }, 200);
            got = answers.isEmpty() ? nullptr : answers.last();
            return got && got->premium == QLatin1String(premium)
                   && got->items.value(QStringLiteral("HSI")).last != QLatin1String("--");
        });
        return got;
    };

    // The images: HSI at 24150 and MHImain at 24162, both at their closes.
    auto strip = stripShowing("12");
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->items.keys(), (QStringList{"HHI", "HSI", "MHImain"}));
    const QuoteStatusItem hsi = strip->items.value(QStringLiteral("HSI"));
    EXPECT_EQ(hsi.name, QStringLiteral("恒生指數"));
    EXPECT_EQ(hsi.last, QStringLiteral("24150.00"));
    EXPECT_EQ(hsi.change, QStringLiteral("0.00"));
    EXPECT_EQ(hsi.trend, QStringLiteral("down"));
    EXPECT_EQ(hsi.colorMode, QStringLiteral("redUpGreenDown"));
    EXPECT_EQ(strip->items.value(QStringLiteral("HHI")).last, QStringLiteral("8650.00"));
    const QuoteStatusItem mini = strip->items.value(QStringLiteral("MHImain"));
    EXPECT_EQ(mini.name, QStringLiteral("小型恆指"));
    EXPECT_EQ(mini.last, QStringLiteral("24162.00"));
    EXPECT_EQ(mini.change, QStringLiteral("--")); // the mini shows no change of its own
    EXPECT_EQ(strip->premiumLabel, QStringLiteral("Lift"));
    EXPECT_EQ(strip->premiumColor, getUpDownColor(1.0, 0.0));

    // Then the feed moves the index and the mini.
    const QColor up = getUpDownColor(1.0, 0.0);
    const QColor down = getUpDownColor(0.0, 1.0);
    const QColor neutral = getUpDownColor(0.0, 0.0);
    const struct
    {
        const char* line;
        const char* premium;
        const char* label;
        QColor colour;
        const char* hsiLast;
    } steps[] = {
        {"update|HSI|3|24170.000|", "-8", "Discount", down, "24170.00"},
        {"update|MHImain|3|24170.000|", "0", "--", neutral, "24170.00"},
        {"update|HSI|3|24169.600|", "0", "Lift", up, "24169.60"}, // 0.4 above, written "0"
        {"update|HSI|3|24170.300|", "0", "Discount", down, "24170.30"}, // -0.3, written "0", never "-0"
        {"update|MHImain|3|24100.000|", "-70", "Discount", down, "24170.30"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        ASSERT_TRUE(feed.sendRaw(std::string(step.line) + "\n"));
        std::shared_ptr<const ST_IMsg_QuoteStatus_Out> s;
        ASSERT_TRUE(waitUntil([&] {
            s = stripShowing(step.premium);
            return s && s->premiumLabel == QLatin1String(step.label)
                   && s->items.value(QStringLiteral("HSI")).last == QLatin1String(step.hsiLast);
        }));
        EXPECT_EQ(s->premiumColor, step.colour);
    }
    const QuoteStatusItem moved = answers.last()->items.value(QStringLiteral("HSI"));
    EXPECT_EQ(moved.change, QStringLiteral("+20.30"));
    EXPECT_EQ(moved.trend, QStringLiteral("up"));
    EXPECT_EQ(moved.lastColor, up);
    c.centre.reset();
}
