// The "Algo" trade dialog: prefill for an OCO close, positions of its one
// account only, the position subscription following the account and the
// dialog's visibility, and closing only after a full send.
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "AccountLineView.h"
#include "AlgoInputRig.h"
#include "OrderRoadFixture.h"
#include "ProcessStateReset.h"
#include "TradeDialog.h"
#include "UiData.h"
#include "UiMarketDataManage.h"

using namespace algotest;

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    orderinputtest::resetPageState();
    COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
    COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
    CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = false;
});

const QString kOther = QStringLiteral("C1001-B");

UIShowStruct::STPositionInfo position(const QString& account, const QString& symbol, const QString& net)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = symbol;
    p.netPosition = net;
    return p;
}

struct TradeDialogTest : OrderRoadFixture
{
    ConfirmRecorder confirm;
    std::unique_ptr<CTradeDiaolog> dialog;

    void SetUp() override
    {
        entitlement = QStringLiteral("TRADE.HKFE,OE.AHFT,CORPRO.PREMIUM");
        OrderRoadFixture::SetUp();
        orderinputtest::storeSecurity(hkfe());
    }
    void TearDown() override
    {
        dialog.reset();
        OrderRoadFixture::TearDown();
    }
    // A dialog of the position area, shown, prefilled for an OCO close of
    // the account's HSI position, with its first trade data.
    void openForClose(int fromChartTrade = 0)
    {
        dialog = std::make_unique<CTradeDiaolog>(fromChartTrade);
        dialog->input()->setMsgNotification(&confirm);
        dialog->onUpdateAccountList({kAccount, kOther});
        dialog->show();
        dialog->setTradeParam(ocoCloseParams());
        dialog->updateTradeData(dialog->viewId(), AlgoRig::tradeData(hkfe(), 20000));
        dialog->onUpdatePositionData(position(kAccount, "HSIZ6", "3"));
    }
    QStringList watched() const
    {
        return CUIDataManage::instance()->getUIPositionDataManage()->subscribedAccounts(dialog.get());
    }
};

TEST_F(TradeDialogTest, PrefillForAnOcoCloseOfAPosition)
{
    openForClose();
    CAlgoTradeView* input = dialog->input();
    EXPECT_TRUE(dialog->viewId().startsWith("TradeDialog"));
    EXPECT_EQ(input->getAccount(), kAccount);
    EXPECT_EQ(input->getSymbol(), "HSIZ6");
    EXPECT_EQ(input->currentStyle(), CAlgoTradeView::OCO);
    EXPECT_EQ(input->quantityLine()->getQuantity(), 3);
    EXPECT_EQ(input->positionEdit()->text(), "3");
    // A long position is closed by selling.
    EXPECT_FALSE(input->longButton()->isEnabled());
    EXPECT_TRUE(input->shortButton()->isEnabled());
    EXPECT_TRUE(dialog->quoteTimer()->isActive());
    EXPECT_EQ(watched(), QStringList{kAccount});
}

// Positions count only for the dialog's own account: a push of another
// account (an all-positions record, or a single one racing an account
// change) changes nothing.
TEST_F(TradeDialogTest, PositionsOfAnotherAccountAreIgnored)
{
    openForClose();
    CAlgoTradeView* input = dialog->input();
    UIShowStruct::STAccountPositionInfo all;
    all.account = kOther;
    all.positions = {position(kOther, "HSIZ6", "-7")};
    dialog->onUpdatePositionAllData(all);
    EXPECT_EQ(input->position(), 3);
    dialog->onUpdatePositionData(position(kOther, "HSIZ6", "-7"));
    EXPECT_EQ(input->position(), 3);
    // Another symbol of the same account is kept but not shown.
    dialog->onUpdatePositionData(position(kAccount, "HHIZ6", "9"));
    EXPECT_EQ(input->position(), 3);
    all.account = kAccount;
    all.positions = {position(kAccount, "HSIZ6", "-1,200")};
    dialog->onUpdatePositionAllData(all);
    EXPECT_EQ(input->position(), -1200);
}

// An account picked in the input: the old account's subscription is
// replaced, the position shows 0 until the new account's positions come,
// and the owner hears of it; set from outside, the owner is not told.
TEST_F(TradeDialogTest, AccountChangeReplacesTheSubscription)
{
    openForClose();
    QSignalSpy told(dialog.get(), &CTradeDiaolog::accountChangeSignal);
    auto* combo = qobject_cast<QComboBox*>(dialog->input()->accountLine()->getAccountComboBox());
    ASSERT_NE(combo, nullptr);
    const int other = combo->findText(kOther);
    combo->setCurrentIndex(other);
    emit combo->activated(other);  // the user's pick
    EXPECT_EQ(dialog->account(), kOther);
    EXPECT_EQ(watched(), QStringList{kOther});
    EXPECT_EQ(dialog->input()->position(), 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), kOther);
    // The old account's late push is not this dialog's.
    dialog->onUpdatePositionData(position(kAccount, "HSIZ6", "3"));
    EXPECT_EQ(dialog->input()->position(), 0);

    dialog->onAccountChange(kAccount);
    EXPECT_EQ(dialog->input()->getAccount(), kAccount);
    EXPECT_EQ(watched(), QStringList{kAccount});
    EXPECT_EQ(told.size(), 1);

    // Hidden, it watches and asks for nothing.
    dialog->hide();
    EXPECT_TRUE(watched().isEmpty());
    EXPECT_FALSE(dialog->quoteTimer()->isActive());
}

// The dialog closes once every request of a press went out; a refused one
// leaves it open. Opened from chart trade it also switches back there.
TEST_F(TradeDialogTest, ClosesOnlyAfterAFullSend)
{
    const struct
    {
        const char* name;
        int fromChartTrade;
        bool gateOpen;
        bool closes;
        int switches;
    } cases[] = {
        {"refused at the gate", 0, false, false, 0},
        {"from the position area", 0, true, true, 0},
        {"from chart trade", 1, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openForClose(c.fromChartTrade);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(c.gateOpen ? manage.get() : nullptr);
        QSignalSpy switched(UiData::instance(), &UiData::switchWidgetSignal);
        AlgoRig::setText(dialog->input()->profitLine(), "20100");
        AlgoRig::setText(dialog->input()->lossLine(), "19900");
        const size_t before = adds().size();
        dialog->input()->shortButton()->click();
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        EXPECT_EQ(switched.size(), c.switches);
        if (c.switches)
            EXPECT_EQ(switched[0][0].toInt(), 100);
        const auto arrived = addsAfter(before, c.gateOpen ? 1 : 0);
        if (c.gateOpen) {
            ASSERT_EQ(arrived.size(), 1u);
            EXPECT_EQ(arrived[0].instruction1, 0xC000000u);
            EXPECT_EQ(arrived[0].quantity, 3);
            EXPECT_EQ(arrived[0].side, 1);
        }
    }
}

// A key from the keyboard's focus as the dialog opens: the focus is in the
// inputs, never on the title's close button, so Return there moves along
// the inputs and neither closes the dialog nor sends; Escape closes it.
TEST_F(TradeDialogTest, ReturnAtOpeningStaysInTheInputsAndEscapeCloses)
{
    COrderMsgAnalysisManage::instance()->setOrderDataManage(manage.get());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        openForClose();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(dialog->input()->isAncestorOf(focus)) << focus->objectName().toStdString();
        const size_t before = adds().size();
        QTest::keyClick(focus, key);
        EXPECT_EQ(dialog->isVisible(), key != Qt::Key_Escape);
        EXPECT_TRUE(addsAfter(before, 0).empty());
    }
}

} // namespace
