// The region filter panels and the strip that holds them: the record each
// panel builds, maps from the data side, the view-parameter objects and the
// strip's switching.
#include <QCoreApplication>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include "CheckBox.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "QuoteCondit.h"
#include "QuotePagesTestSupport.h"
#include "RegionQuoteCondit.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"

using namespace pagestest;
using testsupport::waitUntil;
using Kind = CRegionQuoteCondit::RowKind;

namespace {

// The tests drive the region panels from one table of expected codes and then drive the strip that
// holds them through a scripted model. Each table row names a panel's factory, its region id and
// its codes; fullMap turns the same table into the filter map sent to the panels, while listOf and
// flagOf pick out of an emitted record the list and flag of the row under test. A changed code
// therefore changes both the input and the expectation. Lists are compared in order, so the table
// must keep the record order, not a sorted one. The strip test is one long sequence in which later
// steps rely on the region and report count left by earlier ones.
struct PanelCase
{
    const char* name;
    std::function<CRegionQuoteCondit*()> make;
    int region;
    QString code;
    QMap<int, QStringList> rowCodes; // kind -> codes in record order
    QStringList fixedExchange;
    QStringList fixedCurrency;
    QStringList boxNames;
};

// A kind absent from rowCodes means the panel has no such row; the list it then reports, if any,
// stands in fixedExchange or fixedCurrency. HK, for example, has no exchange row but still reports
// HKFE.
QList<PanelCase> panels()
{
    return {
        {"US",
         [] { return new CUSQuoteCondit; },
         1,
         "US",
         {{Kind::ExchangeRow, {"CME", "COMEX", "CBOT", "NYMEX"}},
          {Kind::TypeRow, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}},
          {Kind::CurrencyRow, {"USD", "JPY"}}},
         {},
         {},
         {"m_CMEcheckBox", "m_CMEXcheckBox", "m_CBOTcheckBox", "m_NYMEXcheckBox", "m_IndexcheckBox",
          "m_EnergycheckBox", "m_CropscheckBox", "m_MatelcheckBox", "m_RatecheckBox", "m_DigitalCurrencycheckBox",
          "m_CurrencycheckBox", "m_USDcheckBox", "m_JPYcheckBox"}},
        {"HK",
         [] { return new CHKQuoteCondit; },
         0,
         "HK",
         {{Kind::TypeRow, {"032002", "032001"}}, {Kind::CurrencyRow, {"CNY", "HKD", "USD"}}},
         {"HKFE"},
         {},
         {"m_IndexcheckBox", "m_CurrencycheckBox", "m_CNYcheckBox", "m_HKDcheckBox", "m_USDCheckBox"}},
        {"SG",
         [] { return new CSGXQuoteCondit; },
         2,
         "SG",
         {{Kind::TypeRow, {"031002", "031001"}}, {Kind::CurrencyRow, {"USD", "JPY", "CNY"}}},
         {"SGX"},
         {},
         {"m_IndexcheckBox", "m_CurrencycheckBox", "m_USDcheckBox", "m_JPYcheckBox", "m_CNYcheckBox"}},
        {"CN",
         [] { return new CCNQuoteCondit; },
         3,
         "CN",
         {{Kind::ExchangeRow, {"CFFEX", "DCE", "SHFE", "CZCE"}}, {Kind::TypeRow, {"033002", "033004", "033005", "033006"}}},
         {},
         {"CNY"},
         {"m_CFFEXcheckBox", "m_DCEcheckBox", "m_SHFEcheckBox", "m_XZCEcheckBox", "m_IndexcheckBox",
          "m_EnergycheckBox", "m_CropscheckBox", "m_MatelcheckBox"}},
    };
}

// Anything that is neither the exchange nor the type kind falls through to the currency list, so a
// new row kind would need its own branch here and in flagOf.
QStringList listOf(const quotModel::FilterStruct& f, int kind)
{
    return kind == Kind::ExchangeRow ? f.exchangeList : kind == Kind::TypeRow ? f.typeList : f.currencyList;
}

bool flagOf(const quotModel::FilterStruct& f, int kind)
{
    return kind == Kind::ExchangeRow ? f.exchangeSelect : kind == Kind::TypeRow ? f.typeSelect : f.currencySelect;
}

// Every region fully ticked with false flags, the way the data side builds
// its default map; `shown` is the region to show.
QuoteFilterMap fullMap(int shown)
{
    QuoteFilterMap map;
    // The region shown is written into each record, not once for the map, so the records must
    // agree on it.
    for (const PanelCase& p : panels()) {
        quotModel::FilterStruct f;
        f.regionId = p.code;
        f.select = false;
        f.selectedRegion = shown;
        // The second argument of value() is used only when the key is absent: US gets its four
        // codes from rowCodes, while HK has no exchange key and gets HKFE from fixedExchange.
        f.exchangeList = p.rowCodes.value(Kind::ExchangeRow, p.fixedExchange);
        f.typeList = p.rowCodes.value(Kind::TypeRow);
        f.currencyList = p.rowCodes.value(Kind::CurrencyRow, p.fixedCurrency);
        map.insert(ProducMaster::ERegionId(p.region), f);
    }
    // UK is in the map without codes and has no entry in panels(), which lets the strip test show
    // a region that has no panel.
    quotModel::FilterStruct uk;
    uk.regionId = "UK";
    uk.selectedRegion = shown;
    map.insert(ProducMaster::UK, uk);
    return map;
}

} // namespace

TEST(RegionFilters, PanelFormsAndTheRecordOfEachRow)
{
    for (const PanelCase& p : panels()) {
        SCOPED_TRACE(p.name);
        // The factory returns a bare pointer without a parent, so the unique_ptr owns the panel
        // and deletes it before the next case starts.
        std::unique_ptr<CRegionQuoteCondit> panel(p.make());
        QStringList names;
        for (CCheckBox* box : panel->findChildren<CCheckBox*>())
            names << box->objectName();
        // The comparison is sensitive to order: boxNames must follow the order in which
        // findChildren yields the boxes, not just contain the same names.
        EXPECT_EQ(names, p.boxNames);
        // Before any map: unticked boxes, "Cancel All", true flags, the
        // empty record, and a click on a box emits nothing.
        for (int kind : p.rowCodes.keys()) {
            EXPECT_EQ(panel->selectAllButton(Kind(kind))->text(), "Cancel All");
            EXPECT_TRUE(panel->rowFlag(Kind(kind)));
        }
        // A region of -1 marks a record that no map has filled yet.
        EXPECT_EQ(panel->heldRecord().selectedRegion, -1);
        EXPECT_FALSE(panel->heldRecord().select);
        QSignalSpy records(panel.get(), &CRegionQuoteCondit::ConditDataSignals);
        panel->boxes(Kind(p.rowCodes.firstKey())).first()->click();
        EXPECT_EQ(records.count(), 0);
        // Takes back the tick of the click above, so that the first select-all press below starts
        // from a row with no box ticked.
        panel->boxes(Kind(p.rowCodes.firstKey())).first()->setChecked(false);

        // Select-all of each row ticks it all, in record order, flag false;
        // the second press unticks it all, flag true.
        for (int kind : p.rowCodes.keys()) {
            SCOPED_TRACE(kind);
            // Cleared for each row, so index 0 is the first press and index 1 the second.
            records.clear();
            panel->selectAllButton(Kind(kind))->click();
            // This must be an ASSERT: with no record, at(0) on the next line would read past the
            // end of the list.
            ASSERT_EQ(records.count(), 1);
            auto r = records.at(0).at(0).value<quotModel::FilterStruct>();
            EXPECT_EQ(listOf(r, kind), p.rowCodes.value(kind));
            EXPECT_FALSE(flagOf(r, kind));
            EXPECT_EQ(panel->selectAllButton(Kind(kind))->text(), "Cancel All");
            EXPECT_EQ(r.regionId, p.code);
            EXPECT_TRUE(r.select);
            EXPECT_EQ(r.selectedRegion, p.region);
            // Only panels without an exchange row, HK and SG, come in here; their fixed code must
            // be in the record whichever row was pressed.
            if (!p.fixedExchange.isEmpty()) {
                EXPECT_EQ(r.exchangeList, p.fixedExchange);
                EXPECT_TRUE(r.exchangeSelect) << "no exchange row: its flag stays true";
            }
            if (!p.fixedCurrency.isEmpty()) {
                EXPECT_EQ(r.currencyList, p.fixedCurrency);
                EXPECT_FALSE(r.currencySelect) << "the China panel leaves the currency flag false";
            }
            // The row is now full with a false flag, so this press empties it. A full row with a
            // true flag reacts differently, as the next test shows.
            panel->selectAllButton(Kind(kind))->click();
            r = records.at(1).at(0).value<quotModel::FilterStruct>();
            EXPECT_TRUE(listOf(r, kind).isEmpty());
            EXPECT_TRUE(flagOf(r, kind));
            EXPECT_EQ(panel->selectAllButton(Kind(kind))->text(), "Select All");
        }
    }
}

TEST(RegionFilters, MapsTickTheBoxesAndClicksBuildOneRecord)
{
    for (const PanelCase& p : panels()) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<CRegionQuoteCondit> panel(p.make());
        QSignalSpy records(panel.get(), &CRegionQuoteCondit::ConditDataSignals);
        QuoteFilterMap map = fullMap(p.region);
        // A full list with a true flag: every box ticked, button "Select All".
        const int firstKind = p.rowCodes.firstKey();
        // A reference into the map, so the flag set below is part of what setFilterData receives.
        // Only the exchange and type kinds are handled, which relies on the currency kind not
        // being the lowest key of any case.
        quotModel::FilterStruct& own = map[ProducMaster::ERegionId(p.region)];
        if (firstKind == Kind::ExchangeRow)
            own.exchangeSelect = true;
        else
            own.typeSelect = true;
        panel->setFilterData(map);
        // The same map a second time must neither emit a record nor undo the ticks of the first.
        panel->setFilterData(map);
        EXPECT_EQ(records.count(), 0) << "a map emits nothing";
        for (CCheckBox* box : panel->boxes(Kind(firstKind)))
            EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(panel->selectAllButton(Kind(firstKind))->text(), "Select All");

        // The button of a full row with a true flag ticks it again: "Cancel All".
        panel->selectAllButton(Kind(firstKind))->click();
        ASSERT_EQ(records.count(), 1);
        EXPECT_FALSE(flagOf(records.at(0).at(0).value<quotModel::FilterStruct>(), firstKind));
        EXPECT_EQ(panel->selectAllButton(Kind(firstKind))->text(), "Cancel All");

        // Two maps, one click on a box: one record, the unticked code left out.
        panel->setFilterData(map);
        records.clear();
        CCheckBox* last = panel->boxes(Kind(firstKind)).last();
        last->click();
        ASSERT_EQ(records.count(), 1);
        auto r = records.at(0).at(0).value<quotModel::FilterStruct>();
        // For the US exchange row, clicking the last box drops NYMEX and leaves CME, COMEX and
        // CBOT; for a type row of HK only 032002 is left.
        QStringList expected = p.rowCodes.value(firstKind);
        expected.removeLast(); // the last box's code is the last in these rows' record order
        EXPECT_EQ(listOf(r, firstKind), expected);
        // Unticking one box is enough to turn the flag true, and the button text follows the flag.
        EXPECT_TRUE(flagOf(r, firstKind));
        EXPECT_EQ(panel->selectAllButton(Kind(firstKind))->text(), "Select All");

        // A map without this region changes nothing.
        QuoteFilterMap others = fullMap(p.region);
        // The other regions stay in the map, so a panel that took a neighbour's record would show
        // up as a changed type list.
        others.remove(ProducMaster::ERegionId(p.region));
        const auto before = panel->heldRecord().typeList;
        panel->setFilterData(others);
        EXPECT_EQ(panel->heldRecord().typeList, before);
    }
}

TEST(RegionFilters, RegionObjectsHoldOnlyUntickedCodesAndTrueFlags)
{
    for (const PanelCase& p : panels()) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<CRegionQuoteCondit> panel(p.make());
        // Before a map or a click nothing is written.
        QJsonObject json;
        panel->getViewParam(json);
        EXPECT_TRUE(json.isEmpty());

        panel->setFilterData(fullMap(p.region));
        panel->getViewParam(json);
        // A fully ticked region with false flags writes just these two keys: ticked codes and
        // false flags are left out, so their absence carries the meaning.
        EXPECT_EQ(json.value(p.code).toObject(),
                  (QJsonObject{{"Select", false}, {"RegionId", p.code}}));
        // Untick one box of every row.
        for (int kind : p.rowCodes.keys())
            panel->boxes(Kind(kind)).first()->click();
        // Starts from an empty object, so what is checked below comes from this call and not from
        // the one before the clicks.
        json = QJsonObject();
        panel->getViewParam(json);
        const QJsonObject region = json.value(p.code).toObject();
        EXPECT_EQ(json.value("RegionId").toString(), p.code);
        // Sorts the keys into flags, which end in "Select" and must be true, and codes, which must
        // be false. "Select" itself is taken first because it is the region's own switch and not a
        // row's flag.
        for (auto it = region.begin(); it != region.end(); ++it) {
            if (it.key() == "RegionId")
                continue;
            if (it.key() == "Select") {
                EXPECT_TRUE(it.value().toBool());
                continue;
            }
            if (it.key().endsWith("Select")) {
                EXPECT_TRUE(it.value().toBool()) << it.key().toStdString();
                continue;
            }
            EXPECT_FALSE(it.value().toBool()) << it.key().toStdString();
        }
        const int written = p.rowCodes.size(); // one unticked code per row
        QStringList flags;
        // The keys are matched literally, spelling included, and gathered in a fixed order so that
        // the two lists can be compared directly.
        for (const char* k : {"ExchanegSelect", "TypeSelect", "CurrencySelect"})
            if (region.contains(k))
                flags << k;
        QStringList expectedFlags;
        if (p.rowCodes.contains(Kind::ExchangeRow))
            expectedFlags << "ExchanegSelect";
        // Added without a condition because each case in panels() has a type row.
        expectedFlags << "TypeSelect";
        if (p.rowCodes.contains(Kind::CurrencyRow))
            expectedFlags << "CurrencySelect";
        EXPECT_EQ(flags, expectedFlags);
        // The exact size catches any extra key: US has RegionId and Select, three flags and three
        // unticked codes, 8 in all; CN has two rows and so 2 + 2 + 2 = 6.
        EXPECT_EQ(region.size(), 2 + expectedFlags.size() + written);
    }
}

TEST(RegionFilters, LanguageChangeKeepsButtonsInLineWithFlags)
{
    QTranslator translator;
    // An empty translator still sends the language-change event.
    CHKQuoteCondit panel;
    panel.setFilterData(fullMap(0));
    // Makes the type flag true while the currency flag stays false, so both button texts are
    // covered after the language change.
    panel.boxes(Kind::TypeRow).first()->click();
    ASSERT_EQ(panel.selectAllButton(Kind::TypeRow)->text(), "Select All");
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    // The event also goes straight to the panel, so the check does not depend on the application
    // passing it on.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&panel, &change);
    EXPECT_EQ(panel.selectAllButton(Kind::TypeRow)->text(), "Select All");
    EXPECT_EQ(panel.selectAllButton(Kind::CurrencyRow)->text(), "Cancel All");
}

TEST(RegionFilters, StripShowsTheMapsRegionAndReportsIt)
{
    // The model has to exist before the strip, because the strip sends its request while it is
    // being built and the count below expects to find it.
    ScriptedModel model;
    UiMarketDataManage manager;
    CQuoteCondit strip(nullptr, &manager);
    EXPECT_EQ(model.count(IMsg_QuotList_QueryFilter_In), 1) << "the map is asked for once built";
    EXPECT_EQ(strip.currentRegionId(), -1);
    EXPECT_EQ(strip.shownPanel(), nullptr);
    QJsonObject before;
    strip.getViewParam(before);
    EXPECT_EQ(before, QJsonObject()) << "nothing of the user's before the map";
    {
        // The filters stored last are written back as they are; the rest of
        // the stored object (and a region without a panel) is not the strip's.
        const QJsonObject sg{{"Select", false}, {"RegionId", "SG"}, {"SGX", false}};
        const QJsonObject uk{{"Select", true}, {"RegionId", "UK"}};
        CLoginDataManager::instance()->setQuotConfig(
            QJsonObject{{"RegionId", "SG"}, {"SG", sg}, {"UK", uk}, {"strikes", 20}});
        // The object already holds a key of another owner, which has to survive the strip's
        // writing.
        QJsonObject kept{{"isCollapse", true}};
        strip.getViewParam(kept);
        // The login data is shared by the whole process, so the stored filters are emptied again
        // before the steps below and later tests.
        CLoginDataManager::instance()->setQuotConfig(QJsonObject());
        EXPECT_EQ(kept, (QJsonObject{{"isCollapse", true}, {"RegionId", "SG"}, {"SG", sg}}));
    }

    QSignalSpy reports(&strip, &CQuoteCondit::updataRegionIdSignal);
    // Copies the enum-keyed map into the int-keyed one the model takes, then waits for a report.
    // The result of the wait is dropped: if none comes within 2000 ms, the caller's count check
    // fails.
    auto send = [&](const QuoteFilterMap& map) {
        QMap<int, quotModel::FilterStruct> plain;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plain.insert(it.key(), it.value());
        model.answerFilters(plain);
        const int n = reports.count();
        waitUntil([&] { return reports.count() > n; }, 2000);
    };
    const struct
    {
        const char* name;
        int shown;
        int expectedRegion;
        CRegionQuoteCondit* panel;
    } steps[] = {
        {"first map shows its region", 1, 1, strip.panel(1)},
        {"same region still reports", 1, 1, strip.panel(1)},
        {"UK shows no panel", 4, 4, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const int n = reports.count();
        send(fullMap(s.shown));
        ASSERT_EQ(reports.count(), n + 1);
        EXPECT_EQ(reports.last().at(0).value<ProducMaster::ERegionId>(), s.expectedRegion);
        EXPECT_EQ(strip.currentRegionId(), s.expectedRegion);
        EXPECT_EQ(strip.shownPanel(), s.panel);
    }
    // Switches the panel directly. The reports stay at the three from the steps above, so only
    // maps are reported.
    strip.setRegionId(0);
    EXPECT_EQ(strip.shownPanel(), strip.panel(0));
    strip.setRegionId(0);
    EXPECT_EQ(strip.shownPanel(), strip.panel(0));
    EXPECT_EQ(reports.count(), 3) << "setRegionId emits nothing";

    // The empty map: one warning, nothing else.
    LogCapture log;
    model.answerFilters({});
    // There is no signal to wait for when nothing should happen, so the event loop simply runs for
    // 20 ms before the counts are checked.
    QTest::qWait(20);
    EXPECT_EQ(reports.count(), 3);
    EXPECT_EQ(strip.currentRegionId(), 0);
    EXPECT_EQ(log.count("[CQuoteCondit] empty filter map ignored", "ui"), 1);

    QJsonObject json;
    strip.getViewParam(json);
    // HK comes from setRegionId(0), although the last map accepted named region 4.
    EXPECT_EQ(json.value("RegionId").toString(), "HK");
    // The regions that are not on show are written too, since each panel was filled by the maps;
    // UK has no panel to write it.
    for (const char* region : {"HK", "US", "SG", "CN"})
        EXPECT_TRUE(json.contains(region)) << region;
    EXPECT_FALSE(json.contains("UK"));

    // A user's change on the shown panel comes out of the strip unchanged.
    QSignalSpy records(&strip, &CQuoteCondit::ConditDataSignals);
    // The first currency box of HK is CNY, so the record keeps HKD and USD.
    strip.panel(0)->boxes(Kind::CurrencyRow).first()->click();
    ASSERT_EQ(records.count(), 1);
    EXPECT_EQ(records.at(0).at(0).value<quotModel::FilterStruct>().currencyList, (QStringList{"HKD", "USD"}));
}
