// The T-quote model: when a chain answer resets the table and when it
// updates in place, the mirrored columns, the tints around the price row and
// the lookups past the rows held.
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "QuotOptionModel.h"
#include "UiData.h"

namespace {

// Drives QuotOptionModel directly as its call, strike and put kinds, and checks the texts, colours
// and model signals a table would see. chain() numbers its rows from zero and ends the size and
// call price texts with a tag, which tells a second answer from the first. The tests set the
// headers first and then load rows; the spies that count notices are made after the headers, so
// only the notices that come with the rows or a theme refresh are counted.
QMap<int, OptionQuotRow> chain(int rows, int priceIndex = 5, const QString& tag = QStringLiteral("a"))
{
    QMap<int, OptionQuotRow> map;
    for (int i = 0; i < rows; ++i) {
        OptionQuotRow row;
        row.gearIndex = priceIndex;
        row.underlying = QStringLiteral("HSIZ6");
        row.callSymbol = QStringLiteral("HSI%1L6").arg(24000 + i * 200);
        row.putSymbol = QStringLiteral("HSI%1X6").arg(24000 + i * 200);
        row.strike.strikeText = QString::number(24000 + i * 200);
        row.call.bidSize = "cbs" + tag;
        row.call.askSize = "cas" + tag;
        row.call.lastPrice = "clast" + tag;
        // Only this colour and the put's low colour are set, so the other cells have to fall back
        // to the default.
        row.call.lastColor = QColor(Qt::red);
        row.put.bidSize = "pbs" + tag;
        row.put.askSize = "pas" + tag;
        row.put.lowColor = QColor(Qt::green);
        map.insert(i, row);
    }
    return map;
}

QList<QString> titles(int n)
{
    QList<QString> list;
    for (int i = 0; i < n; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

TEST(QuotOptionModel, SameSizeUpdatesInPlaceOtherSizesReset)
{
    QuotOptionModel model(nullptr, QuotOptionModel::Call);
    model.setHeaderList(titles(16));
    QTableView view;
    view.setModel(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.updateData(chain(20));
    // Going from no rows to 20 changes the size, hence the one reset.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 20);

    // A reset would drop the selection, so a row still selected shows that the second answer went
    // in place.
    view.selectRow(7);
    changes.clear();
    model.updateData(chain(20, 5, "b"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(7, {}));
    // Column 2 of the calls is the ask size, now with the second answer's tag.
    EXPECT_EQ(model.index(3, 2).data().toString(), QStringLiteral("casb"));
    // One notice for the run of 20 rows, all columns, not one per cell.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changes.at(0).at(1).toModelIndex(), model.index(19, 15));

    model.updateData(chain(21));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 21);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(QuotOptionModel, GapsInAnAnswerGiveOneNoticePerRunAndNewRowNumbersReset)
{
    QuotOptionModel model(nullptr, QuotOptionModel::Put);
    model.setHeaderList(titles(16));
    QMap<int, OptionQuotRow> gapped = chain(10);
    // Keys 0-3 and 5-9 stay: nine entries, so nine rows, though the last key is 9.
    gapped.remove(4);
    model.updateData(gapped);
    ASSERT_EQ(model.rowCount(), 9);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.updateData(gapped);
    // Rows 0-3 and 5-8 in two notices (row 9 lies past the nine rows).
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex(), model.index(3, 15));
    EXPECT_EQ(changes.at(1).at(0).toModelIndex(), model.index(5, 0));
    EXPECT_EQ(resets.count(), 0);

    // As many rows but one number new: the row count grows, so a reset.
    QMap<int, OptionQuotRow> moved = gapped;
    moved.remove(9);
    moved.insert(4, chain(10).value(4));
    model.updateData(moved);
    EXPECT_EQ(resets.count(), 1);
    // The nine keys held and the new 4 are joined, which makes 0 to 9, although the answer itself
    // ends at 8.
    EXPECT_EQ(model.rowCount(), 10);
}

TEST(QuotOptionModel, ColumnsAreMirroredAndTintedAroundThePriceRow)
{
    QuotOptionModel call(nullptr, QuotOptionModel::Call);
    QuotOptionModel strike(nullptr, QuotOptionModel::Strike);
    QuotOptionModel put(nullptr, QuotOptionModel::Put);
    for (QuotOptionModel* m : {&call, &strike, &put}) {
        m->setHeaderList(titles(m == &strike ? 1 : 16));
        m->updateData(chain(10, 5));
    }
    struct Case
    {
        QuotOptionModel* model;
        int row, column;
        QString text, tip, background;
        int align;
    };
    // Column 2 is the ask size for calls and the bid size for puts, column 5 the other way round.
    // Price row 5 still has the tint of the lower strikes; the change comes at row 6. Alignment
    // 130 is right (2) plus vertically centred (128), 132 is centred both ways (4 + 128).
    const Case cases[] = {
        {&call, 0, 2, "casa", "HSI24000L6", "#28ff8f8f", 130},
        {&call, 5, 5, "cbsa", "HSI25000L6", "#28ff8f8f", 130},
        {&call, 6, 2, "casa", "HSI25200L6", "#289bd3ff", 130},
        {&put, 5, 2, "pbsa", "HSI25000X6", "#289bd3ff", 130},
        {&put, 6, 5, "pasa", "HSI25200X6", "#2845ffc5", 130},
        {&strike, 9, 0, "25800", "", "#28ffe9bd", 132},
    };
    for (const Case& c : cases) {
        const QModelIndex i = c.model->index(c.row, c.column);
        EXPECT_EQ(i.data().toString(), c.text) << c.row << "," << c.column;
        EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), c.tip);
        // HexArgb puts the alpha first: the tints are drawn at 28 hex, 40 of 255, over the
        // background.
        EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>().name(QColor::HexArgb), c.background);
        EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt(), c.align);
        EXPECT_FALSE(c.model->flags(i) & Qt::ItemIsEditable);
    }
    EXPECT_EQ(call.index(0, 10).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(put.index(0, 11).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));
    // The put's last price was given no colour, so the text takes the model's default.
    EXPECT_EQ(put.index(0, 10).data(Qt::ForegroundRole).value<QColor>(), put.defaultTextColor());
    EXPECT_FALSE(call.headerData(16, Qt::Horizontal).isValid());
    EXPECT_FALSE(call.headerData(0, Qt::Vertical).isValid());
}

TEST(QuotOptionModel, LookupsOutsideTheRowsGiveEmptyValues)
{
    QuotOptionModel model(nullptr, QuotOptionModel::Call);
    model.setHeaderList(titles(16));
    model.updateData(chain(4));
    // Kind 0 is the call, 2 the put; 1, the strike, is no option. Rows run from 0 to 3, so -1 and
    // 4 lie just outside.
    for (const auto& [row, kind] : {std::pair{-1, 0}, {4, 0}, {0, 1}, {4, 2}}) {
        const OptionQuotItem item = model.getOptionItem(row, kind);
        EXPECT_TRUE(item.bidSize.isEmpty() && item.askSize.isEmpty()) << row << "," << kind;
        EXPECT_TRUE(model.getOptionSymbol(row, kind).isEmpty());
    }
    // A call model holds the puts too, so either side can be looked up from it.
    EXPECT_EQ(model.getOptionItem(0, 2).bidSize, QStringLiteral("pbsa"));
    EXPECT_EQ(model.getStrikeText(3), QStringLiteral("24600"));
    EXPECT_TRUE(model.getStrikeText(4).isEmpty());
}

TEST(QuotOptionModel, ThemeChangeRepaintsTextColourWithoutReset)
{
    // The theme is shared by the process and is put back at the end.
    const int before = UiData::instance()->getThemesType();
    QuotOptionModel model(nullptr, QuotOptionModel::Put);
    model.setHeaderList(titles(16));
    model.updateData(chain(3));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    UiData::instance()->setThemes(BaseConfig::Themes_White);
    model.refreshThemeColors();
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor("#121C32"));
    UiData::instance()->setThemes(BaseConfig::Themes_Dark);
    model.refreshThemeColors();
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor("#FFFFFF"));
    EXPECT_EQ(resets.count(), 0);
    // One notice per refresh, naming only the text colour, so the views need not fetch the rest
    // again.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(2).value<QList<int>>(), QList<int>{Qt::ForegroundRole});
    UiData::instance()->setThemes(before);
}
