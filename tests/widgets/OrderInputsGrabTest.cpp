// The order-entry inputs and title bars show their texts whole in the three
// languages, dark and white; review grabs of them (only with
// TERMINAL_SCREENSHOT_DIR set).
#include "GroupSetView.h"
#include "IconCheck.h"
#include "HistoryQueryCondit.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "SessionManagement.h"
#include "SymbolInputs.h"
#include "SymbolStoreFixture.h"
#include "TitleBars.h"
#include "WidgetHelpers.h"
#include "WidgetsTestSupport.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using OrderInputsGrabTest = ordertest::SymbolStoreFixture;

// The text is a list of pairs, an upper bound and the price step that holds up to it:
// "10,0.01,100,0.05" steps by 0.01 to 10 and then by 0.05 to 100.
CSpreadTable ladder(const char* text)
{
    CSpreadTable t;
    t.parse(QLatin1String(text), 0, -1);
    return t;
}

using OrderInputsIconTest = ordertest::SymbolStoreFixture;

// The step arrows, the price-source button, the watch-list star and every
// lock, unlocked and locked, in both themes.
TEST_F(OrderInputsIconTest, StepArrowsAndLocksShowTheirGlyphs)
{
    CSessionManagement::Options options;
    options.useConfig = false;
    // Built before the theme loop, so it outlives the title bar that is handed its address in each
    // pass.
    CSessionManagement sessions(options);
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        // The scope comes before the host and its inputs, so they are built under the theme under
        // test and are gone again before the scope ends.
        widgetstest::ThemeScope scope(theme);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* symbol = new SymbolLineView(&host);
        auto* price = new SymbolTypePriceLineView(&host);
        price->setSecurityInfo(ordertest::security("00700", "SEHK", 1), ladder("10,0.01,100,0.05"));
        auto* quantity = new SymbolQuantityLineView(&host);
        auto* symbolBar = new SymbolTittleView(&host, &sessions);
        auto* accountBar = new AccountTittleView(&host);
        accountBar->setModBtnHidden(true);  // as in every view that has this bar
        // The element type is spelled out because the pointers have five different types, and a
        // plain braced list could not agree on one.
        for (QWidget* w : std::initializer_list<QWidget*>{symbol, price, quantity, symbolBar, accountBar})
            layout->addWidget(w);
        host.show();
        // The state is only a label for the trace. What changes it are the clicks at the end of
        // each pass: the first pass checks the icons unlocked and then locks, the second checks
        // them locked and then unlocks.
        for (const char* state : {"unlocked", "locked"}) {
            SCOPED_TRACE(state);
            const testui::IconReport report = testui::checkButtonIcons(&host);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            // An empty problem list would also come from buttons that were never looked at, so
            // each expected button must be named among the checked ones.
            for (const char* name : {"btnUp", "btnDown", "btnmore", "btnCustomize", "btnSymbolLock", "btnPriceLock", "btnQuantityLock",
                                     "pushButtonLock", "btnLockAccount"})
                EXPECT_TRUE(report.checked.contains(QLatin1String(name))) << name;
            for (const char* name : {"btnSymbolLock", "btnPriceLock", "btnQuantityLock", "pushButtonLock",
                                     "btnLockAccount"})
                host.findChild<QPushButton*>(QLatin1String(name))->click();
        }
        for (const char* name : {"btnSymbolLock", "btnPriceLock", "btnQuantityLock", "pushButtonLock",
                                 "btnLockAccount"})
            EXPECT_EQ(host.findChild<QPushButton*>(QLatin1String(name))->property("SelectedWidget").toString(),
                      QStringLiteral("false")) << name;  // clicked twice: unlocked again
    }
}

TEST_F(OrderInputsGrabTest, InputsAndTitleBars)
{
    CSessionManagement::Options options;
    options.useConfig = false;
    CSessionManagement sessions(options);
    // The views are locals of this callback, so each pairing of theme and language gets new ones,
    // and no text or lock state carries over from the pairing before.
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        // Each view is checked for text that does not fit; the grab file of
        // a Chinese look names its language.
        const QString suffix = language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        // Grabs first and checks second, with the same name in the file and in a failure message.
        // It captures suffix and theme by reference, so it must stay inside this callback.
        auto look = [&](QWidget* w, const char* name) {
            testui::grabForReview(w, "widgets", QLatin1String(name) + suffix, theme);
            testui::expectTextFits(w, QLatin1String(name));
        };

        // Symbol line with its pop-up, then locked.
        QWidget host;
        host.resize(320, 260);
        auto* line = new SymbolLineView(&host);
        host.show();
        line->setSymbol(QStringLiteral("00700"));
        line->setSymbolName(QStringLiteral("00700 Ltd"));
        // The rows go straight into the slot that takes search results, so no search has to run
        // before the pop-up can be grabbed.
        line->fuzzySearchResultSlot(ordertest::recentRows());
        look(&host, "symbol_line");
        // The pop-up may be null, and then its grab is skipped. It is grabbed apart from the host
        // and is not checked for text that does not fit.
        if (line->searchView())
            testui::grabForReview(line->searchView(), "widgets", "symbol_search_popup" + suffix, theme);
        line->onBtnSymbolLockClicked();
        look(&host, "symbol_line_locked");

        // Price lines in their three states, locked, and a fraction line.
        QWidget prices;
        auto* layout = new QVBoxLayout(&prices);
        market_quote::SecurityInfo stock = ordertest::security("00700", "SEHK", 1);
        const char* states[] = {"none", "hover", "focus"};
        for (const char* state : states) {
            auto* p = new SymbolPriceLineView(&prices);
            p->setSecurityInfo(stock, ladder("10,0.01,100,0.05"));
            p->setPrice(12.5, 0);
            // The casts give both pointers one type, which the braced list needs.
            for (QWidget* w : {static_cast<QWidget*>(p->getLineEdit()),
                               static_cast<QWidget*>(p->editWidget()->downButton())}) {
                // The state is written by hand, as neither mouse nor focus is on these lines. A
                // style sheet does not look at a changed property by itself, so each widget is
                // polished again afterwards.
                w->setProperty("SelectedState", QLatin1String(state));
                repolishWidget(w);
            }
            layout->addWidget(p);
        }
        auto* locked = new SymbolTypePriceLineView(&prices);
        locked->setSecurityInfo(stock, ladder("10,0.01,100,0.05"));
        locked->setPrice(12.5, 0);
        locked->onBtnPriceLockClicked();
        layout->addWidget(locked);
        auto* fraction = new SymbolPriceLineView(&prices);
        market_quote::SecurityInfo future = ordertest::security("ZN", "CBOT", 2);
        future.is_converted_score = true;
        future.price_multiplier = 3.125;
        future.price_decimal = 3;
        future.prcice_multiplier2 = 4;
        // 0.0078125 is 1/128, a quarter of a 32nd, which goes with the divisor 4. The price set
        // next, 120.5078125, is 120 and 16.25 32nds, so the line has to show a sub-tick as well as
        // whole 32nds.
        fraction->setSecurityInfo(future, ladder("100000,0.0078125"));
        fraction->setPrice(120.5078125, 0);
        layout->addWidget(fraction);
        auto* quantity = new SymbolQuantityLineView(&prices);
        quantity->setLotSize(500);
        layout->addWidget(quantity);
        auto* dura = new OrderDuraComboBox(&prices);
        layout->addWidget(dura);
        auto* disabled = new OrderDuraComboBox(&prices);
        // Order type 2 on an SEHK stock leaves the single item Day and disables the box, so this
        // one shows the disabled look beside the full box above.
        disabled->updateItems(2, stock, false);
        layout->addWidget(disabled);
        layout->addWidget(new OpenClosePositionBox(&prices));
        prices.resize(300, 300);
        look(&prices, "price_quantity_selectors");

        // The date is passed in as a constant, so the dates in the bar need not follow the day of
        // the run.
        CHistoryQueryCondit history(nullptr, QDate(2026, 12, 14));
        history.setAccountList({"C1001-A", "C1001-B"});
        history.resize(1159, 60);
        look(&history, "history_query_bar");

        SymbolTittleView symbolBar(nullptr, &sessions);
        symbolBar.resize(684, 40);
        symbolBar.setSymbol(QStringLiteral("00700"));
        symbolBar.setSymbolName(QStringLiteral("00700 Ltd"));
        symbolBar.setDelayTagVisible(true);
        symbolBar.setGroupId(3);
        look(&symbolBar, "symbol_title_group3");
        // The second look has a group number of two digits and the lock set, while symbol, name
        // and delay tag stay as they were for group 3.
        symbolBar.setGroupId(10);
        symbolBar.setLockStatus(true);
        look(&symbolBar, "symbol_title_group10_locked");

        ChartTradeTitleView chartBar(nullptr, &sessions);
        chartBar.resize(684, 40);
        chartBar.setSymbol(QStringLiteral("HSIZ4"));
        chartBar.updateTipLabelText(QStringLiteral("Chart trade"));
        look(&chartBar, "chart_trade_title");

        AccountTittleView accountBar;
        accountBar.resize(400, 40);
        accountBar.setAccountList({"C1001-A", "C1001-B"}, true);
        accountBar.setTitle(QStringLiteral("Position"));
        look(&accountBar, "account_title_all");

        OrderDepthTitleView depthBar;
        depthBar.resize(400, 40);
        depthBar.updateSymbolList();
        look(&depthBar, "order_depth_title");

        ToolTittleView toolBar;
        toolBar.resize(464, 40);
        // A title too long for its bar is elided on purpose: grabbed, not checked.
        toolBar.setTitle(QStringLiteral("A very long title of a tool window that cannot fit in its label"));
        testui::grabForReview(&toolBar, "widgets", "tool_title_elided" + suffix, theme);
        toolBar.groupButton()->click();
        // The click above opens the selector. The pointer is asked for and tested before each use,
        // and closing comes after the grab, so that no selector stays open into the next theme or
        // language.
        if (GroupSetView* selector = toolBar.groupControl()->selector())
            look(selector, "group_selector");
        if (GroupSetView* selector = toolBar.groupControl()->selector())
            selector->close();
    });
}

} // namespace
