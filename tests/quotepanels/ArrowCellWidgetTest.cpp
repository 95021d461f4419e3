// The arrow cell widget: its label's properties select the theme's arrow.
#include "ArrowCellWidget.h"
#include "PanelsTestSupport.h"
#include "TestUi.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

QImage renderOf(QWidget& w)
{
    w.ensurePolished();
    return w.grab().toImage();
}

} // namespace

TEST(ArrowCellWidget, FormAndPropertiesFollowEverySetter)
{
    CArrowCellWidget w;
    QLabel* label = w.findChild<QLabel*>(QStringLiteral("arrowLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, w.label());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(w.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(w.size(), QSize(70, 47));

    w.setQuoteColor(QStringLiteral("greenUpRedDown"));
    w.setPrice(QStringLiteral("up"));
    w.setText(QString());
    EXPECT_EQ(label->property("quotecolor").toString(), QStringLiteral("greenUpRedDown"));
    EXPECT_EQ(label->property("price").toString(), QStringLiteral("up"));
    w.setText(QStringLiteral("x"));
    EXPECT_EQ(label->text(), QStringLiteral("x"));
}

TEST(ArrowCellWidget, OnlyAChangedPropertyRepolishesTheLabel)
{
    // The status bar sets both properties four times a second; a re-polish
    // re-resolves the label's whole style.
    struct CountingStyle : QProxyStyle
    {
        using QProxyStyle::polish;
        void polish(QWidget* widget) override
        {
            ++count;
            QProxyStyle::polish(widget);
        }
        int count = 0;
    } style;
    CArrowCellWidget w;
    w.label()->setStyle(&style);
    style.count = 0;
    for (int i = 0; i < 3; ++i) {
        w.setQuoteColor(QStringLiteral("greenUpRedDown"));
        w.setPrice(QStringLiteral("up"));
    }
    EXPECT_EQ(style.count, 2);
    w.setPrice(QStringLiteral("down"));
    w.setPrice(QStringLiteral("down"));
    EXPECT_EQ(style.count, 3);
    EXPECT_EQ(w.label()->property("price").toString(), QStringLiteral("down"));
    w.label()->setStyle(nullptr);
}

// A property change must restyle the label at once (re-polish), so each of
// the four combinations draws its own arrow under the real theme sheet and
// an empty direction draws none.
TEST(ArrowCellWidget, ThemeSheetDrawsTheArrowOfEachCombination)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        CArrowCellWidget w;
        w.resize(20, 20);
        w.setText(QString());
        w.setQuoteColor(QStringLiteral("greenUpRedDown"));
        w.setPrice(QString());
        const QImage none = renderOf(w);
        QList<QImage> arrows;
        for (const char* colour : {"greenUpRedDown", "redUpGreenDown"}) {
            for (const char* direction : {"up", "down"}) {
                w.setQuoteColor(QString::fromLatin1(colour));
                w.setPrice(QString::fromLatin1(direction));
                const QImage image = renderOf(w);
                EXPECT_NE(image, none) << colour << direction << " theme " << theme;
                for (const QImage& earlier : arrows)
                    EXPECT_NE(image, earlier) << colour << direction;
                arrows.append(image);
                panelstest::grab(&w, QStringLiteral("arrow_%1_%2").arg(colour, direction), theme);
            }
        }
    }
}
