// The Quote page at the sizes the main window gives it on a 1600×1000 and a
// 1024×700 screen, with the real symbol header, the order panel on its
// Normal page and the option page with the user's exposure: every text whole
// in the three languages and both themes. At 1600×1000 the Normal page's
// best prices and its Long/Short buttons show whole without a scroll; at
// 1024×700 the column shows a scroll bar that reaches them. The exposure
// list shows its rows, not one row in a sliver.
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTest>
#include <gtest/gtest.h>

#include "Ccustomtradelist.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "InfoViewRig.h"
#include "LoginRecords.h"
#include "NormalOrderWidget.h"
#include "OptionQuote.h"
#include "PriceLines.h"
#include "ProcessStateReset.h"
#include "QuotOptionView.h"
#include "QuotOptionViewHook.h"
#include "QuoteService.h"
#include "SessionInfo.h"
#include "StatisticsView.h"
#include "SubTradeWidget.h"
#include "TableItemModels.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeColumnHooks.h"
#include "UIPositionDataManage.h"
#include "UiMarketDataManage.h"

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    setStatisticsViewCreator({});
    setSubTradeWidgetCreator({});
    setQuotOptionViewCreator({});
    CSessionInfo::instance()->reset();
    Ccustomtradelist::resetGearCount();  // five levels, as a new process shows
});

// The main window's page area: the window less the navigation bar (52
// wide), the title bar (42), the status bar (24), the body's right and
// bottom margins (4) and the page's top margin (8).
constexpr QSize kPageOf1600x1000(1600 - 52 - 4, 1000 - 42 - 24 - 4 - 8);
constexpr QSize kPageOf1024x700(1024 - 52 - 4, 700 - 42 - 24 - 4 - 8);

struct QuotePage
{
    UiMarketDataManage market;
    CUIPositionDataManage positions;
    std::unique_ptr<CQuoteService> service;

    explicit QuotePage(QSize size)
    {
        STLoginInfo login;
        login.entitlement = QStringLiteral("TRADE.HKFE,CORPRO.PREMIUM");
        CSessionInfo::instance()->setLoginInfo(login);
        CStatisticsView::registerCreator();
        CSubTradeWidget::registerCreator();
        QuotOptionView::registerCreator();
        service = std::make_unique<CQuoteService>(nullptr, &market, &positions);
        service->resize(size);
        service->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(service.get()));
        // The page's first symbol is an index future (no broker queues).
        QuotationDisplayData future;
        future.symbol = future.quoteSymbol =
            column()->symbol().isEmpty() ? QStringLiteral("HSIZ6") : column()->symbol();
        future.exchange = QStringLiteral("HKFE");
        future.securityType = 2;
        column()->updateQuotationData(future);
        QApplication::processEvents();
    }
    Ccustomtradelist* column() const { return service->rightPanel(); }
    CNormalOrderWidget* normalPage() const
    {
        auto* panel = qobject_cast<CSubTradeWidget*>(column()->subTradeWidget());
        return panel ? panel->normalPage() : nullptr;
    }
    // The part of the widget the column's scroll area shows.
    QRect shownPart(QWidget* w) const
    {
        QWidget* viewport = column()->scrollArea()->viewport();
        const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return r.intersected(viewport->rect());
    }
    bool wholeInView(QWidget* w) const { return w->isVisible() && shownPart(w).size() == w->size(); }
};

OptionBaseQuotItem underlyingWithExposure(int rows)
{
    OptionBaseQuotItem q;
    q.symbol = QStringLiteral("HSIZ6");
    q.lastPrice = QStringLiteral("24150");
    q.change = QStringLiteral("+130");
    q.changeRatio = QStringLiteral("+0.54%");
    q.exposure = QStringLiteral("HSI/MHI portfolio delta: 12.345");
    for (int i = 0; i < rows; ++i)
        q.exposureList << OptionExposureItem{"k", QStringLiteral("HSI2%1000L6").arg(3 + i), "2", "0.512", "50",
                                             "HSImain", "51.2"};
    return q;
}

QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

// Each title whole in its column: on one line, or where the header has
// grown by a line, filled word by word (a word ends at a space or before an
// opening parenthesis) onto at most two lines.
void expectTitlesWhole(CCommonTableView* table)
{
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics fm = table->fontMetrics();
    const int lines = header->height() >= header->sizeHint().height() + fm.lineSpacing() ? 2 : 1;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
        // The room the section leaves its label, as the header's style
        // draws it; one pixel for fractional advances.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.section = c;
        option.rect = QRect(0, 0, table->columnWidth(c), header->height());
        const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width() - 1
                         - (table->isSortIndicatorColumn(c) ? 10 : 0);
        QStringList words;
        QString word;
        for (const QChar ch : title) {
            if ((ch == QLatin1Char(' ') || (ch == QLatin1Char('(') && !word.isEmpty())) && !word.isEmpty()) {
                words << word;
                word.clear();
            }
            if (ch != QLatin1Char(' '))
                word += ch;
        }
        words << word;
        int used = 1;
        QString line;
        for (const QString& w : words) {
            const QString longer = line.isEmpty() ? w : line + (w.startsWith(QLatin1Char('(')) ? "" : " ") + w;
            if (fm.horizontalAdvance(longer) <= room) {
                line = longer;
            } else {
                EXPECT_LE(fm.horizontalAdvance(w), room) << "\"" << w.toStdString() << "\" of column " << c;
                ++used;
                line = w;
            }
        }
        EXPECT_LE(used, lines) << "title of column " << c << " \"" << title.toStdString() << "\" in "
                               << table->columnWidth(c) << " px";
    }
}

} // namespace

TEST(QuotePageFit, TextsWholeAt1600x1000AndTheColumnScrollsToTheNormalPageAt1024x700)
{
    infotest::FontScope font;
    testui::forEachThemeAndLanguage([](int theme, int language) {
        const QString suffix = suffixOf(language);
        for (const auto& [size, name] : {std::pair{kPageOf1600x1000, "1600x1000"}, std::pair{kPageOf1024x700, "1024x700"}}) {
            SCOPED_TRACE(name);
            QuotePage page(size);
            CNormalOrderWidget* normal = page.normalPage();
            ASSERT_NE(normal, nullptr);
            ASSERT_TRUE(normal->isVisible());
            testui::grabForReview(page.service.get(), "quotepage", QStringLiteral("normal_page_%1%2").arg(name, suffix),
                                  theme);
            testui::expectTextFits(page.service.get(), QStringLiteral("quote page %1").arg(name));
            QScrollArea* scroll = page.column()->scrollArea();
            const QList<QWidget*> bottom{normal->buy1Button(), normal->sell1Button(), normal->longButton(),
                                         normal->shortButton()};
            if (size == kPageOf1600x1000) {
                // Hiding the broker lists for the future reaches the
                // column's scrolled page a few rounds of layout requests
                // later (one per nested level); then all of it shows.
                const auto whole = [&] {
                    for (QWidget* w : bottom)
                        if (!page.wholeInView(w))
                            return false;
                    return !scroll->verticalScrollBar()->isVisible();
                };
                EXPECT_TRUE(testsupport::waitUntil(whole)) << [&] {
                    QStringList shown;
                    for (QWidget* w : bottom)
                        shown << QStringLiteral("%1 shows %2 of %3")
                                     .arg(w->objectName())
                                     .arg(page.shownPart(w).height())
                                     .arg(w->height());
                    return shown.join(QStringLiteral(", ")).toStdString();
                }();
            } else {
                // Below the fold, with a bar that says so and reaches them.
                EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
                scroll->ensureWidgetVisible(normal->longButton(), 0, 0);
                QApplication::processEvents();
                for (QWidget* w : bottom)
                    EXPECT_TRUE(page.wholeInView(w)) << w->objectName().toStdString() << " after the scroll";
            }
        }
    });
}

// The Normal page turned to Advanced with the either-or bracket (OCO) grows
// by its profit and loss rows: its Long and Short buttons stay whole in the
// column's visible part at both sizes (at 1600x1000 they sat below the fold
// with 8 px showing, and a click there sent nothing until the column was
// scrolled).
TEST(QuotePageFit, TheBracketsSendButtonsStayInView)
{
    infotest::FontScope font;
    testui::forEachThemeAndLanguage([](int theme, int language) {
        for (const auto& [size, name] :
             {std::pair{kPageOf1600x1000, "1600x1000"}, std::pair{kPageOf1024x700, "1024x700"}}) {
            SCOPED_TRACE(name);
            QuotePage page(size);
            CNormalOrderWidget* normal = page.normalPage();
            ASSERT_NE(normal, nullptr);
            normal->advancedBox()->setChecked(true);
            normal->typeList()->setCurrentIndex(normal->typeList()->findData(int(CNormalOrderWidget::OCO)));
            ASSERT_EQ(normal->advancedType(), int(CNormalOrderWidget::OCO));
            ASSERT_TRUE(normal->profitLine()->isVisible());
            for (QPushButton* button : {normal->longButton(), normal->shortButton()})
                EXPECT_TRUE(testsupport::waitUntil([&] { return page.wholeInView(button); }))
                    << button->objectName().toStdString() << " shows " << page.shownPart(button).height() << " of "
                    << button->height();
            testui::grabForReview(page.service.get(), "quotepage",
                                  QStringLiteral("bracket_page_%1%2").arg(name, suffixOf(language)), theme);
        }
    });
}

// The option page's underlying quote and exposure show every column without
// their scroll bars, cells and titles whole: side by side with the columns
// the layout gives them at 1600x1000; at 1024x700 the exposure under the
// quote and the quote's columns down to their texts (five of eight showed
// before). Where the one-line titles alone need more than the page gives
// (the underlying's English titles at 1024x700), titles of two words take
// two lines in a taller header and the row still shows whole under it.
TEST(QuotePageFit, TheOptionPagesTablesShowEveryColumnAndTheExposureItsRows)
{
    infotest::FontScope font;
    testui::forEachThemeAndLanguage([](int theme, int language) {
        for (const auto& [size, name] : {std::pair{kPageOf1600x1000, "1600x1000"}, std::pair{kPageOf1024x700, "1024x700"}}) {
            SCOPED_TRACE(name);
            QuotePage page(size);
            page.service->pageButton(3)->click();
            QApplication::processEvents();
            COptionQuote* option = page.service->optionPage();
            option->updateOptionSeries({"HSI", "HHI"});
            option->updateOptionMonth("HSI", {"2026/12", "2027/01"});
            OptionBaseQuotItem quote = underlyingWithExposure(3);
            quote.highPrice = QStringLiteral("24388");
            quote.lowPrice = QStringLiteral("23876");
            quote.previousClose = QStringLiteral("24020");
            quote.expiryDate = QStringLiteral("2026-12-30");
            option->updateOptionBaseQuote(quote);
            QApplication::processEvents();
            testui::grabForReview(page.service.get(), "quotepage",
                                  QStringLiteral("option_exposure_%1%2").arg(name, suffixOf(language)), theme);
            testui::expectTextFits(page.service.get(), QStringLiteral("option page"));
            auto* view = page.service->optionPage()->findChild<QuotOptionView*>();
            ASSERT_NE(view, nullptr);
            CCommonTableView* underlying = view->underlyingTable();
            CCommonTableView* exposure = view->exposureTable();
            ASSERT_TRUE(exposure->isVisible());
            // The page fits the window (the selectors' row asked 1,101 px
            // in English, pushing the right column off the window).
            EXPECT_LE(page.service->minimumSizeHint().width(), size.width());
            // Every column inside the viewport, whole in its cells (a price
            // cut to "24…" before).
            for (CCommonTableView* table : {underlying, exposure}) {
                SCOPED_TRACE(table->objectName().toStdString());
                EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
                EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
                testui::expectTextFits(testui::itemTextFitFaults(table), QStringLiteral("cells"));
                expectTitlesWhole(table);
                EXPECT_FALSE(table->verticalScrollBar()->isVisible());
                EXPECT_GE(table->viewport()->height(), table->rowHeight(0) * qMin(table->model()->rowCount(), 3));
            }
            // Only a table whose one-line titles do not fit wraps them.
            EXPECT_EQ(underlying->titlesWrapped(), underlying->contentWidth() > underlying->width())
                << "needs " << underlying->contentWidth() << ", has " << underlying->width();
            EXPECT_FALSE(exposure->titlesWrapped());
            const int quoteTop = underlying->mapTo(view, QPoint(0, 0)).y();
            const int exposureTop = exposure->mapTo(view, QPoint(0, 0)).y();
            if (size == kPageOf1600x1000) {
                // As the layout gives them: side by side, the widths of the
                // login's font setting.
                EXPECT_LT(exposureTop, quoteTop + underlying->height());
                CCommonTableView laidOut;
                laidOut.setModel(view->underlyingModel());
                laidOut.setTableKey(underlying->tableKey());
                for (int c = 0; c < laidOut.model()->columnCount(); ++c)
                    EXPECT_EQ(underlying->columnWidth(c), laidOut.columnWidth(c)) << "column " << c;
            } else {
                EXPECT_GE(exposureTop, quoteTop + underlying->height());
            }
            const int rowsShown = (exposure->viewport()->height()) / exposure->rowHeight(0);
            EXPECT_GE(rowsShown, 3) << "viewport " << exposure->viewport()->height() << ", row " << exposure->rowHeight(0);
            EXPECT_TRUE(exposure->horizontalHeader()->isVisible());
            // The table keeps clear of the strike chain below it.
            EXPECT_GE(view->callTable()->mapTo(view, QPoint(0, 0)).y(),
                      exposure->mapTo(view, QPoint(0, exposure->height())).y());
        }
    });
}

// The column's title (the symbol and its name over the price) whole at the
// user's font sizes 12 and 14 px, on one line or wrapped within the column
// ("HSIZ6 Hang Seng Index Futures Dec 2" at 14 px: the year was cut).
TEST(QuotePageFit, TheColumnsTitleIsWholeAtEveryFont)
{
    for (int pixels : testui::fitFontSizes()) {
        SCOPED_TRACE(pixels);
        testui::FontSizeScope font(pixels);
        testui::forEachThemeAndLanguage([&](int theme, int language) {
            for (const auto& [size, name] :
                 {std::pair{kPageOf1600x1000, "1600x1000"}, std::pair{kPageOf1024x700, "1024x700"}}) {
                SCOPED_TRACE(name);
                QuotePage page(size);
                QuotationDisplayData future;
                future.symbol = future.quoteSymbol = page.column()->symbol();
                future.name = language == 2 ? QStringLiteral("Hang Seng Index Futures Dec 2026")
                                            : QStringLiteral("恒生指数期货 2026年12月");
                future.exchange = QStringLiteral("HKFE");
                future.securityType = 2;
                future.lastPrice = QStringLiteral("24150");
                page.column()->updateQuotationData(future);
                QApplication::processEvents();
                auto* title = page.column()->findChild<QLabel*>(QStringLiteral("EnglishNamelabel"));
                ASSERT_NE(title, nullptr);
                ASSERT_TRUE(title->text().endsWith(future.name));
                testui::expectTextFits(title->parentWidget(), QStringLiteral("column title"));
                if (pixels == 14)
                    testui::grabForReview(page.service.get(), "quotepage",
                                          QStringLiteral("column_title_14px_%1%2").arg(name, suffixOf(language)), theme);
            }
        });
    }
}
