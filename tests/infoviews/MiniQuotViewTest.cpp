// The workspace's quote view: the panel modes and their cycle, the view
// parameters, the first-quote actions once per symbol, the link group's
// symbols (locked or not), clicked prices with the hand size, the contract
// dialog, and polling only while shown.
#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "BusRequests.h"
#include "InfoMiniViews.h"
#include "LoginDataManager.h"
#include "MiniQuotView.h"
#include "MiniViewCreators.h"
#include "QuotViewBase.h"
#include "RequestRecorder.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"
#include "TitleBars.h"
#include "UiMarketDataManage.h"

using testsupport::waitUntil;

namespace {

// Only the symbol, type and hand size vary between tests. The hand size is text, so a test can
// also pass a value that is not a number, such as "--".
QuotationDisplayData record(const QString& symbol, int type, const QString& lot = QStringLiteral("100"))
{
    QuotationDisplayData r;
    r.symbol = symbol;
    r.name = symbol + QStringLiteral(" name");
    r.securityType = type;
    r.lotSize = lot;
    r.lastPrice = QStringLiteral("100");
    return r;
}

// Member order matters: the view is destroyed first, while the manager it was given a pointer to
// still exists. The recorder is created before both, so it is in place when init runs.
struct ViewRig
{
    pagestest::RequestRecorder recorder;
    UiMarketDataManage manager;
    std::unique_ptr<miniQuotView> view;

    explicit ViewRig(const QString& mode = QStringLiteral("F"))
    {
        view = std::make_unique<miniQuotView>(nullptr, &manager);
        view->init(mode);
    }
    // Counts the ticker requests recorded so far. The total never resets here, so a test compares
    // two readings to see whether polling went on.
    int polls() const { return recorder.count(IMsg_Quotetion_QueryTradeTickerData); }
};

} // namespace

TEST(MiniQuotView, ModeButtonCyclesThePanelsAndViewModSavesTheLetter)
{
    ViewRig rig;
    ASSERT_NE(rig.view->panel(), nullptr);
    // The list starts with the mode before any click, so five clicks give six entries and the last
    // one shows the cycle closing at F.
    QStringList seen{rig.view->panel()->getViewMode()};
    for (int i = 0; i < 5; ++i) {
        emit rig.view->titleView()->updateModSignal(QString());
        // The panel is fetched again after each click because a mode change can replace it. The
        // assert stops the test before a null panel is used.
        ASSERT_NE(rig.view->panel(), nullptr);
        seen << rig.view->panel()->getViewMode();
        EXPECT_EQ(rig.view->getViewParam().value("viewMod").toString(), seen.last());
    }
    EXPECT_EQ(seen, QStringList({"F", "A", "C", "B", "L", "F"}));
    // The same letter keeps the panel; an unknown one leaves none.
    QWidget* panel = rig.view->panelWidget();
    // The loop ended on F, so this asks for the mode already active. Comparing the widget pointers
    // shows that the panel was not rebuilt.
    rig.view->switchMode(QStringLiteral("F"));
    EXPECT_EQ(rig.view->panelWidget(), panel);
    rig.view->switchMode(QStringLiteral("X"));
    EXPECT_EQ(rig.view->panel(), nullptr);
    EXPECT_FALSE(rig.view->getViewParam().contains("viewMod"));
    rig.view->updateQuotationData(record(QString(), 2));  // no panel: nothing breaks
}

TEST(MiniQuotView, ViewParamsRestoreSymbolModeLockAndGroup)
{
    // Read from the configuration, so the expected values hold whatever default is set there.
    const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
    struct Case
    {
        const char* name;
        QJsonObject params;
        QString symbol;
        QString mode;
        bool locked;
        uint32_t group;
    };
    // Group 0 and group -3 both end up as 1, while 4 is kept. Where viewMod is missing, the F that
    // the rig passed to init stays.
    const QList<Case> cases = {
        {"empty", QJsonObject{}, defaultSymbol, "F", false, 1},
        {"group 0", QJsonObject{{"groupId", 0}, {"symbol", "00700"}, {"viewMod", "C"}}, "00700", "C", false, 1},
        {"negative group", QJsonObject{{"groupId", -3}, {"SymbolisLock", true}}, defaultSymbol, "F", true, 1},
        {"group 4", QJsonObject{{"groupId", 4}, {"viewMod", "L"}}, defaultSymbol, "L", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so a lock or group set by one case cannot reach the next.
        ViewRig rig;
        EXPECT_TRUE(rig.view->setViewParam(c.params));
        EXPECT_EQ(rig.view->symbol(), c.symbol);
        EXPECT_EQ(rig.view->panel()->getViewMode(), c.mode);
        EXPECT_EQ(rig.view->titleView()->isLocked(), c.locked);
        EXPECT_EQ(rig.view->getGroupId(), c.group);
        const QJsonObject saved = rig.view->getViewParam();
        // The default symbol is not written.
        EXPECT_EQ(saved.contains("symbol"), c.symbol != defaultSymbol);
        // A missing key would read as 0 here and fail, since every expected group is at least 1.
        // So the group must be written even when it is the default.
        EXPECT_EQ(saved.value("groupId").toInt(), int(c.group));
        // A missing key counts as unlocked, so the test does not demand that an unlocked view
        // writes it.
        EXPECT_EQ(saved.value("SymbolisLock").toBool(false), c.locked);
    }
}

TEST(MiniQuotView, FirstQuoteActionsOncePerSymbolAndTheGroupsSymbols)
{
    ViewRig rig;
    QSignalSpy sent(rig.view.get(), &MiniCustomView::notifySignal);
    // The history belongs to a singleton that outlives this test, so a copy is taken before
    // anything is added.
    const QStringList before = CLoginDataManager::instance()->getSymbolHistory();
    // The store cannot clear its recent symbols: put the list back whole.
    struct Restore
    {
        QStringList history;
        // Runs on every way out of the test, including the early return of a failed ASSERT.
        ~Restore() { CLoginDataManager::instance()->addSymbolHistory(history.join(QLatin1Char(',')), true); }
    } restore{before};
    // From the group: followed, nothing sent back, no history entry.
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HSIZ6"), 0}));
    EXPECT_EQ(rig.view->symbol(), "HSIZ6");
    EXPECT_TRUE(sent.isEmpty());
    rig.view->updateQuotationData(record(QStringLiteral("HSIZ6"), 2));
    // Comparing the whole list also catches a change of order, not just a new entry.
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory(), before);
    // The view is never shown in this test, so isVisible would be false either way. isHidden tells
    // whether the button itself was hidden.
    EXPECT_FALSE(rig.view->titleView()->findChild<QPushButton*>("btnContractInfo")->isHidden());

    // The user's pick: sent to the group, one history entry at the first quote.
    emit rig.view->titleView()->updateSymbolSignal(QStringLiteral("QV0001"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).at(1).value<SymbolMsg>().symbol, "QV0001");
    // This quote must not use up the pending first-quote actions: QV0001 still has to enter the
    // history when its own quote arrives below.
    rig.view->updateQuotationData(record(QStringLiteral("HSIZ6"), 2));  // a late one of the old symbol
    EXPECT_FALSE(CLoginDataManager::instance()->getSymbolHistory().contains("QV0001"));
    rig.view->updateQuotationData(record(QStringLiteral("QV0001"), 1));
    EXPECT_EQ(CLoginDataManager::instance()->getSymbolHistory().value(0), "QV0001");
    EXPECT_TRUE(rig.view->titleView()->findChild<QPushButton*>("btnContractInfo")->isHidden());
    // Later quotes of the same symbol change nothing; a stock keeps it hidden.
    rig.view->titleView()->setContractInfoBtnHidden(false);
    rig.view->updateQuotationData(record(QStringLiteral("QV0001"), 1));
    EXPECT_FALSE(rig.view->titleView()->findChild<QPushButton*>("btnContractInfo")->isHidden());

    // Locked: the group's symbol is ignored, the user's own still goes out.
    rig.view->titleView()->setLockStatus(true);
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HHIZ6"), 0}));
    EXPECT_EQ(rig.view->symbol(), "QV0001");
    emit rig.view->titleView()->updateSymbolSignal(QStringLiteral("HHIZ6"));
    // One message for QV0001 and one for HHIZ6. The group's symbol ignored under the lock added
    // none.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(rig.view->symbol(), "HHIZ6");
}

TEST(MiniQuotView, ClickedPricesCarryTheHandSizeAndEmptyRowsSendNothing)
{
    ViewRig rig;
    QSignalSpy sent(rig.view.get(), &MiniCustomView::notifySignal);
    // Symbol and security type are left unset, so the values checked later must come from the
    // view. The default quantity of 3 differs from the hand size of 500 and from 0, which shows
    // which source was used.
    const auto click = [&](double price, int kind, double quantity = 3) {
        SymbolPriceMsg msg;
        msg.price = price;
        msg.clickKind = kind;
        msg.quantity = quantity;
        msg.bidSide = 1;
        rig.view->onPriceClicked(QVariant::fromValue(msg));
    };
    click(24000, 0);  // no symbol yet: dropped
    EXPECT_TRUE(sent.isEmpty());
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("00700"), 0}));
    struct Case
    {
        const char* name;
        QString lot;
        double price;
        int kind;
        bool sends;
        double quantity;
    };
    // With hand size 500, kind 0 replaces the 3 with 500 and kind 1 leaves it at 3. A hand size
    // that is not a number gives 0, not the old 3, and the message still goes out. A price of 0
    // sends nothing.
    const QList<Case> cases = {
        {"price cell", "500", 352.4, 0, true, 500},
        {"volume cell keeps the panel's quantity", "500", 352.4, 1, true, 3},
        {"hand size --", "--", 352.4, 0, true, 0},
        {"hand size empty", "", 352.4, 0, true, 0},
        {"empty price row", "500", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one view and one symbol, so the hand size must follow later quotes too:
        // after 500, the "--" case has to give 0.
        rig.view->updateQuotationData(record(QStringLiteral("00700"), 1, c.lot));
        sent.clear();
        click(c.price, c.kind);
        ASSERT_EQ(sent.size(), c.sends ? 1 : 0);
        // Nothing was sent, so reading the first entry below would be out of range.
        if (!c.sends)
            continue;
        const SymbolPriceMsg msg = sent.at(0).at(1).value<SymbolPriceMsg>();
        EXPECT_EQ(msg.symbol, "00700");
        EXPECT_EQ(msg.securityType, 1);
        EXPECT_EQ(msg.quantity, c.quantity);
        EXPECT_EQ(msg.bidSide, 1);
    }
}

TEST(MiniQuotView, ContractDialogAfterTheFirstQuoteAndClosedWithTheSymbol)
{
    ViewRig rig;
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HSIZ6"), 0}));
    rig.view->onContractInfoClickedSlot();  // before the first quote
    EXPECT_EQ(rig.view->contractDialog(), nullptr);
    rig.view->updateQuotationData(record(QStringLiteral("HSIZ6"), 2));
    rig.view->onContractInfoClickedSlot();
    // QPointer turns null when the dialog is deleted, where a plain pointer would dangle. The wait
    // below relies on that.
    QPointer<CContractinDiglog> dialog = rig.view->contractDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->valueText(1), "HSIZ6");
    // A new symbol closes it; the pointer goes with it.
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HHIZ6"), 0}));
    // Waiting allows the dialog to be deleted after onNotify has returned.
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(rig.view->contractDialog(), nullptr);
}

TEST(MiniQuotView, PollsOnlyWhileShown)
{
    ViewRig rig;
    rig.view->onNotify(QVariant::fromValue(SymbolMsg{QStringLiteral("HSIZ6"), 0}));
    // Having a symbol is not enough: neither the timer nor the subscription starts until the view
    // is shown.
    EXPECT_FALSE(rig.view->pollTimerActive());
    EXPECT_EQ(rig.recorder.count(IMsg_Quotetion_Sub), 0);
    rig.view->show();
    EXPECT_TRUE(rig.view->pollTimerActive());
    EXPECT_GE(rig.recorder.count(IMsg_Quotetion_Sub), 1);
    // Two requests show that polling repeats, which a single request on showing would not.
    ASSERT_TRUE(waitUntil([&] { return rig.polls() >= 2; }));
    rig.view->hide();
    EXPECT_FALSE(rig.view->pollTimerActive());
    const int polls = rig.polls();
    // qWait keeps the event loop running, so a timer still active could fire and raise the count.
    // A plain sleep would hide that.
    QTest::qWait(300);
    EXPECT_EQ(rig.polls(), polls);
}

TEST(MiniQuotView, RegisteredAsViewTypeOneWithPanelF)
{
    // The registry is static and shared between tests, so it is emptied first and again at the
    // end.
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    // The unique_ptr takes ownership of the created view.
    std::unique_ptr<MiniCustomView> view(CMiniViewCreators::createView(1, nullptr));
    auto* quote = qobject_cast<miniQuotView*>(view.get());
    ASSERT_NE(quote, nullptr);
    ASSERT_NE(quote->panel(), nullptr);
    // No init is called here as the rig does, so F must come from the registered creator.
    EXPECT_EQ(quote->panel()->getViewMode(), "F");
    EXPECT_TRUE(quote->dataKey().startsWith("miniQuotView"));
    EXPECT_EQ(quote->getHotkeyTarget(), nullptr);
    // The view is destroyed before the registry it was created from is emptied.
    view.reset();
    CMiniViewCreators::clear();
}
