// The contract table: which rows a settlement kind shows, days to expiry,
// the maintenance-margin row, the trading periods wrapped to the value
// column, server texts shown as typed, the captions' theme colour and a
// language change without a new record.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

#include "ContractInfo.h"
#include "QuotePagesTestSupport.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeColumnTestSupport.h"
#include "UiData.h"

using namespace columntest;

namespace {

// The context must be the class name under which the captions are translated. Without a matching
// translation the source text comes back, which is why the language test also checks that the two
// differ.
QString tr(const char* text)
{
    return QCoreApplication::translate("CContractInfo", text);
}

// Reads the tooltip as Qt would render it: escaped text comes back as typed, while unescaped tags
// would disappear and fail the comparison.
QString tipText(const QTableWidget* t, int row)
{
    return QTextDocumentFragment::fromHtml(t->item(row, 1)->toolTip()).toPlainText();
}

// A column wide enough for two of these parts but not for three.
QString part(const QFontMetrics& fm, int width, QChar c)
{
    // Stops before the character that would pass the width, so the result is never wider than
    // asked, and is empty if not even one character fits.
    QString p;
    while (fm.horizontalAdvance(p + c) <= width)
        p += c;
    return p;
}

} // namespace

TEST(ContractInfo, RowsFollowTheSettlementKind)
{
    // Kind 2 is a delivered contract and kind 1 a cash-settled one. The first trading day is shown
    // for every delivered contract, even when blank, but for a cash contract only when there is a
    // date; the four delivery rows depend on the kind alone.
    struct Case
    {
        const char* name;
        int kind;
        QString firstTrading;
        bool row4;
        bool deliveryRows;
    } cases[] = {
        {"delivered", 2, QStringLiteral("2025-12-29"), true, true},
        {"delivered, no first trading day", 2, QString(), true, true},
        {"cash, no first trading day", 1, QString(), false, false},
        {"cash with a first trading day", 1, QStringLiteral("2025-06-02"), true, false},
    };
    // One table serves all the cases, so each fill must also undo the hiding done by the one
    // before. The check after the loop needs a delivered case to come before the cash ones.
    CContractInfo table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationDisplayData r = deliveredFuture();
        r.settlementKind = c.kind;
        r.firstTradeDate = c.firstTrading;
        table.setContractInfo(r);
        QTableWidget* t = table.table();
        EXPECT_EQ(!t->isRowHidden(CContractInfo::FirstTradingDayRow), c.row4);
        // Relies on the delivery and notice rows being consecutive in the enumeration.
        for (int row = CContractInfo::FirstDeliveryDayRow; row <= CContractInfo::LastNoticeDayRow; ++row)
            EXPECT_EQ(!t->isRowHidden(row), c.deliveryRows) << row;
        if (c.row4)
            EXPECT_EQ(table.valueText(CContractInfo::FirstTradingDayRow), c.firstTrading);
        if (c.deliveryRows) {
            EXPECT_EQ(table.valueText(CContractInfo::FirstDeliveryDayRow), "2026-12-01");
            EXPECT_EQ(table.valueText(CContractInfo::LastDeliveryDayRow), "2026-12-30");
            EXPECT_EQ(table.valueText(CContractInfo::FirstNoticeDayRow), "2026-11-27");
            EXPECT_EQ(table.valueText(CContractInfo::LastNoticeDayRow), "2026-12-28");
        }
        EXPECT_EQ(table.valueText(CContractInfo::ContractNameRow), "Gold Futures Dec 26");
        EXPECT_EQ(table.valueText(CContractInfo::UnderlyingRow), "GC");
        EXPECT_EQ(table.valueText(CContractInfo::ExchangeRow), "COMEX");
        EXPECT_EQ(table.valueText(CContractInfo::LastTradingDayRow), "2026-12-29");
        EXPECT_EQ(table.valueText(CContractInfo::ContractSizeRow), "100 troy ounces");
        EXPECT_EQ(table.valueText(CContractInfo::InitialMarginRow), "9500");
        EXPECT_EQ(tipText(t, CContractInfo::MinFluctuationRow), "0.10 per troy ounce");
    }
    // A cash contract after a delivered one hides the delivery rows and
    // leaves their old texts.
    EXPECT_EQ(table.valueText(CContractInfo::FirstNoticeDayRow), "2026-11-27");
}

TEST(ContractInfo, DaysToExpiryAndTheMaintenanceMarginRow)
{
    CContractInfo table;
    QTableWidget* t = table.table();
    // Before the first fill: every caption, empty values, all rows shown.
    ASSERT_EQ(t->rowCount(), 17);
    // Captions exist from construction on, with the same text as tooltip, and no cell can be
    // selected or edited.
    for (int row = 0; row < 17; ++row) {
        EXPECT_FALSE(table.captionText(row).isEmpty()) << row;
        EXPECT_EQ(t->item(row, 0)->toolTip(), table.captionText(row)) << row;
        EXPECT_EQ(t->item(row, 0)->flags(), Qt::NoItemFlags) << row;
        EXPECT_EQ(t->item(row, 1)->flags(), Qt::NoItemFlags) << row;
        EXPECT_TRUE(table.valueText(row).isEmpty()) << row;
        // This includes the maintenance-margin row, which is hidden only from the first fill on.
        EXPECT_FALSE(t->isRowHidden(row)) << row;
    }
    EXPECT_EQ(table.captionText(CContractInfo::FirstNoticeDayRow), "FND ");
    EXPECT_EQ(table.captionText(CContractInfo::MinFluctuationRow), "Minmum Fluctuation");
    EXPECT_EQ(table.objectName(), "CContractInfo");
    EXPECT_NE(table.findChild<QTableWidget*>("ContractTableWidget"), nullptr);
    EXPECT_TRUE(table.testAttribute(Qt::WA_StyledBackground));

    // Any negative count reads "Expired", while 0, the last day, is still a number. The order
    // makes the text change from word to number and back on the same table.
    const struct
    {
        qint64 days;
        const char* shown;
    } days[] = {{-1, "Expired"}, {0, "0"}, {-400, "Expired"}, {12, "12"}};
    QuotationDisplayData r = cashFuture();
    for (const auto& d : days) {
        r.daysToMaturity = d.days;
        table.setContractInfo(r);
        EXPECT_EQ(table.valueText(CContractInfo::ToExpiryRow), d.shown) << d.days;
        // Checked after every fill, as a new record must not bring the row back.
        EXPECT_TRUE(t->isRowHidden(CContractInfo::MaintenanceMarginRow));
    }
    // Clearing puts the dashes into hidden rows too, and leaves the maintenance-margin row hidden.
    table.clearData();
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(table.valueText(row), "--") << row;
    EXPECT_TRUE(t->isRowHidden(CContractInfo::MaintenanceMarginRow));
}

TEST(ContractInfo, TradingPeriodsWrapToTheValueColumn)
{
    CContractInfo table;
    table.resize(300, 600);
    table.show();
    QTableWidget* t = table.table();
    const QFontMetrics fm(t->font());
    // The value column gets its real width only once the shown table has been laid out, and every
    // text below is measured against that width.
    ASSERT_TRUE(testsupport::waitUntil([&] { return t->columnWidth(1) > 100; }));
    // With a column of 200, for example, each part gets at most (200 - 4) / 2 - 2 = 96 pixels, so
    // two take up to 192 of the 196 beside the padding and a third has no room.
    const int column = t->columnWidth(1);
    // Two parts and the padding fit; three do not.
    const QString p1 = part(fm, (column - 4) / 2 - 2, 'A');
    const QString p2 = part(fm, (column - 4) / 2 - 2, 'B');
    const QString p3 = part(fm, (column - 4) / 2 - 2, 'C');
    const QString periods = p1 + ',' + p2 + ',' + p3;
    // If the three parts fitted on one line, the first case would no longer test wrapping.
    ASSERT_GT(fm.horizontalAdvance(periods) + 4, column);

    // A text that fits stays untouched. Once it is wrapped, every part is followed by a comma, the
    // last one included, and a line break precedes a part that does not fit. A first part that is
    // too wide stands alone without an empty line above it, and a text of commas only has nothing
    // to wrap and comes back unchanged.
    struct Case
    {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"P1, P2 | P3", periods, p1 + "," + p2 + ",\n" + p3 + ","},
        {"fits", QStringLiteral("09:15-12:00"), QStringLiteral("09:15-12:00")},
        {"first part wider than the column", part(fm, column + 20, 'W') + ',' + p2,
         part(fm, column + 20, 'W') + ",\n" + p2 + ","},
        {"no parts", QString(column / 2, ','), QString(column / 2, ',')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationDisplayData r = deliveredFuture();
        r.tradingHours = c.text;
        table.setContractInfo(r);
        EXPECT_EQ(table.valueText(CContractInfo::TradePeriodRow), c.shown);
        // The tooltip keeps the server's text without the added breaks and commas.
        EXPECT_EQ(tipText(t, CContractInfo::TradePeriodRow), c.text);
        // The direct call with the table's font and current column width must give what the cell
        // shows, which ties the cell to exactly these measurements.
        EXPECT_EQ(CContractInfo::wrapTradePeriod(c.text, fm, t->columnWidth(1)), c.shown);
    }
}

// Qt takes a tooltip that looks like HTML for rich text, so the server's text has to be escaped
// there, while the name's cell text is expected exactly as it was sent.
TEST(ContractInfo, ServerTextsShowAsTyped)
{
    CContractInfo table;
    QuotationDisplayData r = deliveredFuture();
    r.name = QStringLiteral("<b>Gold</b>");
    r.minPriceFluctuation = QStringLiteral("<i>0.1</i> & up");
    // Unescaped, this would show as a line break followed by the time.
    r.tradingHours = QStringLiteral("<br>09:00");
    table.setContractInfo(r);
    QTableWidget* t = table.table();
    EXPECT_EQ(table.valueText(CContractInfo::ContractNameRow), "<b>Gold</b>");
    EXPECT_EQ(tipText(t, CContractInfo::MinFluctuationRow), "<i>0.1</i> & up");
    EXPECT_EQ(tipText(t, CContractInfo::TradePeriodRow), "<br>09:00");
}

TEST(ContractInfo, CaptionsTakeTheThemesLabelColour)
{
    // Built before the themes change, so an existing table has to recolour its captions without
    // being filled again.
    CContractInfo table;
    for (int theme : {3, 0, 1}) {
        pagestest::ThemeScope scope(theme);
        // Read inside the scope, since the colour belongs to the theme that is current at that
        // moment.
        const QColor expected = UiData::instance()->getThemeColor(4);
        for (int row = 0; row < 17; ++row)
            ASSERT_EQ(table.table()->item(row, 0)->foreground().color(), expected) << theme << " " << row;
    }
}

TEST(ContractInfo, LanguageChangeTranslatesWithoutANewRecord)
{
    {
        // Before any record: captions change, values stay empty.
        CContractInfo empty;
        // Going to 2 first makes the step to 0 a real change, whatever language was current
        // before.
        UiData::instance()->setLanguage(2);
        UiData::instance()->setLanguage(0);
        // The language change reaches the widgets as a posted event.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return empty.captionText(CContractInfo::ContractNameRow) == tr("ContractName"); }));
        // Without a loaded translation both sides of the wait above would be the source text, and
        // it would prove nothing.
        EXPECT_NE(tr("ContractName"), "ContractName");
        EXPECT_TRUE(empty.valueText(CContractInfo::ToExpiryRow).isEmpty());
        // With no record to show again, the language change must not act as a fill: values stay
        // empty and this row stays visible.
        EXPECT_FALSE(empty.table()->isRowHidden(CContractInfo::MaintenanceMarginRow));
        UiData::instance()->setLanguage(2);
        // Delivers the posted language change while this table still exists, before the next one
        // is built.
        QCoreApplication::processEvents();
    }
    CContractInfo table;
    QuotationDisplayData r = cashFuture();
    // An expired contract is used because its value is a word that gets translated; a number would
    // look the same in every language.
    r.daysToMaturity = -1;
    table.setContractInfo(r);
    ASSERT_EQ(table.valueText(CContractInfo::ToExpiryRow), "Expired");
    UiData::instance()->setLanguage(0);
    // Looked up only after the switch, as the translation depends on the current language.
    const QString expired = tr("Expired");
    EXPECT_NE(expired, "Expired");
    EXPECT_TRUE(testsupport::waitUntil([&] { return table.valueText(CContractInfo::ToExpiryRow) == expired; }));
    // No further wait: caption, tooltip and title must have changed by the time the value has.
    EXPECT_EQ(table.captionText(CContractInfo::ToExpiryRow), tr("To Expiry Date"));
    EXPECT_EQ(table.table()->item(CContractInfo::ToExpiryRow, 0)->toolTip(), tr("To Expiry Date"));
    EXPECT_EQ(table.titleLabel()->text(), tr("Contract Info"));
    // Besides testing the way back to the source texts, this leaves the language at 2 for the
    // tests that follow.
    UiData::instance()->setLanguage(2);
    EXPECT_TRUE(testsupport::waitUntil([&] { return table.valueText(CContractInfo::ToExpiryRow) == "Expired"; }));
    EXPECT_EQ(table.captionText(CContractInfo::ToExpiryRow), "To Expiry Date");
}

// At the quote column's narrowest width every caption is seen whole, in the
// three languages and both themes (captions were cut at the default section
// width). Values are the server's texts, of any length.
TEST(ContractInfo, TextsFitTheQuoteColumn)
{
    testui::forEachThemeAndLanguage([](int, int) {
        // The two records show different rows, so together they cover captions that one of them
        // would hide.
        for (const QuotationDisplayData& r : {deliveredFuture(), cashFuture()}) {
            CContractInfo table;
            table.resize(262, 700);
            table.setContractInfo(r);
            table.show();
            // Fit can be judged only after the window is exposed and its columns have their final
            // widths.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
            testui::expectTextFits(&table, r.symbol);
            // Column 0 only: the captions must fit, whereas the values in column 1 may be of any
            // length.
            testui::expectTextFits(testui::itemTextFitFaults(table.table(), 0), r.symbol);
        }
    });
}
