// The quick buy/sell window shows its captions, prices and code whole in the
// three languages, dark and white, locked and unlocked; and the confirmation
// of a Long at 18:00 with its T+1 "Yes" row. Review grabs only with
// TERMINAL_SCREENSHOT_DIR set.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "BuySellWidget.h"
#include "CheckBox.h"
#include "OrderNoticeRecords.h"
#include "PanelRig.h"
#include "PriceLines.h"
#include "TestUi.h"
#include "TradeConfirmDialog.h"

using namespace paneltest;

TEST_F(PanelTest, GrabsOfTheQuickWindowAndItsAfterHoursConfirmation)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        CBuySellWidget window;
        window.setAccount(kAccount);
        window.setSymbol("HSIZ6");
        window.updateTradeData(tradeData("HSIZ6", 20000, 20002));
        window.quantityLine()->getLineEdit()->setText("2");
        testui::grabForReview(&window, "trading", "quick_window_locked" + suffix, theme);
        testui::expectTextFits(&window, QStringLiteral("quick_window_locked"));
        window.lockBox()->setChecked(false);
        testui::grabForReview(&window, "trading", "quick_window_unlocked" + suffix, theme);

        pinHongKongTime(18, 0);
        notifier().notices.clear();
        window.show();
        QTest::mouseClick(window.buyButton(), Qt::LeftButton);
        ASSERT_EQ(notifier().notices.size(), 1);
        const OrderConfirmInfo info = notifier().notices[0].data.value<OrderConfirmInfo>();
        EXPECT_EQ(info.tPlusOne, CBuySellWidget::tr("Yes"));
        CTradeConfirmDialog dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.setConfirmInfo(QVariant::fromValue(info), QString());
        testui::grabForReview(&dialog, "trading", "quick_confirm_t1" + suffix, theme);
        dialog.show();
        testui::expectTextFits(&dialog, QStringLiteral("quick_confirm_t1"));
        pinHongKongTime(10, 0);
    });
}
