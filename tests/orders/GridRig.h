#pragma once
// Rigs of today's order grid and the current-orders panel.
//
// GridFixture: a grid fed by the test (pages and counts through its paging
// entries), a manager of the test's own behind it, the grid control's
// requests recorded, a recording notifier for its questions and a fake box
// runner behind the process-wide notification manager (tips).
//
// CurrentOrdersFixture: the order dialogs' rig (the real centres logged in
// against the sandbox trade gateway on 127.0.0.1, the order manager and the
// gate on the GUI thread) with book orders of two accounts seeded in every
// status, a spread table for price steps and an account manager.
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <memory>

#include "FakeDialogRunner.h"
#include "GridOrderRecords.h"
#include "OrderBridgeSupport.h"
#include "OrderDialogRig.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"

class CGridorderview;
class QMenu;

namespace gridtest {

constexpr const char* kAccountA = dialogtest::kAccount;
constexpr const char* kAccountB = "C1001-B";
constexpr const char* kSymbol = dialogtest::kSymbol;

// A loaded order row: flags by the letters of `allows` ("x" change, "c"
// cancel, "a" activate, "i" inactivate, "s" price step).
UIShowStruct::STGridOrderData row(const QString& orderNo, const QString& allows, const QString& account = kAccountA);
QMap<int, UIShowStruct::STGridOrderData> page(const QList<UIShowStruct::STGridOrderData>& rows, int first = 0);
// C1001 logged in with exactly the rights of the entitlement text.
void logIn(const QString& entitlement);
// The trade gateway's connection as the connection-state manager records it.
void setTradeConnected(bool connected);
// The order numbers of the selected rows, top down.
QStringList selectedOrders(CGridorderview& grid);
// Runs `whileOpen` once the grid's context menu is open, then chooses the
// menu entry of that text (empty: closes the menu). The entries seen go to
// `entries`; false when no menu opened.
bool runMenu(CGridorderview& grid, int row, const QString& choose, QStringList* entries = nullptr,
             std::function<void(QMenu*)> whileOpen = {});

// Records and answers like RecordingNotifier; `onNotify` runs while a
// question is open, before its answer.
struct QuestionNotifier : RecordingNotifier
{
    std::function<void()> onNotify;
    bool notify(int type, const QString& text, const QVariant& data) override
    {
        if (onNotify)
            onNotify();
        return RecordingNotifier::notify(type, text, data);
    }
};

struct GridFixture : ::testing::Test
{
    std::unique_ptr<CUIOrderDataManage> orders;
    std::unique_ptr<CGridorderview> grid;
    QuestionNotifier notifier;
    std::shared_ptr<testui::FakeDialogRunner> boxes;
    std::unique_ptr<QSignalSpy> controls;     // gridOrderControlSignal(type, numbers, isShowMessage)
    std::unique_ptr<QSignalSpy> allControls;  // allGridOrderControlSignal(viewId, type)
    std::unique_ptr<QSignalSpy> sorts;        // updateOmsOrderSortSignal(viewId, column, order)
    std::unique_ptr<QSignalSpy> filters;      // updateOrderFilteringSignal(viewId, list)

    void SetUp() override;
    void TearDown() override;
    void show();
    // Count, then page, as the manager delivers them.
    void deliver(int count, const QList<UIShowStruct::STGridOrderData>& rows, int first = 0);
    // "type:number,number" per recorded single-order control.
    QStringList sentControls() const;
};

struct CurrentOrdersFixture : dialogtest::DialogTest
{
    std::unique_ptr<CUIAccountDataManage> accounts;
    std::shared_ptr<testui::FakeDialogRunner> boxes;
    // Book numbers of each account's status orders (rejected, pending,
    // queued, partly filled, filled, cancelled, inactive, inactive
    // conditional, pending submit).
    QStringList ordersA;
    QStringList ordersB;

    void SetUp() override;
    void TearDown() override;
    std::vector<sandbox::SandboxRequest> gatewayLog() const;
    // Requests of one command, as "number" or "number@price" for changes.
    QStringList logged(uint32_t cmd) const;
    // Waits until the grid's order table shows exactly these numbers (any
    // order).
    static bool showsOrders(CGridorderview& grid, QStringList numbers);
};

constexpr uint32_t kChangeCmd = 300002;
constexpr uint32_t kCancelCmd = 300003;
constexpr uint32_t kActiveCmd = 300007;
constexpr uint32_t kInactiveCmd = 300008;

} // namespace gridtest
