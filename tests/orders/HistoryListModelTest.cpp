// The self-held history lists: orders by order number and fills by trade
// number, hidden by status categories and conditions, sorted by the list
// sort rule (stably for orders only).
#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>
#include <QTranslator>

#include <functional>

#include "HeaderTitles.h"
#include "OmsOrderModle.h"
#include "TransactionModle.h"
#include "UiData.h"

using UIShowStruct::STOrderData;

namespace {

// A text that does not match the format yields an invalid time, not an error, so a typo here would
// silently change what a test checks.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The trade number decides the kind: without one the record is an order (1), with one a fill (2).
// All records share one creation second and status 2, queued, so a test that needs a different
// order or visibility must set it explicitly.
STOrderData record(const QString& orderNo, const QString& tradeNo = QString())
{
    STOrderData r;
    r.kind = tradeNo.isEmpty() ? 1 : 2;
    r.orderNo = orderNo;
    r.tradeNo = tradeNo;
    r.account = "B";
    r.symbol = "HSIM4";
    r.exchange = "HKFE";
    r.runner = "r1";
    r.status = 2;
    r.quantity = 3;
    r.price = 18000;
    r.createdTime = at("2024-05-02 10:00:00");
    r.updatedTime = r.createdTime;
    return r;
}

// Only the kind is set; the values it compares against stay at their defaults until the caller
// fills them.
OrderFiltering condition(int kind)
{
    OrderFiltering c;
    c.type = kind;
    return c;
}

// Reads the shown rows top down. Column 0 holds the order number in the order list and the trade
// number in the fill list, so one helper checks both content and sorting.
QStringList column0(const QAbstractItemModel& model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, 0).data().toString();
    return out;
}

} // namespace

// Each case runs the same record through both lists, once as an order and once as a fill. The two
// expectations differ where fills ignore a field: the instruction, runner and remark cases hide
// the order while the fill stays.
TEST(HistoryListModel, ConditionsAndStatusCategoriesHideOrdersAndFills)
{
    struct Case
    {
        const char* what;
        OrderFiltering condition;
        QList<OrderFilterType> categories;
        std::function<void(STOrderData&)> change;
        bool orderShown;
        bool fillShown;
    };
    // Kind 1 filters by direction choice. Choice 0 rejects direction 1 in both lists, whereas an
    // instruction such as withdrawal or hold is only weighed for orders. A choice outside the
    // known ones, 9 here, hides nothing.
    auto kind1 = [](int choice) {
        OrderFiltering c = condition(1);
        c.choice = choice;
        return c;
    };
    // Each kind reads its own text field, and the numbering is not regular: kind 2 uses text1 and
    // kind 3 uses text2, but kinds 4 to 6 use the field of their own number. Filling the wrong
    // field would leave the condition without its value.
    auto text = [](int kind, const char* value) {
        OrderFiltering c = condition(kind);
        (kind == 2 ? c.text1 : kind == 3 ? c.text2 : kind == 4 ? c.text4 : kind == 5 ? c.text5 : c.text6) = value;
        return c;
    };
    // The times of day are there to be ignored: with a range from 1 May 12:00 to 3 May 08:00,
    // records of 1 May 00:00:00 and 3 May 23:59:59 must both show, while 30 April 23:59:59 must
    // not.
    OrderFiltering days = condition(7);
    days.beginTime = at("2024-05-01 12:00:00");
    days.endTime = at("2024-05-03 08:00:00");
    const auto keep = [](STOrderData&) {};
    // The listed categories are the ones to hide, and the cases for them use kind 0 so that no
    // condition interferes. Status 6 with the instruction1 flag set is a pending submit: listing
    // category 7 leaves it shown, listing category 9 hides it.
    const Case cases[] = {
        {"long", kind1(0), {}, keep, true, true},
        {"long hides short", kind1(0), {}, [](STOrderData& r) { r.direction = 1; }, false, false},
        {"long hides a withdrawal", kind1(0), {}, [](STOrderData& r) { r.instruction2 = 1; }, false, true},
        {"long shows a hold", kind1(0), {}, [](STOrderData& r) { r.instruction2 = 5; }, true, true},
        {"withdraw", kind1(2), {}, [](STOrderData& r) { r.instruction2 = 1; }, true, true},
        {"withdraw hides a trade", kind1(2), {}, keep, false, true},
        {"deposit", kind1(3), {}, [](STOrderData& r) { r.direction = 1, r.instruction2 = 1; }, true, true},
        {"hold", kind1(4), {}, [](STOrderData& r) { r.instruction2 = 5; }, true, true},
        {"hold hides a withdrawal", kind1(4), {}, [](STOrderData& r) { r.instruction2 = 1; }, false, true},
        {"release hides a hold", kind1(5), {}, [](STOrderData& r) { r.instruction2 = 5; }, false, true},
        {"unknown direction choice", kind1(9), {}, keep, true, true},
        {"symbol contains", text(2, "HSI"), {}, keep, true, true},
        {"symbol is case-sensitive", text(2, "HSI"), {}, [](STOrderData& r) { r.symbol = "hsim4"; }, false, false},
        {"account equals", text(3, "B"), {}, keep, true, true},
        {"account B2 is not B", text(3, "B"), {}, [](STOrderData& r) { r.account = "B2"; }, false, false},
        {"runner", text(4, "r2"), {}, keep, false, true},
        {"remark", text(5, "x"), {}, keep, false, true},
        {"order number contains", text(6, "12"), {}, [](STOrderData& r) { r.orderNo = "A123"; }, true, true},
        {"order number lacks", text(6, "12"), {}, [](STOrderData& r) { r.orderNo = "A13"; }, false, false},
        {"last day included", days, {}, [](STOrderData& r) { r.createdTime = at("2024-05-03 23:59:59"); }, true,
         true},
        {"first day included", days, {}, [](STOrderData& r) { r.createdTime = at("2024-05-01 00:00:00"); }, true,
         true},
        {"day before", days, {}, [](STOrderData& r) { r.createdTime = at("2024-04-30 23:59:59"); }, false, false},
        {"kind 8 is no condition", condition(8), {}, keep, true, true},
        {"category 3 hides queued", condition(0), {3}, keep, false, false},
        {"category 7 keeps pending submit", condition(0), {7},
         [](STOrderData& r) { r.status = 6, r.instruction1 = 0x1000000; }, true, true},
        {"category 9 hides pending submit", condition(0), {9},
         [](STOrderData& r) { r.status = 6, r.instruction1 = 0x1000000; }, false, false},
    };
    for (const Case& c : cases) {
        STOrderData order = record("A1");
        c.change(order);
        // The change is applied before the fill is copied from the order, so both lists judge
        // identical field values.
        STOrderData fill = order;
        fill.kind = 2;
        fill.tradeNo = "T1";
        COmsOrderModle orders(headerTitles(18));
        CTransactionModle fills(headerTitles(9));
        // Filters are set before any record arrives, so the cases check how incoming records are
        // judged, not how a later filter change treats loaded ones.
        orders.setOrderFiltering({c.condition});
        orders.setOrderFilter(c.categories);
        fills.setOrderFiltering({c.condition});
        fills.setOrderFilter(c.categories);
        orders.updateOrders({order});
        fills.updateTrans({fill});
        EXPECT_EQ(c.orderShown ? 1 : 0, orders.rowCount()) << c.what;
        EXPECT_EQ(c.fillShown ? 1 : 0, fills.rowCount()) << c.what;
    }
}

// The account condition the order grids send (kind 3, "B" in text 2, all
// else empty) narrows both history lists to B's records; a second one
// replaces the first.
TEST(HistoryListModel, AccountConditionKeepsOnlyThatAccount)
{
    OrderFiltering onlyB;
    onlyB.type = 3;
    onlyB.text2 = "B";
    COmsOrderModle orders(headerTitles(18));
    CTransactionModle fills(headerTitles(9));
    orders.setOrderFiltering({onlyB});
    fills.setOrderFiltering({onlyB});
    QList<STOrderData> answer;
    QList<STOrderData> trades;
    // The four accounts separate an exact match from looser ones: "B2" would pass a contains or
    // prefix test and "b" a case-insensitive one, yet only "B" may remain.
    for (const char* account : {"A", "B", "B2", "b"}) {
        STOrderData r = record(QStringLiteral("%1-1").arg(account));
        r.account = account;
        answer << r;
        r.kind = 2;
        r.tradeNo = QStringLiteral("T-%1").arg(account);
        trades << r;
    }
    orders.updateOrders(answer);
    fills.updateTrans(trades);
    EXPECT_EQ(QStringList{"B-1"}, column0(orders));
    EXPECT_EQ(QStringList{"T-B"}, column0(fills));

    OrderFiltering onlyA = onlyB;
    onlyA.text2 = "A";
    // If both conditions applied together, no record could satisfy them and the list would be
    // empty. The records are already loaded here, so this also shows that setting conditions
    // re-filters without a new answer.
    orders.setOrderFiltering({onlyB, onlyA}); // one condition per kind: the later one
    fills.setOrderFiltering({onlyA});
    EXPECT_EQ(QStringList{"A-1"}, column0(orders));
    EXPECT_EQ(QStringList{"T-A"}, column0(fills));
}

// Starts from the default sort, column 11 descending, then checks that refused columns leave it
// untouched and that accepted ones re-sort.
TEST(HistoryListModel, OnlySortableColumnsSortAndTheCreatedSecondBreaksTiesByOrderNumber)
{
    COmsOrderModle orders(headerTitles(18));
    QList<STOrderData> answer;
    for (const char* no : {"O2", "O10", "O1"}) {
        STOrderData r = record(no);
        // The offset is the text length times 100 ms: 200 for O2 and O1, 300 for O10. Comparing
        // milliseconds would put O10 first; comparing whole seconds makes all three equal, and the
        // order number decides as text, giving O2, O10, O1 in descending order.
        r.createdTime = at("2024-05-02 10:00:00").addMSecs(QString(no).size() * 100); // one second
        answer << r;
    }
    STOrderData late = record("O0");
    late.createdTime = at("2024-05-02 10:00:01");
    STOrderData timeless = record("O9");
    timeless.createdTime = QDateTime();
    answer << late << timeless;
    orders.updateOrders(answer);
    // Newest first; an invalid time counts as the largest.
    EXPECT_EQ((QStringList{"O9", "O0", "O2", "O10", "O1"}), column0(orders));

    QSignalSpy resets(&orders, &QAbstractItemModel::modelAboutToBeReset);
    // Columns 18 and -1 lie outside the 18 titles; the others exist but are not sortable. None may
    // reset the model, because a reset would drop the view's selection for nothing.
    for (int column : {2, 3, 6, 7, 13, 16, 17, 18, -1})
        orders.sort(column, Qt::AscendingOrder);
    EXPECT_EQ(0, resets.count());
    EXPECT_EQ(11, orders.sortColumn());
    // The value 1 is Qt::DescendingOrder, so the refused ascending requests did not change the
    // direction either.
    EXPECT_EQ(1, orders.sortOrder());
    EXPECT_EQ((QStringList{"O9", "O0", "O2", "O10", "O1"}), column0(orders));

    orders.sort(11, Qt::AscendingOrder);
    EXPECT_EQ(1, resets.count());
    // The exact reverse of the list above: the tie-break by order number turns round together with
    // the time.
    EXPECT_EQ((QStringList{"O1", "O10", "O2", "O0", "O9"}), column0(orders));
    EXPECT_TRUE(orders.lessThan("O1", "O10"));
    // A number the model does not hold never counts as greater, so the comparison is false rather
    // than a failure.
    EXPECT_FALSE(orders.lessThan("O1", "missing"));

    CTransactionModle fills(headerTitles(9));
    QList<STOrderData> trades;
    for (const char* no : {"O2", "O10", "O1"}) {
        STOrderData r = record(no, QStringLiteral("T-%1").arg(no));
        trades << r;
    }
    // All three fills share one completion second, so their order comes from the tie-break alone.
    fills.updateTrans(trades); // sorted by "Completed Time", newest first
    EXPECT_EQ((QStringList{"T-O2", "T-O10", "T-O1"}), column0(fills));
    QSignalSpy fillResets(&fills, &QAbstractItemModel::modelAboutToBeReset);
    // Column 9 is already past the end here, since the fill list has nine titles.
    for (int column : {2, 3, 6, 9})
        fills.sort(column, Qt::AscendingOrder);
    EXPECT_EQ(0, fillResets.count());
    fills.sort(7, Qt::AscendingOrder);
    EXPECT_EQ((QStringList{"T-O1", "T-O10", "T-O2"}), column0(fills));
}

// Orders sort stably: a second sort keeps the first one's order among
// equal rows. Enough rows that an unstable sort would mix them.
TEST(HistoryListModel, OrdersSortStably)
{
    COmsOrderModle orders(headerTitles(18));
    QList<STOrderData> answer;
    for (int i = 0; i < 64; ++i) {
        // 37 and 11 are both odd, so multiplying modulo 64 visits each value from 0 to 63 once.
        // Numbers and symbols are therefore unique, which keeps records from merging, and they
        // arrive well scattered. Two padded digits make text order equal numeric order.
        STOrderData r = record(QStringLiteral("N%1").arg((i * 37) % 64, 2, 10, QChar('0')));
        r.symbol = QStringLiteral("S%1").arg((i * 11) % 64, 2, 10, QChar('0'));
        r.exchange = i % 3 == 0 ? "HKFE" : "SEHK";
        r.price = 100.0 + (i % 2) * 0.0000004; // equal within 1e-6
        answer << r;
    }
    orders.updateOrders(answer);
    orders.sort(1, Qt::AscendingOrder);
    // The second sort sees only two distinct values, 22 rows of HKFE and 42 of SEHK, so the symbol
    // order within each group can only come from the first sort.
    orders.sort(10, Qt::DescendingOrder);
    QMap<QString, QString> lastSymbol;
    for (int r = 0; r < orders.rowCount(); ++r) {
        const QString exchange = orders.index(r, 10).data().toString();
        const QString symbol = orders.index(r, 1).data().toString();
        // An exchange not met yet gives an empty text, which is less than any symbol, so the first
        // row of each group passes. Strict comparison is right because no symbol repeats.
        EXPECT_LT(lastSymbol.value(exchange), symbol) << "row " << r;
        lastSymbol[exchange] = symbol;
    }
    // Shows that the second sort took place at all; a refused sort would leave the exchanges mixed
    // in symbol order and could pass unnoticed.
    EXPECT_EQ("SEHK", orders.index(0, 10).data().toString());
    const QStringList before = column0(orders);
    // The prices 100 and 100.0000004 differ by 4e-7. Without the tolerance, the odd-numbered
    // records would all move behind the even ones.
    orders.sort(5, Qt::AscendingOrder); // all prices count as equal
    EXPECT_EQ(before, column0(orders));
}

// Follows records through successive answers: an answer updates the numbers it names and leaves
// the rest, and visibility is decided anew for each updated order.
TEST(HistoryListModel, AnswersMergeByNumber)
{
    COmsOrderModle orders(headerTitles(18));
    orders.setOrderFilter({OrderFilterType(5)}); // filled orders hidden
    STOrderData first = record("O1");
    STOrderData again = record("O1");
    again.symbol = "MHIM4";
    STOrderData other = record("O2");
    other.createdTime = at("2024-05-02 11:00:00");
    // O1 appears twice in a single answer and must yield one row. O2 stands above it because it
    // was created an hour later.
    orders.updateOrders({first, other, again});
    EXPECT_EQ((QStringList{"O2", "O1"}), column0(orders));
    EXPECT_EQ("MHIM4", orders.getOrder("O1").symbol); // the later record of a number
    // An unknown number returns an empty record, so callers can test the order number instead of
    // handling an error.
    EXPECT_TRUE(orders.getOrder("none").orderNo.isEmpty());
    EXPECT_TRUE(orders.getOrder("none").symbol.isEmpty());

    STOrderData filled = other;
    filled.status = 4;
    // Status 4 is filled, which category 5 hides, so O2 leaves. O1 is not named in this answer and
    // stays.
    orders.updateOrders({filled});
    EXPECT_EQ(QStringList{"O1"}, orders.getOrderList());
    STOrderData queued = filled;
    queued.status = 2;
    STOrderData hiddenAgain = first;
    hiddenAgain.status = 4;
    // One answer moves both ways: O2 returns because its status is 2 again, and O1 leaves as
    // filled. Orders come back on a plain update, unlike the fills below.
    orders.updateOrders({queued, hiddenAgain});
    EXPECT_EQ(QStringList{"O2"}, orders.getOrderList());

    // A fill of a hidden number that passes again stays hidden until the
    // filter is applied again, even when later answers bring new fills.
    CTransactionModle fills(headerTitles(9));
    OrderFiltering hsi;
    hsi.type = 2;
    hsi.text1 = "HSI";
    fills.setOrderFiltering({hsi});
    STOrderData trade = record("O1", "T1");
    trade.symbol = "MHIM4";
    fills.updateTrans({trade});
    EXPECT_EQ(0, fills.rowCount());
    trade.symbol = "HSIM4";
    fills.updateTrans({trade});
    // The new fill T2 brings a row in, yet T1 must not slip in with it although its symbol matches
    // the condition by now.
    fills.updateTrans({record("O2", "T2")});
    EXPECT_EQ(QStringList{"T2"}, column0(fills));
    fills.applyFilter();
    EXPECT_EQ(2, fills.rowCount());
    trade.symbol = "MHIM4";
    fills.updateTrans({trade}); // a shown fill that now fails leaves
    EXPECT_EQ(QStringList{"T2"}, column0(fills));

    fills.clear();
    orders.clear();
    EXPECT_EQ(0, fills.rowCount());
    EXPECT_EQ(0, orders.rowCount());
    // O2 was known before, so the empty record shows that clear() drops the stored records and not
    // just the visible rows.
    EXPECT_TRUE(orders.getOrder("O2").orderNo.isEmpty());
}

// Covers the texts and roles a view asks for, including those that must answer nothing: an invalid
// variant leaves the view's own default in force.
TEST(HistoryListModel, CellTextsAndColours)
{
    COmsOrderModle orders(headerTitles(18));
    STOrderData order = record("O1");
    order.quantity = 1200;
    order.filledQty = 300;
    order.direction = 1;
    order.durationText = "GTC";
    order.orderTypeText = "LO";
    order.expiryDate = "2024-06-01";
    orders.updateOrders({order});
    // Quantities are plain digits with no thousands separator.
    EXPECT_EQ("1200", orders.index(0, 4).data().toString());
    EXPECT_EQ("300", orders.index(0, 9).data().toString());
    EXPECT_EQ("2024-05-02 10:00:00", orders.index(0, 11).data().toString());
    // Orders answer the edit role with the cell text, whereas the fill list leaves that role
    // empty, as checked at the end.
    EXPECT_EQ("GTC", orders.index(0, 13).data(Qt::EditRole).toString());
    EXPECT_EQ("2024-06-01", orders.index(0, 14).data().toString());
    EXPECT_EQ("LO", orders.index(0, 16).data().toString());
    EXPECT_TRUE(orders.index(0, 7).data().toString().isEmpty());
    // Direction 1 colours the direction cell, and the next line checks the colour of a queued
    // status. The price cell has no colour of its own.
    EXPECT_EQ(QColor("#18B894"), orders.index(0, 3).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_EQ(QColor(0, 120, 255), orders.index(0, 6).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_FALSE(orders.index(0, 5).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(orders.index(0, 11).data(Qt::ToolTipRole).isValid());
    // Row 1 is one past the only record, so the index is invalid and yields no data.
    EXPECT_FALSE(orders.index(1, 0).data().isValid());

    CTransactionModle fills(headerTitles(9));
    STOrderData trade = record("O7", "T7");
    trade.status = 4;
    trade.avgPrice = 18001;
    fills.updateTrans({trade});
    EXPECT_EQ("T7", fills.index(0, 0).data().toString());
    // The fill list keeps the order number in its last column, because column 0 holds the trade
    // number.
    EXPECT_EQ("O7", fills.index(0, 8).data().toString());
    EXPECT_EQ("2024-05-02 10:00:00", fills.index(0, 7).data().toString());
    EXPECT_EQ(QColor(8, 197, 155), fills.index(0, 6).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_FALSE(fills.index(0, 0).data(Qt::EditRole).isValid());
}

// Display rows are kept per record; a language switch rebuilds them.
TEST(HistoryListModel, CachedTextsFollowTheLanguageSwitch)
{
    COmsOrderModle orders(headerTitles(18));
    CTransactionModle fills(headerTitles(9));
    STOrderData partial = record("O1");
    partial.status = 3;
    orders.updateOrders({partial});
    // The same record is reused as a fill, so both lists show the same status 3 text in column 6.
    partial.tradeNo = "T1";
    partial.kind = 2;
    fills.updateTrans({partial});
    // Reading the cell before the switch makes sure a text in the first language has been
    // produced, so a stale one would show up later.
    EXPECT_EQ("Part Fill", orders.index(0, 6).data().toString());
    QSignalSpy changes(&orders, &QAbstractItemModel::dataChanged);

    QTranslator chinese;
    // A missing resource stops the test here, before the translator is installed and could affect
    // others.
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/terminal_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    // The signal is emitted by hand after the translator is in place. The order matters: texts
    // rebuilt before the installation would come out in the old language.
    emit UiData::instance()->languageChangedSignal(0);
    EXPECT_EQ(QString::fromUtf8("部分成交"), orders.index(0, 6).data().toString());
    EXPECT_EQ(QString::fromUtf8("部分成交"), fills.index(0, 6).data().toString());
    // One notification covers the whole switch, so views repaint once and no reset is needed.
    EXPECT_EQ(1, changes.count());
    // The translator is a local object and application-wide while installed, so it is removed
    // before the test ends. The second signal then rebuilds the texts from the source strings.
    QCoreApplication::removeTranslator(&chinese);
    emit UiData::instance()->languageChangedSignal(2);
    EXPECT_EQ("Part Fill", orders.index(0, 6).data().toString());
}
