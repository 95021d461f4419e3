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
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include "HistoryQueryCondit.h"
#include "SymbolInputs.h"
#include "TestUi.h"
#include "TransOrderWidget.h"

namespace {

// Loads fixed orders and fills straight into the history widgets, with no gateway, and measures
// whether their texts fit. GrabScope fills the shared state, the bridges and one security, and
// clears both when it goes, so the tests declare it before any widget. The tests run a lambda for
// each theme and language that builds its widgets anew, shows them, fills them, lets pending
// events run and only then measures and grabs. That order matters, because sizes are settled only
// after the window is exposed and laid out.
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
        // The bridges hold the address of the orders member. Members are destroyed after this
        // body, so the bridges are empty by then.
        orderdialogs::setBridges({});
    }
};

// A week of filled and cancelled orders, two a day, and the fills.
void history(QList<UIShowStruct::STOrderData>& orders, QList<UIShowStruct::STOrderData>& fills)
{
    // Day and time follow from i: 0 is 7 December at 09:30, 1 the same day at 13:30, and 13 is 13
    // December at 13:30.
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
        // Every third order, starting with i = 0, gets status 5 and no fill: 5 of the 14, which
        // leaves 9 fills. The order with i = 1 gets status 4 and its whole quantity of 2 filled at
        // 20005.
        o.status = i % 3 ? 4 : 5;
        o.filledQty = o.status == 4 ? o.quantity : 0;
        o.avgPrice = o.filledQty > 0 ? o.price : 0;
        o.runner = QStringLiteral("C1001");
        o.createdTime = o.updatedTime = QDateTime(QDate(2026, 12, 7 + i / 2), QTime(9 + i % 2 * 4, 30));
        orders << o;
        if (o.filledQty > 0) {
            // A fill is a copy of its order with another kind and a trade number built on the
            // order number: HA00002 gives THA00002.
            UIShowStruct::STOrderData t = o;
            t.kind = 2;
            t.tradeNo = QStringLiteral("T%1").arg(o.orderNo);
            fills << t;
        }
    }
}

QString suffixOf(int language)
{
    // Language 2 keeps the bare name and the others add theirs, so the grabs of different
    // languages do not share a name.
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
        // A failed ASSERT in the lambda returns from this call of it only, not from the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.onUpdateHisOrderData(orders);
        view.onUpdateHisTransData(fills);
        QApplication::processEvents();
        testui::grabForReview(&view, "history", "history_view" + suffix, theme);
        testui::expectTextFits(&view, "history view" + suffix);
        // The table paints its cell texts itself instead of holding them in child widgets, so they
        // are measured apart from the view.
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

// At the width the view has on the workspace of a 1024 x 700 window (its
// minimum, 900 px, up to the page's 968) the order number and symbol boxes
// show what is typed into them whole: they were squeezed to 20 px. The bar
// takes a second row instead, and nothing on it overlaps.
TEST(HistoryViewGrab, TheOrderNumberAndSymbolBoxesShowTheirTextAtASmallWindow)
{
    GrabScope scope;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        for (const int width : {900, 968}) {
            const QString name = QStringLiteral("history_view_%1px%2").arg(width).arg(suffixOf(language));
            SCOPED_TRACE(name.toStdString());
            HistoryOrderView view(nullptr, QDate(2026, 12, 14));
            view.onUpdateAccountList({"C1001-A", "C1001-B"});
            view.resize(width, 400);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            CHistoryQueryCondit* bar = view.queryBar();
            bar->orderNoEdit()->setText(QStringLiteral("202612140001"));
            bar->symbolEdit()->setText(QStringLiteral("HSIZ6"));
            QApplication::processEvents();
            // The casts give the list a single element type, which the loop needs to take both
            // boxes.
            for (QLineEdit* box : {static_cast<QLineEdit*>(bar->orderNoEdit()), static_cast<QLineEdit*>(bar->symbolEdit())}) {
                // The width left for text after the margins and a fixed 8 px. A box of 120 px
                // without margins has 112, so a text of 112 px passes and one of 113 fails.
                const int room = box->width() - box->textMargins().left() - box->textMargins().right() - 8;
                EXPECT_GE(room, box->fontMetrics().horizontalAdvance(box->text()))
                    << box->objectName().toStdString() << " is " << box->width() << " px";
                // A box wide enough could still be pushed past the edge, so its rectangle, in the
                // view's coordinates, must lie wholly inside the view.
                EXPECT_TRUE(QRect(QPoint(0, 0), view.size()).contains(QRect(box->mapTo(&view, QPoint(0, 0)), box->size())));
            }
            // No control of the bar over another.
            QList<QWidget*> controls;
            // The search goes down through all levels and also meets the editors inside combo
            // boxes. Those lie on their parent by design and are left out, as are hidden controls.
            for (QWidget* w : bar->findChildren<QWidget*>())
                if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
                                       qobject_cast<QComboBox*>(w)) && !qobject_cast<QLineEdit*>(w->parentWidget()) &&
                    !qobject_cast<QComboBox*>(w->parentWidget()))
                    controls << w;
            // With j below i each pair is compared once and no control with itself.
            for (int i = 0; i < controls.size(); ++i)
                for (int j = 0; j < i; ++j) {
                    // Controls may have different parents, so both rectangles are brought to the
                    // bar's coordinates. Touching is allowed: a control at x = 0 with a width of
                    // 100 does not intersect one at x = 100.
                    const QRect a(controls[i]->mapTo(bar, QPoint(0, 0)), controls[i]->size());
                    const QRect b(controls[j]->mapTo(bar, QPoint(0, 0)), controls[j]->size());
                    if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                        continue;
                    EXPECT_FALSE(a.intersects(b)) << controls[i]->objectName().toStdString() << " over "
                                                  << controls[j]->objectName().toStdString();
                }
            testui::grabForReview(&view, "history", name, theme);
            testui::expectTextFits(&view, name);
        }
    });
}
