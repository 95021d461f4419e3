// The trade-quote table (two ticker halves) and the broker queues.
#include "ArrowCellDelegate.h"
#include "BrokerViews.h"
#include "CommonTableView.h"
#include "LevelQuoteViewD.h"
#include "LogCapture.h"
#include "PanelsTestSupport.h"
#include "TickerDataModel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every value is derived from the key, so a cell's text tells which trade landed there: key 3
// becomes 10:00:03, price 24003, volume 4, side and direction 2. Key 0 stands for the newest
// trade. The colours are left unset.
QMap<int, Quotation::TradeTickerItem> trades(const QList<int>& keys)
{
    QMap<int, Quotation::TradeTickerItem> rows;
    for (int key : keys) {
        Quotation::TradeTickerItem t;
        t.symbol = QStringLiteral("HSIZ6");
        t.time = QStringLiteral("10:00:%1").arg(key, 2, 10, QLatin1Char('0'));
        t.price = QString::number(24000 + key);
        t.volume = QString::number(key + 1);
        t.tradeSide = 1 + key % 2;
        t.upDown = 1 + key % 2;
        rows.insert(key, t);
    }
    return rows;
}

// A cell without data gives an empty string, which is how blank rows appear in the expected lists.
QString cell(const CTickerDataModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

} // namespace

TEST(TradeQuoteTable, TradesFillBothHalvesBottomUp)
{
    struct Case
    {
        const char* name;
        QList<int> keys;
        QStringList leftPrices;  // rows 0..4, column 1
        QStringList rightPrices; // rows 0..4, column 5
    };
    // The newest trade is at the bottom of the left half and older ones go upwards. With five
    // rows, twelve trades put 0 to 4 on the left and 5 to 9 on the right, each half from the
    // bottom up; 10 and 11 find no room. Three trades leave the two upper left rows blank.
    const QList<Case> cases{
        {"three trades", {0, 1, 2}, {"", "", "24002", "24001", "24000"}, {"", "", "", "", ""}},
        {"twelve trades", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {"24004", "24003", "24002", "24001", "24000"}, {"24009", "24008", "24007", "24006", "24005"}},
        // The i-th key in ascending order is the i-th newest trade.
        {"sparse keys", {3, 7, 20}, {"", "", "24020", "24007", "24003"}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // The view is never shown, so it keeps the five rows it was built with.
        LevelQuoteViewD view(nullptr, 5);
        view.setSymbol(QStringLiteral("HSIZ6"));
        view.updateTradeTicker(QStringLiteral("view"), 0, trades(c.keys));
        QStringList left, right;
        for (int r = 0; r < 5; ++r) {
            left.append(cell(*view.model(), r, 1));
            right.append(cell(*view.model(), r, 5));
        }
        EXPECT_EQ(left, c.leftPrices) << c.name;
        EXPECT_EQ(right, c.rightPrices) << c.name;
        // The arrow delegate gets real trades only, without entries for blank rows: three trades
        // give 3, twelve give 5.
        EXPECT_EQ(view.leftArrows()->tickerRows().size(), qMin(5, int(c.keys.size()))) << c.name;
    }
}

TEST(TradeQuoteTable, RowsFollowTheHeightAndPriceColumnsKeepTheirMinimum)
{
    // Starts with 6 rows, so that the change to 10 comes from the height alone.
    LevelQuoteViewD view(nullptr, 6);
    view.resize(364, 260);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(view.leftArrows()->visibleRows(), 10);
    // A resize reaches the view and its arrow delegates at once, but the model keeps its 6 rows
    // until the next update brings trades. In between the two counts differ.
    EXPECT_EQ(view.model()->rowCount(), 6);
    view.updateTradeTicker(QStringLiteral("view"), 0, trades({0, 1, 2}));
    EXPECT_EQ(view.model()->rowCount(), 10);
    EXPECT_EQ(view.rightArrows()->visibleRows(), 10);
    // The newest trade has moved to row 9, the new bottom row.
    EXPECT_EQ(cell(*view.model(), 9, 1), QStringLiteral("24000"));

    QuotationDisplayData r;
    r.symbol = QStringLiteral("HSIZ6");
    // A short price would need less room, yet both price columns stay at 65, their lower limit.
    view.setQuotationData(r, 2, QStringLiteral("1.23"));
    EXPECT_EQ(view.tableView()->columnWidth(1), 65);
    EXPECT_EQ(view.tableView()->columnWidth(5), 65);
    r.symbol = QStringLiteral("ZNH7");
    view.setQuotationData(r, 2, QStringLiteral("1234567890.123456"));
    // The long price text widens the column past that limit; the minimum is a floor and not a
    // fixed width.
    EXPECT_GT(view.tableView()->columnWidth(1), 65);

    // Hover highlights the half under the mouse.
    for (const auto& h : QList<std::tuple<int, int, int>>{{-1, -1, -1}, {2, 0, 3}, {6, 4, 7}}) {
        int begin = -1;
        int end = -1;
        // The signal hands begin and end over by reference and the connected slot writes the
        // answer into them, so they can be read right after the emit. This needs a direct
        // connection. Column 2 gives 0 to 3, column 6 gives 4 to 7, and -1 leaves no range.
        emit view.tableView()->hoverRepaintColSignal(std::get<0>(h), begin, end);
        EXPECT_EQ(begin, std::get<1>(h));
        EXPECT_EQ(end, std::get<2>(h));
    }
    // Clearing empties the model and the arrow delegate's own rows together; stale arrows would
    // otherwise stay beside an empty table.
    ASSERT_TRUE(view.clearData());
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_TRUE(view.leftArrows()->tickerRows().isEmpty());
}

TEST(TradeQuoteTable, ReviewGrab)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        panelstest::SettingScope colours(11, 1);
        LevelQuoteViewD view(nullptr, 6);
        view.resize(364, 150);
        view.setSymbol(QStringLiteral("HSIZ6"));
        QMap<int, Quotation::TradeTickerItem> rows = trades({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        // trades() sets no colours, so they are filled in here, with theme and setting already in
        // force.
        for (auto& t : rows) {
            t.priceColor = UiData::instance()->getUpDownColor(t.upDown);
            t.sideColor = UiData::instance()->getUpDownColor(t.tradeSide);
            t.background1 = t.background2 = t.background3 = t.background4 = UiData::instance()->getThemeColor(0);
        }
        // Key 0 is the newest trade and has side 1 (1 + 0 % 2), so theme colour 2 is taken. Only
        // the fourth background changes; the other three keep theme colour 0.
        rows[0].background4 = UiData::instance()->getThemeColor(rows[0].tradeSide == 1 ? 2 : 1);
        view.updateTradeTicker(QStringLiteral("view"), 0, rows);
        panelstest::grab(&view, QStringLiteral("trade_quote_d"), theme);
    }
}

namespace {

// Makes n brokers that can be told apart: number 2 is "1002", "Broker 2 Ltd" in full and "Broker2"
// in short. Zero gives an empty queue.
QVector<BrokerRow> brokers(int n, const QString& prefix = QStringLiteral("Broker"))
{
    QVector<BrokerRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append(BrokerRow{QString::number(1000 + i), QStringLiteral("%1 %2 Ltd").arg(prefix).arg(i),
                              QStringLiteral("%1%2").arg(prefix).arg(i)});
    return rows;
}

QuotationDisplayData queues(const QVector<BrokerRow>& bids, const QVector<BrokerRow>& asks)
{
    QuotationDisplayData r;
    r.bidBrokers = bids;
    r.askBrokers = asks;
    return r;
}

// Missing data and an empty text both come back as an empty string; checks that must tell them
// apart ask the model directly.
QString cellOf(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

} // namespace

TEST(BrokerQueues, GridOfFourNumbersARow)
{
    // Opened before the view, and the view sits in an inner block, so the lines written on
    // construction and on destruction are both captured before they are counted.
    LogCapture log(3);
    {
        BrokerViewA view;
        EXPECT_EQ(view.bidTable()->objectName(), QStringLiteral("tableWidgetBroker"));
        EXPECT_EQ(view.askTable()->objectName(), QStringLiteral("m_tableWidgetBrokerRight"));
        struct Case
        {
            int bids;
            int asks;
            int bidRows;
            int askRows;
        };
        // Rows are the broker count divided by four, rounded up: 6 and 8 need two rows, 1 needs
        // one, 9 needs three, 0 none. The sides are counted separately.
        for (const Case& c : QList<Case>{{6, 0, 2, 0}, {8, 1, 2, 1}, {0, 9, 0, 3}}) {
            ASSERT_TRUE(view.setBrokerQueues(queues(brokers(c.bids), brokers(c.asks))));
            EXPECT_EQ(view.bidModel()->rowCount(), c.bidRows) << c.bids;
            EXPECT_EQ(view.askModel()->rowCount(), c.askRows) << c.asks;
        }
        ASSERT_TRUE(view.setBrokerQueues(queues(brokers(6), {})));
        const CBrokerViewAModel& m = *view.bidModel();
        // The cell shows broker row * 4 + column, so row 1 starts with index 4, number 1004. Six
        // brokers end at index 5, which leaves columns 2 and 3 of that row blank.
        EXPECT_EQ(cellOf(m, 1, 0), QStringLiteral("1004"));
        EXPECT_EQ(cellOf(m, 1, 1), QStringLiteral("1005"));
        EXPECT_TRUE(cellOf(m, 1, 2).isEmpty());
        EXPECT_TRUE(m.data(m.index(1, 3), Qt::ToolTipRole).isNull());
        EXPECT_TRUE(cellOf(m, 0, 2, Qt::ToolTipRole).contains(QStringLiteral("Broker 2 Ltd")));
        // The alignment is given even for a cell that has no broker behind it.
        EXPECT_EQ(m.data(m.index(1, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        // A futures record has no queues; after clearData four columns again.
        ASSERT_TRUE(view.setBrokerQueues(queues({}, {})));
        EXPECT_EQ(view.bidModel()->rowCount(), 0);
        ASSERT_TRUE(view.clearData());
        // Had the columns gone with the rows, the next queue could not be laid out; the five
        // brokers below fill columns 0 to 3 and then start a second row.
        EXPECT_EQ(view.bidModel()->columnCount(), 4);
        ASSERT_TRUE(view.setBrokerQueues(queues(brokers(5), {})));
        EXPECT_EQ(cellOf(*view.bidModel(), 0, 3), QStringLiteral("1003"));
    }
    EXPECT_EQ(log.count(QStringLiteral("[BrokerViewA] init BrokerViewA."), "ui"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[BrokerViewA] delete BrokerViewA."), "ui"), 1);
}

TEST(BrokerQueues, ListOfNumberAndShortName)
{
    BrokerViewB view;
    EXPECT_EQ(view.bidTable()->objectName(), QStringLiteral("tableWidgetBroker"));
    EXPECT_EQ(view.askTable()->objectName(), QStringLiteral("m_tableViewBrokerRight"));
    ASSERT_TRUE(view.setBrokerQueues(queues(brokers(3), brokers(2))));
    // The reference is used across several updates below, so the view has to keep the same model
    // object and change its content.
    const CBrokerViewBModel& m = *view.bidModel();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(cellOf(m, 2, 0), QStringLiteral("1002"));
    EXPECT_EQ(cellOf(m, 2, 1), QStringLiteral("Broker2"));
    EXPECT_TRUE(cellOf(m, 2, 0, Qt::ToolTipRole).contains(QStringLiteral("Broker 2 Ltd")));
    // The full name is a tool tip on the number column only; the short name's cell has none.
    EXPECT_TRUE(m.data(m.index(2, 1), Qt::ToolTipRole).isNull());
    // The same record again: no reset, the rows stay.
    QSignalSpy reset(view.bidModel(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(view.setBrokerQueues(queues(brokers(3), brokers(2))));
    // Equal queues are recognised by content, as the vectors are built anew. A reset here would
    // make the view drop its selection and scroll state on each repeated record.
    EXPECT_EQ(reset.count(), 0);
    // An unknown broker keeps empty names: no tool tip.
    QVector<BrokerRow> unknown{BrokerRow{QStringLiteral("9999"), QString(), QString()}};
    ASSERT_TRUE(view.setBrokerQueues(queues(unknown, {})));
    EXPECT_TRUE(cellOf(m, 0, 1).isEmpty());
    EXPECT_TRUE(cellOf(m, 0, 0, Qt::ToolTipRole).isEmpty());
    // Names from the server are never read as markup.
    QVector<BrokerRow> marked{BrokerRow{QStringLiteral("1"), QStringLiteral("<b>A&B</b>"), QStringLiteral("AB")}};
    ASSERT_TRUE(view.setBrokerQueues(queues(marked, {})));
    EXPECT_FALSE(cellOf(m, 0, 0, Qt::ToolTipRole).contains(QStringLiteral("<b>")));
    // Qt shows a tool tip as rich text when it looks like markup, so the name is escaped: "<b>A&B"
    // becomes "&lt;b&gt;A&amp;B" and is displayed letter by letter.
    EXPECT_TRUE(cellOf(m, 0, 0, Qt::ToolTipRole).contains(QStringLiteral("&lt;b&gt;A&amp;B")));
    ASSERT_TRUE(view.clearData());
    EXPECT_EQ(m.rowCount(), 0);
    // As in the grid, clearing removes the rows and keeps the columns, here number and short name.
    EXPECT_EQ(m.columnCount(), 2);
}

TEST(BrokerQueues, ReviewGrabs)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    // Names outside the Latin alphabet, to show in the picture how the list draws them.
    const QVector<BrokerRow> zh{
        BrokerRow{QStringLiteral("1799"), QStringLiteral("\u8000\u5229\u8bc1\u5238\u4e9a\u6d32\u6709\u9650\u516c\u53f8"),
                  QStringLiteral("\u8000\u5229")},
        BrokerRow{QStringLiteral("4978"), QStringLiteral("\u9ad8\u76db\u4e9a\u6d32\u8bc1\u5238"),
                  QStringLiteral("\u9ad8\u76db")},
        BrokerRow{QStringLiteral("6998"), QStringLiteral("\u4e2d\u56fd\u56fd\u9645\u91d1\u878d"),
                  QStringLiteral("\u4e2d\u91d1")}};
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        BrokerViewA a;
        // Ten and six brokers leave the last grid row part filled on both sides: three rows with
        // two cells used, and two rows with two cells used.
        a.setBrokerQueues(queues(brokers(10), brokers(6)));
        panelstest::grab(&a, QStringLiteral("brokers_a"), theme);
        BrokerViewB b;
        b.setBrokerQueues(queues(brokers(8), brokers(5)));
        panelstest::grab(&b, QStringLiteral("brokers_b"), theme);
        BrokerViewB zhView;
        zhView.setBrokerQueues(queues(zh, zh));
        panelstest::grab(&zhView, QStringLiteral("brokers_b_zh_CN"), theme);
    }
}
