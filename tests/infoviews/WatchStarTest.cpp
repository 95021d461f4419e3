// The watch-list star of the quote view's title and of the quote column's
// header stands out from what lies around it in both themes, chosen or
// not: a white star on the white theme's light bars could not be seen.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "BaseConfig.h"
#include "LoginDataManager.h"
#include "MiniQuotView.h"
#include "StatisticsView.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"
#include "UiMarketDataManage.h"

namespace {

// The largest colour distance between the host just left of the button
// and any pixel of the button's picture.
int contrastOnHost(QWidget* host, QWidget* button)
{
    const QImage image = host->grab().toImage();
    const QRect r(button->mapTo(host, QPoint(0, 0)), button->size());
    const QColor background = image.pixelColor(r.left() - 2, r.center().y());
    int best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            best = std::max(best, std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                                      + std::abs(c.blue() - background.blue()));
        }
    return best;
}

void choose(QPushButton* star, bool chosen)
{
    // As the host shows a symbol of the watch lists, or not.
    star->setProperty("SelectedWidget", chosen ? QStringLiteral("true") : QStringLiteral("false"));
    star->style()->unpolish(star);
    star->style()->polish(star);
    QApplication::processEvents();
}

TEST(WatchStarTest, TheStarStandsOutInBothThemes)
{
    // The quote panel's width comes from the program's size configuration,
    // at display size 0.
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
    BaseConfig::instance()->setViewParamProvider(
        [](int id) { return id == 5 ? 0 : CLoginDataManager::instance()->getViewParam(id); });
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        UiMarketDataManage manager;
        miniQuotView view(nullptr, &manager);
        view.init(QStringLiteral("F"));
        view.show();
        CStatisticsView header;
        header.resize(395, 205);
        header.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
        // The title and header lay out from posted requests.
        QApplication::processEvents();
        const std::pair<QWidget*, QPushButton*> hosts[] = {
            {&view, view.titleView()->customizeButton()},
            {&header, header.customizeButton()},
        };
        for (const auto& [host, star] : hosts) {
            for (bool chosen : {false, true}) {
                SCOPED_TRACE(testing::Message() << host->metaObject()->className() << ", theme " << theme
                                                << (chosen ? ", chosen" : ", not chosen"));
                choose(star, chosen);
                ASSERT_TRUE(QRect(QPoint(0, 0), host->size()).contains(QRect(star->mapTo(host, QPoint(0, 0)), star->size())))
                    << host->width() << "x" << host->height();
                EXPECT_GT(contrastOnHost(host, star), 150);
            }
        }
        testui::grabForReview(&view, "quoteview", "title_star_chosen", theme);
        testui::grabForReview(&header, "quoteview", "statistics_star_chosen", theme);
    }
    BaseConfig::instance()->setViewParamProvider({});
    BaseConfig::instance()->setApplicationDir(QString());
}

} // namespace
