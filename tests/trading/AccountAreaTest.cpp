// The Account Trade view's funds row and tabbed account area: the funds
// table's widths and texts, the tab switching, the trade dialog's life and
// link messages, the hot keys, and a position double click that opens
// nothing until the account's full list merged into the shown table.
#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

#include "AccountDataView.h"
#include "BaseConfig.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "DataCenterTestSupport.h"
#include "LinkMsgs.h"
#include "LoginDataManager.h"
#include "PositionViewA.h"
#include "PositionWidget.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeDialog.h"
#include "TransOrderWidget.h"

namespace {

// One text fills all the figure fields, so a single string decides how wide the figure columns
// must become.
UIShowStruct::STPushAccountInfo funds(const QString& account, const QString& figure)
{
    UIShowStruct::STPushAccountInfo r;
    r.account = account;
    r.currency = "HKD";
    for (QString* f : {&r.equity, &r.tradeLimit, &r.PNL, &r.cashBalance, &r.bodCashBalance, &r.requiredMargin,
                       &r.maintenanceMagrin, &r.marginCall, &r.marginRatio, &r.depositCashAmt, &r.withdrawCashAmt,
                       &r.holdFundAmt, &r.withdrawBalance, &r.creditLimit})
        *f = figure;
    return r;
}

// Reads the first row as displayed. A missing row would also give empty texts, so a test that
// expects blanks has to check the row count separately.
QStringList rowTexts(const CAccountDataView& view)
{
    QStringList out;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        out << view.model()->index(0, c).data().toString();
    return out;
}

QList<int> widths(const CAccountDataView& view)
{
    QList<int> out;
    for (int c = 0; c < CAccountDataView::kColumnCount; ++c)
        out << view.tableView()->columnWidth(c);
    return out;
}

// Follows the column widths through short figures, long ones, another account and a clear: they
// may grow with the texts but must not fall back.
TEST(AccountFundsTable, WidthsGrowWithTheFiguresAndClearingKeepsThem)
{
    CAccountDataView view;
    // Wide enough to keep the last column in view even after the figures have grown, which the
    // visibility check below depends on.
    view.resize(2400, 85);
    view.show();
    ASSERT_EQ(view.model()->columnCount(), 15);
    ASSERT_EQ(view.model()->rowCount(), 1);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Net Asset value");
    // The row exists before any account arrives, with fifteen empty cells.
    EXPECT_EQ(rowTexts(view), QStringList(15, QString()));
    EXPECT_EQ(view.tableView()->columnWidth(0), 70);
    const QList<int> start = widths(view);

    const QString longFigure = "99,999,999.99";
    view.updateAccountInfo(funds("C1001-A", "1"));
    EXPECT_EQ(widths(view), start) << "short texts widen nothing";
    // The same account's figures grow (a live P/L): the columns follow.
    view.updateAccountInfo(funds("C1001-A", longFigure));
    EXPECT_EQ(rowTexts(view).at(1), longFigure);
    const QList<int> widened = widths(view);
    // Column 14 is the last one; with its cell inside the viewport, the fit check that follows
    // works on a row that is really shown.
    ASSERT_TRUE(view.tableView()->viewport()->rect().contains(
        view.tableView()->visualRect(view.model()->index(0, 14))));
    testui::expectTextFits(testui::itemTextFitFaults(view.tableView()), QStringLiteral("grown figures"));
    view.updateAccountInfo(funds("C1001-B", "1"));
    EXPECT_EQ(widths(view), widened) << "columns never shrink";
    // Counts the widened columns among 1 to 14. The result must lie between 1 and 13: some columns
    // had to follow the long figure, while at least one header was already wide enough for it.
    int grew = 0;
    for (int c = 1; c < 15; ++c) {
        EXPECT_GE(widened.at(c), start.at(c));
        grew += widened.at(c) > start.at(c);
    }
    EXPECT_GT(grew, 0);
    EXPECT_LT(grew, 14) << "wide headers stay as they are";
    EXPECT_EQ(widened.at(0), 70);

    view.clear();
    // Clearing empties the cells but leaves the row in place, and the widths stay as the long
    // figures made them.
    EXPECT_EQ(rowTexts(view), QStringList(15, QString()));
    EXPECT_EQ(widths(view), widened);

    // A language change retranslates the headers and keeps the row.
    view.updateAccountInfo(funds("C1001-B", "7.00"));
    {
        TableTranslator chinese({{{"CAccountDataView", "Net Asset value"}, QStringLiteral("资产净值")}});
        // Widgets receive the language change as a posted event; no event loop runs here, so it is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("资产净值"));
        EXPECT_EQ(rowTexts(view).at(1), "7.00");
    }
    // The translator left with its scope, and this second delivery must bring the English headers
    // back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Net Asset value");
}

// Headers a user reads whole: after a switch from Chinese to English (the
// widths were the Chinese headers') and at the larger fonts, with the
// figures of an account shown.
TEST(AccountFundsTable, HeadersAndFiguresFitAfterALanguageSwitchAndAtEveryFont)
{
    // The application font is shared by the whole process, so it is kept here and put back after
    // the loop.
    const QFont before = QApplication::font();
    for (int pixels : {12, 14}) {
        SCOPED_TRACE(pixels);
        QFont font = before;
        font.setPixelSize(pixels);
        // Set before the view is built, so its first widths are already measured with this font.
        QApplication::setFont(font);
        // Declared outside the inner scope because the view must outlive the Chinese setting: it
        // is built under one language and measured under the other.
        std::unique_ptr<CAccountDataView> view;
        {
            testui::LanguageScope chinese(0);
            view = std::make_unique<CAccountDataView>();
            view->resize(1600, 85);
            view->show();
            view->updateAccountInfo(funds("C1001-A", "1,750,000.00"));
            for (int theme : testui::reviewThemes()) {
                testui::ThemeFixture sheet(theme);
                // The file name carries the pixel size, as in account_funds_zh_CN_12px, so the
                // turns for 12 and 14 pixels keep separate pictures.
                testui::grabForReview(view.get(), "trading", QStringLiteral("account_funds_zh_CN_%1px").arg(pixels), theme);
            }
        }
        testui::LanguageScope english(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Without this check, a switch that did not happen would leave the Chinese headers to be
        // measured, and the widths below would prove nothing.
        ASSERT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Net Asset value");
        QHeaderView* header = view->tableView()->horizontalHeader();
        const QFontMetrics fm(header->font());
        for (int c = 1; c < CAccountDataView::kColumnCount; ++c) {
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            // Each header needs its text width plus 4 pixels, so a text of 90 pixels asks for a
            // section of at least 94. Column 0 is left out by the loop's start.
            EXPECT_GE(header->sectionSize(c), fm.horizontalAdvance(text) + 4) << text.toStdString();
        }
        const QRect cell = view->tableView()->visualRect(view->model()->index(0, 3));
        ASSERT_TRUE(view->tableView()->viewport()->rect().contains(cell)) << "the figures row is in view";
        testui::expectTextFits(testui::itemTextFitFaults(view->tableView()), QStringLiteral("figures"));
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture sheet(theme);
            testui::grabForReview(view.get(), "trading", QStringLiteral("account_funds_en_%1px").arg(pixels), theme);
        }
    }
    QApplication::setFont(before);
}

// A full position list with a single HSIZ6 entry. The net text is also used as the day's long side
// against a short side of 0, so pass a positive number to keep the row consistent.
UIShowStruct::STAccountPositionInfo held(const QString& account, const QString& net)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = "HSIZ6";
    p.netPosition = net;
    p.dayLong = net;
    p.dayShort = "0";
    UIShowStruct::STAccountPositionInfo list;
    list.account = account;
    list.positions = {p};
    return list;
}

struct AccountArea : testing::Test
{
    CPositionWidget area;
    // Declared after area because it needs the finished object; it therefore records from before
    // init() and is destroyed first.
    QSignalSpy notices{&area, &CPositionWidget::notifySignal};

    // Layout items without a widget, such as spacers, are passed over. A correct tab switch leaves
    // a count of 1; a tab that was not taken out would make it 2.
    int layoutWidgets() const
    {
        int n = 0;
        for (int i = 0; i < area.contentLayout()->count(); ++i)
            n += area.contentLayout()->itemAt(i)->widget() != nullptr;
        return n;
    }
    template <class Msg>
    QList<Msg> sent() const
    {
        QList<Msg> out;
        // All link messages share one signal, so they are told apart by the type inside the
        // variant. Other kinds are skipped, which lets a test count one kind in the order sent.
        for (const QList<QVariant>& n : notices) {
            const QVariant v = n.at(0).value<QVariant>();
            if (v.userType() == qMetaTypeId<Msg>())
                out << v.value<Msg>();
        }
        return out;
    }
    // A closing request for account C1001-A in which just the symbol varies, so the dialog's
    // symbol tells which request filled it.
    QJsonObject tradeRequest(const QString& symbol)
    {
        return {{"account", "C1001-A"}, {"symbol", symbol}, {"quantity", "3"}, {"tradeType", "OCO"},
                {"isPosClose", true}};
    }
};

// Starts once on each of the two initial tabs, then clicks the tab that is already selected to
// show that its content stays put.
TEST_F(AccountArea, InitShowsOneTabAndReselectingKeepsTheContent)
{
    for (int first : {1, 0}) {
        SCOPED_TRACE(first);
        CPositionWidget fresh;
        fresh.init(first);
        // init(1) starts on the positions and init(0) on the orders.
        const CPositionWidget::Tab tab = first == 1 ? CPositionWidget::PositionTab : CPositionWidget::OrderTab;
        EXPECT_EQ(fresh.currentTab(), fresh.tab(tab));
        EXPECT_EQ(fresh.selectedButton(), fresh.button(tab));
        // The property holds the text "true" or "false", not a bool, so it is compared as text.
        EXPECT_EQ(fresh.button(tab)->property("SelectedWidget").toString(), "true");
        int inLayout = 0, hidden = 0;
        for (int t = 0; t < CPositionWidget::TabCount; ++t) {
            // indexOf gives -1 for a widget outside the layout, so the sum counts the tabs that
            // are really placed in it.
            inLayout += fresh.contentLayout()->indexOf(fresh.tab(CPositionWidget::Tab(t))) >= 0;
            // isHidden reports the tab's own state. isVisible would be false for each tab here,
            // because the parent itself has not been shown.
            hidden += fresh.tab(CPositionWidget::Tab(t))->isHidden();
        }
        EXPECT_EQ(inLayout, 1);
        EXPECT_EQ(hidden, 5);
    }

    area.init(0);
    area.button(CPositionWidget::FillTab)->click();
    EXPECT_EQ(area.button(CPositionWidget::OrderTab)->property("SelectedWidget").toString(), "false");
    QWidget* before = area.currentTab();
    // The mark is spoiled on purpose: clicking the current tab must set it to "true" again,
    // without exchanging the content or adding a second widget.
    area.button(CPositionWidget::FillTab)->setProperty("SelectedWidget", "false");
    area.button(CPositionWidget::FillTab)->click();
    EXPECT_EQ(area.currentTab(), before);
    EXPECT_EQ(area.button(CPositionWidget::FillTab)->property("SelectedWidget").toString(), "true");
    EXPECT_EQ(layoutWidgets(), 1);
}

TEST_F(AccountArea, HotKeysActOnlyWhileShown)
{
    area.init(0);
    // The area is not shown yet, so key 2 must leave the order tab in place; the same key selects
    // the fills once the area is visible.
    area.onHotkeyTrigger(2);
    EXPECT_EQ(area.currentTab(), area.tab(CPositionWidget::OrderTab));
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The order matters: the area starts on the orders and each key leads to a tab other than the
    // one before, so an ignored key cannot pass unnoticed. Key 4 is left out because it belongs to
    // the trade dialog.
    const std::pair<int, CPositionWidget::Tab> keys[] = {
        {2, CPositionWidget::FillTab},         {3, CPositionWidget::CurrencyTab},
        {5, CPositionWidget::HistoryOrderTab}, {6, CPositionWidget::HistoryFillTab},
        {0, CPositionWidget::PositionTab},     {1, CPositionWidget::OrderTab},
    };
    for (const auto& [key, tab] : keys) {
        area.onHotkeyTrigger(key);
        EXPECT_EQ(area.currentTab(), area.tab(tab)) << key;
        EXPECT_EQ(layoutWidgets(), 1) << key;
    }
}

// The position tab misses pushes while another tab shows: a double click
// (or hot key 4) opens the trade dialog only after the account's next full
// list merged while it showed.
TEST_F(AccountArea, TheTradeDialogOpensOnlyFromAPositionListMergedWhileShown)
{
    area.init(1);
    area.setAccount("C1001-A");
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The area is shown and the account set, yet the request must be refused, since a visible tab
    // without a merged list is not enough.
    area.onCreateTradeView(tradeRequest("HSIZ6"));
    EXPECT_EQ(area.tradeDialog(), nullptr) << "nothing merged yet";

    area.onUpdatePositionAllData(held("C1001-A", "5"));
    EXPECT_TRUE(area.positionsCurrent());
    // Leaving the tab is what makes its list stale: the 3 sent next is lost, and the table still
    // says 5 on return.
    area.ShowOrderWidget();
    area.onUpdatePositionAllData(held("C1001-A", "3"));  // dropped: the tab is hidden
    area.ShowPosition();
    EXPECT_FALSE(area.positionsCurrent());
    area.onCreateTradeView(tradeRequest("HSIZ6"));
    EXPECT_EQ(area.tradeDialog(), nullptr);
    EXPECT_EQ(area.positionTab()->model()->index(0, CPositionViewModel::kNetColumn).data().toString(), "5");

    // The first full list to arrive after the return both corrects the 5 to 3 and permits the
    // dialog again.
    area.onUpdatePositionAllData(held("C1001-A", "3"));
    EXPECT_EQ(area.positionTab()->model()->index(0, CPositionViewModel::kNetColumn).data().toString(), "3");
    area.onCreateTradeView(tradeRequest("HSIZ6"));
    ASSERT_NE(area.tradeDialog(), nullptr);
    EXPECT_TRUE(area.tradeDialog()->isVisible());

    // An account change makes the list stale again.
    area.setAccount("C1001-B");
    EXPECT_FALSE(area.positionsCurrent());
    // The area now follows C1001-B, so a list for C1001-A must not mark the table as current,
    // although the tab is visible.
    area.onUpdatePositionAllData(held("C1001-A", "3"));
    EXPECT_FALSE(area.positionsCurrent()) << "another account's list";
}

TEST_F(AccountArea, TheTradeDialogKeepsItsContentsWhileShownAndCarriesTheLock)
{
    area.init(1);
    area.setAccount("C1001-A");
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Needed before any request: without a merged list the dialog would not open at all.
    area.onUpdatePositionAllData(held("C1001-A", "5"));
    area.setAccountLock(true);
    area.onCreateTradeView(tradeRequest("HSIZ6"));
    CTradeDiaolog* dialog = area.tradeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->symbol(), "HSIZ6");
    area.onCreateTradeView(tradeRequest("MHIZ6"));
    // The second request must neither build another dialog nor refill this one while it is
    // showing.
    EXPECT_EQ(area.tradeDialog(), dialog);
    EXPECT_EQ(dialog->symbol(), "HSIZ6") << "a showing dialog keeps its contents";

    // A fill tab click reaches the dialog and the group; the dialog's own
    // symbol change goes to the group only.
    notices.clear();
    // The signal is emitted directly in place of a mouse click on a row. The cast is needed
    // because tab() does not return this type, and it holds as long as the fill tab is a
    // TransOrderWidget.
    emit static_cast<TransOrderWidget*>(area.tab(CPositionWidget::FillTab))->clickedSignal("MHIZ6");
    EXPECT_EQ(dialog->symbol(), "MHIZ6");
    ASSERT_EQ(sent<SymbolMsg>().size(), 1);
    EXPECT_EQ(sent<SymbolMsg>().at(0).symbol, "MHIZ6");
    EXPECT_EQ(sent<SymbolMsg>().at(0).reserved, 0);

    // An account picked in the dialog goes out; the owner's answer leaves
    // the dialog as it is.
    notices.clear();
    // Here the dialog speaks and the area passes the account on exactly once, without taking it
    // over itself.
    emit dialog->accountChangeSignal("C1001-B");
    ASSERT_EQ(sent<AccountMsg>().size(), 1);
    EXPECT_EQ(sent<AccountMsg>().at(0).account, "C1001-B");
    EXPECT_EQ(area.account(), "C1001-A") << "the owner decides";

    // Closed, the next request fills it anew.
    dialog->close();
    area.onCreateTradeView(tradeRequest("MHIZ6"));
    // The dialog is asked for again instead of using the earlier pointer, so nothing here relies
    // on a closed dialog staying alive.
    ASSERT_NE(area.tradeDialog(), nullptr);
    EXPECT_TRUE(area.tradeDialog()->isVisible());
    EXPECT_EQ(area.tradeDialog()->symbol(), "MHIZ6");

    // Hidden with the view, back with it; one the user closed stays closed.
    area.hideTradeDialog();
    EXPECT_FALSE(area.tradeDialog()->isVisible());
    area.showTradeDialog();
    EXPECT_TRUE(area.tradeDialog()->isVisible());
    area.tradeDialog()->close();
    // Hiding after the user closed the dialog must not count as the area's own hiding, or the next
    // show would bring it back.
    area.hideTradeDialog();
    area.showTradeDialog();
    EXPECT_FALSE(area.tradeDialog()->isVisible());
}

// Changes a table's layout in one area, saves it, loads it into a second area and expects that one
// to save the same again.
TEST_F(AccountArea, ViewParametersRestoreTheTabsLayouts)
{
    // The shipped default layouts: a table saves what differs from them.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    // A layout of the current stored form.
    CLoginDataManager::instance()->initConfig({{"version", "1.2.3.01"}});
    // The area starts on the orders, so the position table is changed and saved while its tab is
    // not the current one.
    area.init(0);
    // A width of 211 and a hidden column 2 are the two differences that the second area has to
    // reproduce.
    area.positionTab()->tableView()->horizontalHeader()->resizeSection(1, 211);
    area.positionTab()->tableView()->setColumnHiddenChecked(2, true);
    QJsonObject saved;
    area.getViewParam(saved);
    EXPECT_TRUE(saved.contains("PositionViewA")) << QJsonDocument(saved).toJson().toStdString();

    CPositionWidget other;
    // The tabs are initialised before the stored layout is applied, the same order as in the first
    // area.
    other.init(0);
    other.setViewParam(saved);
    EXPECT_EQ(other.positionTab()->tableView()->horizontalHeader()->sectionSize(1), 211);
    EXPECT_TRUE(other.positionTab()->tableView()->isColumnHidden(2));
    // The configuration is shared by the whole process, so the version entered above is taken out
    // again.
    CLoginDataManager::instance()->initConfig({});
    QJsonObject again;
    other.getViewParam(again);
    // The whole object is compared, not just the position table's entry, so a value gained or lost
    // for another table would show as well.
    EXPECT_EQ(again, saved);
}

} // namespace
