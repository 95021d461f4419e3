// The single and two-leg order confirmations and the leg delegate's colours.
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeConfirmDialog.h"
#include "UiData.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTranslator>
#include "CommonMessageBox.h"
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills eighteen fields, which give seventeen table rows. The direction has no row of its own: it
// decides the name and the text of the OK button, which is why the caller passes it in.
OrderConfirmInfo fullOrder(const QString& direction)
{
    OrderConfirmInfo o;
    o.account = "ACC001";
    o.symbol = "HSI2412";
    o.price = "19850";
    o.quantity = "2";
    o.orderType = "Limit";
    o.tolerance = "5";
    o.triggerPrice = "19800";
    o.step = "1";
    o.endDate = "2024-12-30";
    o.direction = direction;
    o.tPlusOne = "Yes";
    o.profit = "20000";
    o.loss = "19700";
    o.period = "GTC";
    o.inactive = "No";
    o.shortSell = "ShortSell";
    o.openClose = "Open";
    o.prePost = "Pre";
    return o;
}

// Gives one entry for each row. A cell without an item becomes an empty string, so a gap shows up
// in the comparison and does not crash.
QStringList column(QTableWidget* table, int col)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, col) ? table->item(r, col)->text() : QString());
    return out;
}

TEST(CTradeConfirmDialogTest, RowsButtonsAndAnswers)
{
    // Apart from the direction only two fields are set, and a field left empty gets no row, so two
    // labels are expected.
    OrderConfirmInfo twoRows;
    twoRows.account = "ACC001";
    twoRows.symbol = "HSI2412";
    twoRows.direction = "Short";
    OrderConfirmInfo noPrice = fullOrder("Long");
    // Price mode 6 hides the price row even though the price field still holds 19850.
    noPrice.priceMode = 6;
    struct Case
    {
        const char* label;
        QVariant info;
        bool tick;
        const char* answer;  // button object name, "" for Escape
        QStringList labels;
        QString okName;
        QString okText;
        int result;
        int confirmSignals;
    };
    const QStringList all = {"Account", "Symbol", "Price", "Qty", "Trigger.P", "Profit", "Loss",
                             "Toler", "Step", "Type", "Period", "EndDate", "T+1", "Inactive",
                             "LongSell/ShortSell", "Pre/Post", "OpenClose"};
    QStringList withoutPrice = all;
    withoutPrice.removeAll("Price");
    // The setting signal needs both a ticked box and an accepted dialog. Ticked with OK gives 1,
    // while ticked with Cancel, the close button or Escape gives 0, and so does OK without the
    // tick. The last case passes a number in place of an order record: the table stays empty and
    // the default button is shortButton without text.
    const QList<Case> cases = {
        {"long, ticked, OK", QVariant::fromValue(fullOrder("Long")), true, "longButton", all,
         "longButton", "Long", QDialog::Accepted, 1},
        {"price mode 6, Cancel", QVariant::fromValue(noPrice), true, "cancelButton", withoutPrice,
         "longButton", "Long", QDialog::Rejected, 0},
        {"two rows, short, close button", QVariant::fromValue(twoRows), true, "closeButton",
         {"Account", "Symbol"}, "shortButton", "Short", QDialog::Rejected, 0},
        {"short, unticked, OK", QVariant::fromValue(fullOrder("Short")), false, "shortButton", all,
         "shortButton", "Short", QDialog::Accepted, 0},
        {"Escape", QVariant::fromValue(fullOrder("Long")), true, "", all, "longButton", "Long",
         QDialog::Rejected, 0},
        {"no record", QVariant(42), false, "cancelButton", {}, "shortButton", "",
         QDialog::Rejected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Nothing here deletes the dialog, which has to delete itself once it is finished. The
        // guarded pointer turns null when that happens and is checked at the end of the round.
        QPointer<CTradeConfirmDialog> dialog = new CTradeConfirmDialog();
        QSignalSpy confirm(dialog.data(), &CTradeConfirmDialog::confirmSettingChanged);
        // Neither Accepted, which is 1, nor Rejected, which is 0, so a slot that did not run
        // cannot pass for either answer.
        int resultAtSignal = -1;
        QObject::connect(dialog, &CTradeConfirmDialog::confirmSettingChanged,
                         [&] { resultAtSignal = dialog->result(); });
        dialog->setConfirmInfo(c.info, "unused");
        auto* table = dialog->findChild<QTableWidget*>("tableWidget");
        ASSERT_NE(table, nullptr);
        // Compares the order of the rows as well as their labels.
        EXPECT_EQ(column(table, 0), c.labels);
        // The object name of the button follows the direction, so looking it up by name already
        // checks which side was chosen.
        auto* ok = dialog->findChild<QPushButton*>(c.okName);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), c.okText);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(dialog->findChild<QLabel*>("labelTittle")->text(), "Order Confirm");
        for (const char* name : {"closeButton", "widgetTittle", "cancelButton", "m_checkBoxSetting"})
            EXPECT_NE(dialog->findChild<QWidget*>(name), nullptr) << name;
        // Column 1 holds the values, which can be read but neither selected nor edited.
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_FALSE(table->item(r, 1)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable));
        // Must exist before exec(), which blocks in an event loop of its own until the dialog is
        // answered from inside that loop.
        testui::ModalDriver driver(QString::fromLatin1(c.answer));
        driver.setTickCheckBox(c.tick);
        EXPECT_EQ(dialog->exec(), c.result);
        EXPECT_TRUE(driver.answered());
        EXPECT_EQ(confirm.count(), c.confirmSignals);
        if (c.confirmSignals)
            EXPECT_EQ(resultAtSignal, QDialog::Accepted);  // emitted after accept()
        // The deletion need not have happened by the time exec() returns, so it is waited for and
        // not checked at once.
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }, 3000));
    }
}

// Builds legs numbered from 1: ACC001 with LEG1 is Long, ACC002 with LEG2 is Short, and so on in
// turn. The account is shown apart from the tables, so each leg has six label and value pairs. A
// pairsPerLeg of 5 drops the direction, and any other number leaves all six.
QList<ComboOrderConfirmInfo> legs(int count, int pairsPerLeg)
{
    QList<ComboOrderConfirmInfo> out;
    for (int i = 0; i < count; ++i) {
        ComboOrderConfirmInfo leg;
        leg.account = QStringLiteral("ACC00%1").arg(i + 1);
        leg.symbol = QStringLiteral("LEG%1").arg(i + 1);
        leg.price = "100";
        leg.quantity = "1";
        leg.triggerPrice = "99";
        leg.profit = "120";
        leg.direction = i % 2 ? "Short" : "Long";
        if (pairsPerLeg == 5)
            leg.direction.clear();  // symbol, price, qty, trigger, profit
        out << leg;
    }
    return out;
}

TEST(CComboTradeConfirmDialogTest, LegsRowsAndAnswers)
{
    QList<ComboOrderConfirmInfo> sixPairsPriceMode = legs(2, 6);
    // Only the first leg loses its price. It is left with five pairs while the second keeps six.
    sixPairsPriceMode[0].priceMode = 6;
    struct Case
    {
        const char* label;
        QList<ComboOrderConfirmInfo> legs;
        QList<QStringList> leftRows;  // per row: the four cells
        int rightRowCount;
        QString account;
        const char* answer;
        bool tick;
        int result;
        int confirmSignals;
    };
    // A table row holds two pairs, so the number of rows is half the number of pairs, rounded up.
    // Six pairs fill three rows, and five also need three, with the last two cells empty. A
    // missing second leg leaves the right table without rows, and a third leg is not shown.
    const QList<Case> cases = {
        {"five pairs -> three rows", legs(2, 5),
         {{"Symbol", "LEG1", "Price", "100"}, {"Qty", "1", "Trigger.P", "99"}, {"Profit", "120", "", ""}},
         3, "ACC001", "shortButton", true, QDialog::Accepted, 1},
        {"price mode 6 on the first leg", sixPairsPriceMode,
         {{"Symbol", "LEG1", "Qty", "1"}, {"Trigger.P", "99", "Profit", "120"}, {"Direction", "Long", "", ""}},
         3, "ACC001", "cancelButton", true, QDialog::Rejected, 0},
        {"one leg fills the left table only", legs(1, 6),
         {{"Symbol", "LEG1", "Price", "100"}, {"Qty", "1", "Trigger.P", "99"}, {"Profit", "120", "Direction", "Long"}},
         0, "ACC001", "closeButton", false, QDialog::Rejected, 0},
        {"three legs show the first two", legs(3, 6),
         {{"Symbol", "LEG1", "Price", "100"}, {"Qty", "1", "Trigger.P", "99"}, {"Profit", "120", "Direction", "Long"}},
         3, "ACC001", "shortButton", false, QDialog::Accepted, 0},
        {"an empty list", {}, {}, 0, "", "", true, QDialog::Rejected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QPointer<CComboTradeConfirmDialog> dialog = new CComboTradeConfirmDialog();
        QSignalSpy confirm(dialog.data(), &CComboTradeConfirmDialog::confirmSettingChanged);
        dialog->setConfirmInfo(QVariant::fromValue(c.legs), "unused");
        // Both tables carry the same object name, so a lookup by name cannot tell them apart by
        // itself.
        const auto tables = dialog->findChildren<QTableWidget*>("tableWidget");
        ASSERT_EQ(tables.size(), 2);
        QTableWidget* left = dialog->findChild<QTableWidget*>("tableWidget");
        // The right table is whichever of the two is not the left one, so the order of
        // findChildren() does not matter.
        QTableWidget* right = tables.at(0) == left ? tables.at(1) : tables.at(0);
        QList<QStringList> rows;
        for (int r = 0; r < left->rowCount(); ++r) {
            QStringList row;
            // Reads a missing cell as an empty string, which matches the blanks in the expected
            // last row.
            for (int col = 0; col < 4; ++col)
                row << (left->item(r, col) ? left->item(r, col)->text() : QString());
            rows << row;
        }
        EXPECT_EQ(rows, c.leftRows);
        EXPECT_EQ(right->rowCount(), c.rightRowCount);
        // An empty table has no item at this place, so the check would dereference null without
        // the guard.
        if (c.rightRowCount)
            EXPECT_EQ(right->item(0, 1)->text(), "LEG2");
        // The account comes from the first leg even where the second leg has another one, such as
        // ACC002.
        EXPECT_EQ(dialog->findChild<QLineEdit*>("m_accountLineEdit")->text(), c.account);
        // Unlike in the single dialog, the accepting button here is shortButton with the text
        // "Confirm", even when the first leg is Long.
        EXPECT_EQ(dialog->findChild<QPushButton*>("shortButton")->text(), "Confirm");
        EXPECT_EQ(dialog->findChild<QLabel*>("labelTittle")->text(), "Combo Order Confirm");
        EXPECT_EQ(dialog->findChild<QLabel*>("labelType")->text(), "Account");
        EXPECT_NE(dialog->findChild<QWidget*>("line"), nullptr);
        testui::ModalDriver driver(QString::fromLatin1(c.answer));
        driver.setTickCheckBox(c.tick);
        EXPECT_EQ(dialog->exec(), c.result);
        EXPECT_EQ(confirm.count(), c.confirmSignals);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull(); }, 3000));
    }
}

// Puts the theme and the application's sheet back as the test found them.
struct ThemeRestore
{
    // Both values are taken when the object is constructed, so it has to be declared before the
    // theme is changed.
    int theme = UiData::instance()->getThemesType();
    QString sheet = qApp->styleSheet();
    ~ThemeRestore()
    {
        // The theme goes first and the sheet last, so the saved sheet stands whatever the theme
        // change does to it.
        UiData::instance()->setThemes(theme);
        qApp->setStyleSheet(sheet);
    }
};

// Paints a single cell with the delegate and collects the opaque colours it leaves behind. The
// column matters because the delegate treats labels in column 0 and values in column 1
// differently.
QSet<QRgb> paintedColours(const QString& text, int column)
{
    QStandardItemModel model(1, 2);
    // The model takes ownership of the item.
    model.setItem(0, column, new QStandardItem(text));
    ComboTradeConfirmItemDelegate delegate;
    QImage image(200, 30, QImage::Format_ARGB32);
    // On a transparent ground, an opaque pixel can only come from the delegate.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(16);
    // Smoothed glyph edges would blend into many shades. Without antialiasing the text leaves
    // exactly its own colour, which the caller relies on.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    delegate.paint(&painter, option, model.index(0, column));
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    QSet<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                out.insert(image.pixel(x, y) | 0xff000000);
    return out;
}

TEST(ComboTradeConfirmItemDelegateTest, ColoursByThemeAndDirection)
{
    ThemeRestore restore;
    struct Case
    {
        int theme;
        QString text;
        int column;
        QString colour;
    };
    // Labels and ordinary values change with the theme, while the words "Long" and "Short" keep
    // their blue and yellow in each theme tried with them. Theme 1 draws the rest in black.
    const QList<Case> cases = {
        {0, "Symbol", 0, "#62699d"}, {0, "100", 1, "#ffffff"}, {0, "Long", 1, "#0078ff"},
        {0, "Short", 1, "#ffc400"},  {3, "Symbol", 0, "#546484"}, {3, "100", 1, "#121c32"},
        {3, "Long", 1, "#0078ff"},   {3, "Short", 1, "#ffc400"},  {1, "Symbol", 0, "#000000"},
        {1, "100", 1, "#000000"},    {1, "Short", 1, "#ffc400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("theme %1 %2").arg(c.theme).arg(c.text).toStdString());
        // Set before paintedColours() creates its delegate, so it does not matter whether the
        // delegate reads the theme when built or when painting.
        UiData::instance()->setThemes(c.theme);
        const QSet<QRgb> colours = paintedColours(c.text, c.column);
        // An empty set would mean that nothing was drawn, and two colours that more than the text
        // was. It has to be a fatal check because the next line dereferences the first element.
        ASSERT_EQ(colours.size(), 1);
        EXPECT_EQ(QColor(*colours.begin()).name(), c.colour);
    }
}

// Values are read whole at the dialog's own size, whatever the label column
// needs: short labels (a bracket order) made the value column wider than the
// table the dialog kept for it.
TEST(CTradeConfirmDialogTest, ValuesFitWithShortAndLongLabels)
{
    ThemeRestore restore;
    // Ten rows with short labels. The long "LongSell/ShortSell" is missing, so the label column is
    // narrow, while the full order below brings the widest one.
    OrderConfirmInfo bracket;
    bracket.account = "C1001-A";
    bracket.symbol = "HSIZ6";
    bracket.price = "20000";
    bracket.quantity = "2";
    bracket.profit = "20100";
    bracket.loss = "19900";
    bracket.tolerance = "2";
    bracket.orderType = "BBO";
    bracket.period = "Day";
    bracket.tPlusOne = "Yes";
    bracket.direction = "Long";
    const QList<std::pair<const char*, OrderConfirmInfo>> orders = {{"bracket", bracket},
                                                                    {"every row", fullOrder("Short")}};
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        UiData::instance()->setThemes(theme);
        for (const auto& [name, info] : orders) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(theme));
            auto* d = new CTradeConfirmDialog();
            d->setConfirmInfo(QVariant::fromValue(info), {});
            d->show();
            // Sizes are measured only after the dialog is on the screen, when its layout has been
            // applied.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            auto* table = d->findChild<QTableWidget*>("tableWidget");
            ASSERT_TRUE(table);
            // If both columns together were wider than the viewport, the end of the values would
            // be cut off or need scrolling.
            EXPECT_GE(table->viewport()->width(), table->columnWidth(0) + table->columnWidth(1));
            testui::expectTextFits(testui::itemTextFitFaults(table), name);
            // The table may not gain its room by growing past the edge of the dialog.
            EXPECT_TRUE(d->rect().contains(table->geometry()));
            d->close();
        }
    }
}

TEST(TradeConfirmGrabs, BothConfirmationsPerTheme)
{
    // Leaves before the theme is touched, so an ordinary run pays nothing for the pictures.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    ThemeRestore restore;
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        UiData::instance()->setThemes(theme);
        const QList<std::pair<QString, QVariant>> singles = {
            {"confirm_long", QVariant::fromValue(fullOrder("Long"))},
            {"confirm_short", QVariant::fromValue(fullOrder("Short"))}};
        for (const auto& [name, info] : singles) {
            auto* d = new CTradeConfirmDialog();
            d->setConfirmInfo(info, {});
            testui::grabForReview(d, "uikit", name, theme);
            d->close();
        }
        // The first pair of legs is made from complete single orders, so it also fills the fields
        // that legs() leaves empty. The second entry shows the dialog with an empty right table.
        const QList<std::pair<QString, QList<ComboOrderConfirmInfo>>> combos = {
            {"combo_all_rows", {ComboOrderConfirmInfo{fullOrder("Long")}, ComboOrderConfirmInfo{fullOrder("Short")}}},
            {"combo_one_leg", legs(1, 6)}};
        for (const auto& [name, list] : combos) {
            auto* d = new CComboTradeConfirmDialog();
            d->setConfirmInfo(QVariant::fromValue(list), {});
            testui::grabForReview(d, "uikit", name, theme);
            d->close();
        }
    }
}

} // namespace

namespace {

// Installs the simplified Chinese translation for one test.
struct ChineseTranslation
{
    // Has to stay declared before loaded, whose initialiser already calls load() on it.
    QTranslator translator;
    bool loaded = translator.load(QStringLiteral(":/i18n/terminal_zh_CN.qm"));
    ChineseTranslation()
    {
        // If the file could not be loaded nothing is installed, and the test stops at its own
        // check of loaded.
        if (loaded)
            QCoreApplication::installTranslator(&translator);
    }
    // Safe to call without an installed translator, as Qt then merely returns false.
    ~ChineseTranslation() { QCoreApplication::removeTranslator(&translator); }
};

TEST(ChineseTexts, BoxesAndConfirmationsReadChinese)
{
    // Installed before the dialogs are built, since a text is translated at the moment it is
    // looked up.
    ChineseTranslation zh;
    ASSERT_TRUE(zh.loaded);
    auto* single = new CTradeConfirmDialog();
    // The direction is passed in as the dialog's own context translates it. Finding longButton
    // below shows that the translated word still selects the long side.
    OrderConfirmInfo info = fullOrder(QCoreApplication::translate("CTradeConfirmDialog", "Long"));
    single->setConfirmInfo(QVariant::fromValue(info), {});
    auto* table = single->findChild<QTableWidget*>("tableWidget");
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("账户"));
    EXPECT_NE(single->findChild<QPushButton*>("longButton"), nullptr);
    EXPECT_EQ(single->findChild<QLabel*>("labelTittle")->text(), QStringLiteral("订单确认"));
    // The message is handed over in Chinese already, so only the button shows whether the box
    // itself is translated.
    CommonMessageBox box(0, {}, QStringLiteral("服务器：价格超出范围"));
    EXPECT_EQ(box.findChild<QPushButton*>("OKBtn")->text(), QStringLiteral("确定"));
    // The date format keeps the order and separators of the source.
    EXPECT_EQ(QCoreApplication::translate("CCommonDateEdit", "yyyy-M-d"), "yyyy-M-d");
    // Only the pictures depend on the variable. The checks above run every time, so this is a
    // plain condition and not a skip.
    if (!qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR")) {
        for (int theme : testui::reviewThemes()) {
            testui::ThemeFixture fixture(theme);
            testui::grabForReview(&box, "uikit_zh_CN", "prompt_server_message", theme);
            testui::grabForReview(single, "uikit_zh_CN", "confirm_long", theme);
            auto* combo = new CComboTradeConfirmDialog();
            // The legs carry the English direction words, as legs() does not translate them.
            combo->setConfirmInfo(QVariant::fromValue(legs(2, 6)), {});
            testui::grabForReview(combo, "uikit_zh_CN", "combo", theme);
            combo->close();
        }
    }
    single->close();
}

} // namespace
