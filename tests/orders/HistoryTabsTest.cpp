// The history tabs of the position panel, their date bar, today's fill list
// page, and the history grid's CSV export. The order manager is the test's
// own; answers are handed to it as the order centre does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <functional>
#include <memory>

#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "FakeDialogRunner.h"
#include "GridRig.h"
#include "HisGridorderview.h"
#include "HisOrderWidget.h"
#include "HisOrdersFilterWidget.h"
#include "LoginDataManager.h"
#include "OmsOrderModle.h"
#include "OrderDataModelControl.h"
#include "OrderDialogSupport.h"
#include "SessionInfo.h"
#include "TransOrderModel.h"
#include "TransOrderWidget.h"
#include "UiMsgNotifyManage.h"

using UIShowStruct::STOrderData;

namespace {

const QDate kToday(2026, 4, 10);

STOrderData record(const QString& orderNo, const QString& tradeNo = QString(), const QString& account = "C1001-A")
{
    STOrderData r;
    r.kind = tradeNo.isEmpty() ? 1 : 2;
    r.orderNo = orderNo;
    r.tradeNo = tradeNo;
    r.account = account;
    r.symbol = "HSIH6";
    r.exchange = "HKFE";
    r.status = 4;
    r.quantity = 2;
    r.filledQty = 2;
    r.price = 20000;
    r.avgPrice = 20000;
    r.createdTime = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
    r.updatedTime = r.createdTime;
    return r;
}

QVariant answer(const QList<STOrderData>& list)
{
    return QVariant::fromValue(list);
}

QStringList column(const QAbstractItemModel& model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, c).data().toString();
    return out;
}

struct HistoryTest : ::testing::Test
{
    std::unique_ptr<CUIOrderDataManage> orders;
    std::shared_ptr<testui::FakeDialogRunner> boxes;

    void SetUp() override
    {
        CLoginDataManager::instance()->setViewParam(5, 1);
        orders = std::make_unique<CUIOrderDataManage>();
        orderdialogs::setBridges({nullptr, orders.get(), nullptr});
        boxes = std::make_shared<testui::FakeDialogRunner>();
        UiMsgNotifyManage::instance()->setDialogRunner(boxes);
        STLoginInfo login;
        login.result = true;
        login.clientId = "C1001";
        CSessionInfo::instance()->setLoginInfo(login);
    }
    void TearDown() override { orders.reset(); }

    QStringList tips() const
    {
        QStringList out;
        for (const auto& s : boxes->seen())
            out << s.content;
        return out;
    }
};

// One tab of either kind, with what differs between them.
struct Tab
{
    const char* name;
    std::function<CHisListWidgetBase*()> make;
    // Hands an answer under the id to the manager, as the centre does.
    std::function<void(CUIOrderDataManage&, int, const QList<STOrderData>&)> deliver;
    std::function<STOrderData(int)> row;
};

QList<Tab> tabs()
{
    return {
        {"orders", [] { return new CHisOrderWidget(nullptr, kToday); },
         [](CUIOrderDataManage& m, int id, const QList<STOrderData>& l) {
             m.outDistributionHisOrderDataSlot(id, answer(l));
         },
         [](int i) { return record(QStringLiteral("H%1").arg(i)); }},
        {"fills", [] { return new CHisTransWidget(nullptr, kToday); },
         [](CUIOrderDataManage& m, int id, const QList<STOrderData>& l) {
             m.outDistributionHisTransDataSlot(id, answer(l));
         },
         [](int i) { return record(QStringLiteral("H%1").arg(i), QStringLiteral("T%1").arg(i)); }},
    };
}

} // namespace

TEST_F(HistoryTest, DateBarAcceptsUpToThirtyDaysAndSendsWholeDays)
{
    CHisOrdersFilterWidget bar(nullptr, kToday);
    EXPECT_EQ(bar.beginDateEdit()->getDate(), kToday.addDays(-7));
    EXPECT_EQ(bar.endDateEdit()->getDate(), kToday.addDays(-1));
    // The begin date stops at yesterday; the end date does not.
    bar.beginDateEdit()->setDate(kToday);
    EXPECT_EQ(bar.beginDateEdit()->getDate(), kToday.addDays(-1));
    bar.endDateEdit()->setDate(kToday);
    EXPECT_EQ(bar.endDateEdit()->getDate(), kToday);

    QSignalSpy sent(&bar, &CHisOrdersFilterWidget::queryButtonClickedSignal);
    const struct
    {
        QDate begin, end;
        const char* from;  // empty: refused with the tip
        const char* to;
        const char* tip;
    } cases[] = {
        {{2026, 3, 1}, {2026, 3, 31}, "2026-03-01 00:00:00", "2026-04-01 00:00:00", ""},
        {{2026, 3, 1}, {2026, 4, 1}, "", "", "You can only query data for 30 days at most"},
        {{2026, 3, 5}, {2026, 3, 5}, "2026-03-05 00:00:00", "2026-03-06 00:00:00", ""},
        {{2026, 3, 6}, {2026, 3, 5}, "", "", "Begin date cannot be later than end date"},
    };
    for (const auto& c : cases) {
        sent.clear();
        const int tipsBefore = int(boxes->seen().size());
        bar.beginDateEdit()->setDate(c.begin);
        bar.endDateEdit()->setDate(c.end);
        QTest::mouseClick(bar.queryButton(), Qt::LeftButton);
        if (*c.from) {
            ASSERT_EQ(sent.size(), 1) << c.from;
            EXPECT_EQ(sent[0][0].toString(), c.from);
            EXPECT_EQ(sent[0][1].toString(), c.to);
            EXPECT_EQ(int(boxes->seen().size()), tipsBefore);
        } else {
            EXPECT_TRUE(sent.isEmpty()) << c.tip;
            EXPECT_EQ(tips().value(tipsBefore), c.tip);
            // The bar keeps the refused dates.
            EXPECT_EQ(bar.endDateEdit()->getDate(), c.end);
        }
    }
}

TEST_F(HistoryTest, TabHoldsOneRegistrationAndLateAnswersReachNothing)
{
    for (const Tab& t : tabs()) {
        SCOPED_TRACE(t.name);
        std::unique_ptr<CHisListWidgetBase> tab(t.make());
        // No account: the button sends nothing.
        tab->onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-03-02 00:00:00");
        EXPECT_EQ(tab->requestId(), 0);
        EXPECT_TRUE(orders->hisObserverIds().isEmpty());

        // An answer for the previous account after a switch.
        tab->setAccount("C1001-A");
        tab->onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-03-02 00:00:00");
        const int first = tab->requestId();
        EXPECT_EQ(orders->hisObserverIds(), QList<int>{first});
        tab->setAccount("C1001-B");
        EXPECT_TRUE(orders->hisObserverIds().isEmpty());
        t.deliver(*orders, first, {t.row(1)});
        EXPECT_EQ(tab->listModel()->rowCount(), 0);

        // Two quick queries: only the second one's answer shows.
        tab->onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-03-02 00:00:00");
        const int second = tab->requestId();
        tab->onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-03-05 00:00:00");
        const int third = tab->requestId();
        EXPECT_NE(second, third);
        EXPECT_NE(first, second);
        EXPECT_EQ(orders->hisObserverIds(), QList<int>{third});
        t.deliver(*orders, second, {t.row(1)});
        EXPECT_EQ(tab->listModel()->rowCount(), 0);
        t.deliver(*orders, third, {t.row(2), t.row(3)});
        EXPECT_EQ(tab->listModel()->rowCount(), 2);

        // A query still out when the tab goes leaves nothing registered.
        tab->onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-03-05 00:00:00");
        const int last = tab->requestId();
        tab.reset();
        EXPECT_TRUE(orders->hisObserverIds().isEmpty());
        t.deliver(*orders, last, {t.row(4)});
    }
}

TEST_F(HistoryTest, OrdersTabSortsByNumberOnTiesIgnoresUnsortableColumnsAndEmitsTheSymbol)
{
    CHisOrderWidget tab(nullptr, kToday);
    tab.setAccount("C1001-A");
    tab.onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-04-02 00:00:00");
    // Same created second and symbol: the number decides, in the sort's
    // direction, whatever the answer's order.
    QList<STOrderData> list;
    for (const char* n : {"H3", "H1", "H4", "H2"})
        list << record(n);
    list[2].symbol = "MHIH6";
    list[2].symbolName = "Mini";
    orders->outDistributionHisOrderDataSlot(tab.requestId(), answer(list));
    CHisOrderModel& model = *tab.model();
    EXPECT_EQ(column(model, 0), QStringList({"H4", "H3", "H2", "H1"}));
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(model, 0), QStringList({"H1", "H2", "H3", "H4"}));
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(column(model, 0), QStringList({"H4", "H3", "H2", "H1"}));
    // "Symbol Name" and "OrderType" do not sort.
    for (int c : {2, 14}) {
        model.sort(c, Qt::AscendingOrder);
        EXPECT_EQ(column(model, 0), QStringList({"H4", "H3", "H2", "H1"})) << c;
        EXPECT_FALSE(tab.table()->isSortIndicatorColumn(c)) << c;
    }

    // A repeated number shows once, with the later record.
    QList<STOrderData> twice{record("H9"), record("H9")};
    twice[1].quantity = 7;
    orders->outDistributionHisOrderDataSlot(tab.requestId(), answer(twice));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 4).data().toString(), "7");

    QSignalSpy clicked(&tab, &CHisListWidgetBase::clickedSignal);
    tab.clickedSlot(model.index(0, 0));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), "HSIH6");
}

TEST_F(HistoryTest, RetranslatedRowsAreRepaintedWhole)
{
    CHisTransWidget tab(nullptr, kToday);
    tab.setAccount("C1001-A");
    tab.onQueryHisOrderSlot("2026-03-01 00:00:00", "2026-04-02 00:00:00");
    orders->outDistributionHisTransDataSlot(tab.requestId(),
                                            answer({record("H1", "T1"), record("H2", "T2"), record("H3", "T3")}));
    QSignalSpy changed(tab.model(), &QAbstractItemModel::dataChanged);
    tab.retranslate();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), tab.model()->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), tab.model()->index(2, 8));
}

// ------------------------------------------------------------ fill list page

TEST_F(HistoryTest, FillPageAsksOnlyWhileShownAndSortsOnSortableHeaders)
{
    QSignalSpy sorts(COrderDataModelControl::instance(), &COrderDataModelControl::updateTransSortSignal);
    QSignalSpy filters(COrderDataModelControl::instance(), &COrderDataModelControl::updateOrderFilteringSignal);
    TransOrderWidget page;
    EXPECT_TRUE(page.getViewId().startsWith("Trans"));
    // Never shown: the initial sort only, and no paging.
    ASSERT_EQ(sorts.size(), 1);
    EXPECT_EQ(sorts[0], (QList<QVariant>{page.getViewId(), 7, 1}));
    EXPECT_FALSE(orders->isGridTimerActive());
    page.resize(800, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(orders->isGridTimerActive());

    // Rows counted but not paged in yet: a click gives an empty symbol.
    page.updateTransTotalRow(3);
    QSignalSpy clicked(&page, &TransOrderWidget::clickedSignal);
    page.onTableClicked(page.model()->index(1, 0));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QString());

    // An account switch empties the list at once and filters to the account.
    page.setAccount("C1001-B");
    EXPECT_EQ(page.model()->rowCount(), 0);
    ASSERT_EQ(filters.size(), 1);
    const auto conditions = filters[0][1].value<QVariant>().value<QList<OrderFiltering>>();
    ASSERT_EQ(conditions.size(), 1);
    EXPECT_EQ(conditions[0].type, 3);
    EXPECT_EQ(conditions[0].text2, "C1001-B");

    sorts.clear();
    page.onHeaderClickedSlot(6);  // "Status"
    EXPECT_TRUE(sorts.isEmpty());
    page.onHeaderClickedSlot(8);  // "OrderNo"
    ASSERT_EQ(sorts.size(), 1);
    EXPECT_EQ(sorts[0][1].toInt(), 8);

    page.hide();
    EXPECT_FALSE(orders->isGridTimerActive());
}

// ------------------------------------------------------------ export

namespace {

struct ExportTest : HistoryTest
{
    QTemporaryDir dir;
    std::unique_ptr<CHisGridorderview> grid;
    std::unique_ptr<QSignalSpy> prompts;

    void SetUp() override
    {
        HistoryTest::SetUp();
        grid = std::make_unique<CHisGridorderview>();
        prompts = std::make_unique<QSignalSpy>(CPromptBox::instance(), &CPromptBox::ShowMsg_signal);
    }
    void TearDown() override
    {
        // The prompts come through a queued signal: let them open, then
        // close them, so no later test finds this test's boxes on screen.
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CommonMessageBox*>(w); box && box->isVisible())
                box->close();
        QCoreApplication::processEvents();
        prompts.reset();
        grid.reset();
        HistoryTest::TearDown();
    }
    QString lastPrompt() const { return prompts->isEmpty() ? QString() : prompts->last().at(1).toString(); }
    // The file's records: a line break inside a quoted cell is the cell's.
    static QList<QByteArray> lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> records{QByteArray()};
        bool quoted = false;
        for (const char c : f.readAll()) {
            if (c == '"')
                quoted = !quoted;
            if (c == '\n' && !quoted)
                records.append(QByteArray());
            else
                records.last().append(c);
        }
        return records;
    }
};

} // namespace

TEST_F(ExportTest, CellsAreGuardedAndEncodedAndTheHeaderStandsAboveThem)
{
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    ASSERT_TRUE(gbk);
    const struct
    {
        QString in;
        QByteArray out;
    } cells[] = {
        {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"},     {"-2+3", "'-2+3"}, {"-3", "-3"},
        {"-0.50", "-0.50"},        {"@x", "'@x"},     {"a,b", "a b"},    {"x\ny", "\"x\ny\""},
        {"\r\n", "\"\r\n\""},           {QString::fromUtf8("恒指期货"), gbk->fromUnicode(QString::fromUtf8("恒指期货"))},
        // ASCII and Chinese in turn: each run keeps its bytes.
        {QString::fromUtf8("A股,恒指 HSI期货2"), gbk->fromUnicode(QString::fromUtf8("A股 恒指 HSI期货2"))},
    };
    QList<STOrderData> list;
    int i = 0;
    for (const auto& c : cells) {
        STOrderData r = record(QStringLiteral("H%1").arg(i, 2, 10, QLatin1Char('0')));
        r.createdTime = r.createdTime.addSecs(-i++);  // newest first: the table's order
        r.symbolName = c.in;
        r.account = c.in;  // the cells before the symbol are guarded too
        list << r;
    }
    grid->orderModel()->updateOrders(list);
    const QString path = dir.filePath("orders.csv");
    ASSERT_TRUE(grid->exportOrder(path));
    EXPECT_EQ(lastPrompt(), "Success");

    const QList<QByteArray> all = lines(path);
    ASSERT_EQ(all.size(), int(std::size(cells)) + 2);  // header, rows, the empty rest after the last "\n"
    EXPECT_TRUE(all.last().isEmpty());
    const QList<QByteArray> header = all[0].split(',');
    EXPECT_EQ(header.value(0), "ClientID");
    EXPECT_EQ(header.value(1), "Account");
    EXPECT_EQ(header.value(16), "Runner");
    EXPECT_EQ(header.value(17), "Remark");
    // Twenty named cells, no empty column after the last one.
    EXPECT_EQ(header.size(), 20);
    for (const QByteArray& name : header)
        EXPECT_FALSE(name.isEmpty()) << all[0].toStdString();
    i = 0;
    for (const auto& c : cells) {
        const QList<QByteArray> line = all[1 + i++].split(',');
        EXPECT_EQ(line.size(), header.size() + 1) << c.out.toStdString();
        EXPECT_EQ(line.value(0), "C1001\t");
        EXPECT_EQ(line.value(1), c.out + "\t");
        EXPECT_EQ(line.value(4), c.out);
        EXPECT_TRUE(line.last().isEmpty());  // every cell is followed by ","
    }
    EXPECT_FALSE(all[0].startsWith("\xEF\xBB\xBF"));
}

// An export longer than the writer's buffer: every line whole and in the
// table's order, Chinese text encoded across the buffer's joins.
TEST_F(ExportTest, ALongExportKeepsEveryLineWhole)
{
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    ASSERT_TRUE(gbk);
    const QString name = QString::fromUtf8("恒生指数期货十二月");
    constexpr int kOrders = 3000;
    QList<STOrderData> list;
    for (int i = 0; i < kOrders; ++i) {
        STOrderData r = record(QStringLiteral("H%1").arg(i, 5, 10, QLatin1Char('0')));
        r.createdTime = r.createdTime.addSecs(-i);
        r.symbolName = name;
        list << r;
    }
    grid->orderModel()->updateOrders(list);
    const QString path = dir.filePath("orders.csv");
    ASSERT_TRUE(grid->exportOrder(path));
    EXPECT_GT(QFileInfo(path).size(), 4 * 64 * 1024);
    const QList<QByteArray> all = lines(path);
    ASSERT_EQ(all.size(), kOrders + 2);
    for (int i = 0; i < kOrders; ++i) {
        const QList<QByteArray> line = all[1 + i].split(',');
        ASSERT_EQ(line.size(), 21) << i;
        EXPECT_EQ(line[2], QStringLiteral("H%1\t").arg(i, 5, 10, QLatin1Char('0')).toLatin1()) << i;
        EXPECT_EQ(line[4], gbk->fromUnicode(name)) << i;
    }
}

TEST_F(ExportTest, AFailedWriteLeavesTheOldFileAndAnEmptyTableWritesTheHeaderOnly)
{
    // Too long a name for the file written beside it first: nothing can be
    // written, so the old file must stay as it was.
    const QString path = dir.filePath(QString(250, QLatin1Char('x')));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
    }
    grid->orderModel()->updateOrders({record("H1")});
    EXPECT_FALSE(grid->exportOrder(path));
    EXPECT_EQ(lastPrompt(), "The file is open, please close the file first!");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "OLD");

    // Filtered to nothing: the header line, then "Success".
    OrderFiltering other;
    other.type = 2;
    other.text1 = "NOSUCH";
    grid->onOrderFiltering({other});
    const QString empty = dir.filePath("empty.csv");
    ASSERT_TRUE(grid->exportOrder(empty));
    EXPECT_EQ(lastPrompt(), "Success");
    const QList<QByteArray> all = lines(empty);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all[0].startsWith("ClientID,Account,OrderNo,"));
    EXPECT_TRUE(all[1].isEmpty());
}
