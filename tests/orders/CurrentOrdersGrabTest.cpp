// The current-orders panel shows its texts whole in the three languages,
// dark and white, with an order in every status and the Reject box
// unchecked; review grabs of the panel, of its context menu open and of a
// hovered cell square (grabs only with TERMINAL_SCREENSHOT_DIR set).
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <utility>

#include "CheckBox.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "GridRig.h"
#include "HisOrdersFilterWidget.h"
#include "OrderConversion.h"
#include "OrderDialogSupport.h"
#include "OrderFormUpWidget.h"
#include "OrderModel.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "TestUi.h"

using namespace gridtest;

namespace {

// Today's orders in every status (the status groups of the filter bar),
// converted as the order centre converts them, in the current language.
QList<UIShowStruct::STGridOrderData> ordersInEveryStatus()
{
    struct Kind
    {
        int status;
        uint32_t instruction;
        uint32_t instruction1;
    };
    const Kind kinds[] = {{-1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
                          {5, 0, 0},  {6, 0x20, 0}, {6, 0, 0x8000000}, {6, 0, 0x1000000}};
    COrderConversion conversion;
    QList<UIShowStruct::STGridOrderData> rows;
    int i = 0;
    for (const Kind& k : kinds) {
        UIShowStruct::STOrderData o;
        o.kind = 1;
        o.account = kAccountA;
        o.orderNo = QStringLiteral("SBX%1").arg(100 + i, 6, 10, QChar('0'));
        o.symbol = kSymbol;
        o.exchange = QStringLiteral("HKFE");
        o.direction = i % 2;
        o.quantity = 4;
        o.price = 20000 + i;
        o.status = k.status;
        o.filledQty = k.status == 3 ? 2 : k.status == 4 ? 4 : 0;
        o.avgPrice = o.filledQty > 0 ? o.price : 0;
        o.instruction = k.instruction;
        o.instruction1 = k.instruction1;
        if (k.instruction1 == 0x8000000) {
            o.orderInstruction.type = 1;
            o.orderInstruction.stopPrice = 20050;
        }
        o.runner = kClient;
        o.createdTime = o.updatedTime = QDateTime(QDate(2026, 12, 14), QTime(9, 30 + i));
        if (k.status == -1)
            o.message = QStringLiteral("Rejected by the sandbox");
        rows.prepend(conversion.toGridOrderData(o));  // newest first
        ++i;
    }
    return rows;
}

QList<UIShowStruct::STGridTransData> fills(const QList<UIShowStruct::STGridOrderData>& orders)
{
    COrderConversion conversion;
    QList<UIShowStruct::STGridTransData> out;
    int i = 0;
    for (const UIShowStruct::STGridOrderData& o : orders) {
        if (o.filledQtyText == QStringLiteral("0"))
            continue;
        UIShowStruct::STOrderData t;
        t.kind = 2;
        t.account = kAccountA;
        t.orderNo = o.orderNo;
        t.tradeNo = QStringLiteral("G%1").arg(i++, 7, 10, QChar('0'));
        t.symbol = kSymbol;
        t.exchange = QStringLiteral("HKFE");
        t.quantity = t.filledQty = 2;
        t.price = t.avgPrice = o.price;
        t.status = 4;
        t.createdTime = QDateTime(QDate(2026, 12, 14), QTime(10, i));
        out << conversion.toGridTransData(t);
    }
    return out;
}

struct GrabScope
{
    CUIOrderDataManage orders;
    GrabScope()
    {
        CLoginDataManager::instance()->setViewParam(5, 1);
        orderdialogs::setBridges({nullptr, &orders, nullptr});
        setTradeConnected(true);
        market_quote::SecurityInfo info;
        info.symbol = kSymbol;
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

QString suffixOf(int language)
{
    return language == 2 ? QString() : QLatin1Char('_') + testui::LanguageScope::languageName(language);
}

// The panel with the grab's rows loaded and the Reject box unchecked.
void fill(Currentorderviewb& panel)
{
    QTest::mouseClick(panel.filterBar()->statusBox(1), Qt::LeftButton);
    CGridorderview* grid = panel.grid();
    const QList<UIShowStruct::STGridOrderData> rows = ordersInEveryStatus();
    grid->updateOrderTotalRow(rows.size());
    grid->updateOrderData(page(rows));
    const QList<UIShowStruct::STGridTransData> trades = fills(rows);
    QMap<int, UIShowStruct::STGridTransData> tradePage;
    for (int i = 0; i < trades.size(); ++i)
        tradePage.insert(i, trades[i]);
    grid->updateTransTotalRow(trades.size());
    grid->updateTransData(tradePage);
    grid->orderTable()->selectRow(2);
}

// A picture of the panel with a pop-up (menu or tip) drawn where it shows.
QImage withPopup(QWidget* panel, QWidget* popup)
{
    QImage image = panel->grab().toImage();
    if (popup && popup->isVisible()) {
        QPainter painter(&image);
        painter.drawPixmap(panel->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    return image;
}

} // namespace

TEST(CurrentOrdersGrab, EveryStatusTheMenuAndAHoveredSquare)
{
    GrabScope scope;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        Currentorderviewb panel;
        panel.resize(1500, 560);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        fill(panel);
        QApplication::processEvents();
        const QString suffix = suffixOf(language);
        testui::grabForReview(&panel, "orders", "current_orders" + suffix, theme);
        testui::expectTextFits(&panel, "current_orders" + suffix);
        CGridorderview* grid = panel.grid();
        testui::expectTextFits(testui::itemTextFitFaults(grid->orderTable()), "order cells" + suffix);
        testui::expectTextFits(testui::itemTextFitFaults(grid->transTable()), "fill cells" + suffix);

        // The menu over the selected queued order.
        const bool opened = runMenu(*grid, 2, QString(), nullptr, [&](QMenu* menu) {
            testui::saveReviewImage(withPopup(&panel, menu), "orders", "current_orders_menu" + suffix, theme);
            testui::expectTextFits(menu, "menu" + suffix);
        });
        EXPECT_TRUE(opened);

        // Hover on the cancel square of the queued order.
        CCommonTableView* table = grid->orderTable();
        table->viewport()->repaint();
        const QRect cell = table->visualRect(grid->orderModel()->index(2, 7));
        const QPoint at(cell.left() + cell.height() + (cell.height() - 8) / 2, cell.center().y());
        QMouseEvent move(QEvent::MouseMove, at, table->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
        EXPECT_EQ(grid->cursor().shape(), Qt::PointingHandCursor);
        QWidget* tip = nullptr;
        testsupport::waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    tip = w;
            return tip != nullptr;
        }, 2000);
        table->viewport()->repaint();
        testui::saveReviewImage(withPopup(&panel, tip), "orders", "current_orders_hover" + suffix, theme);
        QToolTip::hideText();
    });
}

// The status bar at the narrowest width the panel is laid out for and the
// history date bar: "Cancel Selected", "Pending Submit" and "End Date" were a
// few pixels short of their texts.
TEST(CurrentOrdersGrab, FilterAndDateBarsShowTheirTextsWhole)
{
    GrabScope scope;
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        const QString suffix = suffixOf(language);
        // The narrowest width the panel is laid out for, and the Day Orders
        // view's width in the built-in layouts (its minimum): the bar takes
        // more rows, its texts stay whole.
        for (const auto& [width, name] : {std::pair{1110, "current_orders_narrow"},
                                          std::pair{740, "current_orders_template"}}) {
            Currentorderviewb panel;
            panel.resize(width, 400);
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            // Every box checked: the select button reads "Cancel Selected".
            QApplication::processEvents();
            testui::grabForReview(&panel, "orders", name + suffix, theme);
            testui::expectTextFits(panel.filterBar(), "filter bar" + suffix);
            for (QAbstractButton* w : panel.filterBar()->findChildren<QAbstractButton*>())
                EXPECT_TRUE(panel.filterBar()->rect().contains(w->geometry().translated(w->parentWidget()->pos())))
                    << w->objectName().toStdString() << " at width " << width;
        }

        CHisOrdersFilterWidget dates(nullptr, QDate(2026, 3, 10));
        dates.resize(607, 30);
        dates.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dates));
        testui::grabForReview(&dates, "orders", "history_date_bar" + suffix, theme);
        testui::expectTextFits(&dates, "date bar" + suffix);
    });
}
