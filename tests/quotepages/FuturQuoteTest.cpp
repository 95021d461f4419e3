// The futures page against the scripted quote-list model: what it posts on
// region, series and filter changes, the filter-active marker, rights, the
// region report and its view parameters.
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "CheckBox.h"
#include "CommonTableView.h"
#include "FuturQuote.h"
#include "LogCapture.h"
#include "QuoteCondit.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "QuotePagesTestSupport.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiMarketDataManage.h"

using namespace pagestest;
using testsupport::waitUntil;
using Kind = CRegionQuoteCondit::RowKind;

namespace {

// Builds one filter record per region, keyed by the same region number the tests pass to
// regionButton() and panel(). The value of shown goes into selectedRegion of each record, so
// whichever one is read names the same region. The select flags are not set here; a test that
// needs a partly ticked row, like FilterMarker, sets one on the returned map.
QMap<int, quotModel::FilterStruct> defaultMap(int shown)
{
    // Region 4 has empty exchange, type and currency lists, so the map also covers a region that
    // offers no filter choices.
    const struct
    {
        int region;
        const char* code;
        QStringList exch, type, cur;
    } regions[] = {
        {0, "HK", {"HKFE"}, {"032002", "032001"}, {"CNY", "HKD", "USD"}},
        {1, "US", {"CME", "COMEX", "CBOT", "NYMEX"}, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"USD", "JPY"}},
        {2, "SG", {"SGX"}, {"031002", "031001"}, {"USD", "JPY", "CNY"}},
        {3, "CN", {"CFFEX", "DCE", "SHFE", "CZCE"}, {"033002", "033004", "033005", "033006"}, {"CNY"}},
        {4, "UK", {}, {}, {}},
    };
    QMap<int, quotModel::FilterStruct> map;
    for (const auto& r : regions) {
        quotModel::FilterStruct f;
        f.regionId = r.code;
        f.selectedRegion = shown;
        f.exchangeList = r.exch;
        f.typeList = r.type;
        f.currencyList = r.cur;
        map.insert(r.region, f);
    }
    return map;
}

// The member order matters: page is declared last and so destroyed first, while the manager it was
// given and the scripted model still exist.
struct PageRig
{
    ScriptedModel model;
    UiMarketDataManage manager;
    std::unique_ptr<CFuturQuote> page;

    // Pass false to keep the page hidden, so that a region report can arrive before the first
    // show.
    explicit PageRig(bool show = true)
    {
        page = std::make_unique<CFuturQuote>(nullptr, &manager);
        page->resize(1000, 700);
        if (show) {
            page->show();
            // A constructor cannot use the ASSERT macros because they return a value-less
            // statement from a void function, so a failed exposure is recorded and the test body
            // still runs.
            if (!QTest::qWaitForWindowExposed(page.get()))
                ADD_FAILURE() << "the page was not exposed";
        }
    }
    // Answers the filter request and waits up to two seconds for the stack to announce its region.
    // An empty map means defaultMap(region). When a map is given, region is not used, so the map's
    // own selectedRegion decides the page; FilterMarker therefore builds its map with the same 1
    // that it passes here.
    void report(int region, QMap<int, quotModel::FilterStruct> map = {})
    {
        // The spy is attached before the answer so that a signal emitted during answerFilters() is
        // counted too.
        QSignalSpy spy(page->filterStack(), &CQuoteCondit::updataRegionIdSignal);
        model.answerFilters(map.isEmpty() ? defaultMap(region) : map);
        waitUntil([&] { return spy.count() > 0; }, 2000);
    }
    // Region subscriptions and series changes share this one record type, so the message type
    // tells them apart. In a series change the regionId field holds the series, for example "6A".
    QList<std::shared_ptr<const ST_IMsg_QuotList_Sub>> subs(int type) const
    {
        return model.of<ST_IMsg_QuotList_Sub>(type);
    }
};

} // namespace

TEST(FuturQuote, FormRightsAndStart)
{
    // Either the display right or the trading right is enough to show the region 4 button, while
    // the region 3 button stays hidden in all three cases.
    const struct
    {
        const char* entitlement;
        bool uk;
    } cases[] = {{"", false}, {"DATA.DISPLAY.ICE", true}, {"TRADE.ICE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entitlement);
        // The session is a singleton, so it is reset to keep the previous case's rights out of
        // this one. The login has to be set before the rig is built, and the log capture has to
        // start before it too, or the page's start-up line would be missed.
        CSessionInfo::instance()->reset();
        STLoginInfo login;
        login.entitlement = c.entitlement;
        CSessionInfo::instance()->setLoginInfo(login);
        LogCapture log;
        PageRig rig;
        EXPECT_EQ(rig.page->regionButton(4)->isVisible(), c.uk);
        EXPECT_FALSE(rig.page->regionButton(3)->isVisible());
        EXPECT_TRUE(rig.page->regionButton(0)->isVisible());
        EXPECT_EQ(rig.page->regionButton(0)->text(), "HKFE");
        EXPECT_EQ(rig.page->collapseButton()->text(), "Expand filter");
        EXPECT_FALSE(rig.page->filterStack()->isVisible());
        EXPECT_EQ(rig.page->currentRegion(), -1);
        // No region yet: the show subscribes nothing.
        EXPECT_TRUE(rig.subs(IMsg_QuotList_Sub).isEmpty());
        EXPECT_EQ(log.count("[CFuturQuote] Init CFuturQuote", "ui"), 1);
    }
}

// The related-contracts caption is two texts: English joins them with a
// space, Chinese runs them together as one word.
TEST(FuturQuote, RelatedContractsCaptionInEveryLanguage)
{
    const struct
    {
        int language;
        // The English caption uses a no-break space, U+00A0; an ordinary space would not compare
        // equal.
        const char* caption;
    } cases[] = {{2, "Related\u00A0Contracts"}, {0, "相关合约"}, {1, "相關合約"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is switched before the page is built, so the caption checked is the one the
        // page gets under that language.
        testui::LanguageScope words(c.language);
        PageRig rig;
        EXPECT_EQ(rig.page->findChild<QLabel*>("m_RelatedContracot")->text(), QString::fromUtf8(c.caption));
    }
}

// Each region tells the quote column the first symbol its main list shows,
// once per region picked, as its rows arrive.
TEST(FuturQuote, EachRegionReportsTheFirstSymbolItsListShows)
{
    PageRig rig;
    QSignalSpy listed(rig.page.get(), &CFuturQuote::listedSymbolSignal);
    rig.report(0);
    rig.model.answerRows(0, 3, futuresRows(0, 3, "HSImain"));
    ASSERT_TRUE(waitUntil([&] { return listed.count() == 1; }));
    EXPECT_EQ(listed.at(0).at(0).toString(), "HSImain0");
    EXPECT_EQ(listed.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::FuturesHkView);
    rig.model.answerRows(0, 3, futuresRows(0, 3, "HHImain"));
    // Waiting for the new text in the first row shows that the second answer has reached the list.
    // Without it the unchanged count below could pass merely because the rows had not been
    // processed yet.
    ASSERT_TRUE(waitUntil([&] { return rig.page->mainList()->getCellText(0, 1) == "HHImain0"; }));
    EXPECT_EQ(listed.count(), 1) << "once per region";

    rig.page->regionButton(1)->click();
    EXPECT_EQ(listed.count(), 1) << "no list shown yet";
    rig.model.answerRows(0, 2, {{0, futuresRow(0, "ESmain")}, {1, futuresRow(1, "ZCmain")}});
    ASSERT_TRUE(waitUntil([&] { return listed.count() == 2; }));
    EXPECT_EQ(listed.at(1).at(0).toString(), "ESmain");
    EXPECT_EQ(listed.at(1).at(1).value<ky_quote::QuoteViewId>(), ky_quote::FuturesUsView);
}

// One long sequence in which each step starts from the state the previous one left. The recorded
// requests are cleared before most steps so that a size of 1 counts that step alone; moving a step
// changes what the later ones see.
TEST(FuturQuote, RegionSeriesAndFilterChangesClearAndPost)
{
    PageRig rig;
    QSignalSpy quotes(rig.page.get(), &CFuturQuote::displayQuoteSignal);
    rig.report(0);
    ASSERT_EQ(rig.page->currentRegion(), 0);
    // The page is already visible, so the report itself triggers the subscription.
    // HiddenReportSubscribesNothingUntilShown covers the other order.
    ASSERT_EQ(rig.subs(IMsg_QuotList_Sub).size(), 1);
    EXPECT_EQ(rig.subs(IMsg_QuotList_Sub).last()->regionId, "HK");
    EXPECT_EQ(rig.page->regionButton(0)->property("SelectedWidget").toString(), "true");
    EXPECT_EQ(rig.page->regionButton(1)->property("SelectedWidget").toString(), "false");

    // Rows arrive; both lists run.
    rig.model.answerRows(0, 3, futuresRows(0, 3, "HSImain"));
    rig.model.answerRows(1, 2, futuresRows(0, 2));
    ASSERT_TRUE(waitUntil([&] { return rig.page->relatedList()->model()->cachedRowCount() == 2; }));
    EXPECT_TRUE(rig.page->mainList()->refreshTimer().isActive());

    // Region change: both lists stop and clear, then message 4 with "".
    rig.model.requests.clear();
    quotes.clear();
    rig.page->regionButton(1)->click();
    EXPECT_FALSE(rig.page->mainList()->refreshTimer().isActive());
    EXPECT_EQ(rig.page->mainList()->model()->rowCount(), 0);
    EXPECT_EQ(rig.page->relatedList()->model()->rowCount(), 0);
    ASSERT_EQ(rig.subs(IMsg_QuotList_Sub).size(), 1);
    EXPECT_EQ(rig.subs(IMsg_QuotList_Sub).at(0)->regionId, "US");
    EXPECT_EQ(rig.subs(IMsg_QuotList_Sub).at(0)->listKey, "");
    EXPECT_EQ(rig.page->filterStack()->shownPanel(), rig.page->filterStack()->panel(1));
    ASSERT_EQ(quotes.count(), 1);
    EXPECT_EQ(quotes.at(0).at(0).value<SymbolMsg>().symbol, "");
    EXPECT_EQ(quotes.at(0).at(1).value<ky_quote::QuoteViewId>(), ky_quote::FuturesUsView);

    // The same region only re-asks for its symbol.
    rig.model.requests.clear();
    rig.page->regionButton(1)->click();
    EXPECT_TRUE(rig.model.requests.isEmpty());
    // The spy was not cleared after the region change, so its one signal plus this repeated click
    // make two.
    EXPECT_EQ(quotes.count(), 2);

    // Series: a main-list click lists its months once (message 5).
    rig.model.answerRows(0, 2, {{0, futuresRow(0, "6Amain")}, {1, futuresRow(1, "ESZ6")}});
    ASSERT_TRUE(waitUntil([&] { return rig.page->mainList()->model()->cachedRowCount() == 2; }))
        << rig.page->mainList()->model()->cachedRowCount() << " " << rig.page->mainList()->model()->rowCount();
    rig.model.answerRows(1, 2, futuresRows(0, 2));
    ASSERT_TRUE(waitUntil([&] { return rig.page->relatedList()->model()->rowCount() == 2; }));
    rig.model.requests.clear();
    // The table's signal is emitted directly, so no mouse position is involved. The second click
    // lands on the series already current and must post nothing, which leaves one message for two
    // clicks.
    for (int i = 0; i < 2; ++i)
        emit rig.page->mainList()->table()->clicked(rig.page->mainList()->model()->index(0, 1));
    ASSERT_EQ(rig.subs(IMsg_QuotList_SeriesChange).size(), 1);
    EXPECT_EQ(rig.subs(IMsg_QuotList_SeriesChange).at(0)->regionId, "6A");
    EXPECT_EQ(rig.page->currentSeries(), "6A");
    EXPECT_EQ(rig.page->relatedList()->model()->rowCount(), 0);
    EXPECT_EQ(rig.page->mainList()->model()->rowCount(), 2) << "a series change leaves the main list";
    // The quote column gets the full symbol "6Amain", although the series message carried the
    // shortened "6A".
    EXPECT_EQ(quotes.last().at(0).value<SymbolMsg>().symbol, "6Amain");
    // A plain contract is its own series.
    emit rig.page->mainList()->table()->clicked(rig.page->mainList()->model()->index(1, 1));
    // The requests were not cleared after the "6A" clicks, so the newest message is the one to
    // check.
    EXPECT_EQ(rig.subs(IMsg_QuotList_SeriesChange).last()->regionId, "ESZ6");

    // Filter change: both lists cleared, then message 8 with the record.
    rig.page->onBtnCollapseFilterClicked();
    rig.model.requests.clear();
    // The last currency box is JPY. Unticking it leaves USD as the single entry of filterList3,
    // and currencySelect becomes true because the row is no longer fully ticked.
    rig.page->filterStack()->panel(1)->boxes(Kind::CurrencyRow).last()->click();
    EXPECT_EQ(rig.page->mainList()->model()->rowCount(), 0);
    const auto filters = rig.model.of<ST_IMsg_QuotList_UpdateFilter>(IMsg_QuotList_UpdateFilter);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters.at(0)->filterList3, QStringList{"USD"});
    EXPECT_TRUE(filters.at(0)->currencySelect);

    // Hiding asks the data side to drop its snapshots (message 10).
    rig.model.requests.clear();
    rig.page->hide();
    EXPECT_EQ(rig.model.count(IMsg_QuotList_ClearCacheData), 1);
    EXPECT_FALSE(rig.page->mainList()->refreshTimer().isActive());
}

TEST(FuturQuote, FilterMarker)
{
    PageRig rig;
    QMap<int, quotModel::FilterStruct> map = defaultMap(1);
    map[1].exchangeSelect = true; // the US exchange row not fully ticked
    rig.report(1, map);
    rig.page->onBtnCollapseFilterClicked(); // expand
    rig.page->onBtnCollapseFilterClicked(); // collapse re-evaluates
    EXPECT_TRUE(rig.page->markerButton()->isVisible()) << "the US exchange row counts";
    // Changing region re-evaluates the marker without a collapse: the US record has its exchange
    // flag set, the HK record does not.
    rig.page->regionButton(0)->click();
    EXPECT_FALSE(rig.page->markerButton()->isVisible()) << "HK fully ticked";

    // Expanding leaves the marker; collapsing re-evaluates it.
    rig.page->onBtnCollapseFilterClicked();
    EXPECT_EQ(rig.page->collapseButton()->text(), "Collapse Filter");
    EXPECT_EQ(rig.page->collapseButton()->property("SelectedWidget").toString(), "true");
    // The box is unticked while the filter is open, so the marker stays hidden until the collapse
    // two lines below picks up the change.
    rig.page->filterStack()->panel(0)->boxes(Kind::CurrencyRow).first()->click();
    EXPECT_FALSE(rig.page->markerButton()->isVisible());
    rig.page->onBtnCollapseFilterClicked();
    EXPECT_TRUE(rig.page->markerButton()->isVisible());
    // Region 4 always hides it.
    rig.page->onBtnUKFuturesClicked();
    EXPECT_FALSE(rig.page->markerButton()->isVisible());
    EXPECT_EQ(rig.page->currentViewId(), ky_quote::FuturesUkView);
}

TEST(FuturQuote, HiddenReportSubscribesNothingUntilShown)
{
    PageRig rig(false);
    rig.report(2);
    EXPECT_EQ(rig.page->currentRegion(), 2);
    EXPECT_EQ(rig.page->regionButton(2)->property("SelectedWidget").toString(), "true");
    EXPECT_TRUE(rig.subs(IMsg_QuotList_Sub).isEmpty());
    rig.page->show();
    // There is no wait here: the subscription for the region remembered while hidden has to be
    // posted within show() itself.
    ASSERT_EQ(rig.subs(IMsg_QuotList_Sub).size(), 1);
    EXPECT_EQ(rig.subs(IMsg_QuotList_Sub).at(0)->regionId, "SG");
}

TEST(FuturQuote, ViewParametersRoundTrip)
{
    // Declared outside the block so that the saved settings outlive the first page and are applied
    // to a newly built one.
    QJsonObject saved;
    {
        PageRig rig;
        QJsonObject json;
        rig.page->getViewParam(json);
        EXPECT_FALSE(json.contains("isCollapse"));
        EXPECT_FALSE(json.contains("RegionId")) << "no region yet";
        EXPECT_FALSE(json.contains("HK")) << "no panel writes before the map";
        rig.report(1);
        rig.page->onBtnCollapseFilterClicked();
        rig.page->filterStack()->panel(1)->boxes(Kind::TypeRow).first()->click();
        rig.page->getViewParam(saved);
    }
    // The key is true when the filter is expanded, despite its name, and is absent for the
    // collapsed page checked above.
    EXPECT_TRUE(saved.value("isCollapse").toBool());
    EXPECT_EQ(saved.value("RegionId").toString(), "US");
    // The expected code is 031002 although defaultMap lists 031001 first for this region, so box
    // order must not be read off the map. The default of true makes a missing key fail the check.
    EXPECT_FALSE(saved.value("US").toObject().value("031002").toBool(true));

    PageRig again;
    LogCapture log;
    again.page->setViewParam(saved);
    EXPECT_TRUE(again.page->isFilterExpanded());
    EXPECT_EQ(log.count("[CFuturQuote] CollapseFilter button clicked", "ui"), 1);
    // Applying the settings must not act as a plain toggle, or this second call would collapse the
    // filter again.
    again.page->setViewParam(saved);
    EXPECT_TRUE(again.page->isFilterExpanded()) << "the same value again changes nothing";
    PageRig plain;
    // With no isCollapse key the page keeps its initial collapsed state.
    plain.page->setViewParam(QJsonObject{{"FuturesMain", QJsonObject()}});
    EXPECT_FALSE(plain.page->isFilterExpanded());
}

TEST(FuturQuote, DoubleClickAsksForTheTradingLayout)
{
    PageRig rig;
    rig.report(0);
    rig.model.answerRows(1, 2, {{0, futuresRow(0, "HSIZ6")}});
    ASSERT_TRUE(waitUntil([&] { return rig.page->relatedList()->model()->cachedRowCount() == 1; }));
    QSignalSpy layouts(rig.page.get(), &CFuturQuote::displayTradeLaoutSignal);
    emit rig.page->relatedList()->table()->doubleClicked(rig.page->relatedList()->model()->index(0, 3));
    // Data was given for row 0 alone, so a double-click on row 1 has no symbol to send and the
    // count stays at 1.
    emit rig.page->relatedList()->table()->doubleClicked(rig.page->relatedList()->model()->index(1, 3));
    ASSERT_EQ(layouts.count(), 1);
    EXPECT_EQ(layouts.at(0).at(0).value<SymbolMsg>().symbol, "HSIZ6");
}
