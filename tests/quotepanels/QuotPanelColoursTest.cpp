// Colours and styling of the quote panels: theme colours of the value cells,
// the "quotecolor" and "price" properties, the price line's rendered colour,
// styling only on change, plain server texts, and review grabs.
#include "LevelQuoteViewA.h"
#include "MiniViewDriver.h"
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
#include <functional>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace panelstest;

namespace {

const QStringList kModes{"A", "B", "C", "F", "L"};

// Counts the style changes a widget goes through (a new sheet or a polish).
class StyleChangeCounter : public QObject
{
public:
    explicit StyleChangeCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};

// Counts the polishes of the widgets it is set on.
class PolishCountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void polish(QWidget* widget) override
    {
        ++count;
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
    int count = 0;
};

struct RestyleScope
{
    RestyleScope() { QuotViewBase::setRestyleEveryRecord(true); }
    ~RestyleScope() { QuotViewBase::setRestyleEveryRecord(false); }
};

bool imageHasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <= 6)
                return true;
        }
    return false;
}

QImage renderedLabel(const QString& sheet)
{
    QLabel label;
    QFont f = label.font();
    f.setPixelSize(28);
    f.setBold(true);
    label.setFont(f);
    label.setText(QStringLiteral("8888"));
    label.setStyleSheet(sheet);
    label.resize(label.sizeHint());
    return label.grab().toImage();
}

} // namespace

TEST(QuotPanelColours, ValueCellsFollowTheLightAndDarkThemes)
{
    struct Case
    {
        int theme;
        const char* value;
    };
    for (const Case& c : QList<Case>{{3, "#484646"}, {0, "#FFFFFF"}}) {
        ThemeScope theme(c.theme);
        QuotView a;
        QuotViewB b;
        QuotViewL l;
        for (QTableWidget* t : {a.dailyTable(), b.dailyTable(), l.compactTable()}) {
            EXPECT_EQ(t->item(1, 3)->foreground().color(), QColor(c.value)) << c.theme;
            EXPECT_EQ(t->item(0, 0)->foreground().color(), UiData::instance()->getThemeColor(4)) << c.theme;
        }
        // A theme switch recolours a living panel, high/low/open included.
        a.setQuotationData(hkStock());
        const int other = c.theme == 3 ? 0 : 3;
        ThemeScope switched(other);
        EXPECT_EQ(a.dailyTable()->item(0, 1)->foreground().color(), QColor(other == 3 ? "#484646" : "#FFFFFF"));
        EXPECT_EQ(a.dailyTable()->item(0, 0)->foreground().color(), UiData::instance()->getThemeColor(4));
    }
}

TEST(QuotPanelColours, QuoteColorFollowsTheUpDownSettingInEveryPanel)
{
    RealSizeConfigScope sizes;
    SettingScope colours(11, 1);
    for (const QString& mode : kModes) {
        CLoginDataManager::instance()->setViewParam(11, 1);
        MiniViewDriver driver;
        ASSERT_TRUE(driver.init(mode));
        auto* arrow = driver.panelWidget()->findChild<QLabel*>("arrowLabel");
        ASSERT_NE(arrow, nullptr) << mode.toStdString();
        EXPECT_EQ(arrow->property("quotecolor").toString(), "greenUpRedDown") << mode.toStdString();
        CLoginDataManager::instance()->setViewParam(11, 0);
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(0));
        EXPECT_EQ(arrow->property("quotecolor").toString(), "redUpGreenDown") << mode.toStdString();
        driver.feedQuotation(future(10));
        EXPECT_EQ(arrow->property("price").toString(), "down") << mode.toStdString();
    }
}

TEST(QuotPanelColours, PriceLineIsDrawnInThePriceColour)
{
    const QColor rise(QStringLiteral("#18B894"));
    // Qt's sheet parser drops rgba() with three components; the panels write
    // rgb(), which it takes.
    EXPECT_FALSE(imageHasColour(renderedLabel(QStringLiteral("color:rgba(24, 184, 148);")), rise));
    EXPECT_TRUE(imageHasColour(renderedLabel(priceColorStyleSheet(rise)), rise));

    RealSizeConfigScope sizes;
    ThemeScope theme(0);
    for (const QString& mode : kModes) {
        MiniViewDriver driver;
        ASSERT_TRUE(driver.initShown(mode));
        QuotationDisplayData r = hkStock(QStringLiteral("888.88"));
        r.lastColor = QColor(QStringLiteral("#E24C65"));
        driver.feedQuotation(r);
        auto* price = driver.panelWidget()->findChild<QLabel*>("labelNowPrice");
        ASSERT_NE(price, nullptr);
        EXPECT_TRUE(imageHasColour(price->grab().toImage(), r.lastColor)) << mode.toStdString();
    }
}

TEST(QuotPanelColours, SheetsAndArrowPolishChangeOnlyWhenTheirTextChanges)
{
    RealSizeConfigScope sizes;
    SettingScope colours(11, 0);
    for (const QString& mode : kModes) {
        MiniViewDriver driver;
        ASSERT_TRUE(driver.initShown(mode)) << mode.toStdString();
        auto* price = driver.panelWidget()->findChild<QLabel*>("labelNowPrice");
        auto* arrow = driver.panelWidget()->findChild<QLabel*>("arrowLabel");
        StyleChangeCounter priceStyle(price);
        PolishCountingStyle arrowStyle;
        arrow->setStyle(&arrowStyle);
        arrowStyle.count = 0;
        const QuotationDisplayData up = hkStock();
        for (int i = 0; i < 3; ++i)
            driver.feedQuotation(up);
        EXPECT_EQ(priceStyle.count, 1) << mode.toStdString();
        EXPECT_EQ(arrowStyle.count, 1) << mode.toStdString();
        QuotationDisplayData down = up;
        down.lastTrend = QStringLiteral("down");
        down.lastColor = QColor(QStringLiteral("#E24C65"));
        driver.feedQuotation(down);
        EXPECT_EQ(priceStyle.count, 2) << mode.toStdString();
        EXPECT_EQ(arrowStyle.count, 2) << mode.toStdString();
        EXPECT_EQ(price->styleSheet(), "color:rgb(226, 76, 101);");
        // A colour-mode switch re-polishes with the next record, once.
        CLoginDataManager::instance()->setViewParam(11, 1);
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(1));
        driver.feedQuotation(down);
        driver.feedQuotation(down);
        EXPECT_EQ(arrowStyle.count, 3) << mode.toStdString();
        CLoginDataManager::instance()->setViewParam(11, 0);
        emit UiData::instance()->quoteColorChangeSignal(BaseConfig::QuoteUpDownColor(0));
        // The plain path styles on every record.
        RestyleScope restyle;
        const int before = arrowStyle.count;
        const int sheetsBefore = priceStyle.count;
        driver.feedQuotation(down);
        driver.feedQuotation(down);
        EXPECT_EQ(arrowStyle.count, before + 2) << mode.toStdString();
        EXPECT_EQ(priceStyle.count, sheetsBefore + 2) << mode.toStdString();
        arrow->setStyle(nullptr);
    }
}

TEST(QuotPanelColours, ServerTextsShowAsTyped)
{
    RealSizeConfigScope sizes;
    for (const QString& mode : kModes) {
        MiniViewDriver driver;
        ASSERT_TRUE(driver.init(mode));
        QuotationDisplayData r = hkStock(QStringLiteral("<b>352</b>"));
        r.change = QStringLiteral("<i>x</i>");
        driver.feedQuotation(r);
        for (const char* name : {"labelNowPrice", "arrowLabel", "labelLevelQuotBuy"}) {
            auto* label = driver.panelWidget()->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << mode.toStdString() << " " << name;
        }
        EXPECT_EQ(driver.panelWidget()->findChild<QLabel*>("labelNowPrice")->text(), "<b>352</b>");
    }
}

namespace {

// Each panel mode showing each sample (made under the current theme: an
// unchanged price takes its neutral colour), shown first as the mini view
// is (the ticker rows that fit follow the laid-out height), then fed a
// quote and ticks; `look` gets it with a name of mode and sample.
void forEachPanel(const std::function<void(MiniViewDriver&, const QString&)>& look)
{
    const QList<std::pair<const char*, QuotationDisplayData>> samples{
        {"hk", hkStock()}, {"future", future(10)}, {"us", usStock()}};
    for (const QString& mode : kModes) {
        for (const auto& s : samples) {
            MiniViewDriver driver(s.second.symbol);
            ASSERT_TRUE(driver.init(mode));
            driver.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&driver));
            driver.feedQuotation(s.second);
            driver.feedTicker(0, 50, ticks(s.second.symbol, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
            driver.feedQuotation(s.second);
            look(driver, QStringLiteral("panel%1_%2").arg(mode, QLatin1String(s.first)));
        }
    }
}

} // namespace

// Every panel mode shows its texts whole (captions, level badges up to
// "10") at its own size, in the three languages and both themes.
TEST(QuotPanelColours, TextFitsInEveryPanel)
{
    RealSizeConfigScope sizes;
    testui::forEachThemeAndLanguage([](int, int) {
        forEachPanel([](MiniViewDriver& driver, const QString& name) { testui::expectTextFits(&driver, name); });
    });
}

TEST(QuotPanelColours, ReviewGrabs)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    RealSizeConfigScope sizes;
    for (int theme : {0, 3}) {
        ThemeScope scope(theme);
        forEachPanel([theme](MiniViewDriver& driver, const QString& name) { grab(&driver, name, theme); });
        MiniViewDriver driver(QStringLiteral("00700"));
        ASSERT_TRUE(driver.init(QStringLiteral("L")));
        auto* l = driver.panelAs<QuotViewL>();
        driver.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&driver));
        driver.feedQuotation(hkStock());
        driver.feedQuotation(hkStock());
        driver.feedTicker(0, 50, ticks(QStringLiteral("00700"), {0, 1, 2, 3, 4, 5, 6, 7}));
        l->expandButton()->click();
        grab(&driver, QStringLiteral("panelL_expanded"), theme);
        l->expandButton()->click();
        QTimer::singleShot(0, l, [&] {
            auto* menu = l->findChild<BrokerMenu*>();
            if (!menu)
                return;
            testsupport::waitUntil([&] { return menu->isVisible(); });
            QImage image(driver.size() + QSize(40, 0), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.drawPixmap(0, 0, driver.grab());
            painter.drawPixmap(menu->pos() - driver.mapToGlobal(QPoint(0, 0)), menu->grab());
            painter.end();
            testui::saveReviewImage(image, QStringLiteral("quotepanels"), QStringLiteral("panelL_menu"), theme);
            menu->close();
        });
        l->moreButton()->click();
    }
}
