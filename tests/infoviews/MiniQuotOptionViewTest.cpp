// The workspace's option-chain view: what it asks on the bus while shown
// (and not while hidden), the saved link group, and the clicked option
// going to the group.
#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "BusAnswers.h"
#include "BusRequests.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "DataModelControl.h"
#include "MiniQuotOptionView.h"
#include "OptionQuote.h"
#include "QuotOptionModel.h"
#include "QuotOptionView.h"
#include "QuoteModelAnswersB.h"
#include "RequestRecorder.h"
#include "SymbolMsg.h"
#include "TableItemModels.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"

using testsupport::waitUntil;

namespace {

// The option channel's data side, scripted: records the view's requests and
// answers under the view's key.
struct ChainSide : pagestest::RequestRecorder
{
    // The view makes its key itself, so the rig copies it here before the first answer is posted.
    // Answers are sent under this key.
    QString key;
    ChainSide() : RequestRecorder({int(OptionQuoteChannel)}) {}
    // Emits on the option channel's outgoing signal, so the answers below reach the view over the
    // bus and not by a direct call.
    static void post(IMsgPtr m)
    {
        emit CDataModelControl::getChannel(CDataModelControl::channelMap(), OptionQuoteChannel)->outIMsgSignal(m);
    }
    void series(const QStringList& list)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateSeries>();
        m->msgType = IMsg_OptionQuote_UpdateSeries;
        m->viewId = key;
        m->seriesList = list;
        post(m);
    }
    void months(const QString& s, const QStringList& list)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateMonth>();
        m->msgType = IMsg_OptionQuote_UpdateMonth;
        m->viewId = key;
        m->series = s;
        m->monthList = list;
        post(m);
    }
    // The code names the month contract the quote belongs to. The view compares it with its
    // current month, which is how a late quote is told apart.
    void base(const QString& code, const QString& last)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateBaseQuote>();
        m->msgType = IMsg_OptionQuote_UpdateBaseQuote;
        m->viewId = key;
        m->baseQuote.symbol = code;
        m->baseQuote.lastPrice = last;
        post(m);
    }
    // Row i has the strike 8000 + 200 * i, so row 2 is 8400 with the call HHI8400L7 and the put
    // HHI8400X7.
    void chain(const QString& code, int rows)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateOptionQuote>();
        m->msgType = IMsg_OptionQuote_UpdateOptionQuote;
        m->viewId = key;
        for (int i = 0; i < rows; ++i) {
            OptionQuotRow row;
            row.underlying = code;
            row.callSymbol = QStringLiteral("HHI%1L7").arg(8000 + i * 200);
            row.putSymbol = QStringLiteral("HHI%1X7").arg(8000 + i * 200);
            row.strike.strikeText = QString::number(8000 + i * 200);
            m->optionQuotes.insert(i, row);
        }
        post(m);
    }
};

struct ViewRig
{
    // Members are built in this order and destroyed in reverse: the recorder listens before the
    // view exists, and the view goes before the manager it points to.
    ChainSide side;
    UiMarketDataManage manager;
    std::unique_ptr<MiniQuotOptionView> view;
    explicit ViewRig(const QJsonObject& saved)
    {
        view = std::make_unique<MiniQuotOptionView>(nullptr, &manager);
        side.key = view->pump()->dataKey();
        // The saved parameters go in before show(), because the view starts asking once it is
        // shown and should ask for the restored series.
        view->setViewParam(saved);
        view->resize(1064, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The body runs before the members are destroyed, so the creator is emptied while the view
    // still exists.
    ~ViewRig() { setQuotOptionViewCreator({}); }
};

} // namespace

// Walks the whole chain of questions: the series list, then the months of the chosen series, then
// the quotes of the chosen month. Each answer is posted only after its request was seen, so a step
// the view leaves out stops the test there.
TEST(MiniQuotOptionView, RestoredViewAsksItsWayToTheChainInItsGroup)
{
    ViewRig rig({{"series", "HHI"}, {"strikes", 10}, {"groupId", 3}});
    MiniQuotOptionView& view = *rig.view;
    EXPECT_EQ(view.getViewType(), 13);
    EXPECT_EQ(view.getGroupId(), 3u);
    EXPECT_TRUE(rig.side.key.startsWith("MiniQuotOptionView"));
    // The two keys must differ, or answers meant for one would be taken by the other.
    EXPECT_NE(rig.side.key, COptionQuote::viewId());

    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_BaseQuoteSeries_In) > 0; }));
    EXPECT_EQ(rig.side.of<ST_IMsg_OptionQuote_BaseQuoteSeries_In>(IMsg_OptionQuote_BaseQuoteSeries_In)
                  .first()->viewId,
              rig.side.key);
    // HHI stands second in the list, so finding it selected below shows that the saved series won
    // over the first entry.
    rig.side.series({"HSI", "HHI"});
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_Month_In) > 0; }));
    QuotOptionView* t = view.optionView();
    EXPECT_EQ(t->seriesBox()->currentText(), QStringLiteral("HHI"));
    EXPECT_EQ(t->strikesBox()->currentText(), QStringLiteral("10"));

    // Set up before the month answer, since that answer is what makes the view send its first
    // month code.
    QSignalSpy linked(&view, &MiniCustomView::notifySignal);
    rig.side.months("HHI", {"2027/01"});
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_Quote_In) > 0; }));
    // Quote requests repeat on a timer, so the latest one is read. January 2027 for HHI gives
    // HHIF7: F is the futures letter for January and 7 the last digit of the year.
    const auto quote = rig.side.of<ST_IMsg_OptionQuote_Quote_In>(IMsg_OptionQuote_Quote_In).last();
    EXPECT_EQ(quote->symbol, QStringLiteral("HHIF7"));
    EXPECT_EQ(quote->strikeCount, 10);
    // The months have come, so that timer has stopped, while the two quote timers keep running.
    EXPECT_FALSE(view.pump()->monthTimer().isActive());
    EXPECT_TRUE(view.pump()->baseQuoteTimer().isActive() && view.pump()->optionQuoteTimer().isActive());
    // The new month code went to the group.
    ASSERT_GE(linked.count(), 1);
    EXPECT_EQ(linked.first().at(1).value<SymbolMsg>().symbol, QStringLiteral("HHIF7"));

    // A second month list for the series is ignored.
    rig.side.months("HHI", {"2027/03"});
    // Something that must not happen cannot be waited for, so the event loop gets a short time in
    // which a wrong change would show.
    QTest::qWait(50);
    EXPECT_EQ(t->monthCode(), QStringLiteral("HHIF7"));

    // A call click goes to the group; a double click trades nothing here.
    rig.side.chain("HHIF7", 6);
    ASSERT_TRUE(waitUntil([&] { return t->callModel()->rowCount() == 6; }));
    linked.clear();
    CCommonTableView* calls = t->callTable();
    const QPoint at = calls->visualRect(calls->model()->index(2, 0)).center();
    QTest::mouseClick(calls->viewport(), Qt::LeftButton, {}, at);
    // A double click is a series of mouse events and may send the symbol more than once. So the
    // number of messages is left open and each of them is checked for the clicked call.
    QTest::mouseDClick(calls->viewport(), Qt::LeftButton, {}, at);
    ASSERT_GE(linked.count(), 1);
    for (const auto& signal : linked)
        EXPECT_EQ(signal.at(1).value<SymbolMsg>().symbol, QStringLiteral("HHI8400L7"));

    // An old month's base quote after a switch is dropped.
    rig.side.base("HHIF7", "8800");
    // Seeing 8800 first proves that base quotes do reach the table. Otherwise the empty cell at
    // the end would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return t->underlyingModel()->item(0, 1)->text() == "8800"; }));
    rig.side.months("HHI", {});
    // A further month list from the bus would be ignored for this series, as shown above, so the
    // switch is made on the widget itself.
    t->setMonthList({"2027/02"});
    rig.side.base("HHIF7", "8700");
    QTest::qWait(50);
    // Empty means two things: the switch removed 8800, and the late 8700 for HHIF7 was not taken
    // for the new month.
    EXPECT_TRUE(t->underlyingModel()->item(0, 1)->text().isEmpty());
}

TEST(MiniQuotOptionView, HiddenViewAsksNothingAndResumesWithoutAskingForMonths)
{
    ViewRig rig({{"series", "HSI"}});
    MiniQuotOptionView& view = *rig.view;
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_BaseQuoteSeries_In) > 0; }));
    rig.side.series({"HSI"});
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_Month_In) > 0; }));
    rig.side.months("HSI", {"2026/12"});
    // Two requests show that the repeating timer runs, so the silence after hide() is a real
    // change.
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_Quote_In) >= 2; }));

    view.hide();
    EXPECT_FALSE(view.pump()->baseQuoteTimer().isActive() || view.pump()->optionQuoteTimer().isActive()
                 || view.pump()->monthTimer().isActive());
    // Cleared after hiding, so that anything recorded from here on was asked by a hidden view.
    rig.side.requests.clear();
    QTest::qWait(400); // more than one 250 ms period
    EXPECT_TRUE(rig.side.requests.isEmpty());

    view.show();
    ASSERT_TRUE(waitUntil([&] { return rig.side.count(IMsg_OptionQuote_Quote_In) >= 2; }));
    // Both counts start from the clear above. The view kept its series and months and goes
    // straight back to asking for quotes.
    EXPECT_EQ(rig.side.count(IMsg_OptionQuote_Month_In), 0);
    EXPECT_EQ(rig.side.count(IMsg_OptionQuote_BaseQuoteSeries_In), 0);
}

TEST(MiniQuotOptionView, GroupIdRoundTrip)
{
    struct Case
    {
        QJsonObject saved;
        uint32_t group;
    };
    // A saved 0 and a missing groupId both become group 1.
    const Case cases[] = {{{{"groupId", 3}}, 3}, {{{"groupId", 0}}, 1}, {{{"series", "HSI"}}, 1}};
    for (const Case& c : cases) {
        UiMarketDataManage manager;
        MiniQuotOptionView view(nullptr, &manager);
        view.setViewParam(c.saved);
        EXPECT_EQ(view.getGroupId(), c.group);
        EXPECT_EQ(view.getViewParam().value("groupId").toInt(), int(c.group));
        // There is no ViewRig here to do this in its destructor, so each round empties the creator
        // itself.
        setQuotOptionViewCreator({});
    }
}
