/*
 * Builds quote, trade-data and position records and runs the fixture that puts a real order road
 * behind the panel. A press travels from the widget through the gate and the order bridge to the
 * order centre and on to the gateway; tests watch it as notices, in `sent` and in the gateway's
 * log. Login, security data, bridges and rules clock are process-wide, so what SetUp puts there
 * TearDown must take out again.
 */
#include "PanelRig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "ExchangeRules.h"
#include "LoginRecords.h"
#include "OrderCentres.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

namespace paneltest {

market_quote::TradeDataItem tradeData(const QString& symbol, double bid, double ask, const QString& series)
{
    market_quote::TradeDataItem t;
    t.symbol = symbol;
    t.securityInfo.symbol = symbol;
    t.securityInfo.exchange = QStringLiteral("HKFE");
    t.securityInfo.prod_type = 2;
    t.securityInfo.lot_size = 1;
    t.securityInfo.series = series;
    t.securityInfo.eng_name = symbol + QStringLiteral(" future");
    // The step of 1 puts 20002 on the price grid and 20002.5 off it.
    t.spreadTable.parse("100000,1", 1e-9, -1);
    t.levelQuot.bidLevels.append({bid, 5, 1});
    t.levelQuot.askLevels.append({ask, 5, 1});
    t.lastPrice = (bid + ask) / 2;
    return t;
}

QuotationDisplayData quote(const QString& symbol, double bid, const QString& bidVolume, double ask,
                           const QString& askVolume)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = symbol;
    r.exchange = QStringLiteral("HKFE");
    r.securityType = 2;
    // Zero still counts as a price and gives a level "0". The text keeps six significant digits:
    // 20002.5 stays whole, 20002.27 becomes "20002.3".
    if (bid >= 0)
        r.bidLevels.append({QString::number(bid), bidVolume, QStringLiteral("(1)")});
    if (ask >= 0)
        r.askLevels.append({QString::number(ask), askVolume, QStringLiteral("(1)")});
    return r;
}

UIShowStruct::STPositionInfo position(const QString& account, const QString& symbol, const QString& net)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = symbol;
    p.netPosition = net;
    p.unrealizedPnl = QStringLiteral("120.00");
    p.pnl = QStringLiteral("150.00");
    return p;
}

void knowFuture(const QString& symbol, const QString& series)
{
    // Prices 1 and 2 are fillers; only the security part is kept.
    market_quote::SecurityInfo info = tradeData(symbol, 1, 2, series).securityInfo;
    info.is_product_master_init = true;
    info.is_quote_init = true;
    SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
}

void pinHongKongTime(int hour, int minute, int second)
{
    // The Hong Kong time is labelled UTC only for the arithmetic, then moved back eight hours:
    // 18:00 becomes 10:00 UTC, and 05:00 falls on the previous UTC day. The date is a fixed
    // Monday, whatever the machine's own.
    const QDateTime hk(QDate(2026, 12, 14), QTime(hour, minute, second), Qt::UTC);
    const QDateTime utc = hk.addSecs(-8 * 3600);
    // The lambda holds a copy, so the clock stands still until the next pin or reset.
    setRulesClock([utc] { return utc; });
}

void PanelTest::SetUp()
{
    UserFolderTest::SetUp();
    knowFuture(QStringLiteral("HSIZ6"));
    knowFuture(QStringLiteral("HHIZ6"), QStringLiteral("HHI"));
    pinHongKongTime(10, 0);
    rig = std::make_unique<CentreRig>();
    rig->start();
    OrderCentres centres;
    // A failure here leaves SetUp early; the test body is skipped but TearDown still runs, with
    // the later pointers null.
    ASSERT_TRUE(centres.start(*rig));
    positionCentre = std::move(centres.positions);
    orderCentre = std::move(centres.orders);
    STLoginInfo login;
    login.result = true;
    login.clientId = kClient;
    login.entitlement = QStringLiteral("CORPRO.PREMIUM,TRADE.HKFE");
    CSessionInfo::instance()->setLoginInfo(login);
    rig->gateway.setAutoFill(false);

    orders = std::make_unique<CUIOrderDataManage>();
    orders->init(orderCentre.get());
    market = std::make_unique<UiMarketDataManage>();
    accounts = std::make_unique<CUIAccountDataManage>();
    // Set by hand; with false a press ends in a "not connected" tip.
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    gate = std::make_unique<GateScope>(orders.get());
    orders->subscribeThatDayOrder({kAccount}, &today);
    QObject::connect(orderCentre.get(), &COrderDataCenter::inAddOrderSignal, &context,
            [this](const QVariant& v) { sent << v.value<STAddOrderRequest>(); });
    // The widget class gets raw pointers; the fixture keeps ownership.
    CSubTradeWidget::setBridges({market.get(), orders.get(), accounts.get()});
}

// Users go before what they use: the panel before its bridges, the gate before the order bridge it
// was built on, the centres before the rig. A test with a window of its own must destroy it before
// calling this.
void PanelTest::TearDown()
{
    panel.reset();
    CSubTradeWidget::setBridges({});
    gate.reset();
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    accounts.reset();
    market.reset();
    orders.reset();
    orderCentre.reset();
    positionCentre.reset();
    rig.reset();
    setRulesClock({});
    CSessionInfo::instance()->reset();
    CSpreadTableManage::instance()->clear();
    SecurityBaseInfoManage::instance()->clear();
    UserFolderTest::TearDown();
}

void PanelTest::openPanel(const QString& symbol, double bid, double ask)
{
    panel = std::make_unique<CSubTradeWidget>();
    panel->onUpdateAccountList({kAccount, kOtherAccount});
    panel->setAccount(kAccount);
    panel->setSymbol(symbol);
    panel->onBtnLightClickedSlot();
    panel->show();
    // A failed wait leaves only this helper; the caller goes on with a panel that has no data.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // The series is left at its default, so another symbol also arrives as "HSI".
    panel->updateTradeData(panel->viewId(), tradeData(symbol, bid, ask));
    panel->updateQuotation(quote(symbol, bid, QStringLiteral("5"), ask, QStringLiteral("7")));
}

std::vector<sandbox::SandboxRequest> PanelTest::gatewayLog() const
{
    return rig->gateway.requestLog(kClient);
}

// Changes the gateway's account only. The session keeps the login from SetUp, so the refusal has
// to come from the gateway.
void PanelTest::withoutAfterHoursEntitlement()
{
    sandbox::GatewayAccount user;
    user.account = kClient;
    user.password = kPassword;
    user.entitlement = "TRADE.HKFE";
    rig->gateway.addAccount(user);
}

void PanelTest::expectAfterHoursRefusedByTheGateway(const std::function<void()>& press)
{
    withoutAfterHoursEntitlement();
    QList<STOrderInfo> refusals;
    QObject receiver;
    // Connected before the press so that no refusal is missed; `receiver` ends the connection on
    // return, before `refusals` is destroyed.
    QObject::connect(orderCentre.get(), &COrderDataCenter::outOrderErrMsgSignal, &receiver,
                     [&](uint, const QVariant& info) { refusals << info.value<STOrderInfo>(); });
    press();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !refusals.isEmpty(); }));
    EXPECT_EQ(refusals[0].errcode, sandbox::SandboxGateway::kNotEntitled);
    ASSERT_TRUE(gatewayGot(1));
    // Reads the first entry, so the test must not have sent a request earlier.
    EXPECT_EQ(gatewayLog()[0].instruction2, 0x200u);
}

QList<OrderConfirmInfo> PanelTest::confirmations() const
{
    QList<OrderConfirmInfo> out;
    // Tips and other notices are skipped. Clearing the notifier's list also empties this result.
    for (const Notice& n : gate->notifier.notices)
        if (n.type == 1)
            out << n.data.value<OrderConfirmInfo>();
    return out;
}

bool PanelTest::gatewayGot(size_t count) const
{
    // At least `count`, earlier requests included: with two already logged, waiting for one more
    // means passing 3. Success doesn't rule out further requests.
    return testsupport::waitUntil([&] { return gatewayLog().size() >= count; });
}

} // namespace paneltest
