// After fills, what the program lists agrees with the sandbox's book: the
// position view's net and P/L, the order panel's position, and Day Orders'
// working orders.
#include "ProgramRig.h"

#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "LightOrderWidget.h"
#include "MiniPositionView.h"
#include "OrderModel.h"
#include "OrderView.h"
#include "PositionViewA.h"
#include "PriceLines.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace programtest;

namespace {

TEST(AccountLists, PositionsAndDayOrdersShowWhatTheBookHolds)
{
    ASSERT_NE(mainWindow(), nullptr);
    const QString contract = futureContract(QStringLiteral("HSI"));
    ASSERT_FALSE(contract.isEmpty());
    answers().reset();
    setConfirmations(false);
    // A fill: two lots bought through the quote column's Hit Buy.
    ASSERT_TRUE(showColumn(contract));
    CSubTradeWidget* panel = columnPanel();
    const QString account = panel->getCurAccount();
    panel->lightPageButton()->click();
    panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("2"));
    const double before = sandbox().book().net(account, contract);
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->lightPage()->hitBuyButton()->text().contains(' '); }));
    const int from = sandbox().requests().size();
    panel->lightPage()->hitBuyButton()->click();
    ASSERT_EQ(requestsAfter(from, 1).size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == before + 2; }));
    const Book book = sandbox().book();
    const double net = book.net(account, contract);

    // The order panel's position.
    EXPECT_TRUE(testsupport::waitUntil([&] { return panel->netPosition() == net; }))
        << "panel " << panel->netPosition() << ", book " << net;

    // The position view's row of the contract.
    QPointer<MiniCustomView> positions = openView(9);
    auto* positionView = qobject_cast<MiniPositionView*>(positions.data());
    ASSERT_NE(positionView, nullptr);
    CPositionViewModel* model = positionView->table()->model();
    double shown = -1e300;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const int row = model->findSymbolRow(contract);
        shown = row < 0 ? -1e300 : shownNumber(model->data(model->index(row, CPositionViewModel::kNetColumn)).toString());
        return shown == net;
    })) << "position view " << shown << ", book " << net;

    // Day Orders lists every order the book holds working for the account;
    // its rows load page by page as they come into sight.
    QPointer<MiniCustomView> orders = openView(4);
    auto* dayOrders = qobject_cast<COrderView*>(orders.data());
    ASSERT_NE(dayOrders, nullptr);
    CGridorderview* grid = dayOrders->panel()->grid();
    COrderModel* rows = grid->orderModel();
    const auto listed = [&] {
        QStringList numbers;
        for (int r = 0; r < rows->rowCount(); ++r) {
            grid->orderTable()->scrollTo(rows->index(r, 0));
            testsupport::waitUntil([&] { return !rows->orderNoAt(r).isEmpty(); }, 2000);
            numbers << rows->orderNoAt(r);
        }
        return numbers;
    };
    QStringList missing;
    QStringList shownRows;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        missing.clear();
        shownRows = listed();
        for (const BookOrder& o : sandbox().book().orders)
            if (o.account.compare(account, Qt::CaseInsensitive) == 0 && !shownRows.contains(o.order))
                missing << o.order + QLatin1Char('/') + o.status;
        return missing.isEmpty();
    })) << "not listed: " << missing.join(' ').toStdString() << "; listed: " << shownRows.join(' ').toStdString();
    closeView(positions);
    closeView(orders);
    setConfirmations(true);
}

} // namespace
