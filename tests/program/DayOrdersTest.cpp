// Day Orders of the running program on orders working in the sandbox (its
// auto fill off): each square of a row, the cancel and change dialogs and
// the menu send one request for the order the row shows, on a click and on
// a double click, with the confirmations on and off.
#include "ProgramRig.h"

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "ControlDelegate.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "MiniCancelView.h"
#include "MiniModifyOrderView.h"
#include "MiniTradingView.h"
#include "ModifyInputView.h"
#include "OrderFormUpWidget.h"
#include "OrderMenus.h"
#include "OrderConversion.h"
#include "OrderModel.h"
#include "OrderView.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "TradeInputView2.h"
#include "TransOrderModel.h"
#include "XInput.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <functional>

using namespace programtest;

namespace {

// The order's squares: 0 change, 1 cancel, 2 activate or inactivate.
enum Square { Change = 0, Cancel = 1, Activation = 2 };

template <class Dialog>
Dialog* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

class DayOrdersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mainWindow(), nullptr);
        contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(contract.isEmpty());
        answers().reset();
        sandbox().ask("autofill off", "sandbox: autofill off");  // taken before the first press
        setConfirmations(false);
        base = lastPrice(contract);
        ASSERT_GT(base, 0);
        // Three buys below the market, working, from the Trading view.
        trading = qobject_cast<miniTradingView*>(openView(miniTradingView::kViewType));
        ASSERT_NE(trading, nullptr);
        chooseSymbol(contract);
        CTradeInputView2* input = trading->panel();
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return input->getSymbol() == contract && input->isTradeDataReady(); }));
        input->styleCombo()->setCurrentIndex(input->styleCombo()->findData(CTradeInputView2::LO));
        input->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
        for (int i = 0; i < 3; ++i) {
            const int from = sandbox().requests().size();
            input->priceLine()->getLineEdit()->setText(QString::number(base - 200 - i));
            input->buyButton()->click();
            const QList<GatewayRequest> got = requestsAfter(from, 1);
            ASSERT_EQ(got.size(), 1);
            ASSERT_NE(got[0].order, "-");
            working << got[0].order;
        }
        account = input->getAccount();
        closeView(trading);
        view = qobject_cast<COrderView*>(openView(4));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            for (const QString& no : working)
                if (rowOf(no) < 0)
                    return false;
            return true;
        })) << "the working orders are not listed";
    }
    void TearDown() override
    {
        answers().reset();
        setConfirmations(true);
        // What the cases left working goes.
        for (const QString& no : working)
            if (const Book b = sandbox().book(); b.order(no))
                sandbox().command(QByteArray("fill ") + no.toUtf8());
        sandbox().command("autofill at-once");  // as the suite runs
        closeView(view);
        closeView(trading);
    }

    CGridorderview* grid() const { return view->panel()->grid(); }
    int rowOf(const QString& orderNo) const
    {
        for (int r = 0; r < grid()->orderModel()->rowCount(); ++r)
            if (grid()->orderModel()->orderNoAt(r) == orderNo)
                return r;
        return -1;
    }
    // The centre of a square of the order's row, once painted.
    QPoint square(const QString& orderNo, Square which)
    {
        CCommonTableView* table = grid()->orderTable();
        table->scrollTo(grid()->orderModel()->index(rowOf(orderNo), 0));
        table->viewport()->repaint();
        const ControlDelegate::ControlCellButtons* b = grid()->controlDelegate()->cellButtons(orderNo);
        if (!b)
            return QPoint();
        return (which == Change ? b->change : which == Cancel ? b->cancel : b->activation).rect.center();
    }

    // The fill table's rows top down, each as trade number, order number and
    // status; its rows load as they come into sight.
    QList<QStringList> fillRows() const
    {
        CTransOrderModel* fills = grid()->transModel();
        QList<QStringList> out;
        for (int r = 0; r < fills->rowCount(); ++r) {
            grid()->transTable()->scrollTo(fills->index(r, 0));
            testsupport::waitUntil([&] { return !fills->data(fills->index(r, 0)).toString().isEmpty(); }, 2000);
            out << QStringList{fills->data(fills->index(r, 0)).toString(), fills->data(fills->index(r, 8)).toString(),
                               fills->data(fills->index(r, 6)).toString()};
        }
        return out;
    }
    // The status the fill table shows on the trades of the order, newest
    // first.
    QStringList tradeStatuses(const QString& orderNo) const
    {
        QStringList out;
        for (const QStringList& row : fillRows())
            if (row[1] == orderNo)
                out << row[2];
        return out;
    }
    QStringList tradeNumbers() const
    {
        QStringList out;
        for (const QStringList& row : fillRows())
            out << row[0];
        return out;
    }
    // A fill that comes while the fill table is open, showing the top of
    // more fills than it has room for, its lower rows loaded before: each
    // fill is listed once, the new one with them. `go` takes the table to
    // its last row (true) or its first.
    void fillComesIntoTheOpenTable(const std::function<void(bool)>& go);

    QString contract;
    QString account;
    double base = 0;
    QStringList working;
    QPointer<miniTradingView> trading;
    QPointer<COrderView> view;
};

// One request per press on a square; the cancel square asks in its cancel
// dialog when the confirmations are on, whose OK sends the cancel.
TEST_F(DayOrdersTest, EachSquareSendsOneRequestForItsRow)
{
    struct Case
    {
        const char* name;
        Square square;
        Press how;
        bool confirm;
        const char* type;  // the request
    };
    const Case cases[] = {
        {"inactivate, click", Activation, Press::Click, false, "deactivate"},
        {"activate, double click, asked", Activation, Press::DoubleClick, true, "activate"},
        {"cancel, double click", Cancel, Press::DoubleClick, false, "cancel"},
    };
    const QString no = working.at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setConfirmations(c.confirm);
        answers().reset();
        const QPoint at = square(no, c.square);
        ASSERT_FALSE(at.isNull());
        const int from = sandbox().requests().size();
        press(grid()->orderTable()->viewport(), c.how, at);
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].type, c.type);
        EXPECT_EQ(got[0].order, no);
        EXPECT_EQ(got[0].account, account);
        EXPECT_EQ(got[0].symbol, contract);
        EXPECT_EQ(answers().seen.size(), c.confirm ? 1 : 0);
        // The row follows the book before the next press.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const ControlDelegate::ControlCellButtons* b = grid()->controlDelegate()->cellButtons(no);
            grid()->orderTable()->viewport()->repaint();
            return b != nullptr;
        }));
        if (c.square == Activation)
            ASSERT_TRUE(testsupport::waitUntil([&] {
                const Book b = sandbox().book();
                return b.order(no) && b.order(no)->status == (QLatin1String(c.type) == "deactivate" ? "6" : "2");
            })) << "book status";
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return !sandbox().book().order(no); })) << "still working";
}

TEST_F(DayOrdersTest, TheCancelDialogSendsOneCancelPerPress)
{
    setConfirmations(true);
    for (Press how : {Press::DoubleClick, Press::HeldEnter}) {
        SCOPED_TRACE(pressName(how).toStdString());
        const QString no = working.at(how == Press::DoubleClick ? 1 : 2);
        const QPoint at = square(no, Cancel);
        ASSERT_FALSE(at.isNull());
        press(grid()->orderTable()->viewport(), Press::Click, at);
        CMiniCancelView* dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = shownDialog<CMiniCancelView>()) != nullptr; }));
        const int from = sandbox().requests().size();
        EXPECT_TRUE(requestsAfter(from, 0).isEmpty()) << "asked, nothing sent yet";
        press(dialog->inputView()->okButton(), how);
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].type, "cancel");
        EXPECT_EQ(got[0].order, no);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !sandbox().book().order(no); }));
    }
}

TEST_F(DayOrdersTest, TheChangeDialogSendsTheTypedPriceOnce)
{
    for (Press how : {Press::DoubleClick, Press::HeldEnter}) {
        SCOPED_TRACE(pressName(how).toStdString());
        const QString no = working.at(how == Press::DoubleClick ? 0 : 1);
        const double price = base - 300 - (how == Press::DoubleClick ? 0 : 1);
        const QPoint at = square(no, Change);
        ASSERT_FALSE(at.isNull());
        press(grid()->orderTable()->viewport(), Press::Click, at);
        CMiniModifyOrderView* dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = shownDialog<CMiniModifyOrderView>()) != nullptr; }));
        SymbolPriceLineView* line = dialog->inputView()->priceLine(CModifyInputView::Line::Price);
        ASSERT_TRUE(testsupport::waitUntil([&] { return line->getPrice() > 0; })) << "the order's price shown";
        line->getLineEdit()->setText(QString::number(price));
        const int from = sandbox().requests().size();
        press(dialog->inputView()->modifyButton(), how);
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].type, "change");
        EXPECT_EQ(got[0].order, no);
        EXPECT_DOUBLE_EQ(got[0].price, price);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            const Book b = sandbox().book();
            return b.order(no) && b.order(no)->price == price;
        })) << "booked at the new price";
        if (QPointer<CMiniModifyOrderView> open = shownDialog<CMiniModifyOrderView>())
            open->close();
    }
}

// The cancel dialog under the X server's own keyboard: it opens with the
// focus on its OK, never on the title's close button; Return cancels the
// order once, Escape closes the dialog and cancels nothing.
TEST_F(DayOrdersTest, ReturnInTheCancelDialogCancelsAndEscapeClosesItX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    xinput::Device device;
    ASSERT_TRUE(device.ok()) << "no XTest on the display";
    setConfirmations(true);
    QWidget* window = grid()->window();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    struct Case
    {
        Qt::Key key;
        bool cancels;
    };
    const Case cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
    const QString no = working.at(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancels ? "Return" : "Escape");
        answers().reset();
        const QPoint at = square(no, Cancel);
        ASSERT_FALSE(at.isNull());
        device.clickAt(grid()->orderTable()->viewport()->mapToGlobal(at));
        QPointer<CMiniCancelView> dialog;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (dialog = shownDialog<CMiniCancelView>()) != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), dialog->inputView()->okButton());
        const int from = sandbox().requests().size();
        device.tapKey(c.key);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }))
            << "the dialog stayed open";
        const QList<GatewayRequest> got = requestsAfter(from, c.cancels ? 1 : 0);
        ASSERT_EQ(got.size(), c.cancels ? 1 : 0) << describe(got);
        if (c.cancels) {
            EXPECT_EQ(got[0].type, "cancel");
            EXPECT_EQ(got[0].order, no);
            EXPECT_TRUE(testsupport::waitUntil([&] { return !sandbox().book().order(no); })) << "still working";
        } else {
            EXPECT_TRUE(sandbox().book().order(no)) << "cancelled by Escape";
        }
    }
}

// The menu's "Cancel selections" over two selected rows: one question,
// one cancel each.
TEST_F(DayOrdersTest, TheMenuCancelsTheSelectedOrdersOnce)
{
    setConfirmations(true);
    CCommonTableView* table = grid()->orderTable();
    table->clearSelection();
    for (const QString& no : {working.at(0), working.at(2)})
        table->selectionModel()->select(grid()->orderModel()->index(rowOf(no), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = grid()->findChild<QMenu*>(QStringLiteral("OrderOperMenu"));
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        const QString cancel = QCoreApplication::translate("OrderOperMenu", "Cancel selections");
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == cancel)
                action = a;
        menu->close();
        if (action) {
            chosen = true;
            action->trigger();
        }
    });
    poll.start(10);
    const int from = sandbox().requests().size();
    const QRect cell = table->visualRect(grid()->orderModel()->index(rowOf(working.at(0)), 1));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), table->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(table->viewport(), &event);
    ASSERT_TRUE(testsupport::waitUntil([&] { return chosen; }));
    const QList<GatewayRequest> got = requestsAfter(from, 2);
    ASSERT_EQ(got.size(), 2);
    QStringList cancelled;
    for (const GatewayRequest& r : got) {
        EXPECT_EQ(r.type, "cancel");
        cancelled << r.order;
    }
    cancelled.sort();
    QStringList wanted{working.at(0), working.at(2)};
    wanted.sort();
    EXPECT_EQ(cancelled, wanted);
    EXPECT_EQ(answers().seen.size(), 1);
    EXPECT_TRUE(rowOf(working.at(1)) >= 0);
}

// A fill that leaves part of its order working says so in the fill table;
// the one that completes it says filled.
TEST_F(DayOrdersTest, EachFillSaysWhetherItCompletedItsOrder)
{
    const QString no = working.at(0);
    const QString partly = COrderConversion::statusText(3, 0);
    const QString filled = COrderConversion::statusText(4, 0);
    ASSERT_NE(partly, filled);
    sandbox().ask(QByteArray("fill ") + no.toUtf8() + " 1", "sandbox: filled");
    // The open view lists each fill as it comes.
    QStringList shown;
    EXPECT_TRUE(testsupport::waitUntil([&] { return (shown = tradeStatuses(no)).size() == 1; }))
        << shown.join('|').toStdString();
    EXPECT_EQ(shown.value(0), partly) << "1 of 2 filled";
    sandbox().ask(QByteArray("fill ") + no.toUtf8(), "sandbox: filled");
    EXPECT_TRUE(testsupport::waitUntil([&] { return (shown = tradeStatuses(no)).size() == 2; }))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(partly) && shown.contains(filled)) << shown.join('|').toStdString();
}

void DayOrdersTest::fillComesIntoTheOpenTable(const std::function<void(bool)>& go)
{
    CCommonTableView* table = grid()->transTable();
    CTransOrderModel* fills = grid()->transModel();
    // Room for one row: the rows below it load as they come into sight.
    const int room = table->horizontalHeader()->height() + table->verticalHeader()->defaultSectionSize();
    const int total = grid()->splitter()->height();
    grid()->splitter()->setSizes({total - room, room});
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->height() <= room + 2; }));
    // Five fills: one of each order, the second and third filled.
    const int before = fills->rowCount();
    for (const QString& no : working)
        sandbox().ask(QByteArray("fill ") + no.toUtf8() + " 1", "sandbox: filled");
    for (const QString& no : {working.at(1), working.at(2)})
        sandbox().ask(QByteArray("fill ") + no.toUtf8(), "sandbox: filled");
    ASSERT_TRUE(testsupport::waitUntil([&] { return fills->rowCount() == before + 5; }));
    const QStringList had = tradeNumbers();
    ASSERT_EQ(QSet<QString>(had.cbegin(), had.cend()).size(), had.size()) << had.join('|').toStdString();
    // The lowest rows loaded, then back at the top.
    const auto loaded = [&](int row) { return !fills->index(row, 0).data().toString().isEmpty(); };
    go(true);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return table->verticalScrollBar()->value() > 0 && loaded(fills->rowCount() - 1); }));
    go(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->verticalScrollBar()->value() == 0 && loaded(0); }));

    sandbox().ask(QByteArray("fill ") + working.at(0).toUtf8(), "sandbox: filled");
    QString fresh;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        fresh = fills->index(0, 0).data().toString();
        return fills->rowCount() == had.size() + 1 && !fresh.isEmpty() && !had.contains(fresh);
    })) << "the new fill is not at the top";
    QStringList shown = tradeNumbers();
    QStringList wanted = had + QStringList{fresh};
    shown.sort();
    wanted.sort();
    EXPECT_EQ(shown.join(' ').toStdString(), wanted.join(' ').toStdString()) << "each fill once";
}

// The fill table moved by the program itself.
TEST_F(DayOrdersTest, AFillComingIntoTheOpenFillTableIsListedOnceWithTheOthers)
{
    fillComesIntoTheOpenTable([this](bool last) {
        CTransOrderModel* fills = grid()->transModel();
        grid()->transTable()->scrollTo(fills->index(last ? fills->rowCount() - 1 : 0, 0));
    });
}

// The trader's arrow keys on the fill table, through the X server.
TEST_F(DayOrdersTest, AFillComingIntoTheFillTableMovedByArrowKeysIsListedOnceX11)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    xinput::Device device;
    ASSERT_TRUE(device.ok()) << "no XTest on the display";
    QWidget* window = grid()->window();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CCommonTableView* table = grid()->transTable();
    fillComesIntoTheOpenTable([&](bool last) {
        if (!table->hasFocus()) {
            // A click on a row in sight gives the table the keyboard.
            const QRect row = table->visualRect(table->indexAt(QPoint(table->viewport()->width() / 4, 2)));
            ASSERT_TRUE(row.isValid());
            device.clickAt(table->viewport()->mapToGlobal(row.center()));
            ASSERT_TRUE(testsupport::waitUntil([&] { return table->hasFocus(); }));
        }
        for (int i = 0; i < grid()->transModel()->rowCount(); ++i)
            device.tapKey(last ? Qt::Key_Down : Qt::Key_Up);
    });
}

// The sandbox's user has an ordinary client's rights: All Cancel asks once
// and cancels every working order of the account, with no refusal.
TEST_F(DayOrdersTest, AllCancelCancelsEveryWorkingOrder)
{
    setConfirmations(true);
    const int from = sandbox().requests().size();
    press(view->panel()->filterBar()->cancelAllButton(), Press::Click);
    const QList<GatewayRequest> got = requestsAfter(from, working.size());
    QStringList cancelled;
    for (const GatewayRequest& r : got) {
        EXPECT_EQ(r.type, "cancel");
        cancelled << r.order;
    }
    cancelled.sort();
    QStringList wanted = working;
    wanted.sort();
    EXPECT_EQ(cancelled, wanted) << describe(got);
    const QString refusal = QCoreApplication::translate("Currentorderviewb", "No cancel all order permission!");
    for (const Answers::Seen& seen : answers().seen)
        EXPECT_NE(seen.text, refusal);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const Book b = sandbox().book();
        for (const QString& no : working)
            if (b.order(no))
                return false;
        return true;
    })) << "still working";
}

} // namespace
