#pragma once
// The order-entry panel logged in against the sandbox trade gateway on
// 127.0.0.1: the real order and position centres on their threads, the
// order bridge and the order gate on the GUI thread, a recording notifier
// that confirms, and bridges of the test's own behind the panel. Trade data
// and quote records are handed to the panel as the bridge and the column do.
#include <QList>
#include <functional>
#include <memory>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "LoginDataManager.h"
#include "OrderBridgeSupport.h"
#include "NormalOrderTestSupport.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"
#include "QuoteDisplayRecords.h"
#include "SubTradeWidget.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMarketDataManage.h"

#include "OrderDataCenter.h"
#include "PositionDataCenter.h"

namespace paneltest {

constexpr const char* kAccount = "C1001-A";
constexpr const char* kOtherAccount = "C1001-B";

// A future of HKFE with a one-point tick and a lot of 1.
market_quote::TradeDataItem tradeData(const QString& symbol, double bid, double ask, const QString& series = "HSI");
// A quote record with one level each side (volume "" leaves the level
// without volume; a negative price leaves the side empty).
QuotationDisplayData quote(const QString& symbol, double bid, const QString& bidVolume, double ask,
                           const QString& askVolume);
UIShowStruct::STPositionInfo position(const QString& account, const QString& symbol, const QString& net);
// A security the panel and the gate resolve.
void knowFuture(const QString& symbol, const QString& series = "HSI");
// Hong Kong wall-clock time of today as the rules clock.
void pinHongKongTime(int hour, int minute, int second = 0);

// The user's quantity warning at `count` for the scope's life.
struct QuantityWarningScope
{
    STTradeLimit saved = CLoginDataManager::instance()->getTradeLimit();
    explicit QuantityWarningScope(const char* count)
    {
        STTradeLimit limit = saved;
        limit.CountNeedCheck = true;
        limit.WarnCount = count;
        CLoginDataManager::instance()->setTradeLimit(limit);
    }
    ~QuantityWarningScope() { CLoginDataManager::instance()->setTradeLimit(saved); }
};

// The boxes are answered as on the Normal page's tests.
using normaltest::BoxAnswerer;

struct PanelTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> positionCentre;
    std::unique_ptr<COrderDataCenter> orderCentre;
    std::unique_ptr<CUIOrderDataManage> orders;
    std::unique_ptr<UiMarketDataManage> market;
    std::unique_ptr<CUIAccountDataManage> accounts;
    std::unique_ptr<GateScope> gate;
    std::unique_ptr<CSubTradeWidget> panel;
    TodayObserver today;  // the account's orders as the order centre pushes them
    QList<STAddOrderRequest> sent;  // every request handed to the order centre
    QObject context;

    void SetUp() override;
    void TearDown() override;
    // A shown panel on the Flash page, the account and the symbol, with
    // trade data and a quote.
    void openPanel(const QString& symbol = "HSIZ6", double bid = 20000, double ask = 20002);
    // The gateway's log of the user's requests, as they arrived.
    std::vector<sandbox::SandboxRequest> gatewayLog() const;
    // The user logs in without the after-hours entitlement.
    void withoutAfterHoursEntitlement();
    // For such a user `press` sends a 0x200 request: the gateway logs it and
    // refuses it, and the order centre reports the refusal.
    void expectAfterHoursRefusedByTheGateway(const std::function<void()>& press);
    RecordingNotifier& notifier() { return gate->notifier; }
    // The rows of every confirmation asked for so far.
    QList<OrderConfirmInfo> confirmations() const;
    // Waits until the gateway logged `count` requests in all.
    bool gatewayGot(size_t count) const;
};

} // namespace paneltest
