// The algo input alone: the style list of each security class, the request
// and confirmation each style builds, the refusals (each before any
// question), the T+1 box by hour and style, clicked prices and presses
// while a question is open.
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "AccountLineView.h"
#include "AlgoInputRig.h"
#include "LogCapture.h"
#include "ProcessStateReset.h"
#include "Rights.h"
#include "SymbolInputs.h"
#include "SymbolPriceMsg.h"
#include "TestUi.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"

using namespace algotest;
using orderinputtest::BoxAnswerer;

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    orderinputtest::resetPageState();
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
});

constexpr char kAllRights[] = "TRADE.HKFE,TRADE.SEHK,TRADE.SGX,TRADE.ICE,TRADE.CME,OE.AHFT,CORPRO.PREMIUM";

struct AlgoInputTest : ::testing::Test
{
    void SetUp() override
    {
        setHongKongTime(QTime(10, 0));
        logIn(kAllRights);
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    }
    static void logIn(const QString& entitlement)
    {
        CSessionInfo::instance()->reset();
        STLoginInfo login;
        login.result = true;
        login.clientId = QStringLiteral("C1001");
        login.entitlement = entitlement;
        CSessionInfo::instance()->setLoginInfo(login);
    }
    // Monday 14 December 2026, Hong Kong time.
    static void setHongKongTime(const QTime& time) { orderinputtest::setHongKongTime(QDate(2026, 12, 14), time); }
};

TEST_F(AlgoInputTest, StyleListFollowsTheSecurityClass)
{
    using V = CAlgoTradeView;
    const QList<int> futures = {V::TriggerByRaise, V::TriggerByFall, V::SLO, V::SMO, V::TSO, V::BBO,
                                V::LO,             V::MO,            V::AO,  V::OCO};
    const QList<int> otherFutures = {V::TriggerByRaise, V::TriggerByFall, V::SLO, V::SMO, V::TSO,
                                     V::BBO,            V::LO,            V::MO,  V::OCO};
    const QList<int> stock = {V::TriggerByRaise, V::TriggerByFall, V::SLO, V::SMO, V::TSO, V::LO, V::MO, V::AO, V::OCO};
    const QList<int> noAo = {V::TriggerByRaise, V::TriggerByFall, V::SLO, V::SMO, V::TSO, V::LO, V::MO, V::OCO};
    const struct
    {
        const char* exchange;
        int type;
        QList<int> codes;
    } cases[] = {
        {"SEHK", 1, stock},          {"SEHK", 7, stock},      {"SEHK", 4, noAo},    {"NASDAQ", 1, {V::SLO, V::SMO, V::LO, V::MO, V::OCO}},
        {"HKFE", 2, futures},        {"HKFE", 3, futures},    {"SHFE", 2, futures}, {"SGX", 2, otherFutures},
        {"CME", 2, otherFutures},    {"ICE", 2, otherFutures}, {"LME", 2, stock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.exchange)).arg(c.type).toStdString());
        AlgoRig r(security("X1", c.exchange, c.type));
        EXPECT_EQ(r.styleCodes(), c.codes);
        EXPECT_EQ(r.view.styleCombo()->itemText(0), CAlgoTradeView::styleText(c.codes.first()));
    }

    // A row that keeps the list: a SEHK security of type 2 after a stock.
    AlgoRig r(security("00700", "SEHK", 1));
    r.choose(V::SMO);
    const market_quote::SecurityInfo bond = security("04001", "SEHK", 2);
    orderinputtest::storeSecurity(bond);
    r.view.setSymbol(bond.symbol);
    r.view.setTradeData(AlgoRig::tradeData(bond, 100));
    EXPECT_EQ(r.styleCodes(), stock);
    EXPECT_EQ(r.view.currentStyle(), V::SMO);
}

// Each style on each class: the request's fields, its exact command and the
// confirmation rows.
TEST_F(AlgoInputTest, PressBuildsTheRequestAndConfirmationOfEachStyle)
{
    using V = CAlgoTradeView;
    struct Lines
    {
        const char* trigger = nullptr;
        const char* price = nullptr;
        const char* profit = nullptr;
        const char* loss = nullptr;
        const char* toler = nullptr;
    };
    struct Case
    {
        const char* name;
        market_quote::SecurityInfo security;
        int code;
        int side;
        int duration;
        double position;
        Lines lines;
        std::function<void(AlgoRig&)> extra;
        // Expected request.
        int orderType;
        double price;
        uint32_t instruction, instruction1, instruction2;
        int shortSell, openClose;
        const char* algocommand;
        const char* expiry;
        // Expected rows: Price, Trigger.P, Toler, T+1, EndDate, Long/Short Sell, Pre/Post, OpenClose.
        const char* rowPrice;
        const char* rowTrigger;
        const char* rowToler;
        const char* rowT1;
        const char* rowEnd;
        const char* rowShortSell;
        const char* rowPrePost;
        const char* rowOpenClose;
    };
    const auto none = [](AlgoRig&) {};
    const market_quote::SecurityInfo stock = security("00700", "SEHK", 1);
    const market_quote::SecurityInfo us = security("AAPL", "NASDAQ", 1);
    const market_quote::SecurityInfo cn = security("RB2705", "SHFE", 2);
    const Case cases[] = {
        {"HKFE MO", hkfe(), V::MO, 1, 0, 0, {}, none, 0, 0, 0x1, 0x8000000, 0x200, 0, 0, R"({"Type":"MO"})", "", "", "",
         "", "Yes", "", "", "", ""},
        {"HKFE Raise GTC", hkfe(), V::TriggerByRaise, 0, 1, 0, {"20010", nullptr, nullptr, nullptr, "3"}, none, 1, 0,
         0x100000, 0x8000000, 0x200, 0, 0, R"({"Mode":0,"StopPrice":20010,"Toler":3,"Type":"SO"})", "", "", "20010",
         "3", "Yes", "", "", "", ""},
        {"HKFE Fall GTD", hkfe(), V::TriggerByFall, 1, 2, 0, {"19990"}, none, 0, 0, 0x100000, 0x8000000, 0x200, 0, 0,
         R"({"Mode":1,"StopPrice":19990,"Toler":2,"Type":"SO"})", "2026-12-15", "", "19990", "2", "Yes", "2026-12-15",
         "", "", ""},
        {"HKFE SLO closing a long", hkfe(), V::SLO, 0, 0, 5, {"19990", "19985"}, none, 1, 19985, 0, 0x8000000,
         0x40000200, 0, 0, R"({"StopPrice":19990,"Type":"SLO"})", "", "19985", "19990", "", "Yes", "", "", "", ""},
        {"HKFE TSO closing a short", hkfe(), V::TSO, 1, 0, -5, {"20010"}, none, 0, 0, 0, 0x8000000, 0x200, 0, 0,
         R"({"PriceStep":20,"StopPrice":20010,"Toler":2,"Type":"TSO"})", "", "", "20010", "2", "Yes", "", "", "", ""},
        {"HKFE OCO, toler 0", hkfe(), V::OCO, 0, 0, 5, {nullptr, nullptr, "20100", "19900", "0"}, none, 1, 20100, 0,
         0x8000000, 0x200, 0, 0, R"({"StopGain":20100,"StopLoss":19900,"Toler":0,"Type":"OCO"})", "", "", "", "0",
         "Yes", "", "", "", ""},
        {"HKFE OCO closing a position", hkfe(), V::OCO, 0, 0, 5, {nullptr, nullptr, "20100", "19900"},
         [](AlgoRig& r) { r.view.setPosClose(true); }, 1, 20100, 0, 0xC000000, 0x200, 0, 0,
         R"({"StopGain":20100,"StopLoss":19900,"Toler":2,"Type":"OCO"})", "", "", "", "2", "Yes", "", "", "", ""},
        {"HKFE SMO: trigger in the Price row", hkfe(), V::SMO, 0, 0, 5, {"19990"}, none, 1, 0, 0, 0x8000000,
         0x20000200, 0, 0, R"({"StopPrice":19990,"Type":"SMO"})", "", "19990", "", "", "Yes", "", "", "", ""},
        {"HKFE LO in the day session", hkfe(), V::LO, 1, 0, 0, {nullptr, "20000"},
         [](AlgoRig& r) { r.view.t1Box()->setChecked(false); }, 0, 20000, 0, 0, 0, 0, 0, "",
         "", "20000", "", "", "No", "", "", "", ""},
        {"HKFE LO FAK inactive", hkfe(), V::LO, 0, 3, 0, {nullptr, "20000"},
         [](AlgoRig& r) {
             r.view.inactiveBox()->setChecked(true);
             r.view.t1Box()->setChecked(false);
         },
         1, 20000, 0xA0, 0, 0, 0, 0, "", "", "20000", "",
         "", "No", "", "", "", ""},
        {"HKFE AO: T+1 hidden", hkfe(), V::AO, 0, 0, 0, {}, none, 1, 0, 0x200, 0, 0, 0, 0, "", "", "", "", "", "", "",
         "", "", ""},
        {"SEHK Raise", stock, V::TriggerByRaise, 1, 0, 0, {"20010"}, none, 0, 0, 0x400, 0x8000000, 0, 0, 0,
         R"({"Mode":0,"StopPrice":20010,"Toler":2,"Type":"SO"})", "", "", "20010", "2", "", "", "", "", ""},
        {"SEHK LO short sell", stock, V::LO, 0, 0, 0, {nullptr, "20000"},
         [](AlgoRig& r) { r.view.shortSellBox()->setChecked(true); }, 1, 20000, 0, 0, 0, 1, 0, "", "", "20000", "", "",
         "", "", "Short Sell", "", ""},
        {"US LO GTD outside regular hours", us, V::LO, 1, 2, 0, {nullptr, "20000"},
         [](AlgoRig& r) {
             r.view.prePostBox()->setChecked(false);
             r.view.shortSellBox()->setChecked(true);
         },
         0, 20000, 0x100000, 0, 0x100000, 3, 0, "", "2026-12-15", "20000", "", "", "", "2026-12-15", "Long Sell", "Yes",
         ""},
        {"US SMO closing a short", us, V::SMO, 1, 0, -5, {"20010"}, none, 0, 0, 0, 0x8000000, 0x20000000, 0, 0,
         R"({"StopPrice":20010,"Type":"SMO"})", "", "20010", "", "", "", "", "", "No", ""},
        {"CN Raise opening", cn, V::TriggerByRaise, 1, 0, 0, {"20010"},
         [](AlgoRig& r) { r.view.openCloseBox()->setCurrentIndex(1); }, 0, 0, 0, 0x8000000, 0, 0, 1,
         R"({"Mode":0,"StopPrice":20010,"Toler":2,"Type":"SO"})", "", "", "20010", "2", "", "", "", "",
         "Open position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoRig r(c.security, 20000, c.position);
        r.choose(c.code);
        ASSERT_EQ(r.view.currentStyle(), c.code);
        r.chooseDuration(c.duration);
        ASSERT_EQ(r.view.durationCombo()->getDuration(), c.duration);
        r.setQuantity(2);
        const std::pair<SymbolPriceLineView*, const char*> lines[] = {
            {r.view.triggerLine(), c.lines.trigger}, {r.view.priceLine(), c.lines.price},
            {r.view.profitLine(), c.lines.profit},   {r.view.lossLine(), c.lines.loss},
            {r.view.tolerLine(), c.lines.toler}};
        for (const auto& [line, text] : lines) {
            if (text)
                AlgoRig::setText(line, QString::fromLatin1(text));
        }
        c.extra(r);
        BoxAnswerer boxes;
        r.press(c.side);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();
        ASSERT_EQ(r.presses.size(), 1);
        ASSERT_EQ(r.presses[0].size(), 1);
        const STAddOrderRequest& q = r.presses[0][0];
        EXPECT_EQ(q.account, kAccount);
        EXPECT_EQ(q.clientId, "C1001");
        EXPECT_EQ(q.runner, "C1001");
        EXPECT_EQ(q.symbol, c.security.symbol);
        EXPECT_EQ(q.exchange, c.security.exchange);
        EXPECT_EQ(q.quantity, 2);
        EXPECT_EQ(q.orderType, c.orderType);
        EXPECT_EQ(q.price, c.price);
        EXPECT_EQ(q.instruction, c.instruction);
        EXPECT_EQ(q.instruction1, c.instruction1);
        EXPECT_EQ(q.instruction2, c.instruction2);
        EXPECT_EQ(q.shortSell, c.shortSell);
        EXPECT_EQ(q.openClose, c.openClose);
        EXPECT_EQ(q.algocommand, c.algocommand);
        EXPECT_EQ(q.expirydate, c.expiry);
        EXPECT_EQ(q.operFlag, "I");
        EXPECT_EQ(q.principaltype, 11);

        ASSERT_EQ(r.notifier.confirms.size(), 1);
        const OrderConfirmInfo& info = r.notifier.confirms[0];
        EXPECT_EQ(r.notifier.confirmTitles[0], CAlgoTradeView::styleText(c.code));
        EXPECT_EQ(info.orderType, CAlgoTradeView::styleText(c.code));
        EXPECT_EQ(info.account, kAccount);
        EXPECT_EQ(info.symbol, c.security.symbol);
        EXPECT_EQ(info.direction, c.side == 1 ? "Long" : "Short");
        EXPECT_EQ(info.quantity, "2");
        EXPECT_EQ(info.period, OrderDuraComboBox::durationText(uint8_t(c.duration)));
        EXPECT_EQ(info.price, c.rowPrice);
        EXPECT_EQ(info.triggerPrice, c.rowTrigger);
        EXPECT_EQ(info.tolerance, c.rowToler);
        EXPECT_EQ(info.tPlusOne, c.rowT1);
        EXPECT_EQ(info.endDate, c.rowEnd);
        EXPECT_EQ(info.shortSell, c.rowShortSell);
        EXPECT_EQ(info.prePost, c.rowPrePost);
        EXPECT_EQ(info.openClose, c.rowOpenClose);
        EXPECT_EQ(info.kindCode, -1);
        EXPECT_EQ(info.priceMode, -1);
    }
}

// A BBO press is one unit: both requests in one emission, entry first, one
// fresh group per press.
TEST_F(AlgoInputTest, BracketEmitsEntryThenAttachedWithOneFreshGroup)
{
    AlgoRig r(hkfe());
    r.choose(CAlgoTradeView::BBO);
    // The style's pre-fill: last, 100 ticks each way, tolerance 2 ticks, step 20.
    EXPECT_EQ(r.view.priceLine()->getPrice(), 20000);
    EXPECT_EQ(r.view.profitLine()->getPrice(), 20100);
    EXPECT_EQ(r.view.lossLine()->getPrice(), 19900);
    EXPECT_EQ(r.view.tolerLine()->getPrice(), 2);
    EXPECT_EQ(r.view.stepLine()->getPrice(), 20);
    r.setQuantity(3);
    r.press(1);
    r.press(1);
    ASSERT_EQ(r.presses.size(), 2);
    QStringList groups;
    for (const auto& pair : r.presses) {
        ASSERT_EQ(pair.size(), 2);
        const STAddOrderRequest& entry = pair[0];
        const STAddOrderRequest& attached = pair[1];
        const QJsonObject a = QJsonDocument::fromJson(entry.algocommand.toUtf8()).object();
        const QJsonObject b = QJsonDocument::fromJson(attached.algocommand.toUtf8()).object();
        const QString group = a.value("Group").toString();
        EXPECT_EQ(group.size(), 34);
        EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f]{32}\\}$").match(group).hasMatch()) << group.toStdString();
        EXPECT_EQ(entry.algocommand, QStringLiteral(R"({"Group":"%1","Trigger":1,"Type":"BBO"})").arg(group));
        EXPECT_EQ(attached.algocommand,
                  QStringLiteral(R"({"Group":"%1","StopGain":20100,"StopLoss":19900,"Toler":2,"Trigger":0,"Type":"BBO"})")
                      .arg(group));
        EXPECT_EQ(b.value("Group").toString(), group);
        EXPECT_EQ(entry.orderType, 0);
        EXPECT_EQ(attached.orderType, 1);
        EXPECT_EQ(entry.price, 20000);
        EXPECT_EQ(attached.price, 20100);
        for (const STAddOrderRequest& q : pair) {
            EXPECT_EQ(q.quantity, 3);
            EXPECT_EQ(q.instruction, 0u);  // no duration bit for BBO
            EXPECT_EQ(q.instruction1, 0x8000000u);
            EXPECT_EQ(q.instruction2, 0x200u);
        }
        groups << group;
    }
    EXPECT_NE(groups[0], groups[1]);
    const OrderConfirmInfo& info = r.notifier.confirms.at(0);
    EXPECT_EQ(info.price, "20000");
    EXPECT_EQ(info.profit, "20100");
    EXPECT_EQ(info.loss, "19900");
    EXPECT_EQ(info.tolerance, "2");
}

// Every refusal shows its own text once, before any question, and nothing
// is emitted. Prices of 0 where a price is needed are refused.
TEST_F(AlgoInputTest, RefusalsComeBeforeAnyQuestionAndSendNothing)
{
    using V = CAlgoTradeView;
    const struct
    {
        const char* name;
        int code;
        int side;
        double position;
        std::function<void(AlgoRig&)> setup;
        const char* text;
    } cases[] = {
        {"SMO with an empty trigger and a long position", V::SMO, 0, 5,
         [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), ""); }, "Trigger price invalid!"},
        {"SMO with a trigger of 0", V::SMO, 0, 5, [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "0"); },
         "Trigger price invalid!"},
        {"OCO with an empty Profit", V::OCO, 0, 5,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.profitLine(), "");
             AlgoRig::setText(r.view.lossLine(), "19900");
         },
         "Profit price invalid!"},
        {"OCO with an empty Loss", V::OCO, 0, 5, [](AlgoRig& r) { AlgoRig::setText(r.view.lossLine(), ""); },
         "Loss price invalid!"},
        {"Trigger By Raise, Toler 0", V::TriggerByRaise, 1, 0,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.triggerLine(), "20010");
             AlgoRig::setText(r.view.tolerLine(), "0");
         },
         "TolerPrice must be greater than 0!"},
        {"TSO, Toler empty", V::TSO, 0, 5,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.triggerLine(), "19990");
             AlgoRig::setText(r.view.tolerLine(), "");
         },
         "TolerPrice must be greater than 0!"},
        {"Trigger By Raise at the last price", V::TriggerByRaise, 1, 0, [](AlgoRig&) {},
         "Rise triggered, trigger price must be higher than current price!"},
        {"Trigger By Fall at the last price", V::TriggerByFall, 1, 0, [](AlgoRig&) {},
         "Fall triggered, trigger price must be lower than current price!"},
        {"TSO without a position", V::TSO, 0, 0, [](AlgoRig&) {}, "position is 0 or direction error!"},
        {"SLO with an empty price", V::SLO, 0, 5,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.triggerLine(), "19990");
             AlgoRig::setText(r.view.priceLine(), "");
         },
         "Price invalid!"},
        {"SLO trigger above the last closing a long", V::SLO, 0, 5,
         [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "20010"); },
         "The trigger price must be lower than the current price!"},
        {"BBO Long with Profit at the price", V::BBO, 1, 0,
         [](AlgoRig& r) { AlgoRig::setText(r.view.profitLine(), "20000"); },
         "Profit price must be higher than open price!"},
        {"BBO Short with Loss under the price", V::BBO, 0, 0,
         [](AlgoRig& r) { AlgoRig::setText(r.view.profitLine(), "19900"); },
         "Loss price must be higher than open price!"},
        {"OCO Short with Profit under the last", V::OCO, 0, 5,
         [](AlgoRig& r) {
             AlgoRig::setText(r.view.profitLine(), "19990");
             AlgoRig::setText(r.view.lossLine(), "19900");
         },
         "The Profit price must be higher than the current price"},
        {"SMO buying into a long", V::SMO, 1, 5, [](AlgoRig& r) { AlgoRig::setText(r.view.triggerLine(), "19990"); },
         "The current position is long and cannot be bought!"},
        {"SMO without a position", V::SMO, 0, 0, [](AlgoRig&) {}, "No position, no trading!"},
        {"LO with an empty price", V::LO, 1, 0, [](AlgoRig& r) { AlgoRig::setText(r.view.priceLine(), ""); },
         "Price invalid!"},
        {"quantity 0", V::MO, 1, 0, [](AlgoRig& r) { r.setQuantity(0); }, "The quantity is empty!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoRig r(hkfe(), 20000, c.position);
        r.choose(c.code);
        r.setQuantity(1);
        c.setup(r);
        BoxAnswerer boxes;
        // The slots, not the buttons: the side-button rule disables the
        // buttons these checks guard against.
        c.side == 1 ? r.view.on_m_buyBtn_clicked() : r.view.on_m_sellBtn_clicked();
        EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(c.text)});
        EXPECT_TRUE(r.notifier.confirms.isEmpty());
        EXPECT_TRUE(r.presses.isEmpty());
    }
}

// Only the first failing entry check speaks.
TEST_F(AlgoInputTest, EntryChecksStopAtTheFirstFailure)
{
    ConfirmRecorder notifier;
    CAlgoTradeView view;
    view.setMsgNotification(&notifier);
    int emitted = 0;
    QObject::connect(&view, &CAlgoTradeView::addOrderSignal, [&] { ++emitted; });
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
    BoxAnswerer boxes;
    view.longButton()->click();
    EXPECT_EQ(notifier.tips, QStringList{"Trade server is not  connected"});
    EXPECT_TRUE(boxes.texts.isEmpty());

    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = true;
    view.longButton()->click();
    EXPECT_EQ(boxes.texts, QStringList{"The securities code is empty!"});

    orderinputtest::storeSecurity(hkfe());
    view.setSymbol(QStringLiteral("HSIZ6"));
    view.longButton()->click();
    EXPECT_EQ(boxes.texts.last(), "Failed to obtain market information, unable to trade!");

    logIn(QStringLiteral("TRADE.SEHK"));
    view.setTradeData(AlgoRig::tradeData(hkfe(), 20000));
    view.longButton()->click();
    EXPECT_EQ(boxes.texts.last(), "No Hong Kong futures trading authority!");
    EXPECT_EQ(boxes.texts.size(), 3);
    EXPECT_EQ(notifier.tips.size(), 1);
    EXPECT_EQ(emitted, 0);
}

// T+1 on a HKFE future: plain orders follow the day session, read at the
// press; advanced and algo orders keep it checked at any hour; AO hides it.
TEST_F(AlgoInputTest, T1BoxByStyleAndHour)
{
    using V = CAlgoTradeView;
    const int codes[] = {V::LO, V::AO, V::MO, V::TriggerByRaise, V::TriggerByFall, V::SLO, V::TSO, V::BBO, V::OCO, V::SMO};
    for (const QTime& time : {QTime(10, 0), QTime(18, 0)}) {
        for (int code : codes) {
            SCOPED_TRACE(QStringLiteral("%1 code %2").arg(time.toString()).arg(code).toStdString());
            setHongKongTime(time);
            AlgoRig r(hkfe());
            r.choose(code);
            const bool day = time.hour() == 10;
            EXPECT_EQ(r.view.t1Box()->isVisibleTo(&r.view), code != V::AO);
            // In the day session a plain order may drop the flag; otherwise
            // the box stays checked and cannot be unchecked.
            EXPECT_EQ(r.view.t1Box()->isEnabled(), code <= V::AO && day);
            if (!(code <= V::AO && day))
                EXPECT_TRUE(r.view.t1Box()->isChecked());
        }
    }

    // Read at the press: an LO input left open from 10:00 into the evening.
    setHongKongTime(QTime(10, 0));
    AlgoRig r(hkfe());
    r.choose(V::LO);
    r.view.t1Box()->setChecked(false);
    r.setQuantity(1);
    r.press(1);
    setHongKongTime(QTime(16, 30, 1));
    r.press(1);
    EXPECT_TRUE(r.view.t1Box()->isChecked());
    EXPECT_FALSE(r.view.t1Box()->isEnabled());
    ASSERT_EQ(r.presses.size(), 2);
    EXPECT_EQ(r.presses[0][0].instruction2, 0u);
    EXPECT_EQ(r.presses[1][0].instruction2, 0x200u);
    EXPECT_EQ(r.notifier.confirms[1].tPlusOne, "Yes");

    // A product with its own evening session has no box.
    AlgoRig mca(security("MCAZ6", "HKFE", 2, "MCA"));
    EXPECT_FALSE(mca.view.t1Box()->isVisibleTo(&mca.view));
}

TEST_F(AlgoInputTest, T1ClickWithoutTheRightUnticksTheBox)
{
    const struct
    {
        const char* entitlement;
        bool staysChecked;
        QStringList boxes;
    } cases[] = {
        {kAllRights, true, {}},
        {"TRADE.HKFE", false, {"NO T+1 permission!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entitlement);
        logIn(QString::fromLatin1(c.entitlement));
        AlgoRig r(hkfe());
        r.choose(CAlgoTradeView::LO);
        r.view.t1Box()->setChecked(false);
        BoxAnswerer boxes;
        r.view.show();
        QTest::mouseClick(r.view.t1Box(), Qt::LeftButton, {}, QPoint(r.view.t1Box()->width() - 8, 8));
        EXPECT_EQ(r.view.t1Box()->isChecked(), c.staysChecked);
        EXPECT_EQ(boxes.texts, c.boxes);
    }
}

// A clicked price goes to the style's line; an empty level (price 0) fills
// nothing, and AO/MO take none.
TEST_F(AlgoInputTest, ClickedPricesFillTheStylesLine)
{
    using V = CAlgoTradeView;
    AlgoRig r(hkfe());
    const struct
    {
        int code;
        double price;
        bool taken;
        std::function<SymbolPriceLineView*(CAlgoTradeView&)> line;
    } cases[] = {
        {V::LO, 20005, true, [](CAlgoTradeView& v) { return v.priceLine(); }},
        {V::BBO, 20006, true, [](CAlgoTradeView& v) { return v.priceLine(); }},
        {V::SLO, 20007, true, [](CAlgoTradeView& v) { return v.triggerLine(); }},
        {V::TSO, 20008, true, [](CAlgoTradeView& v) { return v.triggerLine(); }},
        {V::OCO, 20009, true, [](CAlgoTradeView& v) { return v.profitLine(); }},
        {V::SMO, 0, false, [](CAlgoTradeView& v) { return v.triggerLine(); }},
        {V::LO, 1e-10, false, [](CAlgoTradeView& v) { return v.priceLine(); }},
        {V::MO, 20010, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        r.choose(c.code);
        const double before = c.line ? c.line(r.view)->getPrice() : 0;
        SymbolPriceMsg msg;
        msg.symbol = QStringLiteral("HSIZ6");
        msg.price = c.price;
        EXPECT_EQ(r.view.setPriceInfo(msg), c.taken);
        if (c.line)
            EXPECT_EQ(c.line(r.view)->getPrice(), c.taken ? c.price : before);
    }
    SymbolPriceMsg other;
    other.symbol = QStringLiteral("HHIZ6");
    other.price = 9000;
    r.choose(V::LO);
    EXPECT_FALSE(r.view.setPriceInfo(other));
}

// One press, one request: a second press while the confirmation is open is
// dropped; a symbol or account changed during it sends nothing.
TEST_F(AlgoInputTest, APressWhileAQuestionIsOpenOrAfterATargetChangeSendsNothingMore)
{
    AlgoRig r(hkfe());
    r.choose(CAlgoTradeView::MO);
    r.setQuantity(1);
    int inside = 0;
    r.notifier.during = [&] {
        if (inside++ == 0) {
            r.press(1);
            r.view.doJobSlot(r.view.longButton());  // Enter on the button
        }
    };
    LogCapture log;
    r.press(1);
    EXPECT_EQ(r.presses.size(), 1);
    EXPECT_EQ(r.notifier.confirms.size(), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CAlgoTradeView] Buy ignored: an order is in progress"), "ui"), 2);

    const market_quote::SecurityInfo other = security("HHIZ6", "HKFE", 2, "HHI");
    orderinputtest::storeSecurity(other);
    const std::function<void()> changes[] = {
        [&] { r.view.setSymbol(QStringLiteral("HHIZ6")); },
        [&] { r.view.accountLine()->setAccount(QStringLiteral("C1001-B")); },
    };
    for (const auto& change : changes) {
        r.presses.clear();
        r.notifier.during = change;
        r.press(1);
        EXPECT_TRUE(r.presses.isEmpty());
        r.view.setSymbol(QStringLiteral("HSIZ6"));
        r.view.setTradeData(AlgoRig::tradeData(hkfe(), 20000));
        r.view.setAccount(kAccount);
        r.choose(CAlgoTradeView::MO);
        r.setQuantity(1);
    }
    // Each time one tip says so.
    EXPECT_EQ(r.notifier.tips.filter(QStringLiteral("changed while the question was open")).size(), 2)
        << r.notifier.tips.join('|').toStdString();
}

// A symbol of the link group arriving while the confirmation box is open
// (its nested event loop runs) sends nothing, though the user pressed OK.
TEST_F(AlgoInputTest, GroupSymbolDeliveredInsideTheConfirmationSendsNothing)
{
    AlgoRig r(hkfe());
    orderinputtest::storeSecurity(security("HHIZ6", "HKFE", 2, "HHI"));
    r.choose(CAlgoTradeView::MO);
    r.setQuantity(1);
    r.notifier.modal = true;
    testui::ModalDriver driver(QStringLiteral("OKBtn"));
    driver.setOnOpen([&](QWidget*) { r.view.setSymbol(QStringLiteral("HHIZ6")); });
    r.press(1);
    EXPECT_TRUE(driver.answered());
    EXPECT_EQ(r.view.getSymbol(), "HHIZ6");
    EXPECT_TRUE(r.presses.isEmpty());
    EXPECT_EQ(r.notifier.tips,
              QStringList("The symbol or account changed while the question was open (HSIZ6, account C1001-A; "
                          "now HHIZ6, account C1001-A). Nothing was sent."));
}

TEST_F(AlgoInputTest, DeclinedConfirmationKeepsTheLines)
{
    AlgoRig r(hkfe(), 20000, 5);
    r.choose(CAlgoTradeView::OCO);
    AlgoRig::setText(r.view.profitLine(), "20100");
    AlgoRig::setText(r.view.lossLine(), "19900");
    r.setQuantity(4);
    r.notifier.answer = false;
    r.press(0);
    EXPECT_EQ(r.notifier.confirms.size(), 1);
    EXPECT_TRUE(r.presses.isEmpty());
    EXPECT_EQ(r.view.profitLine()->getPrice(), 20100);
    EXPECT_EQ(r.view.lossLine()->getPrice(), 19900);
    EXPECT_EQ(r.view.quantityLine()->getQuantity(), 4);
}

} // namespace
