#pragma once
// The amend and cancel dialogs against the sandbox trade gateway on
// 127.0.0.1: the real order and position centres on their threads, the order
// bridge and the order gate on the GUI thread, the gateway's book seeded with
// orders of the test user before the centre lists them. Trade data is handed
// to the dialog as the market bridge does.
#include <QApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "CentreRig.h"
#include "CommonMessageBox.h"
#include "DataCenterTestSupport.h"
#include "MarketRecords.h"
#include "OrderBridgeSupport.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "UiMarketDataManage.h"
#include "SandboxGateway.h"
#include "STOrderData.h"
#include "TestUi.h"

class CMiniCancelView;
class CMiniModifyOrderView;

namespace dialogtest {

constexpr const char* kAccount = "C1001-A";
constexpr const char* kSymbol = "HSIH6";
constexpr double kPrice = 20000;

// A future of HKFE (tick 1, lot 1) maturing on 2027-03-30, last price `last`.
market_quote::TradeDataItem tradeData(double last);

using BoxWatcher = testui::BoxAnswerer;

// A book order of the test user, as the sandbox lists it.
sandbox::SandboxOrder bookOrder(int side = 0, double price = kPrice, int instruction = 0,
                                const std::string& expiry = std::string());

struct DialogTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> positionCentre;
    std::unique_ptr<COrderDataCenter> orderCentre;
    std::unique_ptr<CUIOrderDataManage> orders;
    std::unique_ptr<UiMarketDataManage> market;
    std::unique_ptr<GateScope> gate;
    TodayObserver today;
    QObject context;

    void SetUp() override;
    void TearDown() override;
    // Seeds the book with the orders (numbers given by the book) and lets
    // the order centre list them; the numbers in the given order.
    QStringList load(const std::vector<sandbox::SandboxOrder>& orders);
    // The centre's record of a listed or pushed order (empty when unknown).
    UIShowStruct::STOrderData record(const QString& orderNo) const;
    // Waits until the centre saw a push of the order with this status.
    bool pushed(const QString& orderNo, int status) const;
    // A shown, non-modal amend dialog of the order with the first trade data
    // applied; null when the dialog refused the order.
    QPointer<CMiniModifyOrderView> openAmend(const QString& orderNo, int fromGrid = 1, double last = kPrice);
    QPointer<CMiniModifyOrderView> openAmend(const UIShowStruct::STOrderData& order, int fromGrid = 1,
                                             double last = kPrice);
    QPointer<CMiniCancelView> openCancel(const UIShowStruct::STOrderData& order);
    // The user's change (300002) or cancel (300003) requests at the gateway.
    std::vector<sandbox::SandboxRequest> requests(uint32_t cmd) const;
};

} // namespace dialogtest
