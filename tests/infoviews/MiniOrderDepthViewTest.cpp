// The workspace's order-depth view: width and band columns by mode, the
// rows of two sides of different lengths and their colours, the view
// parameters, and the recent-symbol entry only for the user's own pick.
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CommonTableView.h"
#include "LoginDataManager.h"
#include "MiniOrderDepthView.h"
#include "TestSupport.h"
#include "TitleBars.h"
#include "UiMarketDataManage.h"

namespace {

// Builds count rows whose texts tell both row and column: row i holds Li, Mi, Si, the volume 10 +
// i and the price base + i. So side(7, 24010) ends with volume 16 and price 24016, and a swapped
// column shows up as a wrong letter.
QList<OrderDepthRow> side(int count, int base)
{
    QList<OrderDepthRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append(OrderDepthRow{QStringLiteral("L%1").arg(i), QStringLiteral("M%1").arg(i),
                                  QStringLiteral("S%1").arg(i), QString::number(10 + i), QString::number(base + i)});
    return rows;
}

// The recent symbols are put back whole after each test (the store has no
// clear).
struct HistoryScope
{
    // Read when the scope is made, so the scope has to stand before the first pick of a test.
    QStringList history = CLoginDataManager::instance()->getSymbolHistory();
    // Being a destructor, this also runs when an ASSERT leaves the test early.
    ~HistoryScope() { CLoginDataManager::instance()->addSymbolHistory(history.join(QLatin1Char(',')), true); }
};

} // namespace

// The steps run on one view and build on each other: a "same mode" step means something only
// because the step before it set that mode.
TEST(MiniOrderDepthView, ModesSetWidthAndBandColumns)
{
    UiMarketDataManage manager;
    CMiniOrderDepthView view(nullptr, &manager);
    EXPECT_EQ(view.size(), QSize(730, 330));
    COrderDepthView* depth = view.depthView();
    // The spy is not cleared between steps, so the emitted column is a running total. It goes to 1
    // at the first context-menu change and stays there, because modes set through the title slot
    // are not announced.
    QSignalSpy changed(depth, &COrderDepthView::displayModeChangedSignal);
    struct Step
    {
        const char* how;
        int mode;
        int width;
        bool bandsHidden;
        int emitted;
    } steps[] = {
        {"title menu", 0, 310, true, 0},
        {"context menu", 1, 310, true, 1},
        {"context menu, same mode", 1, 310, true, 1},
        {"title menu", 2, 730, false, 1},
        {"title menu, same mode", 2, 730, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        // The step's name picks the path: names that begin with "title" go through the outer view,
        // the others through the depth view's own slot.
        if (QString::fromLatin1(s.how).startsWith(QLatin1String("title")))
            view.modeChangeSlot(s.mode);
        else
            depth->onOrderDepthModeChanged(s.mode);
        EXPECT_EQ(depth->getDisplayMode(), s.mode);
        // The outer view has to follow in width on both paths, 310 without the band columns and
        // 730 with them.
        EXPECT_EQ(view.width(), s.width);
        // Columns 0 to 2 are the bid's bands and 7 to 9 the ask's, mirrored around the prices in
        // the middle.
        for (int column : {0, 1, 2, 7, 8, 9})
            EXPECT_EQ(depth->table()->isColumnHidden(column), s.bandsHidden) << column;
        EXPECT_FALSE(depth->table()->isColumnHidden(4));
        EXPECT_EQ(changed.count(), s.emitted);
    }
}

TEST(MiniOrderDepthView, RowsOfBothSidesAndTheirColours)
{
    UiMarketDataManage manager;
    CMiniOrderDepthView view(nullptr, &manager);
    COrderDepthTableModel* model = view.depthView()->model();
    // The sides differ in length on purpose: the table takes the longer one, 7 rows, and the bid
    // half of rows 3 to 6 stays blank.
    view.updateOrderDepthData(OrderDepthRows{side(3, 24000), side(7, 24010)});
    ASSERT_EQ(model->rowCount(), 7);
    ASSERT_EQ(model->columnCount(), 10);
    // A cell without data gives an empty string here, so the blank bid cells below need no case of
    // their own.
    const auto text = [&](int row, int column) { return model->index(row, column).data().toString(); };
    EXPECT_EQ(text(0, 4), "24000");   // bid price
    EXPECT_EQ(text(0, 0), "L0");      // bid ">50"
    EXPECT_EQ(text(0, 5), "24010");   // ask price, mirrored
    EXPECT_EQ(text(0, 9), "L0");      // ask ">50"
    EXPECT_EQ(text(6, 6), "16");      // the seventh ask volume
    for (int column = 0; column < 5; ++column)
        EXPECT_TRUE(text(5, column).isEmpty()) << column;  // no sixth bid
    // Columns 3 and 6 are the two volume columns, the bid's and the ask's, each in the colour of
    // its side.
    EXPECT_EQ(model->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor("#0078FF"));
    EXPECT_EQ(model->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor("#FFA800"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Bid Vol");
    view.depthView()->clearData();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(MiniOrderDepthView, ViewParamsAndTheRecentSymbolOnlyForTheUsersPick)
{
    // Declared first and so destroyed last, after both views, which means that nothing they add to
    // the recent list outlives the test.
    HistoryScope history;
    UiMarketDataManage manager;
    const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
    {
        CMiniOrderDepthView view(nullptr, &manager);
        EXPECT_TRUE(view.setViewParam(QJsonObject{}));
        EXPECT_TRUE(view.symbol().isEmpty());
        // Restored symbols do not enter the recent list; a mode outside the
        // three is not applied.
        view.setViewParam(QJsonObject{{"symbol", "OD0001"}, {"mode", 7}});
        // No valid mode has been given yet, so 2 is the mode the view started in.
        EXPECT_EQ(view.depthView()->getDisplayMode(), 2);
        // An entry in the recent list is made when data arrives, so without this answer the next
        // check would pass without testing anything.
        view.updateOrderDepthData(OrderDepthRows{side(1, 1), side(1, 2)});
        EXPECT_FALSE(CLoginDataManager::instance()->getSymbolHistory().contains("OD0001"));
        view.setViewParam(QJsonObject{{"mode", 0}});
        QJsonObject saved = view.getViewParam();
        EXPECT_EQ(saved.value("symbol").toString(), "OD0001");
        // The default of -1 tells a missing mode from a saved mode 0.
        EXPECT_EQ(saved.value("mode").toInt(-1), 0);
        view.modeChangeSlot(2);
        // Mode 2 is what a view without the key shows anyway, so it is left out of the saved
        // parameters.
        EXPECT_FALSE(view.getViewParam().contains("mode"));
    }
    CMiniOrderDepthView view(nullptr, &manager);
    view.changeSymbolSlot(QStringLiteral("OD0002"));
    // The pick alone is not enough: the symbol is entered when its first data comes.
    EXPECT_FALSE(CLoginDataManager::instance()->getSymbolHistory().contains("OD0002"));
    view.updateOrderDepthData(OrderDepthRows{side(1, 1), side(1, 2)});
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "OD0002");
    // Once per change: a later answer adds nothing more.
    CLoginDataManager::instance()->addSymbolHistory(QStringLiteral("OD0003"), true);
    // OD0003 was put in front by hand. Had this second answer entered OD0002 again, it would have
    // taken the front back.
    view.updateOrderDepthData(OrderDepthRows{side(1, 1), side(1, 2)});
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "OD0003");
    // The default symbol comes from the configuration and can be empty, in which case there is
    // nothing to compare.
    if (!defaultSymbol.isEmpty()) {
        view.changeSymbolSlot(defaultSymbol);
        EXPECT_FALSE(view.getViewParam().contains("symbol"));
    }
}
