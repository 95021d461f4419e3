// The status bar's index strip and the symbol search, asked on channels 4
// and 0 as the views ask.
#include <gtest/gtest.h>

#include <QStringList>

#include "BusRequests.h"
#include "FuzzyMatchingModule.h"
#include "LogCapture.h"
#include "PriceColors.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelsATestSupport.h"
#include "QuoteStatusModel.h"
#include "ValueFormat.h"

using namespace quotemodelstest;

namespace {

// Checks the index strip's texts, colours and log lines, and the rows a symbol search returns. The
// strip tests give CQuoteStatusModel a snapshot provider and an index profile built here; most of
// them call the model directly, one goes through its channel. The search test fills the shared
// security store, has CFuzzyMatchingModule read it once and then posts search texts. That order
// matters, because the search works on the list taken at that reading and not on the store itself.
QList<IndexProfileItem> profile(const QStringList& symbols)
{
    QList<IndexProfileItem> rows;
    for (const QString& s : symbols)
        rows.append(IndexProfileItem{s, {s + QStringLiteral(" sc"), s + QStringLiteral(" tc"), s + QStringLiteral(" en")}});
    return rows;
}

void post(int channel, const IMsgPtr& msg)
{
    emit CDataModelControl::getChannel(CDataModelControl::channelMap(), channel)->inIMsgSignal(msg);
}

// For requests that carry nothing but their type.
IMsgPtr bare(int type)
{
    auto m = std::make_shared<ST_IMsg_Base>();
    m->msgType = type;
    return m;
}

} // namespace

// The premium is the mini's last price less that of HSI. Each case builds a new provider and
// model, so no snapshot is left over from the case before.
TEST(QuoteStatusModel, PremiumOfTheMiniMainAgainstItsIndex)
{
    ViewParams params{{11, 1}};
    addSecurity(security(QStringLiteral("MHImain"), QStringLiteral("HKFE"), QStringLiteral("MHI")));
    const QColor up = getUpDownColor(1.0, 0.0);
    const QColor down = getUpDownColor(0.0, 1.0);
    const QColor neutral = getUpDownColor(0.0, 0.0);
    // The text is rounded to a whole number, but label and colour follow the unrounded difference.
    // 25010 - 25000.4 = 9.6 is written "10" and is a Lift; 25000.1 - 25000.4 = -0.3 is written "0"
    // and is still a Discount. Only an exact tie, or an index that is absent or 0, gives "--" in
    // the neutral colour.
    struct Case
    {
        double mini;
        double index; // below 0: no index snapshot
        const char* premium;
        const char* label;
        QColor colour;
    } cases[] = {
        {25010, 25000.4, "10", "Lift", up},
        {24990, 25000.4, "-10", "Discount", down},
        {25000.1, 25000.4, "0", "Discount", down}, // -0.3 written "0"
        {25000.4, 25000.4, "0", "--", neutral},
        {25010, -1, "0", "--", neutral},           // no index snapshot
        {25010, 0, "0", "--", neutral},            // index at 0
    };
    for (const Case& c : cases) {
        SnapshotProvider provider;
        provider.quote(QStringLiteral("MHImain"), c.mini, 24000, 5, 0.01);
        if (c.index >= 0)
            provider.quote(QStringLiteral("HSI"), c.index, 24000, 1000.4, 0.0417);
        CQuoteStatusModel model(&provider, profile({"HSI", "HHI", "MHImain"}));
        ST_IMsg_QuoteStatus_Out answer;
        model.getQuoteStatus(answer);
        SCOPED_TRACE(c.mini);
        EXPECT_EQ(answer.premium, QLatin1String(c.premium));
        EXPECT_EQ(answer.premiumLabel, QLatin1String(c.label));
        EXPECT_EQ(answer.premiumColor, c.colour);
        ASSERT_EQ(answer.items.size(), 3);
        const QuoteStatusItem mini = answer.items.value(QStringLiteral("MHImain"));
        EXPECT_EQ(mini.name, QStringLiteral("MHImain en"));
        EXPECT_EQ(mini.last, QString::number(c.mini, 'f', 2));
        // The trend compares with the close of 24000, which each case's mini price exceeds, so it
        // is "up" even where the premium is a Discount.
        EXPECT_EQ(mini.trend, QStringLiteral("up"));
        EXPECT_EQ(mini.colorMode, QStringLiteral("greenUpRedDown"));
        EXPECT_EQ(mini.lastColor, up);
        // The snapshot does carry a change of 5 and a rate of 0.01, but the mini's row leaves
        // these fields out.
        EXPECT_EQ(mini.change, QStringLiteral("--"));
        EXPECT_EQ(mini.changeRate, QStringLiteral("--"));
        EXPECT_EQ(mini.turnover, QStringLiteral("--"));
    }
}

TEST(QuoteStatusModel, IndexItemsOnChannelFourAndMissingData)
{
    ViewParams params{{11, 0}};
    LogCapture log;
    SnapshotProvider provider;
    provider.language = 1;
    provider.quote(QStringLiteral("HSI"), 25000.4, 24000, 1000.4, 0.04168);
    provider.quotes[QStringLiteral("HSI")].turnover = 1.5e9;
    provider.quote(QStringLiteral("HHI"), 8000.4, 8000.4, 0, 0);
    CQuoteStatusModel model(&provider, profile({"HSI", "HHI", "HTI"}));
    const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
    QObject::connect(CDataModelControl::getChannel(channels, QuoteStatusChannel), &CInnerMessage::inIMsgSignal, &model,
                     &CInnerMessage::onIMsgSlot);
    ChannelAnswers out(QuoteStatusChannel);

    // Messages of another type on this channel, the model's own answer type included, must stay
    // unanswered.
    post(QuoteStatusChannel, bare(IMsg_QuoteStatus_Out)); // not a request
    post(QuoteStatusChannel, bare(IMsg_FuzzyMatch_Search));
    EXPECT_TRUE(out.answers.isEmpty());

    post(QuoteStatusChannel, bare(IMsg_QuoteStatus_In));
    ASSERT_EQ(out.answers.size(), 1);
    auto answer = out.last<ST_IMsg_QuoteStatus_Out>(IMsg_QuoteStatus_Out);
    ASSERT_TRUE(answer);
    const QuoteStatusItem hsi = answer->items.value(QStringLiteral("HSI"));
    EXPECT_EQ(hsi.name, QStringLiteral("HSI tc"));
    EXPECT_EQ(hsi.last, QStringLiteral("25000.40"));
    EXPECT_EQ(hsi.change, QStringLiteral("+1000.40"));
    // The rate is stored as a fraction: 0.04168 becomes 4.168 percent and is rounded to two
    // decimals, with a plus sign for a rise.
    EXPECT_EQ(hsi.changeRate, QStringLiteral("+4.17%"));
    EXPECT_EQ(hsi.turnover, formatDoubleKMB(1.5e9, 2));
    EXPECT_EQ(hsi.colorMode, QStringLiteral("redUpGreenDown"));
    EXPECT_EQ(hsi.changeColor, getUpDownColor(1.0, 0.0));

    const QuoteStatusItem hhi = answer->items.value(QStringLiteral("HHI"));
    EXPECT_EQ(hhi.trend, QStringLiteral("down")); // equal closes are not "up"
    EXPECT_EQ(hhi.change, QStringLiteral("0.00"));
    EXPECT_EQ(hhi.changeRate, QStringLiteral("0.00%"));
    // An unchanged price takes the neutral colour although its trend text is "down", so colour and
    // trend must not be derived from each other.
    EXPECT_EQ(hhi.lastColor, getUpDownColor(0.0, 0.0));

    const QuoteStatusItem hti = answer->items.value(QStringLiteral("HTI"));
    // The profile does have a name for HTI; without a snapshot the row shows "--" for the name
    // too.
    EXPECT_EQ(hti.name, QStringLiteral("--"));
    EXPECT_EQ(hti.last, QStringLiteral("--"));
    EXPECT_EQ(hti.lastColor, getUpDownColor(0.0, 0.0));
    // Here the mini itself has no snapshot, which gives "--". When only the index is absent the
    // premium is "0" instead.
    EXPECT_EQ(answer->premium, QStringLiteral("--"));
    EXPECT_EQ(log.count(QStringLiteral("[CQuoteStatusModel] No market data:HTI"), "center"), 1);
    // The first polls of every start come before the first snapshot.
    EXPECT_EQ(log.levelOf(QStringLiteral("[CQuoteStatusModel] No market data:HTI"), "center"), "INFO");
}

// The strip polls four times a second: a symbol without a snapshot is logged
// once, again only after its snapshot has come and gone.
TEST(QuoteStatusModel, MissingSnapshotLoggedOncePerSymbolUntilItArrives)
{
    LogCapture log;
    SnapshotProvider provider;
    provider.quote(QStringLiteral("HSI"), 25000, 24000);
    CQuoteStatusModel model(&provider, profile({"HSI", "HHI", "MHImain"}));
    // Each poll gets a new answer struct but the same model, since it is the model that remembers
    // which symbols it has already logged.
    auto poll = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ST_IMsg_QuoteStatus_Out answer;
            model.getQuoteStatus(answer);
        }
    };
    auto lines = [&](const char* symbol) {
        return log.count(QStringLiteral("[CQuoteStatusModel] No market data:%1").arg(QLatin1String(symbol)), "center");
    };
    poll(12);
    EXPECT_EQ(lines("HHI"), 1);
    EXPECT_EQ(lines("MHImain"), 1);
    EXPECT_EQ(lines("HSI"), 0);

    provider.quote(QStringLiteral("HHI"), 8000, 8000); // arrives: quiet
    poll(3);
    EXPECT_EQ(lines("HHI"), 1);
    // The arrival of HHI ended its logged state, so its loss counts as new. MHImain never arrived
    // and stays at one line.
    provider.quotes.remove(QStringLiteral("HHI")); // gone again: one new line
    poll(3);
    EXPECT_EQ(lines("HHI"), 2);
    EXPECT_EQ(lines("MHImain"), 1);
}

TEST(QuoteStatusModel, EmptyProfileLogsOnceAndAnswersNothing)
{
    LogCapture log;
    SnapshotProvider provider;
    // A snapshot alone puts nothing on the strip: items come from the profile, which is empty
    // here.
    provider.quote(QStringLiteral("HSI"), 1, 1);
    CQuoteStatusModel model(&provider, {});
    for (int i = 0; i < 3; ++i) {
        ST_IMsg_QuoteStatus_Out answer;
        model.getQuoteStatus(answer);
        EXPECT_TRUE(answer.items.isEmpty());
        EXPECT_EQ(answer.premiumLabel, QStringLiteral("--"));
    }
    EXPECT_EQ(log.count(QStringLiteral("[CQuoteStatusModel] Index profile is empty"), "center"), 1);
}

TEST(SymbolSearch, PrefixSearchesOnChannelZero)
{
    ViewParams params{{3, 2}};
    QStringList symbols;
    for (int i = 0; i < 40; ++i)
        symbols << QStringLiteral("HSI%1").arg(i, 2, 10, QLatin1Char('0'));
    // XHSI contains "HSI" but does not start with it, so it must not turn up in the HSI searches.
    symbols << QStringLiteral("XHSI") << QStringLiteral("00700") << QStringLiteral("A.B");
    for (const QString& s : symbols) {
        market_quote::SecurityInfo info = security(s, QStringLiteral("HKFE"));
        if (s == QLatin1String("HSI00"))
            info.eng_name.clear(); // falls back to the short name
        addSecurity(info);
    }
    CFuzzyMatchingModule model;
    const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
    QObject::connect(CDataModelControl::getChannel(channels, FuzzyMatchChannel), &CInnerMessage::inIMsgSignal, &model,
                     &CInnerMessage::onIMsgSlot);
    ChannelAnswers out(FuzzyMatchChannel);

    // Each search must bring exactly one answer, even when nothing matches, so a view can replace
    // its old rows with an empty list.
    auto search = [&](const QString& text) {
        auto m = std::make_shared<ST_IMsg_FuzzyMatch_Search>();
        m->msgType = IMsg_FuzzyMatch_Search;
        m->searchText = text;
        const int before = out.answers.size();
        post(FuzzyMatchChannel, m);
        EXPECT_EQ(out.answers.size(), before + 1) << text.toStdString();
        QStringList got;
        if (auto a = out.last<ST_IMsg_FuzzyMatch_Result>(IMsg_FuzzyMatch_Result))
            for (const auto& row : a->resultRows)
                got << row.symbol;
        return got;
    };

    // Before the store is read the list is empty.
    EXPECT_TRUE(search(QStringLiteral("H")).isEmpty());
    // The securities were in the store before the model was built, yet the search above found
    // nothing: the list is filled only by this call.
    model.refreshSymbolList();

    // Results are cut at six in ascending order, so "HSI3" ends at HSI35 although HSI36 to HSI39
    // match too. An empty text matches each symbol, and digits sort before letters, which puts
    // 00700 first. Read as a pattern, "h.i" would match the HSI symbols and "(" would be invalid;
    // as literal text both find nothing.
    struct Case
    {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"hsi", {"HSI00", "HSI01", "HSI02", "HSI03", "HSI04", "HSI05"}}, // six, ascending; case ignored
        {"HSI3", {"HSI30", "HSI31", "HSI32", "HSI33", "HSI34", "HSI35"}},
        {"xh", {"XHSI"}},                                           // found only from its start
        {".", {}},          // the typed text is literal, not a pattern
        {"a|", {}},         // would match every symbol as a pattern
        {"h.i", {}},
        {"A.", {"A.B"}},
        {"ZZ", {}},
        {"(", {}},
        {"", {"00700", "A.B", "HSI00", "HSI01", "HSI02", "HSI03"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(QLatin1String(c.text)), c.expected) << c.text;

    search(QStringLiteral("HSI0"));
    auto rows = out.last<ST_IMsg_FuzzyMatch_Result>(IMsg_FuzzyMatch_Result)->resultRows;
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(0).name, QStringLiteral("HSI00 short"));
    EXPECT_EQ(rows.at(1).name, QStringLiteral("HSI01 en"));
    EXPECT_EQ(rows.at(1).exchange, QStringLiteral("HKFE"));

    // A clear answers nothing; a symbol the store forgot keeps its row with empty texts.
    const int before = out.answers.size();
    post(FuzzyMatchChannel, bare(IMsg_FuzzyMatch_Clear));
    EXPECT_EQ(out.answers.size(), before);
    // The model's own symbol list survives this, so "xhsi" is still found. Name and exchange are
    // looked up in the store when the answer is made, and so come back empty.
    SecurityBaseInfoManage::instance()->clear();
    rows.clear();
    search(QStringLiteral("xhsi"));
    rows = out.last<ST_IMsg_FuzzyMatch_Result>(IMsg_FuzzyMatch_Result)->resultRows;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).symbol, QStringLiteral("XHSI"));
    EXPECT_TRUE(rows.at(0).exchange.isEmpty());
    EXPECT_TRUE(rows.at(0).name.isEmpty());
}
