// The Trading and Algo views in the workspace: the registry creates both
// with their inputs, their template parameters round-trip, group symbols
// are taken without being sent back, a locked line ignores them, and a
// hidden view asks for no trade data.
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include "AlgoTradeView.h"
#include "BaseConfig.h"
#include "ExchangeRules.h"
#include "LinkMsgs.h"
#include "MiniAlgoTradeView.h"
#include "MiniTradingView.h"
#include "MiniViewCreators.h"
#include "SymbolInputs.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TradeInputView2.h"
#include "TradeMiniViews.h"
#include "TradeViewsTestSupport.h"

using namespace tradeviewstest;

namespace {

// One view type under test, reached through the registry as the workspace
// does.
struct ViewKind
{
    const char* name;
    // The number the registry creates the view by. The view must report the same number from
    // getViewType and save it under "ViewType".
    int viewType;
    // The two types save their locks under different keys, "SymbolisLock" against "SymbolLock", so
    // the tests take the key from here. With the other type's key a restored lock would not match
    // the saved parameters.
    const char* symbolLockKey;
    const char* accountLockKey;
};

const ViewKind kKinds[] = {
    {"Trading view", 2, "SymbolisLock", "AccountisLock"},
    {"Algo view", 16, "SymbolLock", "AccountLock"},
};

struct ViewsTest : UserFolderTest
{
    void SetUp() override
    {
        // The base fixture comes first. The clock is then pinned to 10:00, so no result depends on
        // when the tests run, and the registry is filled before create() asks it for a view.
        UserFolderTest::SetUp();
        pinHongKongTime(10, 0);
        tradeviews::registerMiniViews();
    }
    void TearDown() override
    {
        // The registry and the rules clock outlive the fixture, so both are put back here.
        // Otherwise the next test in the process would start with these creators and a clock stuck
        // at 10:00.
        CMiniViewCreators::clear();
        setRulesClock({});
        UserFolderTest::TearDown();
    }

    // The view has no parent, so the returned pointer is its only owner. A null from the registry
    // passes through both casts, which give null for null, and comes back to the caller to check.
    static std::unique_ptr<MiniCustomView> create(int viewType)
    {
        std::unique_ptr<MiniCustomView> view(CMiniViewCreators::createView(viewType, nullptr));
        if (auto* trading = dynamic_cast<miniTradingView*>(view.get()))
            trading->onUpdateAccountList({kAccount, kOtherAccount});
        if (auto* algo = dynamic_cast<CMiniAlgoTradeView*>(view.get()))
            algo->onUpdateAccountList({kAccount, kOtherAccount});
        return view;
    }
};

// Works only for the two types in kKinds: what is not a Trading view is cast to the Algo view
// without a check. The two helpers below share this rule.
QString inputSymbol(MiniCustomView* view)
{
    if (auto* trading = dynamic_cast<miniTradingView*>(view))
        return trading->panel()->getSymbol();
    return static_cast<CMiniAlgoTradeView*>(view)->input()->getSymbol();
}

SymbolLineView* symbolLine(MiniCustomView* view)
{
    if (auto* trading = dynamic_cast<miniTradingView*>(view))
        return trading->panel()->symbolLine();
    return static_cast<CMiniAlgoTradeView*>(view)->input()->symbolLine();
}

bool polling(MiniCustomView* view)
{
    if (auto* trading = dynamic_cast<miniTradingView*>(view))
        return trading->isPolling();
    return static_cast<CMiniAlgoTradeView*>(view)->isPolling();
}

} // namespace

TEST_F(ViewsTest, BothViewTypesAreRegisteredWithTheirInputs)
{
    tradeviews::registerMiniViews();  // a second call registers nothing more
    for (const ViewKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(CMiniViewCreators::isRegistered(kind.viewType));
        auto view = create(kind.viewType);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewType(), kind.viewType);
        // No account was chosen yet, so this is the first of the two that create() handed over.
        EXPECT_EQ(view->getCurAccount(), kAccount);
        EXPECT_NE(symbolLine(view.get()), nullptr) << "init built the input";
    }
}

TEST_F(ViewsTest, TemplateParametersRoundTrip)
{
    const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
    for (const ViewKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        struct Case
        {
            const char* name;
            QJsonObject restored;
            QJsonObject saved;  // besides geometry and ViewType
        };
        // The list is built anew for each kind because its lock keys differ. A case without
        // "symbol" in saved expects that key to be absent, not empty.
        const QList<Case> cases = {
            {"empty: the default symbol, no symbol or lock key, group 1",
             {},
             {{"account", kAccount}, {"groupId", 1}}},
            {"locked lines and a group",
             {{"symbol", "HHIZ6"}, {"account", kOtherAccount}, {kind.symbolLockKey, true}, {kind.accountLockKey, true},
              {"groupId", 3}},
             {{"symbol", "HHIZ6"}, {"account", kOtherAccount}, {kind.symbolLockKey, true}, {kind.accountLockKey, true},
              {"groupId", 3}}},
            {"group 0 is group 1", {{"symbol", "HHIZ6"}, {"groupId", 0}},
             {{"symbol", "HHIZ6"}, {"account", kAccount}, {"groupId", 1}}},
            {"negative group is group 1", {{"groupId", -4}}, {{"account", kAccount}, {"groupId", 1}}},
            {"an unknown account keeps the line's", {{"account", "NOPE"}}, {{"account", kAccount}, {"groupId", 1}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh view for each case, so a lock or group restored by one case cannot show up
            // in the next.
            auto view = create(kind.viewType);
            EXPECT_TRUE(view->setViewParam(c.restored));
            // A case that restores no symbol falls back to the default here: "group 0" expects
            // HHIZ6, "negative group" expects defaultSymbol.
            EXPECT_EQ(inputSymbol(view.get()), c.restored.value("symbol").toString(defaultSymbol));
            QJsonObject saved = view->getViewParam();
            // take() reads the key and removes it, and geometry goes too, so the comparison below
            // covers the whole remaining object. A stray extra key fails it just as a wrong value
            // does.
            EXPECT_EQ(saved.take("ViewType").toInt(), kind.viewType);
            saved.remove("geometry");
            EXPECT_EQ(saved, c.saved);
        }
    }
}

TEST_F(ViewsTest, AGroupSymbolIsTakenNotEchoedAndALockedLineIgnoresIt)
{
    for (const ViewKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = create(kind.viewType);
        QList<QVariant> toGroup;
        QObject::connect(view.get(), &MiniCustomView::notifySignal, view.get(),
                         [&](MiniCustomView*, const QVariant& v) { toGroup << v; });
        // The symbol line writes "700" as "00700": still the group's symbol.
        view->onNotify(QVariant::fromValue(SymbolMsg{"700", 0}));
        EXPECT_EQ(inputSymbol(view.get()), "00700");
        // If the view sent the symbol on here, the linked views would keep passing it round to
        // each other.
        EXPECT_TRUE(toGroup.isEmpty());

        // A symbol the user picks goes to the group once.
        symbolLine(view.get())->setSymbol("HSIZ6");
        ASSERT_EQ(toGroup.size(), 1);
        EXPECT_EQ(toGroup[0].value<SymbolMsg>().symbol, "HSIZ6");

        // The count stays at 1 to the end, so neither this restore nor the ignored HHIZ6 sends
        // anything to the group.
        view->setViewParam({{"symbol", "HSIZ6"}, {kind.symbolLockKey, true}});
        view->onNotify(QVariant::fromValue(SymbolMsg{"HHIZ6", 0}));
        EXPECT_EQ(inputSymbol(view.get()), "HSIZ6");
        EXPECT_EQ(toGroup.size(), 1);
    }
}

TEST_F(ViewsTest, AGroupAccountIsTakenUnlessTheLineIsLocked)
{
    for (const ViewKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = create(kind.viewType);
        view->onNotify(QVariant::fromValue(AccountMsg{"", kOtherAccount}));
        EXPECT_EQ(view->getCurAccount(), kOtherAccount);
        // Puts the account back to kAccount as well as locking the line. Without that, the second
        // message would carry the account already shown and prove nothing about the lock.
        view->setViewParam({{"account", kAccount}, {kind.accountLockKey, true}});
        view->onNotify(QVariant::fromValue(AccountMsg{"", kOtherAccount}));
        EXPECT_EQ(view->getCurAccount(), kAccount);
    }
}

TEST_F(ViewsTest, OnlyAShownViewPollsTradeData)
{
    for (const ViewKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = create(kind.viewType);
        // With a symbol set, being hidden is what keeps the view from polling in the check below,
        // not the lack of something to ask for.
        view->setViewParam({{"symbol", "HSIZ6"}});
        EXPECT_FALSE(polling(view.get())) << "never shown";
        view->show();
        // A window is not on screen the moment show() returns, so the test waits for it before it
        // looks at the polling.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(polling(view.get()));
        view->hide();
        EXPECT_FALSE(polling(view.get()));
        view->onNotify(QVariant::fromValue(SymbolMsg{"HHIZ6", 0}));
        EXPECT_FALSE(polling(view.get())) << "a hidden view's symbol change starts nothing";
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(polling(view.get()));
    }
}
