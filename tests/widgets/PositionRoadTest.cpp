// Close and Reverse from the position table to the sandbox trade gateway on
// 127.0.0.1: the real order and position centres on their threads, the
// order manager answering the table's order-list questions. A double click
// on Close and a Reverse pressed while the Close waits for its answer give
// one close order, while every row's bar is off; a press on another row and
// an answer under another view's id add nothing. Every bar presses the
// table's one gate: Close and then Reverse, or another row's Close, right
// after are orders of their own; the same button again is not.
#include "CentreRig.h"
#include "CommonTableView.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "OrderDataCenter.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderPositionOperWidget.h"
#include "OrderRecords.h"
#include "PositionDataCenter.h"
#include "PositionViewA.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMsgNotification.h"
#include "WidgetsTestSupport.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Accepts every confirmation; keeps the tips.
struct YesNotifier : KyMsgNotification::IUiMsgNotification
{
    QStringList tips;
    bool notify(int type, const QString& text, const QVariant&) override
    {
        if (type == 14)
            tips << text;
        return true;
    }
};

market_quote::SecurityInfo future(const QString& symbol)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.exchange = "HKFE";
    info.prod_type = 2;
    info.contract_multiplier = 50;
    info.is_product_master_init = true;
    info.is_quote_init = true;
    return info;
}

// The shown table of C1001-A's HSIZ6 (net 2) and MHIZ6 (net 1) with both
// books, its questions answered by the real centres' order manager, the
// gateway filling nothing and every confirmation accepted.
class PositionRoadTest : public UserFolderTest
{
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        for (const char* symbol : {"HSIZ6", "MHIZ6"})
            SecurityBaseInfoManage::instance()->updateSecurityInfo(future(symbol));
        rig = std::make_unique<CentreRig>();
        rig->start();
        positions = std::make_unique<CPositionDataCenter>();
        positions->setLinks({rig->duv.get()});
        orders = std::make_unique<COrderDataCenter>();
        orders->setLinks({rig->duv.get(), positions.get()});
        bool orderRan = false, positionRan = false;
        QObject context;
        QObject::connect(orders.get(), &COrderDataCenter::initFinishedSignal, &context, [&] { orderRan = true; });
        QObject::connect(positions.get(), &CPositionDataCenter::initFinishedSignal, &context,
                         [&] { positionRan = true; });
        ASSERT_TRUE(positions->startUp());
        ASSERT_TRUE(orders->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return orderRan && positionRan; }));
        ASSERT_TRUE(rig->connectGateway());
        rig->gateway.setAutoFill(false);
        STLoginInfo login;
        login.result = true;
        login.clientId = kClient;
        login.entitlement = "TRADE.HKFE,CORPRO.PREMIUM";
        CSessionInfo::instance()->setLoginInfo(login);

        manage = std::make_unique<CUIOrderDataManage>();
        manage->init(orders.get());
        COrderMsgAnalysisManage::instance()->setNotifier(&notifier);
        COrderMsgAnalysisManage::instance()->setOrderDataManage(manage.get());
        installed = true;

        view = std::make_unique<PositionViewA>(0);
        view->setOrderDataManage(manage.get());
        view->show();
        UIShowStruct::STPositionInfo p;
        p.account = "C1001-A";
        p.symbol = "HSIZ6";
        p.netPosition = "2";
        p.dayLong = "2";
        p.dayShort = "0";
        view->updatePosition(p);
        UIShowStruct::STPositionInfo other = p;
        other.symbol = "MHIZ6";
        other.netPosition = "1";
        other.dayLong = "1";
        view->updatePosition(other);
        for (const char* symbol : {"HSIZ6", "MHIZ6"}) {
            market_quote::TradeDataItem book;
            book.symbol = symbol;
            book.securityInfo = future(symbol);
            book.spreadTable.parse("100000,1", 1e-9, -1);
            book.levelQuot.bidLevels.append({20000, 5, 1});
            book.levelQuot.askLevels.append({20002, 3, 1});
            book.lastPrice = 20001;
            view->updateTradeData(view->viewId(), book);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
        wasConnected = links->m_duvConnected;
        links->m_duvConnected = true;
    }

    void TearDown() override
    {
        CUIDataManage::instance()->getUIConnectServerManage()->m_duvConnected = wasConnected;
        view.reset();
        if (installed) {
            COrderMsgAnalysisManage::instance()->setNotifier(nullptr);
            COrderMsgAnalysisManage::instance()->setOrderDataManage(nullptr);
        }
        manage.reset();
        if (orders)
            orders->shutDown();
        if (positions)
            positions->shutDown();
        orders.reset();
        positions.reset();
        rig.reset();
        CSessionInfo::instance()->reset();
        SecurityBaseInfoManage::instance()->clear();
        UserFolderTest::TearDown();
    }

    // The bar of the symbol's row.
    COrderPositionOperWidget* bar(const QString& symbol) const
    {
        const int row = view->model()->findRow("C1001-A", symbol);
        return qobject_cast<COrderPositionOperWidget*>(
            view->tableView()->indexWidget(view->model()->index(row, CPositionViewModel::kOperationColumn)));
    }
    // The add requests the gateway received.
    std::vector<sandbox::SandboxRequest> adds() const
    {
        std::vector<sandbox::SandboxRequest> out;
        for (const sandbox::SandboxRequest& r : rig->gateway.requestLog(kClient)) {
            if (r.cmd == 300001)
                out.push_back(r);
        }
        return out;
    }
    size_t addFrames() const { return rig->gateway.peer().framesOf(300001).size(); }
    // Waits until the order cache the table asks from lists a working order
    // of the symbol.
    bool cacheHasWorkingOrder(const QString& symbol)
    {
        struct Probe : UiOrderDataCallback
        {
            QList<UIShowStruct::STOrderData> listed;
            bool answered = false;
            void onOrderDataByCache(const QString&, int, const UIShowStruct::STOrderData&) override {}
            void onOrderListByCache(const QString&, int, const QList<UIShowStruct::STOrderData>& orders) override
            {
                listed = orders;
                answered = true;
            }
            void onOrderDataByCacheEmpty(const QString&, int) override { answered = true; }
        } probe;
        manage->addOrderDataCallback("probe", &probe);
        bool asked = false;
        const bool found = testsupport::waitUntil([&] {
            if (probe.answered) {
                for (const UIShowStruct::STOrderData& o : probe.listed)
                    if (o.symbol == symbol && (o.status == 2 || o.status == 3))
                        return true;
                probe.answered = asked = false;
            }
            if (!asked)
                manage->queryOrderByCache("probe", "C1001-A", 0, QString());
            asked = true;
            return false;
        }, 10000);
        manage->removeOrderDataCallback("probe");
        return found;
    }
    // A cancel sent behind the presses: once it is at the gateway, any order
    // they had sent is there too.
    bool fenceReached(const char* number)
    {
        const size_t before = rig->gateway.peer().framesOf(300003).size();
        STCancelOrderRequest fence;
        fence.clientId = kClient;
        fence.runner = kClient;
        fence.orderNo = number;
        manage->cancelOrder(QVariant::fromValue(fence));
        return testsupport::waitUntil(
            [&] { return rig->gateway.peer().framesOf(300003).size() == before + 1; }, 10000);
    }

    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> positions;
    std::unique_ptr<COrderDataCenter> orders;
    std::unique_ptr<CUIOrderDataManage> manage;
    std::unique_ptr<PositionViewA> view;
    YesNotifier notifier;
    bool installed = false;
    bool wasConnected = false;
};

TEST_F(PositionRoadTest, PositionTableClosesAndReversesThroughTheSandboxGateway)
{
    COrderPositionOperWidget* closing = bar("HSIZ6");
    COrderPositionOperWidget* otherBar = bar("MHIZ6");
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(otherBar, nullptr);

    const size_t before = addFrames();
    widgetstest::doubleClick(closing->closeButton());
    QTest::mouseClick(closing->reverseButton(), Qt::LeftButton);
    // Every row's bar is off while the press waits; a press on another row
    // and an answer under another view's id run nothing.
    EXPECT_FALSE(otherBar->isEnabled());
    QTest::mouseClick(otherBar->closeButton(), Qt::LeftButton);
    view->onOrderListByCache(view->viewId() + "9", 0, {});
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return addFrames() == before + 1 && view->pendingOperations() == 0; }, 10000));
    ASSERT_TRUE(fenceReached("FENCE-1"));
    EXPECT_EQ(addFrames(), before + 1);
    EXPECT_EQ(rig->gateway.peer().framesOf(300001).back().body.find("MHIZ6"), std::string::npos);
    EXPECT_TRUE(otherBar->isEnabled()) << "back on once the operation ended";
}

// Close, then Reverse on the same row and Close on another row, each right
// after the last one's order went out (well within the double-click time):
// three orders. A second click on Reverse, or on that other Close, within
// the double-click time is the same press and sends nothing; the gate says
// so.
TEST_F(PositionRoadTest, EveryBarButtonIsAnOrderOfItsOwnThroughTheTablesOneGate)
{
    testui::DoubleClickIntervalScope interval(60000);
    LogCapture log;
    // The gateway fills nothing: later presses are asked about the working
    // orders of the earlier ones, and go on.
    testui::BoxAnswerer boxes;
    struct Step
    {
        const char* symbol;
        bool reverse;
        int side;         // of the order it sends; -1 when it sends none
        double quantity;  // Close: the net; Reverse: twice the net
    };
    const QList<Step> steps = {
        {"HSIZ6", false, 1, 2},
        {"HSIZ6", true, 1, 4},
        {"HSIZ6", true, -1, 0},
        {"MHIZ6", false, 1, 1},
        {"MHIZ6", false, -1, 0},
    };
    const size_t before = adds().size();
    size_t wanted = before;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.symbol) + (s.reverse ? " Reverse" : " Close"));
        COrderPositionOperWidget* b = bar(s.symbol);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(s.reverse ? b->reverseButton() : b->closeButton(), Qt::LeftButton);
        if (s.side >= 0)
            ++wanted;
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return adds().size() == wanted && view->pendingOperations() == 0; }, 10000))
            << adds().size() << " orders, " << view->pendingOperations() << " pending";
        if (s.side < 0)
            continue;
        const sandbox::SandboxRequest sentNow = adds().back();
        EXPECT_EQ(sentNow.symbol, s.symbol);
        EXPECT_EQ(sentNow.side, s.side);
        EXPECT_DOUBLE_EQ(sentNow.quantity, s.quantity);
    }
    ASSERT_TRUE(fenceReached("FENCE-2"));
    EXPECT_EQ(adds().size(), before + 3);
    EXPECT_EQ(log.count("[PositionViewA] Reverse C1001-A HSIZ6 ignored: second press of a double click", "ui"), 1);
    EXPECT_EQ(log.count("[PositionViewA] Close C1001-A MHIZ6 ignored: second press of a double click", "ui"), 1);
}

} // namespace

// A fill while the question about the working orders is open: OK sends
// nothing and one tip names the position then and now (the row gone when
// the fill left it flat); the next press is sized from the position now.
TEST_F(PositionRoadTest, APositionChangedDuringTheQuestionSendsNothingAndSaysSo)
{
    struct Case
    {
        const char* symbol;
        bool reverse;
        const char* filled;  // the net a fill leaves while the question is open
        const char* tip;
        double next;  // the quantity of the next press; 0: no row to press
    };
    const QList<Case> cases = {
        {"HSIZ6", false, "1", "The position in HSIZ6 changed while the question was open: it was long 2, it is now "
                              "long 1.", 1},
        {"MHIZ6", true, "3", "it was long 1, it is now long 3.", 6},
    };
    testui::BoxAnswerer boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.reverse ? " Reverse" : " Close"));
        // A first Close leaves a working order, which the next press asks about.
        size_t wanted = adds().size() + 1;
        QTest::mouseClick(bar(c.symbol)->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return adds().size() == wanted && view->pendingOperations() == 0; }, 10000));
        ASSERT_TRUE(cacheHasWorkingOrder(c.symbol));
        boxes.texts.clear();
        notifier.tips.clear();
        boxes.during = [&](CommonMessageBox*) {
            UIShowStruct::STPositionInfo p = view->model()->row(view->model()->findRow("C1001-A", c.symbol));
            p.netPosition = p.dayLong = c.filled;
            view->updatePosition(p);
        };
        COrderPositionOperWidget* b = bar(c.symbol);
        QTest::mouseClick(c.reverse ? b->reverseButton() : b->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !boxes.texts.isEmpty() && view->pendingOperations() == 0; }));
        ASSERT_EQ(notifier.tips.size(), 1);
        EXPECT_TRUE(notifier.tips[0].contains(c.tip)) << notifier.tips[0].toStdString();
        EXPECT_TRUE(notifier.tips[0].endsWith("Nothing was sent.")) << notifier.tips[0].toStdString();
        boxes.during = nullptr;
        b = bar(c.symbol);
        ASSERT_NE(b, nullptr);
        ++wanted;
        QTest::mouseClick(c.reverse ? b->reverseButton() : b->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return adds().size() == wanted && view->pendingOperations() == 0; }, 10000));
        EXPECT_EQ(adds().back().symbol, c.symbol);
        EXPECT_DOUBLE_EQ(adds().back().quantity, c.next);
        EXPECT_EQ(notifier.tips.size(), 1);
    }
    ASSERT_TRUE(fenceReached("FENCE-3"));
}
