// The grid model as the hub sees it: status groups and account conditions,
// paging bounds with the out-of-range text, sort settings without rows,
// batch updates, view deletion and the newest row.
#include <gtest/gtest.h>

#include "DataCenterTestSupport.h"
#include "GridOrderDataModel.h"
#include "LogCapture.h"
#include "OrderDataModelControl.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using UIShowStruct::STGridOrderData;
using UIShowStruct::STGridTransData;
using UIShowStruct::STOrderData;

namespace {

// The second only sets the created time, the sort key of column 11, and must be 0 to 59 to give a
// valid time.
STOrderData order(const QString& account, const QString& no, int status, uint32_t ins = 0, uint32_t ins1 = 0,
                  int second = 0)
{
    STOrderData r;
    r.kind = 1;
    r.account = account;
    r.orderNo = no;
    r.symbol = "UNKNOWN1";
    r.quantity = 10;
    r.price = 1.5;
    r.status = status;
    r.instruction = ins;
    r.instruction1 = ins1;
    r.createdTime = QDateTime(QDate(2026, 12, 14), QTime(9, 30, second));
    return r;
}

// The model reads the day's tables through the two callbacks, which return references to the
// fixture's own members. A test can therefore change a table at any point and the next view built
// sees it. Answers come back as signals of the process-wide hub and are stored by view name.
struct OrderGridModelTest : ::testing::Test
{
    ThatDayTable orders;
    ThatDayTable trades;
    GridOrderDataModel model{[this]() -> const ThatDayTable& { return orders; },
                             [this]() -> const ThatDayTable& { return trades; }};
    // Receiver of the connections. The hub outlives the fixture, and destroying this object cuts
    // the connections; otherwise a later test's signal would call lambdas with a dangling this.
    QObject context;
    QMap<QString, int> totals;
    QMap<QString, QMap<int, STGridOrderData>> pages;
    int pageCount = 0;

    void SetUp() override
    {
        auto* hub = COrderDataModelControl::instance();
        QObject::connect(hub, &COrderDataModelControl::updateOrderTotalRowSignal, &context,
                         [this](QString v, int n) { totals[v] = n; });
        QObject::connect(hub, &COrderDataModelControl::outQueryOrderDataSignal, &context, [this](QString v, QVariant m) {
            pages[v] = m.value<QMap<int, STGridOrderData>>();
            ++pageCount;
        });
    }
    QStringList query(const QString& view, int first, int last)
    {
        pages.remove(view);
        model.queryOmsOrderDataSlot(view, first, last);
        if (!pages.contains(view))
            return {"<none>"};
        QStringList out;
        for (auto it = pages[view].cbegin(); it != pages[view].cend(); ++it)
            out << QString::number(it.key()) + ":" + it.value().orderNo;
        return out;
    }
};

} // namespace

TEST_F(OrderGridModelTest, StatusGroupsAndAccountConditions)
{
    // Each order stands for one way into a group. Statuses -1, 1, 2, 3, 4 and 5 fall in groups 1
    // to 6. Status 6 falls in group 7 without flags, 8 with 0x8000000 and 9 with 0x1000000; "iap"
    // has both flags and is hidden by either group. Status 7 belongs to none of the nine, so "x"
    // stays visible even in the last case.
    orders["A"] = {order("A", "r", -1), order("A", "p", 1), order("A", "q", 2), order("A", "pf", 3),
                   order("A", "f", 4), order("A", "c", 5), order("A", "i", 6), order("A", "ia", 6, 0, 0x8000000),
                   order("A", "ip", 6, 0, 0x1000000), order("A", "iap", 6, 0, 0x9000000), order("A", "x", 7),
                   order("A", "bt", 5, 0x4000000)};
    orders["B"] = {order("B", "b1", 2)};
    struct Case
    {
        QList<int> groups;
        QString hidden; // order numbers hidden besides the always hidden "bt"
    };
    const Case cases[] = {
        {{}, ""},          {{1}, "r"},       {{2}, "p"},         {{3}, "q,b1"},      {{4}, "pf"},
        {{5}, "f"},        {{6}, "c"},       {{7}, "i"},         {{8}, "ia,iap"},    {{9}, "ip,iap"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "r,p,q,b1,pf,f,c,i,ia,ip,iap"},
    };
    const QStringList all = {"r", "p", "q", "pf", "f", "c", "i", "ia", "ip", "iap", "x", "b1"};
    for (const Case& c : cases) {
        QList<OrderFilterType> groups;
        for (int g : c.groups)
            groups << OrderFilterType(g);
        // Each call replaces the groups of the one before: the case {2} expects "r" to be back.
        model.updateOrderFilteringSlot("v", QVariant::fromValue(groups));
        QStringList shown;
        for (const auto& r : model.getGridOrderList("v"))
            shown << r.orderNo;
        QStringList want;
        const QStringList hidden = c.hidden.split(',', Qt::SkipEmptyParts);
        for (const QString& no : all)
            if (!hidden.contains(no))
                want << no;
        // Both lists are sorted because this test is about which orders are shown, not their
        // sequence.
        std::sort(shown.begin(), shown.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, shown) << c.hidden.toStdString();
    }
    // Condition type 3: account equals; an empty account hides every
    // record with an account. Other types have no effect.
    model.updateOrderFilteringSlot("v", QVariant::fromValue(QList<OrderFilterType>()));
    // Account A has twelve records, of which "bt" stays hidden, which leaves 11. No record has an
    // empty account, so that condition leaves 0. The counts need the groups cleared just above, as
    // the last case had hidden all nine.
    for (const auto& [account, want] : std::vector<std::pair<QString, int>>{{"B", 1}, {"", 0}, {"A", 11}}) {
        OrderFiltering f;
        f.type = 3;
        f.text2 = account;
        OrderFiltering other;
        other.type = 2;
        other.text1 = "nothing matches";
        model.updateOrderFilteringSlot("v", QVariant::fromValue(QList<OrderFiltering>{other, f}));
        EXPECT_EQ(want, model.getGridOrderList("v").size()) << account.toStdString();
    }
}

TEST_F(OrderGridModelTest, PagingBoundsAndTheOutOfRangeText)
{
    LogCapture log;
    // With no rows, a start at 0 still gets an empty page and a total of 0. A start at 1 lies
    // beyond the row count and gets no page, only the logged text.
    EXPECT_EQ(QStringList(), query("empty", 0, 10));
    EXPECT_EQ(0, totals["empty"]);
    EXPECT_EQ(QStringList({"<none>"}), query("empty", 1, 10));
    // Order i is created at second i, so the descending sort on created time puts order 4 in row
    // 0.
    for (int i = 0; i < 5; ++i)
        orders["A"] << order("A", QString::number(i), 2, 0, 0, i);
    // The sort comes before the view's first page, as a view sends it when
    // built: it is kept and the first page is already sorted.
    model.updateOmsOrderSortSlot("v", 11, 1);
    EXPECT_EQ(QStringList({"0:4", "1:3"}), query("v", -2, 2));   // a negative first row counts as 0
    // The last row is exclusive and is cut to the row count: 3 to 50 of five rows gives rows 3 and
    // 4.
    EXPECT_EQ(QStringList({"3:1", "4:0"}), query("v", 3, 50));
    // A start equal to the row count still gives an empty page; one row further, at 6, there is no
    // page at all.
    EXPECT_EQ(QStringList(), query("v", 5, 9));
    EXPECT_EQ(QStringList(), query("v", 2, 2));
    EXPECT_EQ(QStringList({"<none>"}), query("v", 6, 9));
    EXPECT_EQ(5, totals["v"]);
    const QString text = log.text("center");
    // The log text is compared letter by letter, including the spelling "fristRow".
    EXPECT_TRUE(text.contains("[GridOrderDataModel] The order quantity is less than the starting value, "
                              "viewId(empty) fristRow(1) orderDataList(0)"));
    EXPECT_TRUE(text.contains("viewId(v) fristRow(6) orderDataList(5)"));

    model.updateOmsOrderSortSlot("none", 0, 0);
    EXPECT_EQ(log.levelOf("[GridOrderDataModel] none has no oms order data", "center"), "DEBUG");
    model.updateTransSortSlot("none", 0, 0);
    // The trade sort logs the same words as the order sort, so the count after both calls is 2.
    EXPECT_EQ(log.count("[GridOrderDataModel] none has no oms order data", "center"), 2);
    EXPECT_EQ(log.count(" ERROR ", "center"), 2);  // the two out-of-range pages only
}

TEST_F(OrderGridModelTest, LiveUpdatesBatchesDeletesAndTheNewestRow)
{
    // The settings come before any row. The day's table is still empty here, so the rows of "v"
    // come from the live updates alone.
    model.updateOmsOrderSortSlot("v", 0, 0);
    model.updateOrderFilteringSlot("v", QVariant::fromValue(QList<OrderFilterType>{OrderFilterType(5)}));
    model.updateGridOrderData(QVariant::fromValue(order("A", "1", 2, 0, 0, 9)));
    model.updateGridOrderData(QVariant::fromValue(order("A", "2", 2, 0, 0, 3)));
    EXPECT_EQ(2, model.getGridOrderList("v").size());
    // Moving into a hidden group removes the row.
    model.updateGridOrderData(QVariant::fromValue(order("A", "1", 4)));
    EXPECT_EQ(1, model.getGridOrderList("v").size());
    STGridOrderData newest;
    // Order 1 was created later, at second 9 against 3, but it left the view when its status
    // became 4, which is in hidden group 5. The newest row is therefore looked for among the
    // visible ones.
    ASSERT_TRUE(model.getLatestGridOrder("v", newest));
    EXPECT_EQ("2", newest.orderNo);
    EXPECT_FALSE(model.getLatestGridOrder("unknown", newest));
    // Unregistered views get no live rows.
    model.updateGridOrderData(QVariant::fromValue(order("A", "3", 2)));
    EXPECT_TRUE(model.getGridOrderList("other").isEmpty());
    // An empty batch empties every registered view.
    model.updateGridOrderData(QVariant::fromValue(QList<STOrderData>()));
    EXPECT_TRUE(model.getGridOrderList("v").isEmpty());
    // The emptied view is still registered and gets this row, so the delete has something to
    // remove.
    model.updateGridOrderData(QVariant::fromValue(order("A", "4", 2)));
    model.deleteOrderDataSlot("v");
    EXPECT_TRUE(model.getGridOrderList("v").isEmpty());
    // The hidden groups outlive the delete.
    orders["A"] = {order("A", "5", 4), order("A", "6", 2)};
    // The query builds the view again from the day's table. Order 5 has status 4 and stays out
    // because of group 5, so order 6 is row 0.
    EXPECT_EQ(QStringList({"0:6"}), query("v", 0, 10));
}

namespace {

// A fill reads one text in the order and fill lists, first and after the
// late formatting: the symbol's price format (a one-point tick, no
// decimals). An order without a price (a market order) shows what it was
// filled at; the average keeps its two extra decimals.
TEST(OrderGridPriceTexts, OneTextPerFillAndAFilledMarketOrderShowsItsFillPrice)
{
    // The symbol and its spread table are put in place before the conversion, which takes the
    // price format from these shared instances. The code "T" links the symbol to its table.
    market_quote::SecurityInfo info;
    info.symbol = "HSIZ6";
    info.exchange = "HKFE";
    info.is_product_master_init = true;
    info.is_quote_init = true;
    info.spread_code = "T";
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    CSpreadTableManage::instance()->setSpreadTableMap({{"T", "100000,1"}});
    CSpreadTableManage::instance()->initSpreadTable(info, CSpreadTableManage::LiveData);
    COrderConversion conversion;
    const struct
    {
        const char* what;
        double price;
        double avgPrice;
        const char* priceText;
        const char* avgText;
    } cases[] = {
        {"limit order filled", 24276, 24277, "24276", "24277.00"},
        {"market order filled", 0, 24277, "24277", "24277.00"},
        {"market order not filled", 0, 0, "0", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        STOrderData o;
        o.kind = 1;
        o.orderNo = "1";
        o.symbol = "HSIZ6";
        o.quantity = 1;
        o.price = c.price;
        o.avgPrice = c.avgPrice;
        // An average price above 0 marks the order as filled: quantity 1 and status 4, otherwise 0
        // and status 2.
        o.filledQty = c.avgPrice > 0 ? 1 : 0;
        o.status = c.avgPrice > 0 ? 4 : 2;
        STGridOrderData row = conversion.toGridOrderData(o);
        // The first pass checks the text from the conversion, the second the text after late
        // formatting. Both must be the same, so a row does not change its price text once the
        // formatter has run.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(row.priceText, c.priceText) << pass;
            EXPECT_EQ(row.avgPriceText, c.avgText) << pass;
            GridOrderDataModel::formatOrderRow(row);
        }
        // Only a filled order has a fill to show. The fill is made from the same record and shows
        // the average price, so the limit order at 24276 also reads 24277 here.
        if (c.avgPrice > 0) {
            STGridTransData fill = conversion.toGridTransData(o);
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(fill.priceText, "24277") << pass;
                GridOrderDataModel::formatTransRow(fill);
            }
        }
    }
    // The instances are shared by all tests of the process, so the entries are removed again. The
    // checks above are non-fatal, which means a failed one still reaches this point.
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
}

} // namespace

