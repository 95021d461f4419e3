// Review grabs of the quote view in its five panel modes, dark and white, in
// the three languages (to a temporary folder unless TERMINAL_SCREENSHOT_DIR
// names one). The title bar's buttons show their glyphs in both themes.
#include <QApplication>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "IconCheck.h"
#include "LoginDataManager.h"
#include "MiniQuotView.h"
#include "TestSupport.h"
#include "QuotViewBase.h"
#include "SymbolMsg.h"
#include "TestUi.h"
#include "UiMarketDataManage.h"

TEST(MiniQuotViewGrabs, FiveModes)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    // The panels' widths come from the program's size configuration, at
    // display size 0.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    BaseConfig::instance()->setViewParamProvider(
        [](int id) { return id == 5 ? 0 : CLoginDataManager::instance()->getViewParam(id); });
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix =
            language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
        for (const char* mode : {"F", "A", "C", "B", "L"}) {
            UiMarketDataManage manager;
            miniQuotView view(nullptr, &manager);
            view.init(QLatin1String(mode));
            ASSERT_GT(view.panel()->getViewWidth(), 0) << mode;
            QuotationDisplayData r;
            r.symbol = QStringLiteral("HSIZ6");
            r.name = QStringLiteral("HSI Dec 26");
            r.securityType = 2;
            r.lastPrice = QStringLiteral("24150");
            r.change = QStringLiteral("+120");
            r.changeRate = QStringLiteral("+0.50%");
            r.lastTrend = QStringLiteral("up");
            r.lastColor = QColor(QStringLiteral("#18B894"));
            for (int i = 0; i < 10; ++i) {
                LevelRow bid;
                bid.price = QString::number(24149 - i);
                bid.volume = QString::number(10 + i);
                bid.orders = QStringLiteral("(%1)").arg(1 + i);
                r.bidLevels << bid;
                LevelRow ask = bid;
                ask.price = QString::number(24151 + i);
                r.askLevels << ask;
            }
            for (int key = 0; key < 44; ++key)
                r.fieldMap.insert(key, QStringLiteral("%1.5").arg(100 + key));
            view.onNotify(QVariant::fromValue(SymbolMsg{r.symbol, 0}));
            view.show();
            view.updateQuotationData(r);
            QApplication::processEvents();
            // The mode button among them: blank, it read as a stray square.
            const testui::IconReport icons = testui::checkButtonIcons(&view);
            EXPECT_TRUE(icons.checked.contains(QStringLiteral("pushButtonMod"))) << icons.checked.join(' ').toStdString();
            EXPECT_TRUE(icons.problems.isEmpty()) << mode << ": " << icons.problems.join('\n').toStdString();
            testui::grabForReview(&view, "quoteview", QStringLiteral("mode_%1").arg(QLatin1String(mode)) + suffix,
                                  theme);
        }
    });
    BaseConfig::instance()->setViewParamProvider({});
    BaseConfig::instance()->setApplicationDir(QString());
}
