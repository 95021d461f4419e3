// The option page over the real option table and a scripted option-chain
// model on bus channel 5 that records every request and answers on a later
// turn: what it asks for and when, what it drops, and what it tells the
// container.
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "OptionQuote.h"
#include "QuoteModelAnswersB.h"
#include "CommonComboBox.h"
#include "QuotOptionModel.h"
#include "TableItemModels.h"
#include "QuotOptionView.h"
#include "RequestRecorder.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"

using testsupport::waitUntil;

namespace {

CDataModelControl* optionChannel()
{
    return CDataModelControl::getChannel(CDataModelControl::channelMap(), OptionQuoteChannel);
}

class ChainModel : public pagestest::RequestRecorder
{
public:
    ChainModel() : RequestRecorder({int(OptionQuoteChannel)}) {}
    std::shared_ptr<const ST_IMsg_OptionQuote_Quote_In> lastQuote() const
    {
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if ((*it)->msgType == IMsg_OptionQuote_Quote_In)
                return imsgCast<ST_IMsg_OptionQuote_Quote_In>(*it);
        return nullptr;
    }
    void answerLater(IMsgPtr m)
    {
        QTimer::singleShot(0, this, [m] { emit optionChannel()->outIMsgSignal(m); });
    }
    void answerSeries(const QStringList& series)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateSeries>();
        m->msgType = IMsg_OptionQuote_UpdateSeries;
        m->viewId = COptionQuote::viewId();
        m->seriesList = series;
        answerLater(m);
    }
    void answerMonths(const QString& series, const QStringList& months)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateMonth>();
        m->msgType = IMsg_OptionQuote_UpdateMonth;
        m->viewId = COptionQuote::viewId();
        m->series = series;
        m->monthList = months;
        answerLater(m);
    }
    void answerBase(const QString& symbol, const QString& last)
    {
        auto m = std::make_shared<ST_IMsg_OptionQuote_UpdateBaseQuote>();
        m->msgType = IMsg_OptionQuote_UpdateBaseQuote;
        m->viewId = COptionQuote::viewId();
        m->baseQuote.symbol = symbol;
        m->baseQuote.lastPrice = last;
        answerLater(m);
    }
};

// The option table comes from the creator the process entry registers.
struct CreatorScope
{
    CreatorScope() { QuotOptionView::registerCreator(); }
    ~CreatorScope() { setQuotOptionViewCreator({}); }
};

struct OptionRig
{
    CreatorScope creator;
    ChainModel model;
    UiMarketDataManage manager;
    std::unique_ptr<COptionQuote> page;

    explicit OptionRig(bool show = true)
    {
        page = std::make_unique<COptionQuote>(nullptr, &manager);
        page->resize(640, 400);
        if (show)
            this->show();
    }
    void show()
    {
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            ADD_FAILURE() << "the page was not exposed";
    }
    QuotOptionView* view() const { return static_cast<QuotOptionView*>(page->optionView()); }
    // Series HSI chosen and its months in: the page quotes HSIZ6.
    void toMonths()
    {
        model.answerSeries({"HSI", "HHI"});
        waitUntil([&] { return page->series() == "HSI"; });
        model.answerMonths("HSI", {"2026/12", "2027/01"});
        waitUntil([&] { return page->monthsReceived(); });
    }
};

QString symbolOf(const QVariant& v)
{
    return v.value<SymbolMsg>().symbol;
}

} // namespace

TEST(OptionQuote, WithoutSeriesAsksOnlyForTheSeriesListEachSecond)
{
    OptionRig rig;
    EXPECT_EQ(rig.page->monthTimer().interval(), 1000);
    EXPECT_TRUE(rig.page->monthTimer().isActive());
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_BaseQuoteSeries_In) >= 2; }, 3500));
    EXPECT_EQ(rig.model.types(), QList<int>(rig.model.requests.size(), IMsg_OptionQuote_BaseQuoteSeries_In));
    EXPECT_NE(rig.view()->refreshButton(), nullptr);
    EXPECT_TRUE(rig.view()->refreshButton()->isHidden());
    EXPECT_EQ(rig.view()->parentWidget(), rig.page.get());
}

TEST(OptionQuote, MonthsStopTheMonthTimerForGoodAndStartTheQuotes)
{
    OptionRig rig;
    rig.model.answerSeries({"HSI", "HHI"});
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_Month_In) == 1; }));
    EXPECT_EQ(imsgCast<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(rig.model.requests.last())->symbol, "HSI");

    QSignalSpy selects(rig.page.get(), &COptionQuote::displayQuoteSelectSignal);
    rig.model.requests.clear();
    rig.model.answerMonths("HSI", {"2026/12", "2027/01"});
    ASSERT_TRUE(waitUntil([&] { return rig.page->monthsReceived(); }));
    EXPECT_FALSE(rig.page->monthTimer().isActive());
    EXPECT_TRUE(rig.page->baseQuoteTimer().isActive());
    EXPECT_TRUE(rig.page->optionQuoteTimer().isActive());
    EXPECT_EQ(rig.page->symbol(), "HSIZ6");
    // The table's month report: to the container with id 9, then both
    // quotes at once.
    ASSERT_EQ(selects.size(), 1);
    EXPECT_EQ(symbolOf(selects.at(0).at(0)), "HSIZ6");
    EXPECT_EQ(selects.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::OptionView);
    EXPECT_EQ(rig.model.types().mid(0, 2), (QList<int>{IMsg_OptionQuote_BaseQuoteMonth_In, IMsg_OptionQuote_Quote_In}));
    auto quote = rig.model.lastQuote();
    EXPECT_EQ(quote->symbol, "HSIZ6");
    EXPECT_EQ(quote->strikeCount, 6);
    EXPECT_EQ(quote->firstRow, 0);
    int first = -1, count = -1;
    rig.view()->getVisibleRowRange(first, count);
    EXPECT_EQ(quote->lastRow, count - 1);

    // Later month lists of the same series are ignored.
    rig.model.answerMonths("HSI", {"2027/03"});
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_Quote_In) >= 3; }));
    EXPECT_EQ(rig.page->symbol(), "HSIZ6");

    // Hidden: nothing runs, the callback is gone; shown again the month
    // timer stays stopped and the quotes run again.
    rig.page->hide();
    EXPECT_FALSE(rig.page->baseQuoteTimer().isActive());
    EXPECT_FALSE(rig.page->optionQuoteTimer().isActive());
    EXPECT_FALSE(rig.page->monthTimer().isActive());
    rig.model.requests.clear();
    rig.page->metaObject()->invokeMethod(rig.page.get(), "OnUpdateOptionBaseQuot");
    EXPECT_TRUE(rig.model.requests.isEmpty()) << "an unregistered view posts nothing";
    rig.show();
    EXPECT_FALSE(rig.page->monthTimer().isActive());
    EXPECT_TRUE(rig.page->baseQuoteTimer().isActive());
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_Quote_In) >= 2; }));
    EXPECT_EQ(rig.model.count(IMsg_OptionQuote_Month_In), 0);

    // "All" in the strike box: 0 strikes in the requests.
    rig.view()->strikesBox()->setCurrentIndex(3);
    EXPECT_EQ(rig.page->strikes(), 0);
    EXPECT_EQ(rig.model.lastQuote()->strikeCount, 0);
}

TEST(OptionQuote, ShowReportsTheCurrentSymbolWithIdNine)
{
    OptionRig rig(false);
    QSignalSpy selects(rig.page.get(), &COptionQuote::displayQuoteSelectSignal);
    rig.show();
    ASSERT_EQ(selects.size(), 1);
    EXPECT_EQ(symbolOf(selects.at(0).at(0)), QString());
    EXPECT_EQ(selects.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::OptionView);
    rig.toMonths();
    rig.page->hide();
    selects.clear();
    rig.show();
    ASSERT_EQ(selects.size(), 1);
    EXPECT_EQ(symbolOf(selects.at(0).at(0)), "HSIZ6");
}

TEST(OptionQuote, DropsBaseQuotesOfOtherSymbolsAndEmptyLists)
{
    OptionRig rig;
    rig.toMonths();
    rig.model.answerBase("HSIF7", "24300");  // late, of another month
    rig.model.answerBase("HSIZ6", "24150");
    const auto cell = [&](int column) { return rig.view()->underlyingModel()->item(0, column)->text(); };
    ASSERT_TRUE(waitUntil([&] { return cell(0) == "HSIZ6"; }));
    EXPECT_EQ(cell(1), "24150");

    rig.page->updateOptionQuote({});
    rig.page->updateOptionSeries({});
    EXPECT_EQ(rig.view()->callModel()->rowCount(), 0);
    EXPECT_EQ(rig.view()->seriesBox()->count(), 2);
}

TEST(OptionQuote, QuoteTimersRunOnlyWhileShownAndRestartOnAMonth)
{
    OptionRig rig;
    rig.toMonths();
    // An empty month stops the quotes (the month timer stays as it is).
    emit rig.view()->optionDataChangeSignal(QString(), 6);
    EXPECT_FALSE(rig.page->baseQuoteTimer().isActive());
    EXPECT_FALSE(rig.page->optionQuoteTimer().isActive());
    // A month after it, while shown, starts them again.
    emit rig.view()->optionDataChangeSignal("HSIF7", 10);
    EXPECT_TRUE(rig.page->baseQuoteTimer().isActive());
    EXPECT_TRUE(rig.page->optionQuoteTimer().isActive());
    EXPECT_EQ(rig.model.lastQuote()->strikeCount, 10);

    // Hidden: a month change asks nothing and starts nothing.
    rig.page->hide();
    rig.model.requests.clear();
    emit rig.view()->optionDataChangeSignal("HSIZ6", 10);
    EXPECT_FALSE(rig.page->baseQuoteTimer().isActive());
    EXPECT_FALSE(rig.page->optionQuoteTimer().isActive());
    EXPECT_TRUE(rig.model.requests.isEmpty());
    // A series change while hidden asks for nothing and starts no timer.
    emit rig.view()->optionSeriesChangeSignal("HHI");
    EXPECT_FALSE(rig.page->monthTimer().isActive());
    EXPECT_TRUE(rig.model.requests.isEmpty());
    rig.show();
    EXPECT_TRUE(rig.page->monthTimer().isActive());
}

TEST(OptionQuote, MonthAnswersAreMatchedByTheSeriesTheyAnswer)
{
    OptionRig rig;
    rig.model.answerSeries({"HSI", "HHI"});
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_Month_In) == 1; }));
    // The user picks HHI before the HSI months came: HSI's answer is stale.
    rig.view()->seriesBox()->setCurrentIndex(1);
    emit rig.view()->seriesBox()->activated(1);
    EXPECT_EQ(rig.page->series(), "HHI");
    ASSERT_EQ(rig.model.count(IMsg_OptionQuote_Month_In), 2);
    rig.model.answerMonths("HSI", {"2026/12"});
    rig.model.answerMonths("HHI", {"2027/02"});
    ASSERT_TRUE(waitUntil([&] { return rig.page->monthsReceived(); }));
    EXPECT_EQ(rig.page->symbol(), "HHIG7");
}

TEST(OptionQuote, MonthRequestsLeftUnansweredDoNotSwallowTheNextSeriesAnswer)
{
    OptionRig rig;
    rig.model.answerSeries({"HSI", "HHI"});
    // HSI has no months: the page keeps asking each second and never hears
    // back with months. Several requests stand open.
    ASSERT_TRUE(waitUntil([&] { return rig.model.count(IMsg_OptionQuote_Month_In) >= 3; }));
    EXPECT_FALSE(rig.page->monthsReceived());

    // HHI's first answer is taken at once, not after the open ones.
    rig.view()->seriesBox()->setCurrentIndex(1);
    emit rig.view()->seriesBox()->activated(1);
    rig.model.answerMonths("HHI", {"2027/02"});
    ASSERT_TRUE(waitUntil([&] { return rig.page->monthsReceived(); }));
    EXPECT_EQ(rig.page->symbol(), "HHIG7");
    EXPECT_FALSE(rig.page->monthTimer().isActive());

    // A late HSI answer, after a hide and a show, changes nothing.
    rig.page->hide();
    rig.show();
    rig.model.answerMonths("HSI", {"2026/12"});
    rig.model.answerBase("HHIG7", "9050"); // answered in order: read after the months
    ASSERT_TRUE(waitUntil([&] { return rig.view()->underlyingModel()->item(0, 1)->text() == "9050"; }));
    EXPECT_EQ(rig.page->symbol(), "HHIG7");
}

TEST(OptionQuote, TableChoicesReachTheContainer)
{
    OptionRig rig;
    QSignalSpy defaults(rig.page.get(), &COptionQuote::optionDefaultSymbolSignal);
    QSignalSpy trades(rig.page.get(), &COptionQuote::displayTradeLaoutSignal);
    QSignalSpy selects(rig.page.get(), &COptionQuote::displayQuoteSelectSignal);
    emit rig.view()->optionDefaultSymbolSignal("HSIZ6");
    emit rig.view()->optionSelectSymbolSignal("HSI24000L6");
    emit rig.view()->quoteSelectSymbolSignal("HSI24000X6");
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.at(0).at(0).toString(), "HSIZ6");
    ASSERT_EQ(trades.size(), 1);
    EXPECT_EQ(symbolOf(trades.at(0).at(0)), "HSI24000L6");
    ASSERT_EQ(selects.size(), 1);
    EXPECT_EQ(symbolOf(selects.at(0).at(0)), "HSI24000X6");
    EXPECT_EQ(selects.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::OptionView);
}

TEST(OptionQuote, ViewParametersGoThroughTheTable)
{
    OptionRig rig(false);
    QJsonObject json;
    rig.page->getViewParam(json);
    EXPECT_EQ(json.value("series"), QJsonValue(""));
    EXPECT_EQ(json.value("strikes"), QJsonValue(6));
    rig.page->setViewParam(QJsonObject());
    rig.page->setViewParam(QJsonObject{{"series", "HHI"}, {"strikes", 20}});
    EXPECT_EQ(rig.view()->strikeCount(), 20);
    rig.show();
    rig.model.answerSeries({"HSI", "HHI"});
    ASSERT_TRUE(waitUntil([&] { return rig.page->series() == "HHI"; }));

    // Without a registered table the page still runs and saves nothing.
    setQuotOptionViewCreator({});
    UiMarketDataManage manager;
    COptionQuote bare(nullptr, &manager);
    EXPECT_EQ(bare.optionView(), nullptr);
    QJsonObject none;
    bare.getViewParam(none);
    bare.setViewParam(QJsonObject{{"strikes", 10}});
    bare.updateOptionMonth(QString(), {"2026/12"});
    EXPECT_TRUE(none.isEmpty());
}
