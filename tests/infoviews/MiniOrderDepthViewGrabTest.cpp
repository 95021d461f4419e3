// Review grabs of the order-depth view in modes 0 and 2, dark and white, in
// the three languages, texts checked whole (the grabs go to a temporary
// folder unless TERMINAL_SCREENSHOT_DIR names one).
#include <QApplication>
#include <gtest/gtest.h>

#include "MiniOrderDepthView.h"
#include "TestUi.h"
#include "UiMarketDataManage.h"
#include "TestSupport.h"

TEST(MiniOrderDepthViewGrabs, ModesZeroAndTwo)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        for (int mode : {0, 2}) {
            UiMarketDataManage manager;
            CMiniOrderDepthView view(nullptr, &manager);
            view.modeChangeSlot(mode);
            OrderDepthRows rows;
            for (int i = 0; i < 8; ++i) {
                const bool bands = mode == 2;
                const QString band = bands ? QStringLiteral("%1(%2)").arg(3 + i).arg(1 + i % 3) : QString();
                rows.bidRows.append(OrderDepthRow{bands && i % 3 == 0 ? band : QString(), band, band,
                                                  QStringLiteral("%1(%2)").arg(20 + i).arg(2 + i),
                                                  QString::number(24149 - i)});
                rows.askRows.append(OrderDepthRow{QString(), band, band, QStringLiteral("%1(%2)").arg(18 + i).arg(3 + i),
                                                  QString::number(24151 + i)});
            }
            view.show();
            view.updateOrderDepthData(rows);
            QApplication::processEvents();
            testui::grabForReview(&view, "orderdepth", QStringLiteral("mode_%1").arg(mode) + suffix, theme);
            testui::expectTextFits(&view, QStringLiteral("order depth mode %1").arg(mode));
        }
    });
}
