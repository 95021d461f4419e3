// What each quote panel does beyond the common interface: A's per-symbol
// layout, B's bottom-right daily pair, the daily tables of C and F, and L's
// level choice, compact table and expansion.
#include "CommonTableView.h"
#include "DailyTables.h"
#include "IconCheck.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewD.h"
#include "TickerDataModel.h"
#include "TickDetailedDialogHook.h"
#include "TickerWidget.h"
#include "PanelSamples.h"
#include "OrderMenus.h"
#include "QuotFutureView.h"
#include "QuotView.h"
#include "QuotViewB.h"
#include "QuotViewC.h"
#include "QuotViewL.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UiData.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace panelstest;

namespace {

QString cell(const QTableWidget* t, int r, int c)
{
    return t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>");
}

} // namespace

// The steps go stock, future, stock, so both directions of the switch are exercised and the first
// layout has to come back complete. The window is really shown because isVisible() is false for
// children of a hidden one.
TEST(QuotPanelA, FuturesAndStocksSwitchBrokersAndLevelCountOncePerSymbol)
{
    RealSizeConfigScope sizes;
    QuotView panel;
    panel.resize(575, 395);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* brokers = panel.findChild<QWidget*>("m_widgetBroker");
    auto* brokerLabel = panel.findChild<QLabel*>("labelBrokerBuy");
    struct Step
    {
        QuotationDisplayData record;
        bool brokersShown;
        int levels;
    };
    const QList<Step> steps{{hkStock(), true, 5}, {future(10), false, 10}, {hkStock(), true, 5}};
    for (const Step& s : steps) {
        panel.setQuotationData(s.record);
        EXPECT_EQ(brokers->isVisible(), s.brokersShown) << s.record.symbol.toStdString();
        EXPECT_EQ(brokerLabel->isVisible(), s.brokersShown);
        EXPECT_EQ(panel.levelView()->levelCount(), s.levels);
        EXPECT_EQ(panel.tickerWidget()->symbol(), s.record.symbol);
    }
    // The same symbol with a longer price keeps the ticker's price column.
    const int width = panel.tickerTable()->columnWidth(1);
    panel.setQuotationData(hkStock(QStringLiteral("1352.400")));
    EXPECT_EQ(panel.tickerTable()->columnWidth(1), width);
    // A new symbol lets the price column be sized again. The long price "124018.5" must now come
    // out wider than the width settled for "352.40", which the longer price of the unchanged
    // symbol was not allowed to alter.
    panel.setQuotationData(future(10, QStringLiteral("124018.5")));
    EXPECT_GT(panel.tickerTable()->columnWidth(1), width);
}

// Follows one label cell through its states: "Turnover" before a record, blank for a future,
// "Amount" for a stock, and "Turnover" again after a retranslation, which writes the initial text
// until the next record arrives.
TEST(QuotPanelB, BottomRightPairReadsAmountForStocksAndIsBlankForFutures)
{
    RealSizeConfigScope sizes;
    QuotViewB panel;
    QTableWidget* t = panel.dailyTable();
    EXPECT_EQ(cell(t, 1, 4), "Turnover");
    panel.setQuotationData(future(10));
    EXPECT_EQ(cell(t, 1, 4), "");
    EXPECT_EQ(cell(t, 1, 5), "");
    EXPECT_EQ(cell(t, 0, 5), "999");
    // B keeps its broker area for futures, unlike A. The panel is never shown here, so
    // isVisibleTo() asks whether the widget would appear if the panel did.
    EXPECT_TRUE(panel.findChild<QWidget*>("m_widgetBroker")->isVisibleTo(&panel));
    panel.setQuotationData(hkStock());
    EXPECT_EQ(cell(t, 1, 4), "Amount");
    EXPECT_EQ(cell(t, 1, 5), "4.41B");
    EXPECT_EQ(cell(t, 0, 5), "12.50K");
    panel.refreshTranslation();
    EXPECT_EQ(cell(t, 1, 4), "Turnover");
    // Before the first trade the volume is "--": it is not shown as 0.
    QuotationDisplayData quiet = hkStock();
    // Only the plain volume changes; field 4 of the map still says "12.50K". Expecting "--"
    // therefore requires the panel to look at r.volume before it uses the abbreviated text.
    quiet.volume = QStringLiteral("--");
    panel.setQuotationData(quiet);
    EXPECT_EQ(cell(t, 0, 5), "--");
}

// Sends the same security types through C and F and expects both to swap in the same table class
// at the same fixed height. Before the first record both already hold a plain table.
TEST(QuotPanelCF, DailyTableFollowsTheSecurityTypeWithItsHeight)
{
    RealSizeConfigScope sizes;
    struct Case
    {
        int type;
        const char* className;
        int heightC; // C and F share the single-column heights
    };
    // Types 2 and 3 share a class, so dailyTableType() has to follow the type even where the class
    // stays the same. Type 7, placed last, must return to the plain table after the index table.
    const QList<Case> cases{{1, "CDailyTableWidget", 250},          {2, "CFutureDailyTableWidget", 280},
                            {3, "CFutureDailyTableWidget", 280},    {4, "CWarrantDailyQuotView", 290},
                            {8, "CInlineWarrantDailyQuotView", 290}, {9, "CBBCDailyQuotView", 290},
                            {10, "CIndexDailyTableWidget", 150},    {7, "CDailyTableWidget", 250}};
    QuotViewC c;
    QuotFutureView f;
    // C's right column keeps its ten-letter sheet name; F follows no theme.
    EXPECT_NE(c.findChild<QWidget*>("widgetRigh"), nullptr);
    EXPECT_NE(f.findChild<QWidget*>("dailyTableWidget"), nullptr);
    EXPECT_EQ(f.metaObject()->indexOfSlot("on_themeChanged(BaseConfig::ThemesType)"), -1);
    EXPECT_STREQ(c.dailyTable()->metaObject()->className(), "CDailyTableWidget");
    EXPECT_EQ(f.dailyTable()->height(), 250);
    for (const Case& k : cases) {
        QuotationDisplayData r = hkStock();
        r.securityType = k.type;
        // The high is different for each type and is set only in the map, with r.high left at
        // 355.00. Text left over from the previous table, or taken from r.high, would fail the
        // check below.
        r.fieldMap.insert(0, QStringLiteral("H%1").arg(k.type));
        c.setQuotationData(r);
        f.setQuotationData(r);
        for (CDailyTableBase* table : {c.dailyTable(), f.dailyTable()}) {
            EXPECT_STREQ(table->metaObject()->className(), k.className) << k.type;
            EXPECT_EQ(table->minimumHeight(), k.heightC) << k.type;
            EXPECT_EQ(table->maximumHeight(), k.heightC) << k.type;
            // A table built for this record shows it at once.
            EXPECT_EQ(table->cells().first()->valueLabel()->text(), QStringLiteral("H%1").arg(k.type)) << k.type;
        }
        EXPECT_EQ(c.dailyTableType(), k.type);
        EXPECT_EQ(f.dailyTableType(), k.type);
    }
}

TEST(QuotPanelCF, SetSymbolAloneNeitherOpensTheTickerNorNamesTheFrame)
{
    RealSizeConfigScope sizes;
    QuotFutureView f;
    f.setSymbol(QStringLiteral("HSIZ6"));
    EXPECT_EQ(f.tickerWidget()->symbol(), QString());
    // These rows match the symbol just set but are dropped, because the ticker itself has no
    // symbol until a quotation record arrives. The identical call after the record fills three
    // rows.
    f.setTradeTickerData(0, 3, ticks(QStringLiteral("HSIZ6"), {0, 1, 2}));
    EXPECT_TRUE(f.tradeQuoteView()->model()->leftPage().isEmpty());
    f.setQuotationData(future(10));
    EXPECT_EQ(f.tickerWidget()->symbol(), "HSIZ6");
    f.setTradeTickerData(0, 3, ticks(QStringLiteral("HSIZ6"), {0, 1, 2}));
    EXPECT_EQ(f.tradeQuoteView()->model()->leftPage().size(), 3);
    // Raised to 10 first so that the 5 expected after clearData() can only come from the reset.
    f.levelView()->setLevelCount(10);
    f.clearData();
    EXPECT_EQ(f.levelView()->levelCount(), 5);
}

// Calls the three level handlers directly through member pointers, without opening the menu. Equal
// minimum and maximum heights mean that the level area is fixed.
TEST(QuotPanelL, LevelChoiceSetsCountButtonTextAndAreaHeight)
{
    struct Case
    {
        const char* name;
        void (QuotViewL::*choose)();
        int levels;
        const char* text;
        int area;
    };
    // The panel starts at five levels, so "five" comes last: each step then has to change the
    // count. Five and ten levels share an area height of 150, and only the single level shrinks it
    // to 50.
    const QList<Case> cases{{"one", &QuotViewL::OnBtnOneGearClicked, 1, "1", 50},
                            {"ten", &QuotViewL::OnBtnTenGearClicked, 10, "10", 150},
                            {"five", &QuotViewL::OnBtnFiveGearClicked, 5, "5", 150}};
    QuotViewL panel;
    EXPECT_EQ(panel.moreButton()->text(), "5");
    EXPECT_EQ(panel.levelCount(), 5);
    for (const Case& c : cases) {
        (panel.*c.choose)();
        EXPECT_EQ(panel.levelCount(), c.levels) << c.name;
        EXPECT_EQ(panel.levelView()->levelCount(), c.levels) << c.name;
        EXPECT_EQ(panel.moreButton()->text(), QLatin1String(c.text)) << c.name;
        EXPECT_EQ(panel.levelArea()->minimumHeight(), c.area) << c.name;
        EXPECT_EQ(panel.levelArea()->maximumHeight(), c.area) << c.name;
    }
}

// Two counts are kept apart: the one the level view shows and the one the user chose. A United
// States record overrides the first and must leave the second alone.
TEST(QuotPanelL, UnitedStatesSecuritiesShowOneLevelAndKeepTheUsersChoice)
{
    QuotViewL panel;
    panel.OnBtnTenGearClicked();
    struct Step
    {
        const char* name;
        QuotationDisplayData record;
        int shown;
        int kept;
    };
    const QList<Step> steps{
        {"NASDAQ stock", usStock(), 1, 10},
        {"HK stock", hkStock(), 10, 10},
        {"USSE stock", usStock(QStringLiteral("USSE"), 1), 1, 10},
        // USSE counts as United States only with security type 1.
        {"USSE warrant", usStock(QStringLiteral("USSE"), 4), 10, 10},
    };
    for (const Step& s : steps) {
        panel.setQuotationData(s.record);
        EXPECT_EQ(panel.levelView()->levelCount(), s.shown) << s.name;
        EXPECT_EQ(panel.levelCount(), s.kept) << s.name;
        // The button names the count on show, not the stored one: after the NASDAQ record it reads
        // "1" while levelCount() is still 10.
        EXPECT_EQ(panel.moreButton()->text(), QString::number(s.shown)) << s.name;
    }
    // Once a US symbol forced one level, choosing "1" shows one level but
    // keeps the stored count: the next symbol shows it again.
    panel.OnBtnFiveGearClicked();
    panel.setQuotationData(usStock());
    panel.setQuotationData(hkStock());
    // The flag outlives the United States symbol: it is still set after the Hong Kong record has
    // brought five levels back. That is the state in which choosing "1" affects the view alone, so
    // the future that follows shows five again.
    ASSERT_TRUE(panel.oneLevelForced());
    panel.OnBtnOneGearClicked();
    EXPECT_EQ(panel.levelView()->levelCount(), 1);
    EXPECT_EQ(panel.levelCount(), 5);
    panel.setQuotationData(future(10));
    EXPECT_EQ(panel.levelView()->levelCount(), 5);
}

TEST(QuotPanelL, CompactTableVolumeAndFuturesTurnover)
{
    QuotViewL panel;
    QTableWidget* t = panel.compactTable();
    EXPECT_EQ(cell(t, 1, 4), "Turnover");
    panel.setQuotationData(hkStock());
    EXPECT_EQ(cell(t, 0, 5), "12.50K");
    EXPECT_EQ(cell(t, 1, 4), "Amount");
    EXPECT_EQ(cell(t, 1, 5), "4.41B");
    EXPECT_EQ(cell(t, 0, 1), "355.00");
    // The colour comes from the record's highColor, not from the theme.
    EXPECT_EQ(t->item(0, 1)->foreground().color(), QColor("#18B894"));
    // The future's turnover text is "--", yet both turnover cells must end up blank, with nothing
    // left from the stock before it.
    panel.setQuotationData(future(10));
    EXPECT_EQ(cell(t, 0, 5), "999");
    EXPECT_EQ(cell(t, 1, 4), "");
    EXPECT_EQ(cell(t, 1, 5), "");
}

// A record of a new security type builds a new full table but does not fill it; the next record of
// that type does. This is why each record is sent twice around the checks.
TEST(QuotPanelL, ExpandSwapsTablesAndANewTypeCollapsesWithAnEmptyFullTable)
{
    QuotViewL panel;
    panel.resize(425, 440);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The first stock record replaces the type-0 table built at start; the
    // second fills the new one.
    panel.setQuotationData(hkStock());
    panel.setQuotationData(hkStock());
    EXPECT_FALSE(panel.isDailyExpanded());
    EXPECT_EQ(panel.expandButton()->property("SelectedWidget").toString(), "false");
    EXPECT_FALSE(panel.dailyTable()->isVisible());
    QTest::mouseClick(panel.expandButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.isDailyExpanded());
    EXPECT_TRUE(panel.dailyTable()->isVisible());
    EXPECT_FALSE(panel.compactTable()->isVisible());
    EXPECT_EQ(panel.expandButton()->property("SelectedWidget").toString(), "true");
    EXPECT_EQ(panel.dailyTable()->minimumHeight(), 100);
    EXPECT_EQ(panel.dailyTable()->cells().first()->valueLabel()->text(), "355.00");

    // Arrives while the table is expanded: the panel must fall back to the compact table, and the
    // new full table is 80 high instead of 100 and still empty.
    panel.setQuotationData(future(10));
    EXPECT_FALSE(panel.isDailyExpanded());
    EXPECT_TRUE(panel.compactTable()->isVisible());
    EXPECT_EQ(panel.expandButton()->property("SelectedWidget").toString(), "false");
    EXPECT_STREQ(panel.dailyTable()->metaObject()->className(), "CFutureDailyTableWidget");
    EXPECT_EQ(panel.dailyTable()->minimumHeight(), 80);
    EXPECT_EQ(panel.dailyTable()->cells().first()->valueLabel()->text(), "");
    panel.setQuotationData(future(10));
    EXPECT_EQ(panel.dailyTable()->cells().first()->valueLabel()->text(), "24120");
    QTest::mouseClick(panel.expandButton(), Qt::LeftButton);
    QTest::mouseClick(panel.expandButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.isDailyExpanded());
    // The 16-pixel button keeps room for its arrow, collapsed and expanded.
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture fixture(theme);
        // Each round checks the icons and then clicks, so the two rounds cover the collapsed and
        // expanded states and leave the panel collapsed for the next theme.
        for (int round = 0; round < 2; ++round) {
            const testui::IconReport report = testui::checkButtonIcons(&panel);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(report.checked.contains(QStringLiteral("expandButton")));
            QTest::mouseClick(panel.expandButton(), Qt::LeftButton);
        }
    }
}

TEST(QuotPanelL, MoreButtonMenuOpensAtTheLevelAreaAndChoosesTen)
{
    QuotViewL panel;
    panel.resize(425, 440);
    panel.move(100, 80);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QPoint menuPos;
    QSize menuHint;
    bool answered = false;
    // The menu runs modally: answer it from the event loop it runs.
    QTimer::singleShot(0, &panel, [&] {
        // Runs inside the event loop that click() starts further down, and click() returns only
        // once the menu is closed. If no menu is found, answered stays false and the assertion
        // stops the test before the unset position is compared.
        auto* menu = panel.findChild<BrokerMenu*>();
        if (!menu)
            return;
        testsupport::waitUntil([&] { return menu->isVisible(); });
        // Copied now because the menu is due to be deleted after it closes.
        menuPos = menu->pos();
        menuHint = menu->sizeHint();
        for (QAction* a : menu->actions())
            if (a->text() == "10")
                a->trigger();
        menu->close();
        answered = true;
    });
    panel.moreButton()->click();
    ASSERT_TRUE(answered);
    const QPoint p = panel.mapToGlobal(QPoint(0, 0));
    // The menu's right edge lies 7 pixels beyond the panel's. Its top is level with the top of an
    // area at the panel's bottom: with a height of 440 and an area of 150 that is 290 below the
    // panel's top. The area is measured after the choice, which is harmless since five and ten
    // levels have the same height.
    EXPECT_EQ(menuPos.x(), p.x() + panel.width() - menuHint.width() + 7);
    EXPECT_EQ(menuPos.y(), p.y() + panel.height() - panel.levelArea()->height());
    EXPECT_EQ(panel.levelCount(), 10);
    EXPECT_EQ(panel.moreButton()->text(), "10");
    // A deleteLater() can stay queued while events are processed by hand, so the deferred deletes
    // are sent explicitly on each try until the menu is gone.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel.findChild<BrokerMenu*>() == nullptr;
    }));
}

