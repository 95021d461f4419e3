// The two row models of the quote lists, the futures list model and the
// stock list model, held to the same rules: the row count resets only on a
// change and keeps the cache, delivered rows signal cell by cell, rows not
// yet delivered answer only their alignment (and, for stocks, the default
// colours), colours live only in their columns.
#include <QSignalSpy>
#include <functional>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "QuoteBaseModel.h"
#include "QuoteDisplayModle.h"
#include "QuotePagesTestSupport.h"
#include "UiMarketDataManage.h"

using namespace pagestest;

namespace {

// One interface over both models for the shared cases.
struct ModelUnderTest
{
    const char* name;
    // The new model is a child of Fixture::owner, so no test deletes it and it lives as long as
    // the fixture.
    std::function<QAbstractItemModel*()> make;
    std::function<void(QAbstractItemModel*, int)> setCount;
    std::function<void(QAbstractItemModel*, int, int)> deliver; // rows first..end-1
    int columns;
    QVariant seqOfFirstRow;
    // The price column has to stay first: the redelivery test takes first() as the cell whose
    // price it changes.
    QList<int> colouredColumns;
    // An invalid QVariant here means that the model names no colour. The cell test also branches
    // on isValid() to choose what uncoloured cells of a delivered row should answer.
    QVariant undeliveredBackground;
    QVariant undeliveredForeground;
    // Row `row` again, its price text and background as given.
    std::function<void(QAbstractItemModel*, int, const QString&, const QColor&)> deliverPrice;
};

// Owns what the models under test need. Members are destroyed in reverse order, so owner goes
// first and takes its child models with it while the manager that the stock model points to still
// exists. Swapping the two would leave those models with a dangling pointer during destruction.
struct Fixture
{
    UiMarketDataManage manager;
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();

    // The make functions capture this, so the returned list must not outlive the fixture. The
    // expected colours are read during this call; a theme switch between this call and the checks
    // would make them stale.
    QList<ModelUnderTest> models()
    {
        const QColor base = UiData::instance()->getThemeColor(0);
        const QColor neutral(UiData::instance()->getThemesType() == 3 ? "#121C32" : "#FFFFFF");
        return {
            {"futures",
             [this] {
                 auto* m = new CQuoteDisplayModle(owner.get());
                 QStringList titles;
                 for (int i = 0; i < 21; ++i)
                     titles << QString::number(i);
                 // The caller supplies the futures titles, 21 of them to match the column count
                 // this case expects.
                 m->setHeaderList(titles);
                 // The cell test expects column 1 to be left aligned in both models. The futures
                 // model is told so here, while the stock case makes no such call.
                 m->setColumnAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
                 return m;
             },
             [](QAbstractItemModel* m, int n) { static_cast<CQuoteDisplayModle*>(m)->setRowCount(n); },
             [](QAbstractItemModel* m, int a, int b) { static_cast<CQuoteDisplayModle*>(m)->updateRows(futuresRows(a, b)); },
             21,
             QVariant(QStringLiteral("1")),
             {3, 4, 5, 7, 9, 11, 12, 13},
             QVariant(),
             QVariant(),
             [](QAbstractItemModel* m, int row, const QString& price, const QColor& background) {
                 // Builds the row deliver() would bring for this number, for example HSI3 for row
                 // 3, so that price and background are all that can differ. Another differing
                 // field would add signals and break the count of one in the redelivery test.
                 QuoteDisplayData d = futuresRow(row, QStringLiteral("HSI") + QString::number(row));
                 d.price = price;
                 d.priceBackground = background;
                 static_cast<CQuoteDisplayModle*>(m)->updateRows({{row, d}});
             }},
            {"stocks",
             [this] {
                 auto* m = new CHKSockModle(owner.get(), &manager);
                 m->setMarketId(1);
                 return m;
             },
             [](QAbstractItemModel* m, int n) { static_cast<CHKSockModle*>(m)->updateSecuritiesQuoteListRow(n); },
             [](QAbstractItemModel* m, int a, int b) { static_cast<CHKSockModle*>(m)->updateSecuritiesQuoteList(stockRows(a, b)); },
             23,
             QVariant(1),
             {3, 4, 5, 6, 7, 12, 14, 15},
             QVariant(base),
             QVariant(neutral),
             [](QAbstractItemModel* m, int row, const QString& price, const QColor& background) {
                 // The range is half open, so row to row + 1 yields a single entry, and first()
                 // takes its value.
                 SecuritiesDisplayData d = stockRows(row, row + 1).first();
                 d.price = price;
                 d.priceBackground = background;
                 static_cast<CHKSockModle*>(m)->updateSecuritiesQuoteList({{row, d}});
             }},
        };
    }
};

} // namespace

// Going from 0 to 40 resets once, 40 to 40 does not, and 40 to 30 brings the total to two. The
// rows delivered in between must still be readable after the later count changes.
TEST(RowModels, CountResetsOnlyOnChangeAndKeepsTheCache)
{
    Fixture f;
    for (const ModelUnderTest& t : f.models()) {
        SCOPED_TRACE(t.name);
        QAbstractItemModel* m = t.make();
        EXPECT_EQ(m->rowCount(), 0);
        EXPECT_EQ(m->columnCount(), t.columns);
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        t.setCount(m, 40);
        t.setCount(m, 40);
        EXPECT_EQ(resets.count(), 1);
        t.deliver(m, 0, 2);
        t.setCount(m, 30);
        EXPECT_EQ(resets.count(), 2);
        // The cache survives the reset: row 1 shows at once.
        EXPECT_FALSE(m->data(m->index(1, 1), Qt::DisplayRole).toString().isEmpty());
        // A cached row beyond the count is simply never asked for.
        t.deliver(m, 35, 36);
        // Row 35 came while the count was 30. With 36 it becomes the last valid row, and it must
        // show what was delivered earlier, since nothing is delivered again.
        t.setCount(m, 36);
        EXPECT_FALSE(m->data(m->index(35, 1), Qt::DisplayRole).toString().isEmpty());
    }
}

// Two rows give 42 signals for the futures and 46 for the stocks, one per cell rather than one per
// range, and no reset.
TEST(RowModels, DeliveredRowsSignalEveryCellWithDisplayAndEditRoles)
{
    Fixture f;
    for (const ModelUnderTest& t : f.models()) {
        SCOPED_TRACE(t.name);
        QAbstractItemModel* m = t.make();
        t.setCount(m, 10);
        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        t.deliver(m, 2, 4);
        ASSERT_EQ(changed.count(), 2 * t.columns);
        EXPECT_EQ(resets.count(), 0);
        for (int i = 0; i < changed.count(); ++i) {
            const QModelIndex a = changed.at(i).at(0).value<QModelIndex>();
            const QModelIndex b = changed.at(i).at(1).value<QModelIndex>();
            // The arguments of dataChanged are top left, bottom right and roles; equal corners
            // mean that the signal covers a single cell.
            EXPECT_EQ(a, b);
            // Signals come row by row, left to right. With 21 columns, signal 20 is row 2, column
            // 20, and signal 21 is row 3, column 0.
            EXPECT_EQ(a.row(), 2 + i / t.columns);
            EXPECT_EQ(a.column(), i % t.columns);
            // The outer parentheses are needed: the preprocessor would otherwise split the macro
            // argument at the comma inside the braces.
            EXPECT_EQ(changed.at(i).at(2).value<QList<int>>(), (QList<int>{Qt::DisplayRole, Qt::EditRole}));
        }
    }
}

TEST(RowModels, ARedeliveredRowSignalsOnlyTheCellsThatChanged)
{
    // The lists poll their window four times a second: a row that comes
    // back as it was repaints nothing, a new price only its cell.
    Fixture f;
    for (const ModelUnderTest& t : f.models()) {
        SCOPED_TRACE(t.name);
        QAbstractItemModel* m = t.make();
        t.setCount(m, 10);
        t.deliver(m, 2, 4);
        // Created after the first delivery, so the signals that filled the cache are not counted.
        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        t.deliver(m, 2, 4);
        EXPECT_EQ(changed.count(), 0);
        const int priceColumn = t.colouredColumns.first();
        const QString price = m->data(m->index(3, priceColumn)).toString();
        const QColor flash = m->data(m->index(3, priceColumn), Qt::BackgroundRole).value<QColor>();
        // The order matters, because each case is compared with what the one before left in the
        // cache. The first changes the text alone, the second the background alone, and the third
        // both at once, which must still give one signal because it is one cell.
        const struct
        {
            const char* name;
            QString price;
            QColor background;
        } cases[] = {{"new price", price + QStringLiteral("5"), flash},
                     {"flash fades", price + QStringLiteral("5"), QColor(QStringLiteral("#202030"))},
                     {"back as it was", price, flash}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            changed.clear();
            t.deliverPrice(m, 3, c.price, c.background);
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), m->index(3, priceColumn));
            EXPECT_EQ(m->data(m->index(3, priceColumn)).toString(), c.price);
            changed.clear();
            // The same row once more must be silent, which shows that the cache took over both the
            // new text and the new background.
            t.deliverPrice(m, 3, c.price, c.background);
            EXPECT_EQ(changed.count(), 0);
        }
    }
}

// Row 0 is delivered and row 5 is not, within a count of 10, so both indexes are valid and differ
// only in whether the cache holds data for them.
TEST(RowModels, CellsOfDeliveredAndUndeliveredRows)
{
    Fixture f;
    for (const ModelUnderTest& t : f.models()) {
        SCOPED_TRACE(t.name);
        QAbstractItemModel* m = t.make();
        t.setCount(m, 10);
        t.deliver(m, 0, 1);
        // Row 5 is inside the count but not delivered.
        const QModelIndex missing = m->index(5, 3);
        EXPECT_EQ(m->data(missing, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(m->data(m->index(5, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        EXPECT_FALSE(m->data(missing, Qt::DisplayRole).isValid());
        EXPECT_FALSE(m->data(m->index(5, 1), Qt::DisplayRole).isValid()) << "an undelivered symbol is empty, not \"--\"";
        EXPECT_EQ(m->data(missing, Qt::BackgroundRole), t.undeliveredBackground);
        EXPECT_EQ(m->data(missing, Qt::ForegroundRole), t.undeliveredForeground);
        EXPECT_FALSE(m->data(missing, Qt::ToolTipRole).isValid());

        // Seq: text for futures, a number for stocks.
        EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole), t.seqOfFirstRow);
        for (int column = 0; column < t.columns; ++column) {
            SCOPED_TRACE(column);
            const QVariant fore = m->data(m->index(0, column), Qt::ForegroundRole);
            const QVariant back = m->data(m->index(0, column), Qt::BackgroundRole);
            // The order of the branches matters. Column 4 is listed as coloured in both models,
            // but the fixture rows leave it unset, so it falls through: to the theme colours for
            // stocks, to invalid values for futures.
            if (t.colouredColumns.contains(column) && column == 3) {
                // Only the price column of the fixture rows is coloured.
                EXPECT_EQ(fore.value<QColor>(), QColor("#18B894"));
                EXPECT_EQ(back.value<QColor>(), QColor("#E24C65"));
            } else if (t.undeliveredBackground.isValid()) {
                EXPECT_EQ(back, t.undeliveredBackground);
                EXPECT_EQ(fore, t.undeliveredForeground);
            } else {
                // Uncoloured columns, and coloured ones the data side left
                // unset, paint with the view's defaults (never black).
                EXPECT_FALSE(fore.isValid());
                EXPECT_FALSE(back.isValid());
            }
        }
        // A header view reads this role to choose the direction of the first sort on a column, so
        // the first click sorts downwards.
        EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::InitialSortOrderRole).toInt(), int(Qt::DescendingOrder));
        EXPECT_FALSE(m->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    }
}

// The counts are read straight after setThemes() without running the event loop, so the model has
// to react within the call.
TEST(RowModels, ThemeSwitchRepaintsTheCachedFlashBackgrounds)
{
    ThemeScope dark(0);
    CQuoteDisplayModle model;
    model.setHeaderList(QStringList(21, QStringLiteral("t")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    UiData::instance()->setThemes(3);
    EXPECT_EQ(changed.count(), 0) << "an empty cache signals nothing";
    model.setRowCount(5);
    model.updateRows(futuresRows(0, 2));
    // Drops the signals of the delivery above, leaving those of the theme switch to be counted.
    changed.clear();
    UiData::instance()->setThemes(0);
    // Two cached rows times eight coloured columns make 16. The three rows inside the count but
    // without data add nothing.
    ASSERT_EQ(changed.count(), 2 * 8);
    for (const QList<QVariant>& args : changed)
        EXPECT_EQ(args.at(2).value<QList<int>>(), QList<int>{Qt::BackgroundRole});
    // Read after the switch back, so it is the colour of the theme now in force.
    const QColor base = UiData::instance()->getThemeColor(0);
    for (int column : CQuoteDisplayModle::colouredColumns()) {
        // This includes price column 3, whose delivered background was a flash colour: the switch
        // replaces it with the base colour.
        EXPECT_EQ(model.data(model.index(1, column), Qt::BackgroundRole).value<QColor>(), base);
    }
    EXPECT_EQ(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor("#18B894"))
        << "text colours wait for the next rows";
}

// The stock row is filled by meaning; the table maps each field number to
// that meaning both ways.
TEST(RowModels, SecuritiesFieldsShowWhatTheDataSideMeant)
{
    UiMarketDataManage manager;
    // Declared after the manager, so the model is destroyed before the object it points to.
    CHKSockModle model(nullptr, &manager);
    // Turnover, price to book and volume ratio are left unset on purpose; the table below expects
    // "--" for them.
    SecuritiesDisplayData row;
    row.symbol = "00700";
    row.name = "TENCENT";
    row.bid = "377.2";
    row.bidVolume = "12000";
    row.ask = "377.4";
    row.askVolume = "8000";
    row.volume = "1.2M";
    row.previousClose = "370";
    model.updateSecuritiesQuoteListRow(1);
    model.updateSecuritiesQuoteList({{0, row}});
    const struct
    {
        int field;
        const char* caption;
        const char* text;
    } cases[] = {
        {SecuritiesQuoteField::Symbol, "Symbol", "00700"},   {SecuritiesQuoteField::Name, "Name", "TENCENT"},
        {SecuritiesQuoteField::BidPrice, "Bid Price", "377.2"}, {SecuritiesQuoteField::BidVol, "Bid Vol", "12000"},
        {SecuritiesQuoteField::AskPrice, "Ask Price", "377.4"}, {SecuritiesQuoteField::AskVol, "Ask Vol", "8000"},
        {SecuritiesQuoteField::Volume, "Volume", "1.2M"},     {SecuritiesQuoteField::PreClose, "PreClose", "370"},
        {SecuritiesQuoteField::Turnover, "Turnover", "--"},   {SecuritiesQuoteField::PriceToBook, "P/B", "--"},
        {SecuritiesQuoteField::VolumeRatio, "Volumn %", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const int column = model.columnOfField(c.field);
        // Stops the test at -1, since the lookups below need a real column.
        ASSERT_GE(column, 0);
        EXPECT_EQ(model.fieldOfColumn(column), c.field);
        // In the language installed (the English catalogue spells
        // "Volumn %" right).
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QCoreApplication::translate("CHKSockModle", c.caption));
        EXPECT_EQ(model.data(model.index(0, column), Qt::DisplayRole).toString(), QLatin1String(c.text));
    }
    // Fields without a column.
    for (int field : {4, 15, 16, 17, 19, 20, 21, 22, 31})
        EXPECT_EQ(model.columnOfField(field), -1) << field;
    // The stock columns run from 0 to 22, so 23 is the first number past the end.
    EXPECT_EQ(model.fieldOfColumn(23), -1);
}
