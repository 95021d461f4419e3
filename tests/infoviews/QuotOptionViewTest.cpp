// The option T-quote table as the option page drives it: boxes, the month
// report, the saved keys, plain texts and the creator hook.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "QuotOptionView.h"

namespace {

// Every signal of the view in the order it came, as "name(args)".
struct Recorder
{
    QStringList events;
    explicit Recorder(QuotOptionView& v)
    {
        QObject::connect(&v, &QuotOptionViewBase::optionDefaultSymbolSignal, &v,
                         [this](const QString& s) { events << "default(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::optionSeriesChangeSignal, &v,
                         [this](const QString& s) { events << "series(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::optionDataChangeSignal, &v, [this](const QString& s, int n) {
            events << QStringLiteral("data(%1,%2)").arg(s).arg(n);
        });
        QObject::connect(&v, &QuotOptionViewBase::optionSelectSymbolSignal, &v,
                         [this](const QString& s) { events << "trade(" + s + ")"; });
        QObject::connect(&v, &QuotOptionViewBase::quoteSelectSymbolSignal, &v,
                         [this](const QString& s) { events << "quote(" + s + ")"; });
    }
};

OptionQuotRow chainRow(int index, const QString& strike)
{
    OptionQuotRow row;
    row.callSymbol = "HSI" + strike + "L6";
    row.putSymbol = "HSI" + strike + "X6";
    row.call.lastPrice = "120";
    row.put.lastPrice = "95";
    row.strike.strikeText = strike;
    row.strike.rowIndex = index;
    return row;
}

} // namespace

TEST(QuotOptionView, SeriesListFillsOnceAndReportsTheSeries)
{
    QuotOptionView view;
    Recorder rec(view);
    EXPECT_EQ(view.currentSeries(), QString());
    view.setSeriesList({});
    EXPECT_EQ(view.seriesBox()->count(), 0);
    view.setSeriesList({"HHI", "HSI"});
    EXPECT_EQ(view.currentSeries(), QStringLiteral("HHI"));
    view.setSeriesList({"MHI"});  // only while the box is empty
    EXPECT_EQ(view.seriesBox()->count(), 2);
    EXPECT_EQ(rec.events, QStringList{"series(HHI)"});
}

TEST(QuotOptionView, MonthListSelectsTheFirstAndReportsQuoteThenData)
{
    QuotOptionView view;
    view.setSeriesList({"HSI"});
    Recorder rec(view);
    view.setMonthList({"2026/12", "2027/01"});
    EXPECT_EQ(view.monthBox()->currentIndex(), 0);
    EXPECT_EQ(view.currentSymbol(), QStringLiteral("HSIZ6"));
    EXPECT_EQ(rec.events, (QStringList{"quote(HSIZ6)", "data(HSIZ6,6)"}));

    // The strike box: each entry as its count, "All" as 0.
    struct Case { int index; int strikes; };
    for (const Case c : {Case{1, 10}, Case{2, 20}, Case{3, 0}, Case{0, 6}}) {
        rec.events.clear();
        view.countsBox()->setCurrentIndex(c.index);
        emit view.countsBox()->activated(c.index);
        EXPECT_EQ(rec.events, QStringList{QStringLiteral("data(HSIZ6,%1)").arg(c.strikes)}) << c.index;
    }
    EXPECT_EQ(view.countsBox()->itemText(3), QStringLiteral("All"));

    // Another month chosen by the user reports that month; the same one nothing.
    rec.events.clear();
    view.monthBox()->setCurrentIndex(1);
    emit view.monthBox()->activated(1);
    emit view.monthBox()->activated(1);
    EXPECT_EQ(rec.events, (QStringList{"quote(HSIF7)", "data(HSIF7,6)"}));
}

TEST(QuotOptionView, SavesSeriesAndStrikesAndRestoresThemLater)
{
    QJsonObject saved;
    {
        QuotOptionView view;
        view.setSeriesList({"HHI", "HSI"});
        view.seriesBox()->setCurrentIndex(1);
        emit view.seriesBox()->activated(1);
        view.countsBox()->setCurrentIndex(3);
        view.getViewParam(saved);
    }
    EXPECT_EQ(saved.value("series").toString(), QStringLiteral("HSI"));
    EXPECT_EQ(saved.value("strikes").toInt(-1), 0);

    QuotOptionView view;
    Recorder rec(view);
    view.setViewParam(QJsonObject());  // ignored
    EXPECT_EQ(view.strikes(), 6);
    view.setViewParam(saved);
    EXPECT_EQ(view.strikes(), 0);
    // Restored before the list: the list selects it when it comes.
    view.setSeriesList({"HHI", "HSI"});
    EXPECT_EQ(view.currentSeries(), QStringLiteral("HSI"));
    EXPECT_EQ(rec.events, QStringList{"series(HSI)"});
}

TEST(QuotOptionView, RowsAndUnderlyingArePlainTextAndCellsReportTheirSymbols)
{
    QuotOptionView view;
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setSeriesList({"HSI"});
    view.setMonthList({"2026/12"});
    Recorder rec(view);

    OptionBaseQuotItem base;
    base.symbol = "<b>HSIZ6</b>";
    base.lastPrice = "24150";
    view.updateUnderlyingQuote(base);
    EXPECT_EQ(view.underlyingLine()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(view.underlyingLine()->text().startsWith("<b>HSIZ6</b>  24150"));

    view.updateOptionRows({});  // dropped
    EXPECT_EQ(view.table()->model()->rowCount(), 0);
    view.updateOptionRows({{0, chainRow(0, "24000")}, {1, chainRow(1, "24200")}, {1000000, chainRow(2, "99")}});
    QAbstractItemModel* model = view.table()->model();
    ASSERT_EQ(model->rowCount(), 2000);  // a far row number does not grow the table past its cap
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("24200"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("120"));

    const auto cellCentre = [&](int row, int column) {
        return view.table()->visualRect(model->index(row, column)).center();
    };
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    emit view.table()->doubleClicked(model->index(0, 5));
    emit view.table()->clicked(model->index(0, 3));  // the strike: nothing
    EXPECT_EQ(rec.events, (QStringList{"quote(HSI24200L6)", "trade(HSI24000X6)"}));

    int first = -1, count = -1;
    view.getVisibleRowRange(first, count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, view.table()->viewport()->height() / 25 + 1);
    view.table()->scrollTo(model->index(40, 0), QAbstractItemView::PositionAtTop);
    view.getVisibleRowRange(first, count);
    EXPECT_EQ(first, 40);
}

TEST(QuotOptionView, RegisteredCreatorServesTheHook)
{
    QuotOptionView::registerCreator();
    QWidget parent;
    QuotOptionViewBase* view = quotOptionViewCreator()(&parent);
    EXPECT_NE(qobject_cast<QuotOptionView*>(view), nullptr);
    EXPECT_EQ(view->parent(), &parent);
    view->hideRefreshButton();
    EXPECT_TRUE(static_cast<QuotOptionView*>(view)->refreshButton()->isHidden());
    setQuotOptionViewCreator({});
    EXPECT_FALSE(quotOptionViewCreator());
}
