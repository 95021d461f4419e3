#pragma once
// Pieces of the trading views' tests: securities of each exchange class,
// the panel shown with a recording notifier, and its inputs set as a user
// types them.
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

#include "DataCenterTestSupport.h"
#include "MarketRecords.h"
#include "OrderBridgeSupport.h"
#include "OrderRecords.h"

class CTradeInputView2;

namespace tradeviewstest {

inline const QString kAccount = QStringLiteral("C1001-A");
inline const QString kOtherAccount = QStringLiteral("C1001-B");

// Trade data of a security: exchange, type, product code, lot size, tick
// ladder text and current price.
market_quote::TradeDataItem item(const QString& symbol, const QString& exchange, int type, const QString& series,
                                 int lot, const QString& ladder, double last);
market_quote::TradeDataItem hkfeFuture(const QString& symbol = QStringLiteral("HSIZ6"), double last = 20000);
market_quote::TradeDataItem sehkStock(const QString& symbol = QStringLiteral("00700"), int type = 1);
market_quote::TradeDataItem usStock(const QString& symbol = QStringLiteral("AAPL"), int type = 1);

// Hong Kong wall-clock time of Monday 2026-12-14 as the rules clock.
void pinHongKongTime(int hour, int minute);
// Logs kClient in with the entitlement text (rights come from its keys).
void login(const QString& entitlement);

// The panel's inputs as a user sets them.
void selectStyle(CTradeInputView2* panel, int code);
void selectDuration(CTradeInputView2* panel, int code);
void typeInto(QWidget* lineOwner, const QString& text);

// A shown panel with the account list, a recording notifier that confirms,
// the trade connection up and a login with every trading right but no
// after-hours right; the rules clock at 10:00 Hong Kong time.
struct InputPanelTest : UserFolderTest
{
    RecordingNotifier notifier;
    std::unique_ptr<CTradeInputView2> panel;
    QList<STAddOrderRequest> emitted;

    void SetUp() override;
    void TearDown() override;
    // The symbol and its first trade data, as the view hands them in.
    void open(const market_quote::TradeDataItem& data);
    // Confirmation notices (type 1) asked so far.
    int confirmations() const;
};

} // namespace tradeviewstest
