// The order-entry panel shows its texts whole and its glyphs in the three
// languages, dark and white, after trade data and a quote: the Flash page
// with prices, a position with Reverse and Close All, the Normal page, and
// the price-source pop-up; review grabs of each (only with
// TERMINAL_SCREENSHOT_DIR set).
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "FollowPricePopWnd.h"
#include "IconCheck.h"
#include "PanelRig.h"
#include "TestUi.h"

using namespace paneltest;

TEST_F(PanelTest, GrabsOfTheFlashPageAPositionTheNormalPageAndThePricePopup)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        openPanel();
        panel->resize(430, 500);
        testui::grabForReview(panel.get(), "trading", "panel_flash" + suffix, theme);
        testui::expectTextFits(panel.get(), QStringLiteral("panel_flash"));
        panel->onUpdatePosition(position(kAccount, "HSIZ6", "3"));
        testui::grabForReview(panel.get(), "trading", "panel_position" + suffix, theme);
        testui::expectTextFits(panel.get(), QStringLiteral("panel_position"));
        const testui::IconReport icons = testui::checkButtonIcons(panel.get());
        EXPECT_TRUE(icons.problems.isEmpty()) << icons.problems.join('\n').toStdString();
        panel->onBtnNormalClickedSlot();
        panel->updateQuotation(quote("HSIZ6", 20000, "5", 20002, "7"));
        testui::grabForReview(panel.get(), "trading", "panel_normal" + suffix, theme);
        testui::expectTextFits(panel.get(), QStringLiteral("panel_normal"));
        // The Normal page's price pop-up is the shared one.
        panel->normalPage()->orderPriceLine()->followPriceButton()->click();
        testui::grabForReview(panel->normalPage()->pricePopup(), "trading", "normal_price_popup" + suffix, theme);
        testui::expectTextFits(panel->normalPage()->pricePopup(), QStringLiteral("normal_price_popup"));
        panel->normalPage()->pricePopup()->hide();

        CFollowPricePopWnd popup;
        popup.show();
        testui::grabForReview(&popup, "trading", "price_popup" + suffix, theme);
        testui::expectTextFits(&popup, QStringLiteral("price_popup"));
        panel.reset();
    });
}
