// The symbol header of the quote column and its contract dialog: the daily
// table and height by security type, the price line, the watch-list button
// with its pop-ups and question, the delayed tag across threads, and the
// contract dialog's rows, heights and texts.
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

#include "ContractInfo.h"
#include "ContractinDiglog.h"
#include "DailyTables.h"
#include "FakeDialogRunner.h"
#include "LoginDataManager.h"
#include "ProcessStateReset.h"
#include "QuotViewBase.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SessionManagement.h"
#include "StatisticsView.h"
#include "TestSupport.h"
#include "TestUi.h"

using testsupport::waitUntil;

namespace {

// Drives the quote header and the contract dialog with hand-built quotation records and reads the
// outcome back from labels, properties, heights and signals. The header tests share a fixture that
// builds a new session object, scripted dialog runner and header for each test. Watch groups,
// security data and session info sit in process-wide singletons, so the hook registered here
// resets them around each test, and a test loads the groups or securities it relies on first. User
// actions go in as clicks, direct slot calls or emitted signals. Results that arrive through the
// event loop, such as a closed pop-up's deletion or a signal from another thread, are awaited with
// waitUntil before they are checked.
const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    // An empty array leaves the store without groups, so a symbol one test put on the watch list
    // can't show as selected in the next.
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray());
    SecurityBaseInfoManage::instance()->clear();
    // The restyle test turns this static switch on and leaves it on; this line brings the default
    // path back for whatever runs next.
    QuotViewBase::setRestyleEveryRecord(false);
});

// Makes a security known to the shared store. The names derive from the symbol, "00700 Ltd" and
// "00700 S" for 00700, so a check can tell a name taken from the store from the quote's "Name of
// 00700".
void knowSecurity(const QString& symbol, const QString& exchange, int type)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = exchange;
    info.prod_type = type;
    info.eng_name = symbol + QStringLiteral(" Ltd");
    info.short_name = symbol + QStringLiteral(" S");
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

// A rising quote with fixed prices; tests override only the fields they are about. Passing 0 as
// the type gives a record that leaves the current daily table in place.
QuotationDisplayData quote(const QString& symbol, int securityType)
{
    QuotationDisplayData r;
    r.symbol = symbol;
    r.name = QStringLiteral("Name of ") + symbol;
    r.exchange = QStringLiteral("SEHK");
    r.securityType = securityType;
    r.lastPrice = QStringLiteral("320.2");
    r.change = QStringLiteral("+1.2");
    r.changeRate = QStringLiteral("+0.38%");
    r.lastTrend = QStringLiteral("up");
    r.lastColor = QColor(QStringLiteral("#18B894"));
    return r;
}

// One watch group in the JSON form loadWatchGroups takes. Type 1 is the "ALL" group over all
// markets, other types are named after their id: watchGroup(2, 11, {"00005"}) is group G11 on SEHK
// holding 00005.
QJsonObject watchGroup(int type, int id, const QStringList& symbols)
{
    QJsonArray list;
    for (const QString& s : symbols)
        list.append(QJsonObject{{"symbol", s}, {"market", "SEHK"}, {"chiName", s}, {"gbName", s},
                                {"engName", s}, {"shortName", s}});
    return QJsonObject{{"watchGroupType", type}, {"market", type == 1 ? "all" : "SEHK"},
                       {"groupName", type == 1 ? "ALL" : QStringLiteral("G%1").arg(id)}, {"groupId", id},
                       {"watchList", list}};
}

// The text shown in a daily table's cell, counted from 0. The cell has to exist, as the index is
// not checked here.
QString cellText(CDailyTableBase* table, int cell)
{
    return table->cells().at(cell)->valueLabel()->text();
}

// Owns a header together with the session object and the dialog runner it works with. Questions
// the header asks are answered from the runner's queue, so a test queues the answer before it
// triggers the question.
class HeaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSessionManagement::Options options;
        options.useConfig = false;
        sessions = std::make_unique<CSessionManagement>(options);
        header = std::make_unique<CStatisticsView>(nullptr, sessions.get());
        header->setDialogRunner(runner);
    }
    void TearDown() override
    {
        // The header was given a raw pointer to the session object, so it has to go first.
        header.reset();
        sessions.reset();
    }
    std::unique_ptr<CSessionManagement> sessions;
    // Shared with the header, so the test can queue answers and read the questions seen while the
    // header uses the same runner.
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<CStatisticsView> header;
};

} // namespace

TEST_F(HeaderTest, DailyTableAndHeightFollowTheSecurityType)
{
    struct Case
    {
        int type;
        const char* table;
        int height;
    } cases[] = {
        {1, "CDailyTableWidget", 180},     {4, "CWarrantDailyQuotView", 180}, {8, "CInlineWarrantDailyQuotView", 180},
        {9, "CBBCDailyQuotView", 180},     {10, "CIndexDailyTableWidget", 120}, {2, "CFutureDailyTableWidget", 170},
        {6, "CFutureDailyTableWidget", 170},
    };
    // Before any quotation the header already carries the futures table at 170, the same plain
    // height clearData returns to below.
    EXPECT_EQ(header->height(), 170);
    EXPECT_STREQ(header->dailyTable()->metaObject()->className(), "CFutureDailyTableWidget");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Gives 10 for every type but 10, and 11 for type 10, so the next quote really changes the
        // type. Without it type 6 would follow type 2, which has the same table class and height,
        // and the check would pass even if nothing switched.
        header->updateQuotation(quote(QStringLiteral("00700"), 10 + (c.type == 10)));  // another type first
        header->updateQuotation(quote(QStringLiteral("00700"), c.type));
        EXPECT_STREQ(header->dailyTable()->metaObject()->className(), c.table);
        EXPECT_EQ(header->height(), c.height);
        // isHidden reads the widget's own flag, so it works although the header is never shown in
        // this test; isVisible would be false for each table.
        EXPECT_FALSE(header->dailyTable()->isHidden());
        // Type 0 says nothing about the table.
        header->updateQuotation(quote(QStringLiteral("00700"), 0));
        EXPECT_STREQ(header->dailyTable()->metaObject()->className(), c.table);
        EXPECT_EQ(header->height(), c.height);
    }
    // Cleared: the plain height with the table kept; the same type after
    // it switches nothing, so the height stays.
    header->updateQuotation(quote(QStringLiteral("00700"), 1));
    header->clearData();
    EXPECT_EQ(header->height(), 170);
    EXPECT_STREQ(header->dailyTable()->metaObject()->className(), "CDailyTableWidget");
    EXPECT_TRUE(header->nameLabel()->text().isEmpty());
    EXPECT_TRUE(header->arrowLabel()->isHidden());
    header->updateQuotation(quote(QStringLiteral("00700"), 1));
    // A switch to type 1 gives 180, as the first case shows; 170 proves that the second type 1
    // quote did not run the switch again.
    EXPECT_EQ(header->height(), 170);
}

TEST_F(HeaderTest, PriceLineNameAndDailyValues)
{
    QuotationDisplayData r = quote(QStringLiteral("00700"), 1);
    // Markup in a name has to appear letter by letter, which is why the label's text format is
    // checked below as well as its text.
    r.name = QStringLiteral("<b>Tencent</b>");
    r.isConvertedScore = true;
    r.fractionText = QStringLiteral("'16");
    r.decimalLastPrice = QStringLiteral("110.5");
    // Fills keys 0 to 43 with one value, so the first cell shows 1.5 without the test having to
    // know which key it reads.
    for (int key = 0; key < 44; ++key)
        r.fieldMap.insert(key, QStringLiteral("1.5"));
    header->updateQuotation(r);
    EXPECT_EQ(header->nameLabel()->text(), "00700 <b>Tencent</b>");
    EXPECT_EQ(header->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(header->priceLabel()->text(), "320.2");
    EXPECT_EQ(header->changeRateLabel()->text(), "+0.38%");
    EXPECT_FALSE(header->fractionLabel()->isHidden());
    EXPECT_EQ(header->fractionLabel()->text(), "'16");
    // The label keeps the price text 320.2, while the decimal form of a fraction quote, 110.5, is
    // found only in the tool tip.
    EXPECT_TRUE(header->priceLabel()->toolTip().contains("110.5"));
    EXPECT_EQ(header->arrowLabel()->property("price").toString(), "up");
    EXPECT_EQ(cellText(header->dailyTable(), 0), "1.5");

    // Without a fraction the tooltip of the last fraction quote stays.
    r.isConvertedScore = false;
    header->updateQuotation(r);
    EXPECT_TRUE(header->fractionLabel()->isHidden());
    EXPECT_TRUE(header->priceLabel()->toolTip().contains("110.5"));

    // A "--" record empties the table first, then gives it its own fields.
    QuotationDisplayData none = quote(QStringLiteral("--"), 0);
    // The key of the second cell is asked from the table itself. The type 0 record keeps the type
    // 1 table, so these specs are the ones that will read the new record.
    const int key = dynamic_cast<CDailyTableSpecBase*>(header->dailyTable())->specs().at(1).key;
    none.fieldMap.insert(key, QStringLiteral("7"));
    header->updateQuotation(none);
    // This cell held 1.5 from the quote before; "--" shows that the table was emptied and not
    // merely overwritten by the one field sent.
    EXPECT_EQ(cellText(header->dailyTable(), 0), "--");
    EXPECT_EQ(cellText(header->dailyTable(), 1), "7");
    EXPECT_EQ(header->quoteData().symbol, "--");
}

TEST_F(HeaderTest, RestylesOnlyWhenTheLookChanges)
{
    // Style changes counted on the price label: a new sheet re-resolves it.
    struct StyleCounter : QObject
    {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::StyleChange)
                ++changes;
            // Returning false passes the event on, so the label still restyles as it would without
            // the counter.
            return false;
        }
    } counter;
    header->resize(300, 200);
    header->show();
    QuotationDisplayData r = quote(QStringLiteral("HSIZ6"), 2);
    // The first record may set up the look, so the filter and the polish count start only after
    // it.
    header->updateQuotation(r);
    header->priceLabel()->installEventFilter(&counter);
    const int polishes = header->polishCount();
    for (int i = 0; i < 10; ++i)
        header->updateQuotation(r);
    EXPECT_EQ(header->polishCount(), polishes);
    EXPECT_EQ(counter.changes, 0);
    // Kept as the reference picture: the literal path has to paint the same record the same way at
    // the end of the test.
    const QImage ours = header->grab().toImage();
    r.lastTrend = QStringLiteral("down");
    r.lastColor = QColor(QStringLiteral("#E24C65"));
    header->updateQuotation(r);
    // Trend and colour change in one record, yet the header polishes once for both.
    EXPECT_EQ(header->polishCount(), polishes + 1);
    EXPECT_GT(counter.changes, 0);
    EXPECT_EQ(header->arrowLabel()->property("price").toString(), "down");
    EXPECT_EQ(header->priceLabel()->palette().color(QPalette::WindowText), QColor("#E24C65"));

    // The literal path restyles every record and looks the same.
    QuotViewBase::setRestyleEveryRecord(true);
    // Back to the rising record, since the picture taken above shows that one and not the falling
    // one.
    r = quote(QStringLiteral("HSIZ6"), 2);
    header->updateQuotation(r);
    const int literal = header->polishCount();
    header->updateQuotation(r);
    // The same record a second time still costs one polish here, where ten repeats on the default
    // path cost none.
    EXPECT_EQ(header->polishCount(), literal + 1);
    EXPECT_EQ(header->grab().toImage(), ours);
}

TEST_F(HeaderTest, WatchListAddPathOpensThePopupAsTheGroupsSay)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    knowSecurity(QStringLiteral("00700"), QStringLiteral("SEHK"), 1);
    // Codes run from "90000" upward, for example "90012" for i = 12, so the full group never
    // contains 00700 itself.
    QStringList full;
    for (int i = 0; i < WatchSymbolData::kAllGroupLimit; ++i)
        full << QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0'));
    // popup tells whether the click opens the group list; addedToAll tells whether 00700 is in the
    // store right after the click. A full "ALL" group refuses the symbol, yet the pop-up still
    // opens so it can go into an own group.
    struct Case
    {
        const char* name;
        QJsonArray groups;
        bool popup;
        bool addedToAll;
    } cases[] = {
        {"no own groups", QJsonArray{watchGroup(1, 0, {})}, false, true},
        {"own groups", QJsonArray{watchGroup(1, 0, {}), watchGroup(2, 11, {"00005"})}, true, true},
        {"all group full", QJsonArray{watchGroup(1, 0, full), watchGroup(2, 11, {})}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->loadWatchGroups(c.groups);
        // Created after the groups are loaded and anew for each case, so the counts below cover
        // this case's click only.
        QSignalSpy added(store, &CLoginDataManager::addCustomizeSymbolSignals);
        header->updateQuotation(quote(QStringLiteral("00700"), 1));
        header->customizeButton()->click();
        ASSERT_EQ(added.count(), 1);
        const auto info = added.at(0).at(0).value<WatchSymbolData::WatchSymbolInfo>();
        EXPECT_EQ(info.symbol, "00700");
        EXPECT_EQ(info.market, "SEHK");
        EXPECT_EQ(info.engName, "00700 Ltd");
        // The click itself names no group; the chosen ids can only come with the second signal,
        // when the pop-up closes.
        EXPECT_TRUE(added.at(0).at(1).value<QList<int>>().isEmpty());
        EXPECT_EQ(store->isCustomizeSymbol(QStringLiteral("00700")), c.addedToAll);
        EXPECT_EQ(header->groupsMenu() != nullptr, c.popup);
        // With no own groups there is nothing to choose from, so the steps that close the pop-up
        // don't apply.
        if (!header->groupsMenu())
            continue;
        // Closed with nothing ticked: an empty list is passed on all the same.
        header->groupsMenu()->close();
        ASSERT_EQ(added.count(), 2);
        EXPECT_TRUE(added.at(1).at(1).value<QList<int>>().isEmpty());
        EXPECT_EQ(added.at(1).at(0).value<WatchSymbolData::WatchSymbolInfo>().shortName, "00700 S");
        // The closed pop-up goes away through the event loop. The next case needs groupsMenu to be
        // null at its start, or it would take the old pop-up for its own.
        ASSERT_TRUE(waitUntil([&] { return header->groupsMenu() == nullptr; }));
    }
    // An unknown security: the shown name stands in for the short name.
    store->loadWatchGroups(QJsonArray{watchGroup(1, 0, {})});
    // 01810 was never made known to the security store, so the names have to come from the quote
    // or stay empty.
    QSignalSpy added(store, &CLoginDataManager::addCustomizeSymbolSignals);
    header->updateQuotation(quote(QStringLiteral("01810"), 1));
    header->AddGroupsActionSLOT({11});
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<WatchSymbolData::WatchSymbolInfo>().shortName, "Name of 01810");
    EXPECT_TRUE(added.at(0).at(0).value<WatchSymbolData::WatchSymbolInfo>().engName.isEmpty());
    // Nothing before a quotation or for "--".
    header->clearData();
    // The count stays at the 1 reached above: neither a cleared header nor a "--" record has a
    // symbol to add.
    header->customizeButton()->click();
    header->updateQuotation(quote(QStringLiteral("--"), 0));
    header->customizeButton()->click();
    EXPECT_EQ(added.count(), 1);
}

TEST_F(HeaderTest, WatchListRemovalAsksAndSendsOnce)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    // The signal has two overloads: with a symbol alone it removes from the whole watch list, with
    // an id and a symbol from one group. Each needs its own spy.
    QSignalSpy removedAll(store, qOverload<QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
    QSignalSpy removedFrom(store, qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals));
    // ids are the groups ticked in the pop-up, answer is the button the question gets, and
    // question is how its text starts. A null answer and question mean that no question may come,
    // as for an empty selection. Once the default group 0 is among the ids, as in {11, 0, 12}, one
    // removal for the whole list replaces the removals by group.
    struct Case
    {
        QList<int> ids;
        const char* answer; // "" cancels
        int all;
        QList<int> groups;
        const char* question;
    } cases[] = {
        {{11, 0, 12}, "OKBtn", 1, {}, "The selected group contains the default group"},
        {{12, 11}, "OKBtn", 0, {12, 11}, "The selected content will be deleted"},
        {{11}, "", 0, {}, "The selected content will be deleted"},
        {{}, nullptr, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        // Loaded anew so each case starts with the symbol in all three groups, whatever the case
        // before removed.
        store->loadWatchGroups(QJsonArray{watchGroup(1, 0, {"00700"}), watchGroup(2, 11, {"00700"}),
                                          watchGroup(2, 12, {"00700"})});
        removedAll.clear();
        removedFrom.clear();
        // The runner's list of questions grows over the whole test, so each case compares with the
        // count before it.
        const int seen = runner->seen().size();
        if (c.answer)
            runner->queue({QLatin1String(c.answer)});
        header->updateQuotation(quote(QStringLiteral("00700"), 1));
        header->customizeButton()->click();
        // 00700 is already on the watch list, so the same button that adds a symbol now opens the
        // list for removing it.
        QPointer<GroupsListMenuWidget> menu = header->groupsMenu();
        ASSERT_NE(menu, nullptr);
        // Stands for the user confirming the ticked groups. The question is asked and answered
        // inside this call, so the results can be checked right after it.
        emit menu->addGroupsName(c.ids);
        EXPECT_TRUE(menu->isHidden());
        EXPECT_EQ(removedAll.count(), c.all);
        QList<int> groups;
        for (const QList<QVariant>& args : removedFrom) {
            groups << args.at(0).toInt();
            EXPECT_EQ(args.at(1).toString(), "00700");
        }
        // Compares order too: {12, 11} has to be sent as ticked, not sorted.
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(runner->seen().size(), seen + (c.question ? 1 : 0));
        if (c.question)
            EXPECT_TRUE(runner->seen().last().content.startsWith(QLatin1String(c.question)));
        // Deleted at once so the next case starts without a pop-up; if it has already gone, the
        // QPointer is null and this does nothing.
        delete menu;
    }
    // A quote of another symbol while the question is open: the symbol
    // asked about is the one removed.
    removedFrom.clear();
    // The third member runs while the question is open, before OK is returned, so the header shows
    // 00005 by the time the answer arrives.
    runner->queue({QStringLiteral("OKBtn"), false, [&] { header->updateQuotation(quote(QStringLiteral("00005"), 1)); }});
    header->DeleteOptionalActionSLOT({11});
    ASSERT_EQ(removedFrom.count(), 1);
    EXPECT_EQ(removedFrom.at(0).at(1).toString(), "00700");
    // Shows 00700 again, since the last quote was for 00005 and the next removal is meant for the
    // symbol on the watch list.
    header->updateQuotation(quote(QStringLiteral("00700"), 1));

    // The pop-up gone before its slot runs (it closes itself when a box
    // opens): the question still comes, nothing touches the pop-up.
    runner->queue({QStringLiteral("OKBtn")});
    header->customizeButton()->click();
    delete header->groupsMenu();
    header->DeleteOptionalActionSLOT({0});
    // The spy was last cleared in the final loop case, which removed nothing, so the 1 comes from
    // this call with group 0.
    EXPECT_EQ(removedAll.count(), 1);
}

TEST_F(HeaderTest, WatchButtonStateFollowsSymbolAndStore)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    store->loadWatchGroups(QJsonArray{watchGroup(1, 0, {"00700"})});
    // The button's look hangs on a dynamic property holding "true" or "false" as text, read anew
    // at each call.
    const auto selected = [&] { return header->customizeButton()->property("SelectedWidget").toString(); };
    EXPECT_EQ(selected(), "false");
    header->setSymbol(QStringLiteral("00700"));
    EXPECT_EQ(selected(), "true");
    header->setSymbol(QStringLiteral("00005"));
    EXPECT_EQ(selected(), "false");
    // Notifications count for the shown quote's symbol only.
    header->updateQuotation(quote(QStringLiteral("00005"), 1));
    WatchSymbolData::WatchSymbolInfo info;
    info.symbol = QStringLiteral("00700");
    emit store->updateWatchSymbolSignal(info, true);
    EXPECT_EQ(selected(), "false");
    info.symbol = QStringLiteral("00005");
    // Only the signal is sent, the store still has no 00005. The button follows the flag in the
    // notification and not a new look into the store.
    emit store->updateWatchSymbolSignal(info, true);
    EXPECT_EQ(selected(), "true");
    emit store->updateWatchSymbolSignal(info, false);
    EXPECT_EQ(selected(), "false");
}

TEST_F(HeaderTest, DelayedTagFromAWorkerThreadReachesTheGuiThread)
{
    knowSecurity(QStringLiteral("00700"), QStringLiteral("SEHK"), 1);
    LoadBalanceInfo delayed;
    delayed.mode = 1;
    CSessionInfo::instance()->setServerInfo(delayed);
    header->updateQuotation(quote(QStringLiteral("00700"), 1));
    // The server's delayed mode and a quotation alone don't bring up the tag; that takes the
    // signal below.
    EXPECT_TRUE(header->delayButton()->isHidden());
    EXPECT_EQ(header->delayButton()->toolTip(), "Delayed at least 15 minutes");
    // The header lives in the GUI thread, so an emit from here is queued to it. Joining first
    // makes sure the signal has been sent before the checks.
    std::thread worker([this] { emit sessions->quoteChangeFinishedSignal(1); });
    worker.join();
    // Queued to the GUI thread: nothing has run yet.
    EXPECT_TRUE(header->delayButton()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !header->delayButton()->isHidden(); }));
    // setSymbol judges the new symbol itself.
    header->setSymbol(QStringLiteral("01810"));
    // 01810 is not a known security, so it gets no tag, while going back to 00700 shows it without
    // another signal.
    EXPECT_TRUE(header->delayButton()->isHidden());
    header->setSymbol(QStringLiteral("00700"));
    EXPECT_FALSE(header->delayButton()->isHidden());
}

TEST_F(HeaderTest, DetailsOpenOneDialogThatFollowsTheQuotes)
{
    header->setDetailBtnVisible(true);
    EXPECT_FALSE(header->detailButton()->isHidden());
    QuotationDisplayData r = quote(QStringLiteral("HSIZ6"), 2);
    r.settlementKind = 1;
    header->updateQuotation(r);
    header->detailButton()->click();
    EXPECT_EQ(header->contractDialog(), nullptr);  // an unknown security
    knowSecurity(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), 2);
    header->detailButton()->click();
    // The QPointer becomes null when the dialog is deleted, which is how the checks below see that
    // it is gone and not just hidden.
    QPointer<CContractinDiglog> dialog = header->contractDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    header->detailButton()->click();
    EXPECT_EQ(header->contractDialog(), dialog);
    // The same pointer alone would not rule out a second dialog left among the header's children.
    EXPECT_EQ(header->findChildren<CContractinDiglog*>().size(), 1);
    // Refreshed with each quotation while shown.
    r.name = QStringLiteral("Hang Seng Dec");
    header->updateQuotation(r);
    EXPECT_EQ(dialog->valueText(CContractInfo::ContractNameRow), "Hang Seng Dec");

    // Closed by the user: gone, and a later close from the column does nothing.
    dialog->close();
    // A close by the user deletes the dialog through the event loop, so this has to wait.
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(header->contractDialog(), nullptr);
    header->closeContractDialog();
    header->detailButton()->click();
    ASSERT_NE(header->contractDialog(), nullptr);
    dialog = header->contractDialog();
    header->closeContractDialog();
    // No waiting here: closeContractDialog deletes the dialog before it returns.
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(header->contractDialog(), nullptr);
}

TEST(ContractDialog, HeightsRowsAndValuesBySettlementKind)
{
    // Heights follow the rows shown. Without a first trading day the cash dialog is 310, one 25
    // pixel row less than 335. Hiding the delivery rows takes the dialog from 435 to 335.
    struct Case
    {
        const char* name;
        int kind;
        QString firstTrading;
        int height;
        bool firstTradingShown;
        bool deliveryShown;
    };
    const QList<Case> cases = {
        {"delivered", 2, "2026-01-02", 435, true, true},
        {"cash with a first day", 1, "2026-01-02", 335, true, false},
        {"cash without", 1, "", 310, false, false},
        {"unknown product in a new dialog", 0, "2026-01-02", 435, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, because kind 0 keeps the row states of the record before it
        // and would otherwise depend on the case order.
        auto* dialog = new CContractinDiglog;
        QuotationDisplayData r = quote(QStringLiteral("GCZ6"), 2);
        r.settlementKind = c.kind;
        r.firstTradeDate = c.firstTrading;
        // Zero days left still shows as "0"; only the negative count further down reads "Expired".
        r.daysToMaturity = 0;
        dialog->updateContractInfo(r);
        EXPECT_EQ(dialog->height(), c.height);
        QTableWidget* t = dialog->table();
        EXPECT_EQ(!t->isRowHidden(CContractInfo::FirstTradingDayRow), c.firstTradingShown);
        for (int row = CContractInfo::FirstDeliveryDayRow; row <= CContractInfo::LastNoticeDayRow; ++row)
            EXPECT_EQ(!t->isRowHidden(row), c.deliveryShown) << row;
        EXPECT_TRUE(t->isRowHidden(CContractInfo::MaintenanceMarginRow));
        EXPECT_EQ(dialog->valueText(CContractInfo::ToExpiryRow), "0");
        EXPECT_EQ(dialog->valueText(CContractInfo::UnderlyingRow), r.series);
        EXPECT_EQ(t->columnWidth(0), 160);
        EXPECT_EQ(t->columnWidth(1), 225);
        EXPECT_EQ(t->verticalHeader()->defaultSectionSize(), 25);
        EXPECT_EQ(dialog->property("Active").toString(), "false");
        delete dialog;
    }
    // Kind 0 after kind 1: the dated rows keep their state and texts.
    CContractinDiglog dialog;
    QuotationDisplayData r = quote(QStringLiteral("GCZ6"), 2);
    r.settlementKind = 2;
    r.firstDeliveryDate = QStringLiteral("2026-12-01");
    dialog.updateContractInfo(r);
    // Cash settlement hides the delivery rows but leaves the text 2026-12-01 in them.
    r.settlementKind = 1;
    r.daysToMaturity = -1;
    dialog.updateContractInfo(r);
    r.settlementKind = 0;
    // A different date, so the check can tell a kept text from one written again: kind 0 must not
    // bring in 2027-01-01.
    r.firstDeliveryDate = QStringLiteral("2027-01-01");
    dialog.updateContractInfo(r);
    EXPECT_TRUE(dialog.table()->isRowHidden(CContractInfo::FirstDeliveryDayRow));
    EXPECT_EQ(dialog.valueText(CContractInfo::FirstDeliveryDayRow), "2026-12-01");
    EXPECT_EQ(dialog.valueText(CContractInfo::ToExpiryRow), "Expired");
}

TEST(ContractDialog, TradePeriodWrapsAtCommasAndTextsFollowTheLanguage)
{
    CContractinDiglog dialog;
    QuotationDisplayData r = quote(QStringLiteral("GCZ6"), 2);
    r.settlementKind = 2;
    // A single period has no comma to break at and stays on one line.
    r.tradingHours = QStringLiteral("09:15-12:00");
    dialog.updateContractInfo(r);
    EXPECT_EQ(dialog.valueText(CContractInfo::TradePeriodRow), "09:15-12:00");
    r.tradingHours = QStringLiteral("06:00-05:00(+1),09:15-12:00,13:00-16:30,17:15-03:00(+1),08:45-09:15");
    dialog.updateContractInfo(r);
    const QString wrapped = dialog.valueText(CContractInfo::TradePeriodRow);
    EXPECT_TRUE(wrapped.contains('\n'));
    // A copy, because remove changes the string in place and the wrapped text is still split
    // below.
    QString joined = wrapped;
    // Taking the line breaks out has to give back the exact input, so wrapping neither drops a
    // period nor adds a space.
    EXPECT_EQ(joined.remove('\n'), r.tradingHours);
    const QStringList lines = wrapped.split('\n');
    // The last line is left out, as it ends the list and has no comma after it.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(',')) << lines[i].toStdString();
    EXPECT_TRUE(dialog.table()->item(CContractInfo::TradePeriodRow, 1)->toolTip().contains(r.tradingHours));

    EXPECT_EQ(dialog.captionText(CContractInfo::ContractNameRow), "Name");
    EXPECT_EQ(dialog.captionText(CContractInfo::ToExpiryRow), "To Expiry");
    {
        testui::LanguageScope chinese(0);
        // Lets pending events run, so the dialog has taken the new language before its texts are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.captionText(CContractInfo::TradePeriodRow), QString::fromUtf8("交易时段"));
        EXPECT_EQ(dialog.findChild<QLabel*>("labelTittle")->text(), QString::fromUtf8("合约信息"));
        // Captions and title are translated, the values from the record are not.
        EXPECT_EQ(dialog.valueText(CContractInfo::SymbolRow), "GCZ6");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.captionText(CContractInfo::TradePeriodRow), "Trade Period");
}
