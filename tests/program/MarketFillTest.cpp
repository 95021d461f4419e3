// A resting limit order that the sandbox's own market fills later, as every
// new user meets it (auto fill on, the sandbox's start, not "at-once"): the
// program, logged in by its own road (the customer centre, then the
// gateway's session verification), shows the fill in Day Orders, the order
// panel and the position view, its funds follow, Close All sells what the
// broker holds, and a second session of the client hears the first one's
// order and fill. A fill made while the gateway link is down shows once the
// link is back (the re-query after the session's verification).
#include "ProgramRig.h"

#include "CcsPkg.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "ReconnectTimer.h"
#include "GridOrderRecords.h"
#include "Gridorderview.h"
#include "MiniPositionView.h"
#include "MsgPkg.h"
#include "NormalOrderWidget.h"
#include "OrderConversion.h"
#include "OrderModel.h"
#include "OrderNoticeRecords.h"
#include "OrderView.h"
#include "PositionViewA.h"
#include "PriceLines.h"
#include "SandboxMarketPath.h"
#include "ScriptedMarket.h"
#include "SecurityBaseInfoManage.h"
#include "SocketClient.h"
#include "SubTradeWidget.h"
#include "TestSupport.h"
#include "UIAccountDataManage.h"
#include "UIDataManage.h"
#include "WexoClientMainWindow.h"
#include "XInput.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace programtest;

namespace {

// The sandbox's one market read ahead: the same path of the same data file,
// a function of the clock.
class MarketAhead
{
public:
    MarketAhead()
    {
        sandbox::ScriptedMarket market;
        if (market.load(sandbox::ScriptedMarket::defaultDataFile()))
            m_path.setSymbols(market.symbols());
    }
    bool has(const QString& symbol) const { return m_path.has(symbol.toStdString()); }

    struct Plan
    {
        int side = 0;       // 0 buy below the market, 1 sell above it
        double limit = 0;
        qint64 reached = 0;  // the first second the market is at the limit or through it
    };
    // A limit the market does not reach before `earliest` seconds from now
    // and then holds reached for three seconds, within `horizon` seconds:
    // the earliest such buy or sell.
    bool plan(const QString& symbol, int earliest, int horizon, Plan* out) const
    {
        const std::string s = symbol.toStdString();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (qint64 t = now + earliest; t < now + horizon; ++t) {
            for (int side : {0, 1}) {
                // The worst of the three seconds for the order: it is reached at each.
                double limit = m_path.priceAt(s, t);
                for (qint64 u = t + 1; u <= t + 2; ++u)
                    limit = side == 0 ? std::max(limit, m_path.priceAt(s, u)) : std::min(limit, m_path.priceAt(s, u));
                bool untouched = true;
                for (qint64 u = now; u < t && untouched; ++u) {
                    const double p = m_path.priceAt(s, u);
                    untouched = side == 0 ? p > limit : p < limit;
                }
                if (untouched && limit > 0) {
                    *out = Plan{side, limit, t};
                    return true;
                }
            }
        }
        return false;
    }

private:
    sandbox::SandboxMarketPath m_path;
};

// The account's money figures as the program shows them.
class FundsWatch : public IAccountDataObserver
{
public:
    explicit FundsWatch(const QString& account)
        : m_account(account)
    {
        CUIDataManage::instance()->getUIAccountDataManage()->subscribeAccountInfo(m_account, this);
    }
    ~FundsWatch() override
    {
        CUIDataManage::instance()->getUIAccountDataManage()->unsubscribeAccountInfo(m_account, this);
    }
    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override
    {
        if (info.account != m_account)
            return;
        cash = shownNumber(info.cashBalance);
        margin = shownNumber(info.requiredMargin);
    }
    double cash = -1e300;
    double margin = -1e300;

private:
    QString m_account;
};

// A second terminal's gateway link for the same client, opened by the
// program's road: a session at the customer centre, verified on the
// gateway. It keeps the order and trade pushes it hears.
class SecondSession : public QObject
{
public:
    ~SecondSession() override
    {
        if (!m_link)
            return;
        // Its session ends as a terminal's does, leaving the program's the
        // newest live one.
        if (!m_sessionId.isEmpty()) {
            bool out = false;
            connect(m_link->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, this,
                    [&out](uint type, QVariant) { out = out || type == DuvMsgId::MSG_ID_LOGOUT; });
            CDuvSendSession* send = m_link->getDuvSendSession();
            QMetaObject::invokeMethod(send, [send, client = m_client, session = m_sessionId] {
                send->inLogoutSlot(client, session);
            }, Qt::QueuedConnection);
            testsupport::waitUntil([&out] { return out; }, 5000);
        }
        m_link->shutDown(5000);
    }
    bool open(QString* why)
    {
        const int offset = programtest::sandbox().offset();
        STLoginReq req;
        req.account = programAccount();
        req.password = QStringLiteral("demo123");
        req.appVersion = QStringLiteral("1.0.0");
        STMsgPkg pkg;
        uint32_t id = 0;
        CDuvPkg::PkgLogin(req, &pkg, &id);
        const std::string bytes = frameBytes(pkg);
        CSocketClient ccs;
        ccs.setRecvTimeout(5000);
        if (!ccs.connectServer(QStringLiteral("127.0.0.1"), uint16_t(17002 + offset))
            || ccs.sendData(bytes.data(), int(bytes.size())) != int(bytes.size()))
            return fail(why, QStringLiteral("no customer centre"));
        std::string reply;
        char buffer[8192];
        while (reply.size() < size_t(kCommHeadSize) || reply.size() < readCommHead(reply.data()).msgLen) {
            const int n = ccs.recvData(buffer, sizeof buffer);
            if (n <= 0)
                return fail(why, QStringLiteral("no login reply"));
            reply.append(buffer, size_t(n));
        }
        const STCommHead head = readCommHead(reply.data());
        STLoginInfo login;
        LoadBalanceInfo addresses;
        if (head.result != 'Y'
            || !CCcsPkg::UnpkgLogin(reply.substr(kCommHeadSize, head.msgLen - kCommHeadSize), login, addresses))
            return fail(why, QStringLiteral("login refused"));

        m_link = std::make_unique<CDuvSession>();
        connect(m_link->getDuvParseMsg(), &CDuvParseMsg::outAddOrderSignal, this, [this](uint type, QVariant v) {
            if (type == DuvMsgId::MSG_ID_PUSH_ORDER && v.canConvert<STOrderInfo>())
                orderStatus.insert(v.value<STOrderInfo>().orderNo, v.value<STOrderInfo>().status);
            else if (type == DuvMsgId::MSG_ID_PUSH_TRANS_INFO && v.canConvert<STTransItem>())
                tradedOrders << v.value<STTransItem>().orderNo;
        });
        bool verified = false;
        bool answered = false;
        bool up = false;
        connect(m_link->getDuvParseMsg(), &CDuvParseMsg::outConnectStatusDuvSignal, this,
                [&up](bool ok) { up = up || ok; });
        connect(m_link->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, this, [&](uint type, QVariant v) {
            if (type == DuvMsgId::MSG_ID_VERIFY_SESSION) {
                answered = true;
                verified = v.value<STErrResponse>().result;
            }
        });
        if (!m_link->startUp())
            return fail(why, QStringLiteral("link not started"));
        m_link->connectDuv(QStringLiteral("127.0.0.1"), 17005 + offset);
        if (!testsupport::waitUntil([&] { return up; }, 10000))
            return fail(why, QStringLiteral("no gateway link"));
        CDuvSendSession* send = m_link->getDuvSendSession();
        const QString sessionId = login.sessionId;
        const QString client = login.clientId.isEmpty() ? programAccount() : login.clientId;
        QMetaObject::invokeMethod(send, [send, client, sessionId] {
            send->inVerifySessionSlot(client, sessionId, QStringLiteral("DUV1"));
        }, Qt::QueuedConnection);
        testsupport::waitUntil([&] { return answered; }, 10000);
        if (verified) {
            m_client = client;
            m_sessionId = sessionId;
        }
        disconnect(m_link->getDuvParseMsg(), &CDuvParseMsg::outConnectStatusDuvSignal, this, nullptr);
        disconnect(m_link->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, this, nullptr);
        return verified || fail(why, QStringLiteral("session not verified"));
    }
    QMap<QString, int> orderStatus;  // the last pushed status by order number
    QSet<QString> tradedOrders;

private:
    static bool fail(QString* why, const QString& text)
    {
        if (why)
            *why = text;
        return false;
    }
    std::unique_ptr<CDuvSession> m_link;
    QString m_client;
    QString m_sessionId;
};

class MarketFillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mainWindow(), nullptr);
        contract = futureContract(QStringLiteral("HSI"));
        ASSERT_FALSE(contract.isEmpty());
        ASSERT_TRUE(ahead.has(contract)) << contract.toStdString();
        answers().reset();
        setConfirmations(false);
        ASSERT_TRUE(showColumn(contract));
        panel = columnPanel();
        account = panel->getCurAccount();
        // The sandbox as it starts: limit orders fill as the market reaches them.
        ASSERT_TRUE(programtest::sandbox().marketRuleOn(account));
        panel->normalPageButton()->click();
    }
    void TearDown() override
    {
        answers().reset();
        programtest::sandbox().ask("autofill at-once", "sandbox: autofill at-once");  // as the suite runs
        closeView(dayOrders);
        closeView(positions);
        setConfirmations(true);
    }

    // Sends the plan's limit order from the column's order panel; its number.
    QString send(const MarketAhead::Plan& plan, int quantity = 1)
    {
        CNormalOrderWidget* page = panel->normalPage();
        page->orderPriceLine()->getLineEdit()->setText(QString::number(plan.limit, 'f', 0));
        page->quantityLine()->getLineEdit()->setText(QString::number(quantity));
        EXPECT_DOUBLE_EQ(page->orderPriceLine()->getPrice(), plan.limit);
        const int from = programtest::sandbox().requests().size();
        pressButton(plan.side == 0 ? page->longButton() : page->shortButton());
        const QList<GatewayRequest> got = requestsAfter(from, 1);
        if (got.size() != 1 || got[0].order == QLatin1String("-")) {
            ADD_FAILURE() << describe(got);
            return QString();
        }
        EXPECT_DOUBLE_EQ(got[0].price, plan.limit);
        return got[0].order;
    }
    bool filledInBook(const QString& no, int withinSecs)
    {
        return testsupport::waitUntil([&] {
            const Book b = programtest::sandbox().book();
            return b.complete && !b.order(no);
        }, withinSecs * 1000);
    }
    // Day Orders' row of the order, once loaded; false when it is not listed.
    bool dayOrdersRow(const QString& no, UIShowStruct::STGridOrderData* row)
    {
        if (!dayOrders)
            dayOrders = qobject_cast<COrderView*>(openView(4));
        if (!dayOrders)
            return false;
        CGridorderview* grid = dayOrders->panel()->grid();
        COrderModel* rows = grid->orderModel();
        for (int r = 0; r < rows->rowCount(); ++r) {
            grid->orderTable()->scrollTo(rows->index(r, 0));
            testsupport::waitUntil([&] { return !rows->orderNoAt(r).isEmpty(); }, 2000);
            if (rows->orderNoAt(r) == no)
                return rows->getRowData(r, *row);
        }
        return false;
    }
    // The position view's net of the contract.
    double positionViewNet()
    {
        if (!positions)
            positions = qobject_cast<MiniPositionView*>(openView(9));
        if (!positions)
            return -1e300;
        CPositionViewModel* model = positions->table()->model();
        const int row = model->findSymbolRow(contract);
        return row < 0 ? 0 : shownNumber(model->data(model->index(row, CPositionViewModel::kNetColumn)).toString());
    }
    // Everything the program shows of the filled order agrees with the book.
    void expectShownFilled(const QString& no, double quantity)
    {
        UIShowStruct::STGridOrderData row;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return dayOrdersRow(no, &row) && row.statusText == COrderConversion::statusText(4, 0);
        }, 15000)) << "Day Orders shows " << row.statusText.toStdString() << " for " << no.toStdString();
        EXPECT_DOUBLE_EQ(shownNumber(row.filledQtyText), quantity);
        const double net = programtest::sandbox().book().net(account, contract);
        double shown = 0;
        EXPECT_TRUE(testsupport::waitUntil([&] { return (shown = positionViewNet()) == net; }, 15000))
            << "position view " << shown << ", book " << net;
        // The order panel of the quote page, shown again (hidden, it follows nothing).
        ASSERT_TRUE(showColumn(contract));
        EXPECT_TRUE(testsupport::waitUntil([&] { return panel->netPosition() == net; }, 15000))
            << "panel " << panel->netPosition() << ", book " << net;
    }
    // A click: through the X server when the suite runs under one.
    void pressButton(QPushButton* button)
    {
        if (!device) {
            button->click();
            return;
        }
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        ASSERT_TRUE(button->isVisible() && QGuiApplication::primaryScreen()->geometry().contains(global))
            << "the button is not on the screen: " << button->isVisible() << " at " << global.x() << "," << global.y()
            << " " << global.width() << "x" << global.height();
        QWidget* window = mainWindow();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        device->click(button);
        device->flush(50);
    }
    double multiplier() const
    {
        market_quote::SecurityInfo info;
        SecurityBaseInfoManage::instance()->getSecurityInfo(contract, info);
        return info.contract_multiplier > 0 ? info.contract_multiplier : info.contract_size;
    }

    void restingLimitFilledLaterByTheMarket();

    MarketAhead ahead;
    xinput::Device* device = nullptr;
    QString contract;
    QString account;
    CSubTradeWidget* panel = nullptr;
    QPointer<COrderView> dayOrders;
    QPointer<MiniPositionView> positions;
};

// The presses through the X server (XTest under Xvfb, the platform "xcb").
class MarketFillX11 : public MarketFillTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform";
        ASSERT_TRUE(x.ok()) << "no XTEST on this server";
        device = &x;
        MarketFillTest::SetUp();
    }
    xinput::Device x;
};

TEST_F(MarketFillTest, ARestingLimitFilledLaterByTheMarketReachesEverySession)
{
    restingLimitFilledLaterByTheMarket();
}

TEST_F(MarketFillX11, ARestingLimitFilledLaterByTheMarketReachesEverySession)
{
    restingLimitFilledLaterByTheMarket();
}

void MarketFillTest::restingLimitFilledLaterByTheMarket()
{
    SecondSession other;
    QString why;
    ASSERT_TRUE(other.open(&why)) << why.toStdString();
    FundsWatch funds(account);
    ASSERT_TRUE(testsupport::waitUntil([&] { return funds.cash > -1e300; }, 10000)) << "no funds shown";
    const double cashBefore = funds.cash;
    const double marginBefore = funds.margin;
    const double netBefore = programtest::sandbox().book().net(account, contract);
    double avgBefore = 0;
    for (const BookPosition& p : programtest::sandbox().book().positions)
        if (p.account.compare(account, Qt::CaseInsensitive) == 0 && p.symbol == contract)
            avgBefore = p.avg;

    MarketAhead::Plan plan;
    ASSERT_TRUE(ahead.plan(contract, 4, 120, &plan)) << "the market reaches no price within two minutes";
    // Two lots where one would leave the account flat (earlier scenarios
    // leave a lot the other way): Close All below needs a position.
    const int sign = plan.side == 0 ? 1 : -1;
    const int lots = netBefore + sign == 0 ? 2 : 1;
    const QString no = send(plan, lots);
    ASSERT_FALSE(no.isEmpty());
    const Book booked = programtest::sandbox().book();
    ASSERT_TRUE(booked.order(no)) << "not resting: the market took it at once";
    EXPECT_TRUE(testsupport::waitUntil([&] { return other.orderStatus.value(no) == 2; }))
        << "the other session did not hear of the order";

    const int wait = int(plan.reached - QDateTime::currentSecsSinceEpoch()) + 15;
    ASSERT_TRUE(filledInBook(no, wait)) << "the market did not fill " << no.toStdString();
    const double net = programtest::sandbox().book().net(account, contract);
    EXPECT_EQ(net, netBefore + sign * lots);
    expectShownFilled(no, lots);

    // A future's fill leaves its value at the exchange: cash moves by the
    // P/L it realized against the position's average (none when it opened),
    // the margin by the product's per lot for the change of the net held.
    UIShowStruct::STGridOrderData row;
    ASSERT_TRUE(dayOrdersRow(no, &row));
    ASSERT_GT(row.avgPrice, 0);
    const bool closing = netBefore != 0 && (netBefore > 0) != (plan.side == 0);
    const double realized = closing ? (row.avgPrice - avgBefore) * (netBefore > 0 ? 1 : -1) * multiplier() : 0;
    market_quote::SecurityInfo product;
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(contract, product));
    const double margin = marginBefore + (std::abs(net) - std::abs(netBefore)) * product.init_margin;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return std::abs(funds.cash - (cashBefore + realized)) < 0.01 && std::abs(funds.margin - margin) < 0.01;
    }, 10000)) << "cash " << funds.cash << ", before " << cashBefore << ", realized " << realized << "; margin "
               << funds.margin << ", expected " << margin;

    // The other session heard the fill too.
    EXPECT_TRUE(testsupport::waitUntil([&] { return other.orderStatus.value(no) == 4; }));
    EXPECT_TRUE(other.tradedOrders.contains(no));

    // Close All sells (buys) what the broker holds, and flattens it.
    const int from = programtest::sandbox().requests().size();
    ASSERT_TRUE(testsupport::waitUntil([&] { return panel->closeAllButton()->isEnabled(); }));
    pressButton(panel->closeAllButton());
    const QList<GatewayRequest> got = requestsAfter(from, 1);
    ASSERT_EQ(got.size(), 1) << describe(got);
    EXPECT_EQ(got[0].side, net > 0 ? 1 : 0);
    EXPECT_EQ(got[0].quantity, std::abs(net));
    EXPECT_TRUE(testsupport::waitUntil([&] { return programtest::sandbox().book().net(account, contract) == 0; }, 15000));
}

// The gateway link drops just before the market fills a resting order;
// the program reconnects (about three seconds later), verifies its session
// and asks again: Day Orders, the position view and the order panel show
// the fill they never heard pushed. A fill that came outside the link's
// down time (a busy machine) is tried again with another order.
TEST_F(MarketFillTest, AFillWhileTheLinkIsDownShowsAfterTheReconnect)
{
    QString no;
    bool whileDown = false;
    for (int attempt = 0; attempt < 3 && !whileDown; ++attempt) {
        MarketAhead::Plan plan;
        ASSERT_TRUE(ahead.plan(contract, 8, 120, &plan));
        no = send(plan);
        ASSERT_FALSE(no.isEmpty());
        ASSERT_TRUE(programtest::sandbox().book().order(no)) << "not resting: the market took it at once";
        // Half a second before the market reaches it.
        const qint64 dropAt = plan.reached * 1000 - 500;
        testsupport::waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() >= dropAt; },
                               int(std::max<qint64>(0, dropAt - QDateTime::currentMSecsSinceEpoch())) + 1000);
        ASSERT_TRUE(programtest::sandbox()
                        .ask("drop gateway", "connection dropped")
                        .contains("gateway connection dropped"));
        const qint64 dropped = QDateTime::currentMSecsSinceEpoch();
        const bool workingAtDrop = programtest::sandbox().book().order(no) != nullptr;
        ASSERT_TRUE(filledInBook(no, 20));
        const qint64 filled = QDateTime::currentMSecsSinceEpoch();
        whileDown = workingAtDrop && filled - dropped < 2500;
        if (!whileDown)
            std::fprintf(stderr, "the fill came %lld ms after the drop: again\n", static_cast<long long>(filled - dropped));
    }
    ASSERT_TRUE(whileDown) << "no fill came while the link was down";
    expectShownFilled(no, 1);
}

} // namespace
