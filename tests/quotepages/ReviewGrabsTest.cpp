// Review grabs of the quote pages in the dark and the white theme (written
// only with TERMINAL_SCREENSHOT_DIR): the futures page with its filter open
// and coloured cells, the US panel with the marker, the China panel in
// simplified Chinese, a sorted list, the watch menu on a row, the stock
// lists and a list before its first rows.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "CommonTableView.h"
#include "FuturQuote.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuoteBaseModel.h"
#include "QuoteCondit.h"
#include "QuoteDisplayModle.h"
#include "QuoteDisplayView.h"
#include "QuotePagesTestSupport.h"
#include "RegionQuoteCondit.h"
#include "SockQuote.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"

using namespace pagestest;
using testsupport::waitUntil;

namespace {

// Each test repeats its scene once per review theme: it sets the theme, builds the widget, feeds
// it rows or filters, waits until they have arrived and only then takes the picture. The helpers
// below make the data: rows with theme colours, a filter map and watch groups. The scripted model
// and the manager are declared before the widget, so they exist when it starts asking and outlive
// it. The checks between the pictures make sure that the state to be shown has really been
// reached.
const QString kSuite = QStringLiteral("quotepages");

// The colours are read at the time of the call, so this must run after the theme has been set;
// rows built earlier would carry the colours of another theme.
QMap<int, QuoteDisplayData> colouredRows(int count)
{
    QMap<int, QuoteDisplayData> rows;
    // The product's own rise and fall colours of the theme in force.
    const QColor rise = UiData::instance()->getUpDownColor(2), fall = UiData::instance()->getUpDownColor(1),
                 flashUp = UiData::instance()->getThemeColor(1),
                 flashDown = UiData::instance()->getThemeColor(2);
    for (int r = 0; r < count; ++r) {
        QuoteDisplayData d = futuresRow(r, r == 0 ? QStringLiteral("HSImain") : QStringLiteral("HSIZ%1").arg(r));
        // Even rows rise and odd rows fall, so neighbouring rows show both colours.
        const bool up = r % 2 == 0;
        d.change = up ? QStringLiteral("+35") : QStringLiteral("-20");
        d.changeRate = up ? QStringLiteral("0.15%") : QStringLiteral("-0.08%");
        // Runs over the addresses of the five colour fields, so one assignment sets them alike.
        for (QColor* c : {&d.priceColor, &d.changeColor, &d.changeRateColor, &d.bidPriceColor, &d.askPriceColor})
            *c = up ? rise : fall;
        // The backgrounds repeat every three rows: 0 and 3 get the up flash, 1 and 4 the down
        // flash, 2 and 5 theme colour 0.
        d.priceBackground = r % 3 == 0 ? flashUp : r % 3 == 1 ? flashDown : UiData::instance()->getThemeColor(0);
        // The ask is always one above the bid: row 2 shows 23992 and 23993.
        d.bidPrice = QString::number(23990 + r);
        d.askPrice = QString::number(23991 + r);
        rows.insert(r, d);
    }
    return rows;
}

// Holds HK, US and CN under the keys 0, 1 and 3, with the region to show repeated in each record.
// US and CN each have one row that is not fully ticked and whose flag is true.
QMap<int, quotModel::FilterStruct> hkAndUsMap(int shown)
{
    QMap<int, quotModel::FilterStruct> map;
    quotModel::FilterStruct hk;
    hk.regionId = "HK";
    hk.selectedRegion = shown;
    hk.exchangeList = {"HKFE"};
    hk.typeList = {"032002", "032001"};
    hk.currencyList = {"CNY", "HKD", "USD"};
    map.insert(0, hk);
    quotModel::FilterStruct us;
    us.regionId = "US";
    us.selectedRegion = shown;
    // Goes with the short list below: CME and CBOT alone leave the exchange row partly ticked,
    // which is the state the marker check needs.
    us.exchangeSelect = true;
    us.exchangeList = {"CME", "CBOT"};
    us.typeList = {"031001", "031002", "031003", "031004", "031005", "031006", "031007"};
    us.currencyList = {"USD", "JPY"};
    map.insert(1, us);
    quotModel::FilterStruct cn;
    cn.regionId = "CN";
    cn.selectedRegion = shown;
    cn.exchangeList = {"CFFEX", "DCE", "SHFE", "CZCE"};
    cn.typeList = {"033002", "033004"};
    cn.currencyList = {"CNY"};
    cn.typeSelect = true;
    map.insert(3, cn);
    return map;
}

// The name fields all repeat the symbol, so the entry reads the same whichever of them is
// displayed. Type 1 covers all markets, any other type HKFE only.
QJsonObject watchGroup(int type, int id, const QString& name, const QStringList& symbols)
{
    QJsonArray list;
    for (const QString& s : symbols)
        list.append(QJsonObject{{"symbol", s}, {"market", "HKFE"}, {"chiName", s}, {"gbName", s}, {"engName", s},
                                {"shortName", s}});
    return QJsonObject{{"watchGroupType", type}, {"market", type == 1 ? "all" : "HKFE"}, {"groupName", name},
                       {"groupId", id}, {"watchList", list}};
}

} // namespace

TEST(QuotePagesReviewGrabs, FuturesPageListsAndPanels)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        ScriptedModel model;
        UiMarketDataManage manager;
        CFuturQuote page(nullptr, &manager);
        page.resize(1280, 760);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        testui::grabForReview(&page, kSuite, QStringLiteral("futures_before_rows"), theme);

        model.answerFilters(hkAndUsMap(0));
        // Opening the filter before the map has arrived would show a page without a region, so the
        // region is waited for first.
        ASSERT_TRUE(waitUntil([&] { return page.currentRegion() == 0; }));
        page.onBtnCollapseFilterClicked();
        model.answerRows(0, 12, colouredRows(12));
        model.answerRows(1, 4, colouredRows(4));
        // Only the related list is waited for, as it is answered last.
        ASSERT_TRUE(waitUntil([&] { return page.relatedList()->model()->cachedRowCount() == 4; }));
        page.mainList()->stopRefresh();
        page.relatedList()->stopRefresh();
        testui::grabForReview(&page, kSuite, QStringLiteral("futures_hk_filter_open"), theme);

        // A sorted list shows its indicator.
        QHeaderView* header = page.mainList()->table()->horizontalHeader();
        // The position is in the viewport's coordinates, which already include any scrolling, and
        // the click goes to the viewport because that is the widget that receives a header's mouse
        // events. It lands 5 pixels inside section 3, at half height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
        EXPECT_TRUE(header->isSortIndicatorShown());
        testui::grabForReview(page.mainList(), kSuite, QStringLiteral("futures_sorted_price"), theme);

        // The US panel with a row not fully ticked: the marker shows.
        page.regionButton(1)->click();
        page.onBtnCollapseFilterClicked();
        // Checked between the two calls of the collapse handler. The US record has a true exchange
        // flag with only two codes, which is what brings the marker up.
        EXPECT_TRUE(page.markerButton()->isVisible());
        page.onBtnCollapseFilterClicked();
        testui::grabForReview(&page, kSuite, QStringLiteral("futures_us_marker"), theme);
    }
}

// The menu is a window of its own: it is drawn over the list's grab where
// it popped up.
TEST(QuotePagesReviewGrabs, WatchMenuOnARow)
{
    // HSIZ2 is watched in the default group and in "Index", not in "Metals".
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray{watchGroup(1, 0, "ALL", {"HSIZ2"}),
                                                              watchGroup(2, 11, "Index", {"HSIZ2"}),
                                                              watchGroup(2, 12, "Metals", {})});
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        ScriptedModel model;
        UiMarketDataManage manager;
        CQuoteDisplayView list(0, nullptr, &manager);
        list.resize(900, 330);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        model.answerRows(0, 8, colouredRows(8));
        ASSERT_TRUE(waitUntil([&] { return list.model()->cachedRowCount() == 8; }));
        list.stopRefresh();

        CCommonTableView* table = list.table();
        // Row 2 is HSIZ2 in colouredRows, the symbol the watch groups above contain; another row
        // would open the menu for a symbol that is not watched.
        table->selectRow(2);
        const QRect cell = table->visualRect(list.model()->index(2, 1));
        // visualRect answers in viewport coordinates, so the point is mapped to the list before it
        // is turned into the event's global position.
        const QPoint inList = table->viewport()->mapTo(&list, cell.center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), list.mapToGlobal(inList));
        QApplication::sendEvent(table, &event);
        // The QPointer turns null when the menu is deleted, which the last check of the loop
        // relies on.
        QPointer<COptionalOperMenu> menu = list.findChild<COptionalOperMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        // Deleting is possible because the symbol is in at least one group.
        EXPECT_TRUE(menu->deleteSubMenu()->isEnabled());

        QImage picture = list.grab().toImage();
        QPainter painter(&picture);
        // The position of a window of its own is global, so it is mapped back into the list, whose
        // grab is the canvas.
        painter.drawImage(list.mapFromGlobal(menu->pos()), menu->grab().toImage());
        painter.end();
        testui::saveReviewImage(picture, kSuite, QStringLiteral("futures_watch_menu"), theme);
        menu->close();
        // A deferred delete waits for control to return to an event loop, which does not happen
        // inside the test body, so it is delivered by hand. Otherwise the menu would still exist
        // at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(menu.isNull());
    }
}

TEST(QuotePagesReviewGrabs, ChinaPanelInSimplifiedChinese)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        // Set before the panel is built, so its texts are made in this language. The inner block
        // ends the panel's life before the language is switched back.
        UiData::instance()->setLanguage(0);
        {
            CCNQuoteCondit panel;
            // Rebuilds the int-keyed map with the enum keys the panel takes; region 3 is China,
            // the panel being drawn.
            panel.setFilterData([] {
                QuoteFilterMap map;
                const QMap<int, quotModel::FilterStruct> plain = hkAndUsMap(3);
                for (auto it = plain.cbegin(); it != plain.cend(); ++it)
                    map.insert(ProducMaster::ERegionId(it.key()), it.value());
                return map;
            }());
            panel.resize(640, 70);
            testui::grabForReview(&panel, kSuite, QStringLiteral("filter_cn_zh_CN"), theme);
        }
        UiData::instance()->setLanguage(2);
    }
}

TEST(QuotePagesReviewGrabs, StockLists)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        ScriptedModel model;
        UiMarketDataManage manager;
        CSockQuote page(nullptr, &manager);
        page.resize(1280, 700);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        testui::grabForReview(&page, kSuite, QStringLiteral("stocks_before_rows"), theme);
        // The list is told of 600 rows but gets only a stretch starting at row 295, around the
        // place it is scrolled to below.
        model.answerSecurities(1, 600, stockRows(295, 330));
        ASSERT_TRUE(waitUntil([&] { return page.hkView()->model()->rowCount() == 600; }));
        // Has to follow the wait: a scroll bar limits its value to its range, so with fewer rows
        // 300 would be cut down.
        page.hkView()->table()->verticalScrollBar()->setValue(300);
        testui::grabForReview(&page, kSuite, QStringLiteral("stocks_hk_row300"), theme);
        // The US list is brought up before its answer is sent; it stays at the top, so its rows
        // start at 0.
        page.usButton()->click();
        model.answerSecurities(2, 300, stockRows(0, 30, QStringLiteral("US")));
        ASSERT_TRUE(waitUntil([&] { return page.usView()->model()->rowCount() == 300; }));
        testui::grabForReview(&page, kSuite, QStringLiteral("stocks_us"), theme);
    }
}
