// The option T-quote as the Option page and the Trade page show it: a
// chain of 20 strikes with a selected put, the underlying row and the
// exposure panel; the quote-request dialog; the option-chain and watch-list
// views. Texts whole in the three languages, dark and white, and a review
// grab of each (only with TERMINAL_SCREENSHOT_DIR set).
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "MiniOptionalView.h"
#include "MiniQuotOptionView.h"
#include "OptionQuote.h"
#include "QuotOptionView.h"
#include "QuoteRequestView.h"
#include "LoginDataManager.h"
#include "TestSupport.h"
#include "TitleBars.h"
#include "TestUi.h"
#include "UiMarketDataManage.h"
#include "WatchListTestSupport.h"

namespace {

// Feeds invented quotes into real widgets and checks them as drawn. chain() and base() build the
// data for one month code, and fill() pushes it through a view in dependency order: series,
// months, strike count, chain, underlying, then a click that selects a put. The test repeats this
// per theme and language, with the views in separate scopes so that one is gone before the next
// opens. The font type, watch groups and creator hook are shared by the process, so the test puts
// them back or empties them.
QMap<int, OptionQuotRow> chain(const QString& code)
{
    QMap<int, OptionQuotRow> map;
    for (int i = 0; i < 20; ++i) {
        OptionQuotRow row;
        // Row 9 is the price row: strike 22200 + 9 * 200 = 24000, the last one below the 24150
        // that base() quotes.
        row.gearIndex = 9;
        row.underlying = code;
        const QString strike = QString::number(22200 + i * 200);
        row.strike.strikeText = strike;
        row.callSymbol = "HSI" + strike + "L6";
        row.putSymbol = "HSI" + strike + "X6";
        // Calls get cheaper and puts dearer with the strike, both 200 at row 9. The floor of 5
        // keeps the last and bid prices above zero: the call formula gives 0 at row 10, the put
        // formula 0 at row 8.
        const int callLast = qMax(5, 2000 - i * 200);
        const int putLast = qMax(5, 200 + (i - 9) * 200);
        for (auto [item, last] : {std::pair{&row.call, callLast}, std::pair{&row.put, putLast}}) {
            item->impliedVolatility = QStringLiteral("%1%").arg(18.0 + i * 0.2, 0, 'f', 1);
            // The pointer tells the side. Call deltas run from 0.950 down to 0.095, put deltas
            // from -0.050 to -0.905.
            item->delta = QString::number(item == &row.call ? 0.95 - i * 0.045 : -0.05 - i * 0.045, 'f', 3);
            item->gamma = QStringLiteral("0.0004");
            item->theta = QStringLiteral("-3.21");
            item->vega = QStringLiteral("12.40");
            item->lastPrice = QString::number(last);
            item->bidPrice = QString::number(last - 2);
            item->askPrice = QString::number(last + 2);
            // The sizes cycle through 0, 5, 10, 15 and 7, 14, 0, so zero sizes are drawn too.
            item->bidSize = QString::number(i % 4 * 5);
            item->askSize = QString::number((i + 1) % 3 * 7);
            item->lowPrice = QString::number(last - 20);
            item->highPrice = QString::number(last + 25);
            item->previousClose = QString::number(last - 6);
            item->openInterest = QString::number(1200 + i * 37);
            item->volume = QString::number(300 + i * 11);
            item->lastColor = i % 2 ? QColor("#FF3B3B") : QColor("#00C176");
        }
        map.insert(i, row);
    }
    return map;
}

OptionBaseQuotItem base(const QString& code)
{
    OptionBaseQuotItem q;
    q.symbol = code;
    q.lastPrice = "24150";
    q.highPrice = "24310";
    q.lowPrice = "23980";
    q.previousClose = "24020";
    q.expiryDate = "2026-12-30";
    q.change = "+130";
    q.changeRatio = "+0.54%";
    q.lastColor = q.changeColor = q.changeRatioColor = q.highColor = QColor("#FF3B3B");
    q.lowColor = QColor("#00C176");
    q.exposure = QStringLiteral("HSI/MHI portfolio delta: 12.345");
    // The last text is the product of the numbers before it: 2 * 0.512 * 50 = 51.2.
    q.exposureList << OptionExposureItem{"k", "HSI24000L6", "2", "0.512", "50", "HSImain", "51.2"};
    return q;
}

void fill(QuotOptionView& view)
{
    view.setSeriesList({"HSI", "HHI"});
    view.setMonthList({"2026/12", "2027/01"});
    // The window chosen has to admit 20 rows, since the view drops a chain larger than its strike
    // count.
    view.strikesBox()->setCurrentIndex(2);
    view.updateOptionQuote(chain(view.monthCode()));
    view.updateBaseQuote(base(view.monthCode()));
    view.updateBaseQuote(base(view.monthCode())); // the second answer fills the new exposure row
    CCommonTableView* put = view.putTable();
    // Selects the put of strike 24400 (22200 + 11 * 200). The quote request needs a selection;
    // without one the button only shows an error.
    QTest::mouseClick(put->viewport(), Qt::LeftButton, {}, put->visualRect(put->model()->index(11, 3)).center());
}

TEST(OptionChainGrabTest, TQuoteDialogAndChainView)
{
    // The shipped column layouts, at font type 1.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    const int font = CLoginDataManager::instance()->getViewParam(5);
    CLoginDataManager::instance()->setViewParam(5, 1);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        {
            QuotOptionView view;
            view.resize(1280, 560);
            view.show();
            // A failed assertion here leaves only the lambda, so the font type is still put back
            // after the loop.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            fill(view);
            QApplication::processEvents();
            testui::grabForReview(&view, "option", "tquote" + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("tquote"));

            QTest::mouseClick(view.quoteButton(), Qt::LeftButton);
            ASSERT_TRUE(view.requestDialog());
            QApplication::processEvents();
            testui::grabForReview(view.requestDialog(), "option", "quoteRequest" + suffix, theme);
            testui::expectTextFits(view.requestDialog(), QStringLiteral("quoteRequest"));
            view.requestDialog()->close();
        }
        {
            // Declared before the view that uses it, so it is destroyed after it.
            UiMarketDataManage manager;
            MiniQuotOptionView mini(nullptr, &manager);
            mini.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
            fill(*mini.optionView());
            QApplication::processEvents();
            testui::grabForReview(&mini, "option", "chainView" + suffix, theme);
            setQuotOptionViewCreator({});
        }
        {
            watchtest::loadDemoGroups();
            UiMarketDataManage manager;
            CMiniOptionalView watch(nullptr, &manager);
            watch.resize(370, 420);
            watch.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&watch));
            QApplication::processEvents();
            testui::grabForReview(&watch, "option", "watchListView" + suffix, theme);
            testui::expectTextFits(watch.title(), QStringLiteral("watchListTitle"));
            watchtest::loadGroups(0, {});
        }
        // Objects handed to deleteLater() go now instead of piling up over the combinations.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    CLoginDataManager::instance()->setViewParam(5, font);
}

} // namespace
