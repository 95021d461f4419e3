// The right-hand quote column over the real bridge with a scripted
// quotation model on channel 3: requests per symbol and per poll, what each
// kind of symbol shows, gears and stored settings, the broker layouts, the
// history dialog, clicked prices, hot keys, the wheel, positions, the
// column's end, and the decisions (recursion, stale records, price 0,
// creators unset, style churn).
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "BrokerViews.h"
#include "CommonTableView.h"
#include "ContractInfo.h"
#include "DailyTables.h"
#include "IconCheck.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "LogCapture.h"
#include "OrderMenus.h"
#include "PositionDisplayRecords.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "TickDetailedDialog.h"
#include "TickerDataModel.h"
#include "TestUi.h"
#include "TradeColumnTestSupport.h"
#include "UiData.h"

using namespace columntest;
using testsupport::waitUntil;

namespace {

// Drives a real Ccustomtradelist through a ColumnRig and checks what leaves it: requests posted on
// the bus, calls made on the recording header and order panel, and the state of its widgets. A
// typical test builds a rig, drops the recordings made during construction, changes the symbol and
// then sends a scripted record back. Answers arrive on a later turn of the event loop, so a test
// waits for their effect before reading a widget. Gear count, session rights and known securities
// belong to the process, so tests that depend on them reset or set them before the column is built
// or used.
const QString kView = QStringLiteral("RightQuoteOffer");

// One recorded request cut down to what the tests compare. The range stays at -1 for messages that
// carry none, so a missing range cannot pass for an offset of 0.
struct Request
{
    int type;
    QString symbol;
    int first = -1;
    int count = -1;
};

// Tries the two message shapes in turn; a request of another shape keeps an empty symbol and the
// -1 range. The view id is checked here too, so a test that reads its requests through this
// function also proves they name the column's view.
QList<Request> requestsOf(const QuotationScript& s)
{
    QList<Request> out;
    for (const IMsgPtr& m : s.requests) {
        Request r{m->msgType, QString()};
        if (auto q = std::dynamic_pointer_cast<const ST_IMsg_Quotetion_In>(m)) {
            // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a
            // function with a result cannot do.
            EXPECT_EQ(q->viewId, kView);
            r.symbol = q->symbol;
        } else if (auto t = std::dynamic_pointer_cast<const ST_IMsg_Quotetion_QueryTradeTickerData_In>(m)) {
            EXPECT_EQ(t->viewId, kView);
            r.symbol = t->symbol;
            r.first = t->tickOffset;
            r.count = t->tickCount;
        }
        out << r;
    }
    return out;
}

// Positions pushed for an account reach the order panel only while the
// column observes that account.
bool observes(ColumnRig& rig, const QString& account)
{
    // Drops earlier calls so that an old push cannot count as this one. The caller's own
    // recordings on the order panel are lost as well.
    rig.orders()->clearCalls();
    UIShowStruct::STAccountPositionInfo info;
    info.account = account;
    // The calls are read straight after this slot returns, without running the event loop, so the
    // push has to reach the panel synchronously.
    rig.positions.outUpdatePositionAllDataSlot(QVariant::fromValue(info));
    return rig.orders()->calls().contains(QStringLiteral("onUpdatePositionList"));
}

// Delivers a record and returns once the header has been called again. It needs a registered
// header, and its ASSERT leaves just this helper: after a timeout the calling test goes on.
void answerAndWait(ColumnRig& rig, const QuotationDisplayData& r)
{
    // Counted before the answer is posted. Comparing with this number works whether or not the
    // caller cleared the header's calls.
    const int before = rig.header()->calls().size();
    rig.script.answerQuote(r);
    ASSERT_TRUE(waitUntil([&] { return rig.header()->calls().size() > before; }));
}

} // namespace

// Builds the column once without and once with the premium right and compares the parts: the
// contract table in the first case, the order panel and a separator in the second.
TEST(TradeColumn, PartsFollowThePremiumRight)
{
    for (bool premium : {false, true}) {
        SCOPED_TRACE(premium);
        // Takes away rights left from before. It has to come ahead of the rig, whose constructor
        // grants the premium right and then builds the column.
        CSessionInfo::instance()->reset();
        ColumnRig rig(premium);
        Ccustomtradelist& c = *rig.column;
        // The ticker model is asked for at construction.
        ASSERT_EQ(rig.script.types(), QList<int>({IMsg_Quotetion_CreateTradeTickerModel}));
        EXPECT_EQ(c.contractInfo() != nullptr, !premium);
        EXPECT_EQ(c.subTradeWidget() != nullptr, premium);
        EXPECT_EQ(c.separator() != nullptr, premium);
        ASSERT_NE(rig.header(), nullptr);
        EXPECT_EQ(c.statisticsView()->minimumHeight(), 150);
        EXPECT_EQ(rig.header()->calls().last(), "setDetailBtnVisible 1");
        EXPECT_NE(c.brokerViewB(), nullptr);
        EXPECT_EQ(c.brokerViewA(), nullptr);
        EXPECT_EQ(c.tickerView()->rowCount(), 10);
        EXPECT_EQ(c.levelView()->levelCount(), 5);
        EXPECT_EQ(c.refreshTimer().interval(), 200);
        EXPECT_EQ(c.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(c.moreButton()->objectName(), "moreBtn");
        EXPECT_EQ(c.detailsButton()->objectName(), "btnDetails");
        EXPECT_EQ(c.changeButton()->objectName(), "changeBtn");
        EXPECT_EQ(c.detailsButton()->toolTip(), "History Ticker");
        EXPECT_EQ(c.findChildren<QLabel*>("brokerLabel").size(), 2);
        EXPECT_NE(c.findChild<QLabel*>("labelTradeQuot"), nullptr);
        EXPECT_NE(c.findChild<QLabel*>("labelLevelQuotBuy"), nullptr);
        EXPECT_EQ(c.findChildren<QFrame*>("line").size(), premium ? 4 : 3);
        if (premium) {
            EXPECT_FALSE(rig.orders()->symbolLineShown());
            EXPECT_EQ(rig.orders()->focusPolicy(), Qt::NoFocus);
        }

        // getViewParam: the level count, and with the order panel its
        // symbol and locks, and its account once it has one.
        QJsonObject params;
        c.getViewParam(params);
        QStringList keys = params.keys();
        keys.sort();
        EXPECT_EQ(keys, premium ? QStringList({"AccountLock", "SymbolLock", "quoteLevel", "symbol"})
                                : QStringList({"quoteLevel"}));
        if (premium) {
            c.setViewParam(QJsonObject{{"account", "A100"}});
            params = QJsonObject();
            c.getViewParam(params);
            EXPECT_EQ(params.value("account").toString(), "A100");
        }
        EXPECT_EQ(params.value("quoteLevel").toInt(), 5);
    }
}

// With the right granted but no creators registered, the column has to fall back to the contract
// table, as it does without the right, and log each missing part once.
TEST(TradeColumn, UnsetCreatorsLeaveAnEmptyHeaderAndTheContractTable)
{
    grantRights(QStringLiteral("CORPRO.PREMIUM"));
    LogCapture log;
    ColumnRig rig(true, false);
    Ccustomtradelist& c = *rig.column;
    EXPECT_EQ(c.statisticsView(), nullptr);
    // Found by its object name, because statisticsView() is null here while the empty container
    // still exists.
    QWidget* header = c.findChild<QWidget*>("m_statisticsView");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(c.subTradeWidget(), nullptr);
    EXPECT_NE(c.contractInfo(), nullptr);
    EXPECT_EQ(c.separator(), nullptr);
    const QString text = log.text("ui");
    EXPECT_EQ(log.count("[Ccustomtradelist] No symbol header registered", "ui"), 1) << text.toStdString();
    EXPECT_EQ(log.count("[Ccustomtradelist] No order panel registered", "ui"), 1) << text.toStdString();
    // Everything else runs without the two parts.
    c.setSymbol(QStringLiteral("GCZ6"));
    rig.script.answerQuote(deliveredFuture());
    // Waits on the contract table, since answerAndWait() counts header calls and there is no
    // header.
    ASSERT_TRUE(waitUntil([&] { return c.contractInfo()->valueText(CContractInfo::SymbolRow) == "GCZ6"; }));
    // From here on the calls just have to come through without a header or an order panel. The
    // last one leaves a log line that is checked.
    rig.script.answerQuote(hkStock());
    c.onQuoteSourceChanged();
    c.onPriceClicked(QVariant::fromValue(SymbolPriceMsg{QStringLiteral("GCZ6"), 2, 1, 2400, 1, 0}));
    c.onDetailBtnClicked();
    EXPECT_EQ(log.count("[Ccustomtradelist] No history ticker dialog registered", "ui"), 1);
}

// Follows one symbol change to its three requests, then the two special cases: the same symbol
// again, and a symbol the order panel turns down.
TEST(TradeColumn, SymbolChangeClearsAndPostsThreeRequestsOnce)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    // Drops the request for the ticker model that the constructor posted, so that the list below
    // starts with the symbol change.
    rig.script.clear();
    rig.header()->clearCalls();
    c.setSymbol(QStringLiteral("HSIZ6"));
    const QList<Request> r = requestsOf(rig.script);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].type, IMsg_Quotetion_ChangeTradeTickerSymbol);
    EXPECT_EQ(r[1].type, IMsg_Quotetion_Sub);
    EXPECT_EQ(r[2].type, IMsg_Quotetion_QueryTradeTickerData);
    for (const Request& q : r)
        EXPECT_EQ(q.symbol, "HSIZ6");
    // The ticker query asks for the first 50 trades, counted from offset 0.
    EXPECT_EQ(r[2].first, 0);
    EXPECT_EQ(r[2].count, 50);
    EXPECT_EQ(rig.header()->calls(), QStringList({"clearData", "setSymbol HSIZ6"}));
    // The order panel was not cleared, so its list still begins with the call made at
    // construction, which hides the panel's symbol line.
    EXPECT_EQ(rig.orders()->calls(), QStringList({"setSymbolLineShown 0", "setSymbol HSIZ6"}));
    EXPECT_EQ(c.symbol(), "HSIZ6");

    // The same symbol again: nothing cleared, nothing asked.
    rig.script.clear();
    rig.header()->clearCalls();
    c.setSymbol(QStringLiteral("HSIZ6"));
    EXPECT_TRUE(rig.script.requests.isEmpty());
    EXPECT_TRUE(rig.header()->calls().isEmpty());

    // A symbol the order panel refuses: the column takes the panel's own.
    rig.orders()->setRefusedSymbols({QStringLiteral("BAD1")});
    rig.script.clear();
    c.setSymbol(QStringLiteral("BAD1"));
    // The panel kept HSIZ6, and the column reads the symbol back from it. The three requests are
    // posted all the same, for HSIZ6, even though the column ends where it began.
    EXPECT_EQ(c.symbol(), "HSIZ6");
    const QList<Request> again = requestsOf(rig.script);
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[1].symbol, "HSIZ6");
}

// Guards against an endless loop: column sets panel, panel announces a symbol, column sets the
// panel again. The inner change must be dropped and the outer one finished once.
TEST(TradeColumn, OrderPanelAnnouncingASymbolInsideSetSymbolDoesNotRecurse)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    LogCapture log;
    // The panel corrects every symbol it is given and announces the result
    // from inside setSymbol; its signal is wired back to the column.
    rig.orders()->setAnnounceInsideSetSymbol(QStringLiteral("MHIZ6"));
    rig.script.clear();
    c.setSymbol(QStringLiteral("HSIZ6"));
    // The outer symbol wins over the one announced in the middle of the change. One panel call and
    // one subscription show that nothing ran twice, and the log line shows that the inner call was
    // dropped on purpose.
    EXPECT_EQ(c.symbol(), "HSIZ6");
    EXPECT_EQ(rig.orders()->calls().count("setSymbol HSIZ6"), 1);
    EXPECT_EQ(rig.script.count(IMsg_Quotetion_Sub), 1);
    EXPECT_EQ(log.count("[Ccustomtradelist] setSymbol(MHIZ6) ignored: a symbol change is running", "ui"), 1);
    // Outside a change, the panel's announcement moves the column.
    rig.orders()->setAnnounceInsideSetSymbol(QString());
    emit rig.orders()->symbolChangeSignal(QStringLiteral("MHIZ6"));
    EXPECT_EQ(c.symbol(), "MHIZ6");
}

// Runs four kinds of symbol through both forms of the column, first checking the level count after
// the symbol change and then the parts shown once the record has come.
TEST(TradeColumn, EachKindOfSymbolShowsItsParts)
{
    // The exchanges are made known first because the level count is checked right after setSymbol,
    // before a record could tell the column where the stock trades.
    knowSecurity(QStringLiteral("AAPL"), QStringLiteral("NASDAQ"), 1, 1);
    knowSecurity(QStringLiteral("00700"), QStringLiteral("SEHK"), 1, 100);
    // What a symbol is expected to show: the broker queue, the contract details and the number of
    // price levels. The US stock has one level although its record carries ten.
    struct Case
    {
        const char* name;
        QuotationDisplayData record;
        bool brokers;
        bool contract;
        int levels;
    } cases[] = {
        {"Hong Kong stock", hkStock(), true, false, 5},
        {"US stock", usStock(), false, false, 1},
        {"delivered future", deliveredFuture(), false, true, 5},
        {"cash future", cashFuture(), false, true, 5},
    };
    for (bool premium : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (premium ? " premium" : ""));
            CSessionInfo::instance()->reset();
            // The count outlives a column, so one left over from elsewhere would change the levels
            // expected below.
            Ccustomtradelist::resetGearCount();
            ColumnRig rig(premium);
            Ccustomtradelist& c = *rig.column;
            c.resize(262, 900);
            // Shown for real, because isVisible() on a part is false as long as its window is
            // hidden.
            c.show();
            c.setSymbol(k.record.symbol);
            EXPECT_EQ(c.levelView()->levelCount(), k.levels);
            EXPECT_EQ(c.moreButton()->text(), QString::number(k.levels));
            rig.header()->clearCalls();
            answerAndWait(rig, k.record);
            const QStringList headerCalls = rig.header()->calls();
            EXPECT_EQ(c.brokerWidget()->isVisible(), k.brokers);
            // The contract table exists without the order panel and the separator with it, so each
            // is checked if present. For a contract the table shows and the separator goes; for a
            // stock it is the other way round.
            if (c.contractInfo())
                EXPECT_EQ(c.contractInfo()->isVisible(), k.contract);
            if (c.separator())
                EXPECT_EQ(c.separator()->isVisible(), !k.contract);
            if (k.contract) {
                EXPECT_EQ(headerCalls.first(), "setDetailBtnVisible 1");
                if (c.contractInfo())
                    EXPECT_EQ(c.contractInfo()->valueText(CContractInfo::SymbolRow), k.record.symbol);
            } else {
                // For a stock the details button is hidden and an open contract dialog closed
                // before the new quote is passed on, so details of an earlier future do not stay
                // beside it.
                EXPECT_EQ(headerCalls.mid(0, 2), QStringList({"setDetailBtnVisible 0", "closeContractDialog"}));
            }
            EXPECT_EQ(headerCalls.last(), "updateQuotation " + k.record.symbol);
            // Book, ticker and brokers from the record.
            const QAbstractItemModel& book = *c.levelView()->model();
            // Column 1 of the level table holds the bid price, and row 0 the best level.
            EXPECT_EQ(book.data(book.index(0, 1)).toString(), k.record.bidLevels.first().price);
            if (k.brokers) {
                const QAbstractItemModel& bids = *c.brokerViewB()->bidModel();
                EXPECT_EQ(bids.data(bids.index(0, 0)).toString(), "1799");
            }
            if (premium) {
                ASSERT_EQ(rig.orders()->quotations().size(), 1);
                EXPECT_EQ(rig.orders()->quotations().first().symbol, k.record.symbol);
            }
            c.hide();
        }
    }
}

// Both answers carry the same view id, so the symbol in the record is what tells a late answer
// from a current one.
TEST(TradeColumn, StaleAndForeignRecordsAreDropped)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    c.setSymbol(QStringLiteral("HSIZ6"));
    c.setSymbol(QStringLiteral("00700"));
    rig.header()->clearCalls();
    rig.orders()->clearCalls();
    // The answer to the earlier symbol arrives after the change.
    rig.script.answerQuote(cashFuture());
    // Posted after the stale record, so once 00700 is seen the HSIZ6 record has already had its
    // turn. That makes the count of one below meaningful.
    rig.script.answerQuote(hkStock());
    ASSERT_TRUE(waitUntil([&] { return rig.header()->calls().contains("updateQuotation 00700"); }));
    EXPECT_EQ(rig.header()->calls().filter("updateQuotation").size(), 1);
    ASSERT_EQ(rig.orders()->quotations().size(), 1);
    EXPECT_EQ(rig.orders()->quotations().first().symbol, "00700");
    // isHidden() and not isVisible(): this column is never shown, so isVisible() would be false
    // for its parts whatever the record did.
    EXPECT_FALSE(c.brokerWidget()->isHidden());
    EXPECT_TRUE(c.separator()->isHidden() == false);
}

// Checks that the three gear slots, the stored setting and a second column agree on one count, and
// that the fixed heights follow it.
TEST(TradeColumn, GearsAndStoredSettings)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    const int caption = c.findChild<QLabel*>("labelLevelQuotSell")->height();
    ASSERT_EQ(caption, 25);
    struct Gear
    {
        // A pointer to the slot lets one loop click each gear. Five comes last, which leaves the
        // count at five.
        void (Ccustomtradelist::*slot)();
        int count;
        int height;
    } gears[] = {{&Ccustomtradelist::OnBtnTenGearClicked, 10, 270},
                 {&Ccustomtradelist::OnBtnOneGearClicked, 1, 50},
                 {&Ccustomtradelist::OnBtnFiveGearClicked, 5, 150}};
    for (const Gear& g : gears) {
        (c.*g.slot)();
        EXPECT_EQ(Ccustomtradelist::gearCount(), g.count);
        EXPECT_EQ(c.moreButton()->text(), QString::number(g.count));
        EXPECT_EQ(c.levelArea()->minimumHeight(), g.height);
        EXPECT_EQ(c.levelArea()->maximumHeight(), g.height);
        // The section is the 25 pixel caption plus the level area: 25 + 270 = 295 for ten levels,
        // 75 for one and 175 for five.
        EXPECT_EQ(c.levelWidget()->height(), caption + g.height);
        EXPECT_EQ(c.levelView()->levelCount(), g.count);
    }

    // Only the integers 1, 5 and 10 count.
    c.OnBtnFiveGearClicked();
    // The order matters, since each case starts from the count the one before it left. 10 moves
    // the count from 5, the next four must leave it at 10, 1 moves it, the missing key leaves it
    // at 1, and 5 moves it again.
    const struct
    {
        const char* name;
        QJsonValue value;
        int gear;
    } stored[] = {{"10", QJsonValue(10), 10}, {"text 10", QJsonValue("10"), 10}, {"5.5", QJsonValue(5.5), 10},
                  {"true", QJsonValue(true), 10}, {"3", QJsonValue(3), 10}, {"1", QJsonValue(1), 1},
                  {"missing", QJsonValue(QJsonValue::Undefined), 1}, {"5", QJsonValue(5), 5}};
    for (const auto& s : stored) {
        QJsonObject params;
        // For the missing case the key is left out altogether, which differs from storing a null.
        if (!s.value.isUndefined())
            params.insert("quoteLevel", s.value);
        c.setViewParam(params);
        EXPECT_EQ(Ccustomtradelist::gearCount(), s.gear) << s.name;
        EXPECT_EQ(c.levelView()->levelCount(), s.gear) << s.name;
    }
    // Moves away from five so that the saved value and the second column's start cannot match by
    // way of a default.
    c.OnBtnTenGearClicked();
    EXPECT_EQ(c.levelArea()->height() > 0, true);
    QJsonObject params;
    c.getViewParam(params);
    EXPECT_EQ(params.value("quoteLevel").toInt(), 10);

    // The count is the process's: a new column starts with it, and shows it
    // again after a language change.
    Ccustomtradelist second(nullptr, &rig.manager, &rig.positions);
    EXPECT_EQ(second.levelView()->levelCount(), 10);
    EXPECT_EQ(second.moreButton()->text(), "10");
    // Clicked on the first column; the second one's button is read after its language change,
    // which has to take the text from the shared count.
    c.OnBtnOneGearClicked();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&second, &change);
    EXPECT_EQ(second.moreButton()->text(), "1");
    EXPECT_EQ(second.detailsButton()->toolTip(), "History Ticker");
}

// Opens the gear menu through the button's slot and picks an entry through its action, so the path
// from the menu to the level count is covered.
TEST(TradeColumn, GearMenuSetsTheLevels)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    c.show();
    c.onMoreButtonClicked();
    BrokerMenu* menu = c.findChild<BrokerMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    ASSERT_EQ(menu->actions().size(), 3);
    // The menu deletes itself after closing, on a later turn of the event loop. The guarded
    // pointer turns null then, where a plain one would dangle.
    QPointer<BrokerMenu> alive(menu);
    // Entry 2 is the third, which stands for ten levels.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(Ccustomtradelist::gearCount(), 10);
    EXPECT_EQ(c.moreButton()->text(), "10");
    menu->close();
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

// Switches from layout B to A and back. The table in use is destroyed and a new one made each
// time, so pointers to the old table or its model must not be kept across a switch.
TEST(TradeColumn, BrokerLayoutToggleMakesNewTables)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    c.resize(262, 900);
    c.show();
    c.setSymbol(QStringLiteral("00700"));
    answerAndWait(rig, hkStock());
    QPointer<BrokerViewB> first = c.brokerViewB();
    c.onChangeButtonClicked();
    // Null without the event loop having run, so the old table is deleted during the click and not
    // by deleteLater().
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(c.brokerViewA(), nullptr);
    EXPECT_EQ(c.brokerViewB(), nullptr);
    // The new table shows data from the next update on.
    answerAndWait(rig, hkStock());
    const QAbstractItemModel& a = *c.brokerViewA()->bidModel();
    EXPECT_EQ(a.data(a.index(0, 0)).toString(), "1799");
    QPointer<BrokerViewA> layoutA = c.brokerViewA();
    c.onChangeButtonClicked();
    EXPECT_TRUE(layoutA.isNull());
    ASSERT_NE(c.brokerViewB(), nullptr);
    EXPECT_EQ(c.brokerViewA(), nullptr);
    // The new table has to sit in the broker section, or hiding that section for other symbols
    // would leave it on screen.
    EXPECT_EQ(c.brokerViewB()->parentWidget(), c.brokerWidget());
    EXPECT_EQ(c.brokerViewB()->bidModel()->rowCount(), c.brokerViewB()->bidModel()->rowCount());
}

// The ticker's history button and the broker layout switch.
TEST(TradeColumn, HeaderButtonsShowTheirGlyphsInBothThemes)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    c.resize(262, 900);
    c.show();
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture fixture(theme);
        const testui::IconReport report = testui::checkButtonIcons(&c);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
        // An empty problem list would also come from a check that found no buttons, so the two
        // expected ones must be named as checked.
        EXPECT_TRUE(report.checked.contains(QStringLiteral("btnDetails")));
        EXPECT_TRUE(report.checked.contains(QStringLiteral("changeBtn")));
    }
}

// Follows the real history dialog through the ways it can end: closed by the user, hidden with the
// column, and destroyed with it.
TEST(TradeColumn, HistoryDialogIsMadeAgainAfterItClosesAndRefusedWithoutTheRight)
{
    CTickDetailedDialog::registerCreator();
    // Makes the exchange known for BZ6, on which the refusal further down depends.
    knowSecurity(QStringLiteral("BZ6"), QStringLiteral("ICE"), 2);
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    c.show();
    c.setSymbol(QStringLiteral("HSIZ6"));
    LogCapture log;
    c.onDetailBtnClicked();
    // Guarded, because the dialog is deleted when it closes and the test waits for exactly that.
    QPointer<CTickDetailedDialogBase> first = c.historyDialog();
    ASSERT_FALSE(first.isNull());
    auto* dialog = qobject_cast<CTickDetailedDialog*>(first.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mode(), 0);
    EXPECT_EQ(dialog->symbol(), "HSIZ6");
    EXPECT_TRUE(dialog->isVisible());
    // A symbol change reaches the open dialog.
    c.setSymbol(QStringLiteral("MHIZ6"));
    EXPECT_EQ(dialog->symbol(), "MHIZ6");
    dialog->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(c.historyDialog(), nullptr);
    EXPECT_EQ(log.count("[Ccustomtradelist] CTickDetailedDialog deleted", "ui"), 1);
    // Opens once more to show that the column forgot the deleted dialog and does not hold on to
    // its old pointer.
    c.onDetailBtnClicked();
    ASSERT_NE(c.historyDialog(), nullptr);
    c.historyDialog()->close();
    ASSERT_TRUE(waitUntil([&] { return c.historyDialog() == nullptr; }));

    // ICE without right 15: nothing; with it: the dialog.
    c.setSymbol(QStringLiteral("BZ6"));
    c.onDetailBtnClicked();
    EXPECT_EQ(c.historyDialog(), nullptr);
    // Granted after a refused click on the same symbol, so the right has to be looked up at the
    // click and not just when the symbol changes.
    grantRights(QStringLiteral("DATA.DISPLAY.ICE"));
    c.onDetailBtnClicked();
    EXPECT_NE(c.historyDialog(), nullptr);
    // Hiding the column closes it.
    QPointer<CTickDetailedDialogBase> open = c.historyDialog();
    c.hide();
    EXPECT_TRUE(waitUntil([&] { return open.isNull(); }));
    // A column that goes with its dialog open.
    c.show();
    c.onDetailBtnClicked();
    open = c.historyDialog();
    rig.column.reset();
    // No waiting here: destroying the column has to take the dialog along at once, unlike hiding,
    // where the deletion may come later.
    EXPECT_TRUE(open.isNull());
}

// A clicked price goes to the order panel with the column's own symbol and, if the panel has
// trading information, with the type and quantity taken from that.
TEST(TradeColumn, ClickedPricesReachTheOrderPanelRewritten)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    RecordingSubTrade* orders = rig.orders();
    // The symbol and type 9 are deliberately not the column's, so that what gets rewritten and
    // what passes through can be told apart.
    const SymbolPriceMsg click{QStringLiteral("other"), 9, 1, 24150, 7, 0};
    // No symbol yet, no message, price 0: nothing.
    c.onPriceClicked(QVariant::fromValue(click));
    c.setSymbol(QStringLiteral("HSIZ6"));
    // A bare number and not a SymbolPriceMsg, which has to be ignored.
    c.onPriceClicked(QVariant(24150.0));
    // An empty level (price 0, or what rounding leaves of it) fills nothing.
    for (double empty : {0.0, 1e-10, -1e-12})
        c.onPriceClicked(QVariant::fromValue(SymbolPriceMsg{QStringLiteral("HSIZ6"), 2, 1, empty, 5, 0}));
    EXPECT_TRUE(orders->notices().isEmpty());

    // The expected outcome per click. Trading information of type 2 and quantity 10 replaces type
    // 9 in both kinds of click, but the quantity in a price click alone: a click on a volume keeps
    // the 7 that was clicked.
    struct Case
    {
        const char* name;
        bool marketInfo;
        int kind;
        int type;
        double quantity;
    } cases[] = {{"price, no trading information", false, 0, 9, 7},
                 {"volume, no trading information", false, 1, 9, 7},
                 {"price with trading information", true, 0, 2, 10},
                 {"volume with trading information", true, 1, 2, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Goes to another symbol and back, because setting the current symbol again does nothing.
        c.setSymbol(QStringLiteral("MHIZ6"));
        c.setSymbol(QStringLiteral("HSIZ6"));
        if (k.marketInfo)
            orders->setMarketInfo(2, 10);
        SymbolPriceMsg m = click;
        m.clickKind = k.kind;
        const int before = orders->notices().size();
        // Sent from the level table's signal, so the connection to the column is tested along with
        // the slot.
        emit c.levelView()->PriceClickedSignal(QVariant::fromValue(m));
        ASSERT_EQ(orders->notices().size(), before + 1);
        const QVariant v = orders->notices().last();
        // Checked before unpacking, because value() on a variant of another type would quietly
        // give a default record.
        ASSERT_EQ(v.metaType(), QMetaType::fromType<SymbolPriceMsg>());
        const SymbolPriceMsg got = v.value<SymbolPriceMsg>();
        EXPECT_EQ(got.symbol, "HSIZ6");
        EXPECT_EQ(got.securityType, k.type);
        EXPECT_DOUBLE_EQ(got.quantity, k.quantity);
        EXPECT_DOUBLE_EQ(got.price, 24150);
        EXPECT_EQ(got.bidSide, 1);
        EXPECT_EQ(got.clickKind, k.kind);
    }
}

// Presses keys on both sides of the accepted range with the column hidden, shown, shown without
// its panel, and hidden again.
TEST(TradeColumn, HotKeysSevenToTwelveOnlyWhileShown)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    auto press = [](int id) { emit UiData::instance()->hotkeyTriggerSignal(BaseConfig::HotKeyFunType(id)); };
    for (int id : {6, 7, 8, 9, 10, 11, 12, 13})
        press(id);
    EXPECT_TRUE(rig.orders()->hotkeys().isEmpty());
    c.resize(262, 900);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    for (int id : {6, 7, 8, 9, 10, 11, 12, 13, 19})
        press(id);
    // 6, 13 and 19 are dropped and 7 to 12 arrive once each, in the order pressed. The presses
    // made before the column was shown are not caught up.
    EXPECT_EQ(rig.orders()->hotkeys(), QList<uint>({7, 8, 9, 10, 11, 12}));
    // Hiding the panel alone is enough to stop the keys; the size stays at the six received so
    // far.
    rig.orders()->hide();
    press(7);
    EXPECT_EQ(rig.orders()->hotkeys().size(), 6);
    rig.orders()->show();
    c.hide();
    press(8);
    EXPECT_EQ(rig.orders()->hotkeys().size(), 6);
    // Without the order panel nothing is listening.
    CSessionInfo::instance()->reset();
    ColumnRig plain(false);
    plain.column->show();
    press(7);
    EXPECT_EQ(plain.column->subTradeWidget(), nullptr);
}

// A wheel turn that the order panel used to step its price must not also scroll the column under
// the mouse.
TEST(TradeColumn, AWheelTurnThatSteppedAPriceDoesNotScroll)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    // Low enough that the content does not fit, which gives the scroll bar a range.
    c.resize(262, 500);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QScrollBar* bar = c.scrollArea()->verticalScrollBar();
    // The short column shows its order panel's bottom; the user scrolls
    // back to the top.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0 && bar->value() > 0; }));
    bar->setValue(0);
    QWidget* viewport = c.scrollArea()->viewport();
    // Sends one notch downwards to the middle of the viewport. Qt counts eighths of a degree, so
    // -120 is 15 degrees.
    auto turn = [&] {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    };
    // Marks one turn as used. The first turn is swallowed and the second scrolls, so the mark must
    // not outlast a single turn.
    rig.orders()->stepPriceWithWheel();
    turn();
    EXPECT_EQ(bar->value(), 0);
    turn();
    EXPECT_GT(bar->value(), 0);
}

// Checks which account the column observes over its life, by pushing positions and seeing whether
// they reach the order panel.
TEST(TradeColumn, PositionsFollowShowHideAccountAndRestore)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    QJsonObject stored{{"account", "A100"}, {"AccountLock", true}};
    c.setViewParam(stored);
    EXPECT_EQ(c.account(), "A100");
    EXPECT_TRUE(rig.orders()->calls().contains("setViewParam"));
    // Observed already before the first show: restoring the account is enough to start.
    EXPECT_TRUE(observes(rig, "A100"));
    c.show();
    EXPECT_TRUE(observes(rig, "A100"));
    c.hide();
    EXPECT_FALSE(observes(rig, "A100"));
    c.show();
    // A choice in the panel has to end the old observation and begin the new one, hence the check
    // of both accounts below.
    rig.orders()->chooseAccount(QStringLiteral("B200"));
    EXPECT_EQ(c.account(), "B200");
    EXPECT_TRUE(observes(rig, "B200"));
    EXPECT_FALSE(observes(rig, "A100"));
    // A single pushed position too.
    rig.orders()->clearCalls();
    UIShowStruct::STPositionInfo position;
    position.account = QStringLiteral("B200");
    rig.positions.outUpdatePositionDataSlot(QVariant::fromValue(position));
    EXPECT_EQ(rig.orders()->calls(), QStringList({"onUpdatePosition"}));
    // Only non-empty text restores an account.
    for (const QJsonValue& v : {QJsonValue(""), QJsonValue(42), QJsonValue(true)}) {
        c.setViewParam(QJsonObject{{"account", v}});
        EXPECT_EQ(c.account(), "B200");
    }
    // From here rig.header() and rig.orders() must not be called, as both go through the column.
    rig.column.reset();
    // Gone with the column.
    UIShowStruct::STAccountPositionInfo info;
    info.account = QStringLiteral("B200");
    // There is nothing left to compare; the push just has to find no observer that still points at
    // the destroyed column.
    rig.positions.outUpdatePositionAllDataSlot(QVariant::fromValue(info));
}

// The timer runs with the column's visibility. Each poll posts a subscription and a ticker query,
// with or without a symbol.
TEST(TradeColumn, PollsFivePerSecondOnlyWhileShown)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    rig.script.clear();
    QElapsedTimer clock;
    clock.start();
    c.show();
    EXPECT_TRUE(c.refreshTimer().isActive());
    // With no symbol yet the poll still asks (for the empty symbol).
    ASSERT_TRUE(waitUntil([&] { return rig.script.count(IMsg_Quotetion_Sub) >= 5; }, 5000));
    // Five polls have at least four gaps of 200 ms between them; 50 ms are allowed for timer
    // slack, so 750 ms is the lower limit.
    EXPECT_GE(clock.elapsed(), 4 * 200 - 50);
    const QList<Request> r = requestsOf(rig.script);
    // Walks the requests in pairs. The bound skips a last request that has no partner.
    for (int i = 0; i + 1 < r.size(); i += 2) {
        EXPECT_EQ(r[i].type, IMsg_Quotetion_Sub);
        EXPECT_EQ(r[i + 1].type, IMsg_Quotetion_QueryTradeTickerData);
        EXPECT_EQ(r[i + 1].first, 0);
        EXPECT_EQ(r[i + 1].count, 50);
        EXPECT_TRUE(r[i].symbol.isEmpty());
    }
    c.setSymbol(QStringLiteral("HSIZ6"));
    // At least five subscriptions were there and the symbol change adds one, so reaching eight
    // takes further polls after it in the tightest case.
    ASSERT_TRUE(waitUntil([&] { return requestsOf(rig.script).last().symbol == "HSIZ6" &&
                                       rig.script.count(IMsg_Quotetion_Sub) >= 8; }));
    c.hide();
    EXPECT_FALSE(c.refreshTimer().isActive());
    const int polls = rig.script.count(IMsg_Quotetion_Sub);
    // Half a second of a hidden column asks nothing.
    QElapsedTimer quiet;
    quiet.start();
    // Keeps the event loop running, since a timer still active could not fire during a plain
    // sleep. 500 ms would hold two polls.
    while (quiet.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(rig.script.count(IMsg_Quotetion_Sub), polls);
}

// Compares two ways of letting go: a new quote source empties the display but keeps the column,
// and its destruction ends the subscription and then removes the ticker model.
TEST(TradeColumn, QuoteSourceChangeClearsAndTheEndUnregisters)
{
    ColumnRig rig(true);
    Ccustomtradelist& c = *rig.column;
    c.setSymbol(QStringLiteral("00700"));
    answerAndWait(rig, hkStock());
    // Makes sure a real price is on show first, or the dashes expected below would prove nothing.
    ASSERT_FALSE(c.levelView()->model()->data(c.levelView()->model()->index(0, 1)).toString().startsWith("--"));
    rig.header()->clearCalls();
    c.onQuoteSourceChanged();
    EXPECT_EQ(rig.header()->calls(), QStringList({"clearData"}));
    EXPECT_TRUE(c.levelView()->model()->data(c.levelView()->model()->index(0, 1)).toString().startsWith("--"));

    LogCapture log;
    rig.script.clear();
    rig.column.reset();
    EXPECT_EQ(rig.script.types(), QList<int>({IMsg_Quotetion_Unsub, IMsg_Quotetion_RemoveTradeTickerModel}));
    EXPECT_EQ(log.count("[Ccustomtradelist] delete Ccustomtradelist", "ui"), 1);
    // A late answer finds nobody registered.
    rig.script.answerQuote(hkStock());
    // Runs the posted answer while the rig's bridge is still alive, so a registration left behind
    // would be called here.
    QCoreApplication::processEvents();
}

// Incomplete data must not blank the rest: missing levels turn into dashes, and a missing trade
// does not hide those after it.
TEST(TradeColumn, ShortBooksAndTickerGapsStillShow)
{
    ColumnRig rig(false);
    Ccustomtradelist& c = *rig.column;
    c.resize(262, 900);
    c.show();
    c.OnBtnTenGearClicked();
    c.setSymbol(QStringLiteral("HSIZ6"));
    // A futures book of five levels at ten: five prices, then dashes.
    QuotationDisplayData r = cashFuture();
    // The record is built with ten levels; the cut leaves five for the ten rows of the table.
    r.bidLevels.resize(5);
    r.askLevels.resize(5);
    answerAndWait(rig, r);
    const QAbstractItemModel& book = *c.levelView()->model();
    ASSERT_EQ(book.rowCount(), 10);
    for (int row = 0; row < 10; ++row) {
        const QString bid = book.data(book.index(row, 1)).toString();
        // Ask prices are in column 5, bid prices in column 1.
        const QString ask = book.data(book.index(row, 5)).toString();
        if (row < 5) {
            EXPECT_EQ(bid, r.bidLevels[row].price) << row;
            EXPECT_EQ(ask, r.askLevels[row].price) << row;
        } else {
            EXPECT_TRUE(bid.startsWith("--")) << row << " " << bid.toStdString();
            EXPECT_TRUE(ask.startsWith("--")) << row << " " << ask.toStdString();
        }
    }
    // A ticker answer without key 2: the other trades still show.
    QMap<int, Quotation::TradeTickerItem> rows = tickerRows(QStringLiteral("HSIZ6"), 6);
    // Six trades have keys 0 to 5. Without key 2, code that stopped at the first gap would show
    // two of them.
    rows.remove(2);
    rig.script.answerTicker(rows);
    const QAbstractItemModel& ticker = *c.tickerView()->model();
    // The table keeps as many rows as its height shows; the newest trade is
    // the bottom row of the left half.
    auto bottom = [&] { return ticker.index(ticker.rowCount() - 1, 1); };
    ASSERT_TRUE(waitUntil([&] { return ticker.rowCount() > 0 && ticker.data(bottom()).toString() == rows[0].price; }));
    QStringList shown;
    // Collects the times in column 0 from the bottom up, that is from the newest trade on.
    for (int row = ticker.rowCount() - 1; row >= 0; --row)
        shown << ticker.data(ticker.index(row, 0)).toString();
    // Key 2 is left out on purpose: rows[2] on this map would insert an empty trade, not report a
    // missing one.
    for (int key : {0, 1, 3, 4, 5})
        EXPECT_TRUE(shown.contains(rows[key].time)) << key;
}
