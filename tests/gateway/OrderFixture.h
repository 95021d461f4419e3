#pragma once
// The order-road fixture of the gateway tests: the sandbox gateway with a
// client of two trading accounts, and the real link (send, receive and parse
// workers) logged in to it.
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "GatewayTestSupport.h"
#include "SandboxGateway.h"
#include "TestSupport.h"

namespace ordertest {

using sandbox::SandboxGateway;
using testsupport::waitUntil;

constexpr char kClient[] = "C1001";
constexpr char kPassword[] = "Pw-S3cret!x";
constexpr char kAccount[] = "ACC-01";

// The sandbox program's market rule on one symbol: a limit order works
// until the market, read from `market` at each look, reaches its price.
inline void fillAtMarket(SandboxGateway& gateway, const std::string& symbol, const std::atomic<double>& market)
{
    gateway.setPriceSource([symbol, &market](const std::string& asked, double& price) {
        if (asked != symbol)
            return false;
        price = market.load();
        return true;
    });
    gateway.setFillAtMarket(true);
}

// An add of the client's first account as the data centre sends one.
inline STAddOrderRequest orderRequest(const QString& symbol, int side, double qty, double price)
{
    STAddOrderRequest r;
    r.account = kAccount;
    r.clientId = kClient;
    r.runner = kClient;
    r.symbol = symbol;
    r.exchange = "HKFE";
    r.orderType = side;
    r.quantity = qty;
    r.price = price;
    return r;
}

struct OrderFixture : ::testing::Test
{
    LogCapture log;
    SandboxGateway gateway;
    std::unique_ptr<CDuvSession> session;
    std::unique_ptr<OutcomeCollector> got;
    CDuvSendSession* send = nullptr;

    void SetUp() override
    {
        sandbox::GatewayAccount acc;
        acc.account = kClient;
        acc.password = kPassword;
        gateway.addAccount(acc);
        sandbox::SandboxAccountFigures hkd;
        hkd.clientId = kClient;
        hkd.account = kAccount;
        hkd.cashBalance = 1000000;
        hkd.tradeLimit = 2000000;
        gateway.addTradingAccount(hkd);
        sandbox::SandboxAccountFigures usd = hkd;
        usd.currency = "USD";
        usd.cashBalance = 5000;
        usd.exchangeRate = 7.8;
        gateway.addTradingAccount(usd);
        sandbox::SandboxAccountFigures other = hkd;
        other.account = "ACC-02";
        other.cashBalance = 300;
        gateway.addTradingAccount(other);
        ASSERT_TRUE(gateway.start());
        session = std::make_unique<CDuvSession>(nullptr, std::make_unique<ManualReconnectTimer>());
        got = std::make_unique<OutcomeCollector>(session->getDuvParseMsg());
        send = session->getDuvSendSession();
        ASSERT_TRUE(session->startUp());
    }
    void TearDown() override
    {
        got.reset();
        session.reset();
    }
    void connectAndLogIn(const char* client = kClient)
    {
        session->connectDuv(gateway.host(), gateway.port());
        ASSERT_TRUE(got->waitForStatuses(1));
        ASSERT_TRUE(got->statuses.last());
        ASSERT_TRUE(gateway.peer().waitForOpenConnections(1));
        STLoginReq req;
        req.account = client;
        req.password = kPassword;
        onSendThread([this, req] { send->inLoginSlot(QVariant::fromValue(req)); });
        ASSERT_TRUE(got->waitFor(DuvMsgId::MSG_ID_LOGIN));
        ASSERT_TRUE(recordOf<STLoginInfo>(got->of(DuvMsgId::MSG_ID_LOGIN).first()).result);
    }
    // Each request reaches the send thread queued, as from a data centre.
    template <class F>
    void onSendThread(F f)
    {
        QMetaObject::invokeMethod(send, f, Qt::QueuedConnection);
    }
    template <class Record>
    void sendOrder(void (CDuvSendSession::*slot)(QVariant), const Record& rec)
    {
        onSendThread([this, slot, rec] { (send->*slot)(QVariant::fromValue(rec)); });
    }
    STAddOrderRequest order(const QString& symbol, int side, double qty, double price)
    {
        return orderRequest(symbol, side, qty, price);
    }
    // Outcomes of one signal, in order of arrival.
    QList<Outcome> named(const QString& signal) const
    {
        QList<Outcome> out;
        for (const auto& o : got->outcomes) {
            if (o.signal == signal)
                out.append(o);
        }
        return out;
    }
    bool waitForCount(const QString& signal, int n, int timeoutMs = 5000) const
    {
        return waitUntil([&] { return named(signal).size() >= n; }, timeoutMs);
    }
    // The order pushes (400000) received so far.
    QList<STOrderInfo> orderPushes() const
    {
        QList<STOrderInfo> out;
        for (const auto& o : got->of(DuvMsgId::MSG_ID_PUSH_ORDER)) {
            if (o.signal == "AddOrder")
                out.append(recordOf<STOrderInfo>(o));
        }
        return out;
    }
};

} // namespace ordertest
