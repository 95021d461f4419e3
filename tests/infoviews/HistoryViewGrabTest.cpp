// The history view shows its texts whole in the three languages, dark and
// white, with a week of orders and their fills loaded; review grabs of the
// view and of the position panel's history tabs (grabs only with
// TERMINAL_SCREENSHOT_DIR set).
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonTableView.h"
#include "HisGridorderview.h"
#include "HisOrderWidget.h"
#include "HistoryOrderView.h"
#include "LoginDataManager.h"
#include "OrderDialogSupport.h"
#include "SecurityBaseInfoManage.h"
#include "TestUi.h"
#include "TransOrderWidget.h"

namespace {

struct GrabScope
{
    CUIOrderDataManage orders;
    GrabScope()
    {
        CLoginDataManager::instance()->setViewParam(5, 1);
        orderdialogs::setBridges({nullptr, &orders, nullptr});
        market_quote::SecurityInfo info;
        info.symbol = QStringLiteral("HSIH6");
        info.exchange = QStringLiteral("HKFE");
        info.prod_type = 2;
        info.eng_name = info.short_name = QStringLiteral("HSI Mar 26");
        info.gb_name = QString::fromUtf8("恒指三月");
        info.chi_name = QString::fromUtf8("恒指三月");
        info.is_product_master_init = true;
        info.is_quote_init = true;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }
    ~GrabScope()
    {
        SecurityBaseInfoManage::instance()->clear();
        orderdialogs::setBridges({});
    }
};

// A week of filled and cancelled orders, two a day, and the fills.
void history(QList<UIShowStruct::STOrderData>& orders, QList<UIShowStruct::STOrderData>& fills)
{
    for (int i = 0; i < 14; ++i) {
        UIShowStruct::STOrderData o;
        o.kind = 1;
        o.account = QStringLiteral("C1001-A");
        o.orderNo = QStringLiteral("HA%1").arg(i + 1, 5, 10, QChar('0'));
        o.symbol = QStringLiteral("HSIH6");
        o.exchange = QStringLiteral("HKFE");
        o.direction = i % 2;
        o.quantity = 1 + i % 4;
        o.price = 20000 + 5 * i;
        o.status = i % 3 ? 4 : 5;
        o.filledQty = o.status == 4 ? o.quantity : 0;
        o.avgPrice = o.filledQty > 0 ? o.price : 0;
        o.runner = QStringLiteral("C1001");
        o.createdTime = o.updatedTime = QDateTime(QDate(2026, 12, 7 + i / 2), QTime(9 + i % 2 * 4, 30));
        orders << o;
        if (o.filledQty > 0) {
            UIShowStruct::STOrderData t = o;
            t.kind = 2;
            t.tradeNo = QStringLiteral("T%1").arg(o.orderNo);
            fills << t;
        }
    }
}

QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

} // namespace

TEST(HistoryViewGrab, OrdersAndFillsWhole)
{
    GrabScope scope;
    QList<UIShowStruct::STOrderData> orders;
    QList<UIShowStruct::STOrderData> fills;
    history(orders, fills);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        HistoryOrderView view(nullptr, QDate(2026, 12, 14));
        view.onUpdateAccountList({"C1001-A", "C1001-B"});
        view.resize(1400, 620);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.onUpdateHisOrderData(orders);
        view.onUpdateHisTransData(fills);
        QApplication::processEvents();
        testui::grabForReview(&view, "history", "history_view" + suffix, theme);
        testui::expectTextFits(&view, "history view" + suffix);
        testui::expectTextFits(testui::itemTextFitFaults(view.grid()->orderTable()), "order cells" + suffix);
        testui::expectTextFits(testui::itemTextFitFaults(view.grid()->transTable()), "fill cells" + suffix);

        CHisOrderWidget tab(nullptr, QDate(2026, 12, 14));
        tab.resize(1400, 400);
        tab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
        tab.model()->onUpdateHisOrderData(orders);
        QApplication::processEvents();
        testui::grabForReview(&tab, "history", "history_orders_tab" + suffix, theme);
        testui::expectTextFits(&tab, "history orders tab" + suffix);

        CHisTransWidget fillTab(nullptr, QDate(2026, 12, 14));
        fillTab.resize(1000, 400);
        fillTab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fillTab));
        fillTab.model()->onUpdateHisTransData(fills);
        QApplication::processEvents();
        testui::grabForReview(&fillTab, "history", "history_fills_tab" + suffix, theme);
        testui::expectTextFits(&fillTab, "history fills tab" + suffix);
    });
}
