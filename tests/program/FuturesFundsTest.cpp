// A futures account as the program shows it after its own orders fill: the
// funds table and Account Trade show the margin the contract holds (the
// product's margin per lot), cash untouched by the contract's value, and
// cash moved by the realized P/L only once the position closes.
#include "ProgramRig.h"

#include "AccountDataView.h"
#include "LightOrderWidget.h"
#include "MiniAccountTrade.h"
#include "MiniAccountView.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace programtest;

namespace {

// The money figures one view shows, read from one update of it.
struct Funds
{
    double cash = -1e300;
    double margin = -1e300;
    double maintenance = -1e300;
    double equity = -1e300;
    double pnl = -1e300;
    bool operator==(const Funds& o) const
    {
        return cash == o.cash && margin == o.margin && maintenance == o.maintenance && equity == o.equity
               && pnl == o.pnl;
    }
};

// The funds table (AccountInfo): a label / value row per figure.
Funds shownIn(MiniAccountView* view)
{
    const QTableWidget* t = view->content()->table();
    const auto at = [t](int row) { return t->item(row, 1) ? shownNumber(t->item(row, 1)->text()) : -1e300; };
    return {at(6), at(8), at(9), at(11), at(5)};
}

// Account Trade's funds row.
Funds shownIn(CMiniAccountTrade* view)
{
    const QStandardItemModel* m = view->accountTable()->model();
    const auto at = [m](int column) { return shownNumber(m->data(m->index(0, column)).toString()); };
    return {at(4), at(6), at(7), at(1), at(3)};
}

std::string text(const Funds& f)
{
    return "cash " + std::to_string(f.cash) + ", margin " + std::to_string(f.margin) + ", maintenance "
           + std::to_string(f.maintenance) + ", equity " + std::to_string(f.equity) + ", P/L " + std::to_string(f.pnl);
}

TEST(FuturesFunds, AFutureHoldsMarginAndMovesCashByWhatItRealizes)
{
    ASSERT_NE(mainWindow(), nullptr);
    // A month no other scenario trades, so the account holds none of it.
    const QString contract = futureContract(QStringLiteral("HSI"), 1);
    ASSERT_FALSE(contract.isEmpty());
    market_quote::SecurityInfo product;
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(contract, product));
    ASSERT_GT(product.init_margin, 0) << "the product master gives the contract a margin";
    const double multiplier = 50;
    answers().reset();
    setConfirmations(false);
    ASSERT_TRUE(showColumn(contract));
    CSubTradeWidget* panel = columnPanel();
    const QString account = panel->getCurAccount();
    ASSERT_EQ(sandbox().book().net(account, contract), 0);
    panel->lightPageButton()->click();
    panel->lightPage()->quantityLine()->getLineEdit()->setText(QStringLiteral("1"));

    QPointer<MiniCustomView> fundsView = openView(MiniAccountView::kViewType);
    QPointer<MiniCustomView> tradeView = openView(CMiniAccountTrade::kViewType);
    auto* funds = qobject_cast<MiniAccountView*>(fundsView.data());
    auto* accountTrade = qobject_cast<CMiniAccountTrade*>(tradeView.data());
    ASSERT_NE(funds, nullptr);
    ASSERT_NE(accountTrade, nullptr);
    // Both views show the same figures of the account (the market moves
    // them every second: read until two reads agree).
    const auto agreed = [&](Funds& out) {
        return testsupport::waitUntil([&] {
            out = shownIn(funds);
            return out.cash > -1e300 && out == shownIn(accountTrade);
        });
    };
    Funds before;
    ASSERT_TRUE(agreed(before)) << text(shownIn(funds)) << " / " << text(shownIn(accountTrade));

    // Bought: cash as it was, the product's margin held, equity still cash
    // plus what the book has not realized.
    ASSERT_TRUE(testsupport::waitUntil([&] { return buttonPrice(panel->lightPage()->hitBuyButton()) > 0; }));
    int from = sandbox().requests().size();
    panel->lightPage()->hitBuyButton()->click();
    QList<GatewayRequest> sent = requestsAfter(from, 1);
    ASSERT_EQ(sent.size(), 1);
    const double bought = sent[0].price;
    ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == 1; }));
    Funds held;
    EXPECT_TRUE(testsupport::waitUntil([&] { return agreed(held) && held.margin == before.margin + product.init_margin; }))
        << text(held) << "; before " << text(before);
    EXPECT_EQ(held.cash, before.cash) << "the contract's value is not debited";
    EXPECT_EQ(held.maintenance, before.maintenance + product.maintaince_margin);
    EXPECT_NEAR(held.equity - held.pnl, before.equity - before.pnl, 0.01) << "equity moves by the P/L only";

    // Closed at the bid, another price: cash moves by the realized P/L only,
    // the margin is released.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const double bid = buttonPrice(panel->lightPage()->hitSellButton());
        return bid > 0 && bid != bought;
    }));
    from = sandbox().requests().size();
    panel->lightPage()->hitSellButton()->click();
    sent = requestsAfter(from, 1);
    ASSERT_EQ(sent.size(), 1);
    const double sold = sent[0].price;
    ASSERT_NE(sold, bought);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sandbox().book().net(account, contract) == 0; }));
    const double realized = (sold - bought) * multiplier;
    Funds closed;
    EXPECT_TRUE(testsupport::waitUntil([&] { return agreed(closed) && closed.margin == before.margin; }))
        << text(closed) << "; before " << text(before);
    EXPECT_NEAR(closed.cash, before.cash + realized, 0.01) << text(closed);
    EXPECT_EQ(closed.maintenance, before.maintenance);
    EXPECT_NEAR(closed.equity - closed.pnl, before.equity - before.pnl, 0.01);
    closeView(fundsView);
    closeView(tradeView);
    setConfirmations(true);
}

} // namespace
