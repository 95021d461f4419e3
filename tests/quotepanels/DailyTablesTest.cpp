// The six daily statistics tables in both layouts: labels, keys, colours,
// the basis label, clearing and language switches.
#include "DailyTables.h"
#include "LoginDataManager.h"
#include "PanelsTestSupport.h"
#include "QuotViewBase.h"

#include <QGridLayout>
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Every text key answers "v<key>", every colour key a colour of its own.
QMap<int, QVariant> fullMap()
{
    // The rows of a test record: keys 0 to 43 carry text and 44 to 48 carry colours, which are the
    // second keys in the cell specs below.
    QMap<int, QVariant> values;
    for (int key = 0; key <= 43; ++key)
        values.insert(key, QStringLiteral("v%1").arg(key));
    // The futures specs expect the label "Premium", which takes a number above zero, so this
    // replaces the text "v10".
    values.insert(10, QStringLiteral("7"));
    // Red runs from 40 for key 44 to 80 for key 48 while green and blue stay fixed, so a cell that
    // took a neighbour's colour fails the rgb check.
    for (int key = 44; key <= 48; ++key)
        values.insert(key, QColor(10 * (key - 40), 100, 200));
    return values;
}

// Mirrors fullMap() as the cells display it. The texts agree except for key 20, the lot size, to
// which the table adds its unit. A changed value in fullMap() needs the same change here.
QString expectedValue(int key)
{
    if (key == 10)
        return QStringLiteral("7");
    if (key == 20)
        return QStringLiteral("v20 shares");
    return QStringLiteral("v%1").arg(key);
}

// One table class in one layout, with its expected cells packed into a string that the first test
// unpacks.
struct TableCase
{
    const char* name;
    // Makes the table without a parent, so whoever calls this owns the result and has to delete
    // it; the tests put it straight into a unique_ptr.
    std::function<CDailyTableBase*(int)> make;
    // 0 lays the cells out three to a row, 1 puts them in a single column.
    int layout;
    // "label:key" (":key/colourKey" for coloured cells), in cell order.
    const char* cells;
};

const QList<TableCase>& tableCases()
{
    // Cells are separated by spaces, so a space inside a label is written as an underscore:
    // "Lot_Size:20" is the label "Lot Size" with key 20. A slash in a label does no harm, because
    // the spec is split at the colon first: "P/B:19" gives "P/B" and 19. A colon in a label would
    // break the parsing.
    static const QList<TableCase> cases{
        {"stock grid", [](int l) { return new CDailyTableWidget(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Volume:4 Low:2/46 PreClose:3 Turnover:5 AvgPrice:12/48 P/B:19 Volumn%:17 "
         "Amplitude:14 TOR:13 Bid/Ask%:16 52wk_High:21 52wk_Low:22 Lot_Size:20"},
        {"stock column", [](int l) { return new CDailyTableWidget(nullptr, l); }, 1,
         "High:0/44 Low:2/46 Open:1/45 PreClose:3 Volume:4 Turnover:5 Amplitude:14 AvgPrice:12/48 Lot_Size:20"},
        {"futures grid", [](int l) { return new CFutureDailyTableWidget(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Volume:4 Low:2/46 PreClose:3 OpenInterest:7 LTD:8 PreSettle:6 Increase:9 "
         "Premium:10/47"},
        {"futures column", [](int l) { return new CFutureDailyTableWidget(nullptr, l); }, 1,
         "High:0/44 Low:2/46 Open:1/45 PreClose:3 PreSettle:6 Volume:4 OpenInterest:7 Increase:9 "
         "Expiration_Date:32 LTD:8 ContractSize:11 Premium:10/47"},
        {"index grid", [](int l) { return new CIndexDailyTableWidget(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Turnover:5 Low:2/46 PreClose:3 Amplitude:14"},
        {"index column", [](int l) { return new CIndexDailyTableWidget(nullptr, l); }, 1,
         "High:0/44 Open:1/45 Turnover:5 Low:2/46 PreClose:3 Amplitude:14"},
        {"warrant grid", [](int l) { return new CWarrantDailyQuotView(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Volume:4 Low:2/46 PreClose:3 Turnover:5 Premium:27 Strike:28 BEP:29 "
         "Eff.Gearing:30 Outstanding:31 LTD:8 Gearing:33 Outstanding%:34 Exp.date:32 Right%:35 Delta:36 IV:37 "
         "Lot_Size:20 Sensitivity:38"},
        {"warrant column", [](int l) { return new CWarrantDailyQuotView(nullptr, l); }, 1,
         "High:0/44 Low:2/46 Open:1/45 PreClose:3 Volume:4 Turnover:5 Strike:28 Premium:27 Eff.Gearing:30 IV:37 "
         "Outstanding%:34 Delta:36 Right%:35 LTD:8 Lot_Size:20"},
        {"inline warrant grid", [](int l) { return new CInlineWarrantDailyQuotView(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Volume:4 Low:2/46 PreClose:3 Turnover:5 UpperLimit:42 LowerLimit:43 Premium:27 "
         "Eff.Gearing:30 Outstanding:31 LTD:8 Gearing:33 Outstanding%:34 Exp.date:32 Right%:35 Delta:36 IV:37 "
         "Lot_Size:20"},
        {"inline warrant column", [](int l) { return new CInlineWarrantDailyQuotView(nullptr, l); }, 1,
         "High:0/44 Low:2/46 Open:1/45 PreClose:3 Volume:4 Turnover:5 UpperLimit:42 LowerLimit:43 Premium:27 "
         "Outstanding%:34 Delta:36 IV:37 Right%:35 LTD:8 Lot_Size:20"},
        {"bull/bear grid", [](int l) { return new CBBCDailyQuotView(nullptr, l); }, 0,
         "High:0/44 Open:1/45 Volume:4 Low:2/46 PreClose:3 Turnover:5 Premium:27 Strike:28 BEP:29 Moneyness:39 "
         "Outstanding:31 LTD:8 Leverage:33 Outstanding%:34 Exp.date:32 Right%:35 CallPrice:40 To_CallPrice:41 "
         "Lot_Size:20 Sensitivity:38"},
        {"bull/bear column", [](int l) { return new CBBCDailyQuotView(nullptr, l); }, 1,
         "High:0/44 Low:2/46 Open:1/45 PreClose:3 Volume:4 Turnover:5 Premium:27 Strike:28 LTD:8 Leverage:33 "
         "Outstanding%:34 Right%:35 CallPrice:40 Lot_Size:20"},
    };
    return cases;
}

} // namespace

TEST(DailyTables, EveryClassAndLayoutShowsItsLabelsAndKeys)
{
    for (const TableCase& c : tableCases()) {
        std::unique_ptr<CDailyTableBase> table(c.make(c.layout));
        const QStringList specs = QString::fromLatin1(c.cells).split(QLatin1Char(' '));
        // Stops the test on a wrong cell count, as the loop below indexes cells() by the position
        // in the specs.
        ASSERT_EQ(table->cells().size(), specs.size()) << c.name;
        table->setData(fullMap());
        for (int i = 0; i < specs.size(); ++i) {
            // "High:0/44" splits into the label "High" and the keys "0/44", then into text key 0
            // and colour key 44. "Volume:4" leaves one key, which marks a cell without a colour.
            const QStringList parts = specs.at(i).split(QLatin1Char(':'));
            const QString label = QString(parts.at(0)).replace(QLatin1Char('_'), QLatin1Char(' '));
            const QStringList keys = parts.at(1).split(QLatin1Char('/'));
            const int key = keys.at(0).toInt();
            CDailyTableCellWidget* cell = table->cells().at(i);
            EXPECT_EQ(cell->describeLabel()->text(), label) << c.name << " cell " << i;
            EXPECT_EQ(cell->valueLabel()->text(), expectedValue(key)) << c.name << " cell " << i;
            // The full map holds all the colours, so this also catches a cell that takes a colour
            // it has no key for.
            EXPECT_EQ(cell->colourSet(), keys.size() == 2) << c.name << " cell " << i;
            if (keys.size() == 2) {
                // For colour key 44 the sheet must contain "rgb(40, 100, 200)".
                const QColor colour = fullMap().value(keys.at(1).toInt()).value<QColor>();
                EXPECT_TRUE(cell->valueLabel()->styleSheet().contains(
                    QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue())))
                    << c.name << " cell " << i;
            }
            // The start values are no valid position, so a cell that is not in the grid at all
            // fails the row check instead of passing as row 0.
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            table->grid()->getItemPosition(table->grid()->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
            // Cell 4 is expected at row 1, column 1 in the grid (4 / 3 and 4 % 3), and at row 4,
            // column 0 in the single column.
            EXPECT_EQ(row, c.layout == 0 ? i / 3 : i) << c.name;
            EXPECT_EQ(column, c.layout == 0 ? i % 3 : 0) << c.name;
            // Values are right-aligned in the column layout and not in the grid.
            EXPECT_EQ(bool(cell->valueLabel()->alignment() & Qt::AlignRight), c.layout != 0) << c.name;
            EXPECT_EQ(cell->describeLabel()->objectName(), QStringLiteral("describeLabel"));
            EXPECT_EQ(cell->valueLabel()->objectName(), QStringLiteral("valeLabel"));
        }
    }
}

TEST(DailyTables, ClassBySecurityType)
{
    // Types 2 and 3 share the futures table, and 6 gets the same table as 1. The rest have a class
    // of their own.
    const QList<std::pair<int, const char*>> types{{1, "CDailyTableWidget"},          {2, "CFutureDailyTableWidget"},
                                                   {3, "CFutureDailyTableWidget"},    {4, "CWarrantDailyQuotView"},
                                                   {8, "CInlineWarrantDailyQuotView"}, {9, "CBBCDailyQuotView"},
                                                   {10, "CIndexDailyTableWidget"},    {6, "CDailyTableWidget"}};
    for (const auto& t : types) {
        std::unique_ptr<CDailyTableBase> table(createDailyTableForType(t.first, nullptr, 1));
        // The meta object gives the name of the nearest class with Q_OBJECT, so a table class that
        // lacks the macro would report its base class here.
        EXPECT_STREQ(table->metaObject()->className(), t.second) << t.first;
    }
}

TEST(DailyTables, BasisLabelFollowsTheNumber)
{
    // A number above zero reads "Premium"; zero, a negative number and a text that is no number
    // read "Discount". The last case is above zero by 1e-10 and still counts as zero, so the
    // comparison has a tolerance.
    const QList<std::pair<const char*, const char*>> cases{
        {"-12", "Discount"}, {"7", "Premium"}, {"0", "Discount"}, {"--", "Discount"}, {"35.6", "Premium"},
        {"0.0000000001", "Discount"}};
    CFutureDailyTableWidget table(nullptr, 1);
    // The basis cell comes last in both futures layouts, as their specs in tableCases() show.
    CDailyTableCellWidget* basis = table.cells().last();
    // One table runs through all the cases, so the label has to switch in both directions and not
    // just leave its first state.
    for (const auto& c : cases) {
        table.setData({{10, QString::fromLatin1(c.first)}});
        EXPECT_EQ(basis->describeLabel()->text(), QString::fromLatin1(c.second)) << c.first;
        EXPECT_EQ(basis->valueLabel()->text(), QString::fromLatin1(c.first));
    }
    // A language switch puts the label back until the next record.
    table.setData({{10, QStringLiteral("7")}});
    // The last case above left "Discount" showing, so the record with "7" first brings up
    // "Premium"; without it the check after the signal would pass even if nothing were reset.
    emit CLoginDataManager::instance()->updateLanguageSignal(2);
    EXPECT_EQ(basis->describeLabel()->text(), QStringLiteral("Discount"));
}

TEST(DailyTables, MissingKeysColoursAndClearing)
{
    // A stock record in one column: the lot size with " shares", "--" too.
    CDailyTableWidget stock(nullptr, 1);
    stock.setData({{20, QStringLiteral("--")}});
    EXPECT_EQ(stock.cells().last()->valueLabel()->text(), QStringLiteral("-- shares"));
    // An options record in the futures table: no contract size, no expiry.
    CFutureDailyTableWidget options(nullptr, 1);
    options.setData({{0, QStringLiteral("1.5")}, {10, QStringLiteral("--")}});
    // In the column layout cell 8 is the expiration date (key 32) and cell 10 the contract size
    // (key 11). A cell whose key never came stays empty; "--" appears when the record says so, as
    // in cell 11, or after clearData().
    EXPECT_TRUE(options.cells().at(8)->valueLabel()->text().isEmpty());
    EXPECT_TRUE(options.cells().at(10)->valueLabel()->text().isEmpty());
    EXPECT_EQ(options.cells().at(11)->valueLabel()->text(), QStringLiteral("--"));
    // A later map without a key keeps the cell's text; an empty map changes nothing.
    options.setData({{2, QStringLiteral("1.1")}});
    // Key 2 belongs to cell 1, the low, so the high in cell 0 must still show the text of the
    // first record.
    EXPECT_EQ(options.cells().at(0)->valueLabel()->text(), QStringLiteral("1.5"));
    options.setData({});
    EXPECT_EQ(options.cells().at(1)->valueLabel()->text(), QStringLiteral("1.1"));

    // The neutral colour depends on the theme: dark on theme 3, white on 0 and 1.
    for (int theme : {3, 0, 1}) {
        panelstest::ThemeScope scope(theme);
        CIndexDailyTableWidget index(nullptr, 0);
        const QColor neutral(theme == 3 ? QStringLiteral("#121C32") : QStringLiteral("#FFFFFF"));
        // The high gets the neutral colour itself, which still counts as a colour set, while the
        // open gets an invalid one.
        index.setData({{0, QStringLiteral("10")}, {44, neutral}, {45, QColor()}});
        CDailyTableCellWidget* high = index.cells().at(0);
        CDailyTableCellWidget* open = index.cells().at(1);
        EXPECT_TRUE(high->colourSet());
        // An invalid colour changes nothing (it would paint black on dark).
        EXPECT_FALSE(open->colourSet());
        EXPECT_TRUE(open->valueLabel()->styleSheet().isEmpty());
        // Makes the high red first, so the check after clearing sees a real change back to
        // neutral.
        index.setData({{44, QColor(QStringLiteral("#E24C65"))}});
        index.clearData();
        EXPECT_EQ(high->valueLabel()->styleSheet(), priceColorStyleSheet(neutral)) << theme;
        EXPECT_FALSE(high->colourSet());
        // The open cell never took a colour, so clearing must not give it a sheet either.
        EXPECT_TRUE(open->valueLabel()->styleSheet().isEmpty());
        for (CDailyTableCellWidget* cell : index.cells())
            EXPECT_EQ(cell->valueLabel()->text(), QStringLiteral("--"));
    }
}

TEST(DailyTables, AnUnchangedColourIsNotStyledAgain)
{
    // The views poll four times a second: a sheet set again re-resolves the
    // label's style and lays the cell out anew, though nothing changed.
    CFutureDailyTableWidget table(nullptr, 0);
    // Shown, so polished: a hidden label's new sheet waits for its polish.
    table.show();
    // The counters are attached after show(), so style changes from the first polish are not
    // counted. Each one watches the value label of the cell with the same index.
    std::vector<std::unique_ptr<testui::EventCounter>> styles;
    for (CDailyTableCellWidget* cell : table.cells())
        styles.push_back(std::make_unique<testui::EventCounter>(cell->valueLabel(), QEvent::StyleChange));
    const QMap<int, QVariant> values = fullMap();
    // Three equal records must give one style change per coloured cell, from the first of them,
    // and none for the others.
    for (int i = 0; i < 3; ++i)
        table.setData(values);
    const QList<int> coloured{0, 1, 3, 9}; // High, Open, Low, Premium in the grid
    for (int i = 0; i < table.cells().size(); ++i)
        EXPECT_EQ(styles.at(i)->count, coloured.contains(i) ? 1 : 0) << "cell " << i;
    // A new low colour restyles the low cell alone.
    QMap<int, QVariant> lower = values;
    // Key 46 is the low colour, shown by cell 3 in the grid. Its count goes to 2 while the other
    // coloured cells stay at 1.
    lower.insert(46, QColor(QStringLiteral("#E24C65")));
    table.setData(lower);
    for (int i = 0; i < table.cells().size(); ++i)
        EXPECT_EQ(styles.at(i)->count, coloured.contains(i) ? (i == 3 ? 2 : 1) : 0) << "cell " << i;
    EXPECT_EQ(table.cells().at(3)->valueLabel()->styleSheet(), priceColorStyleSheet(QColor(QStringLiteral("#E24C65"))));
    // Clearing goes back to the neutral colour once.
    table.clearData();
    // The second call finds the neutral colour already in place. The low cell therefore ends at 3:
    // first colour, new low colour, neutral.
    table.clearData();
    EXPECT_EQ(styles.at(3)->count, 3);
}

TEST(DailyTables, ServerTextsStayPlain)
{
    CDailyTableWidget table(nullptr, 0);
    // A text with markup must appear literally, tags included, and not as a bold 1.
    table.setData({{0, QStringLiteral("<b>1</b>")}});
    QLabel* value = table.cells().at(0)->valueLabel();
    EXPECT_EQ(value->textFormat(), Qt::PlainText);
    EXPECT_EQ(value->text(), QStringLiteral("<b>1</b>"));
    // Qt shows a tool tip as rich text when it looks like markup, so the label's plain format does
    // not cover it and the text has to be escaped there.
    EXPECT_FALSE(value->toolTip().contains(QStringLiteral("<b>")));
    EXPECT_TRUE(value->toolTip().contains(QStringLiteral("&lt;b&gt;1")));
}

TEST(DailyTables, ReviewGrabs)
{
    // Without a target directory in the environment there is nothing to draw for, and the test is
    // skipped.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        for (const TableCase& c : tableCases()) {
            // A positive and a negative basis, so that both labels of the futures tables get a
            // picture.
            for (const char* basis : {"35", "-12"}) {
                std::unique_ptr<CDailyTableBase> table(c.make(c.layout));
                QMap<int, QVariant> values = fullMap();
                values.insert(10, QString::fromLatin1(basis));
                // Replaces the made-up colours of the high and the low with a green and a red.
                values.insert(44, QColor(QStringLiteral("#18B894")));
                values.insert(46, QColor(QStringLiteral("#E24C65")));
                table->setData(values);
                table->resize(c.layout == 0 ? 420 : 180, table->sizeHint().height());
                QString name = QStringLiteral("daily_%1").arg(QString::fromLatin1(c.name)).replace(QLatin1Char(' '), QLatin1Char('_'));
                // "bull/bear" would otherwise put a path separator into the picture's name.
                name.replace(QLatin1Char('/'), QLatin1Char('_'));
                // Among the specs only the futures tables have key 10 with a colour. The other
                // tables look the same for both numbers, so they are drawn once, without a suffix,
                // and their "-12" round is skipped.
                if (QString::fromLatin1(c.cells).contains(QStringLiteral(":10/")))
                    name += basis[0] == '-' ? QStringLiteral("_discount") : QStringLiteral("_premium");
                else if (basis[0] == '-')
                    continue;
                panelstest::grab(table.get(), name, theme);
            }
        }
    }
}
