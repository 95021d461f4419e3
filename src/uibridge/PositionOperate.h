#pragma once
// The steps the position table and order entry share to close or reverse a
// position and to confirm and send an order: login and trading right, the
// question about working orders, the closing price from the quote, and the
// confirmation before the order gate.
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>

#include "MarketRecords.h"
#include "OrderRecords.h"
#include "STOrderData.h"

class QWidget;
namespace KyMsgNotification {
class IUiMsgNotification;
}

class PositionOperate
{
    Q_DECLARE_TR_FUNCTIONS(PositionOperate)

public:
    enum Operation { Reverse = 3, Close = 4 };

    // Fills account, client id, runner and the (main-contract resolved)
    // symbol; false with an "Error" box without the exchange's trading right
    // or a stored login.
    static bool checkLoginAndRight(STAddOrderRequest& request, const market_quote::SecurityInfo& security,
                                   const QString& account, QWidget* parent);
    // The order confirmation (notice 1, subject to the user's setting), then
    // the order gate; whether the order was sent. The caller's target check
    // runs after the question: a symbol or account changed meanwhile sends
    // nothing.
    static bool confirmAndSendOrder(STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                                    const std::function<bool()>& targetStillCurrent = {});
    // Asks whether to go on when working orders of the symbol have unfilled
    // quantity; true when nothing is unfilled or the user accepts.
    static bool confirmOpenOrders(int operation, const QList<UIShowStruct::STOrderData>& orders,
                                  const QString& symbol, double position, QWidget* parent);
    // Side, quantity, limit price, exchange and instruction words of the
    // closing (4) or reversing (3) order; false with an "Error" box when the
    // position or the quote does not allow one.
    static bool getClosePrice(int operation, STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                              double position, int afterHoursFlag, QWidget* parent);
    // Checks the price against the user's alert, then confirms and sends.
    static bool closeOrReversePosition(STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData);

    // After the trader answered a question, what the order stood on may have
    // changed while it was open. Then nothing is sent and one box (the tip,
    // notice 14, which takes only input begun after it appeared) says what
    // changed and that nothing was sent. Every order road reports it here,
    // through the input's own notifier when it has one, else the order
    // gate's.
    using Notifier = KyMsgNotification::IUiMsgNotification;
    static void tellNothingSent(const char* owner, const QString& whatChanged, const char* step = nullptr,
                                Notifier* notifier = nullptr);
    // True when the symbol and account of the press are still the input's;
    // otherwise the box names both and false.
    static bool sameTargetAfterQuestion(const char* owner, const char* step, const QString& symbolAtPress,
                                        const QString& accountAtPress, const QString& symbolNow,
                                        const QString& accountNow, Notifier* notifier = nullptr);
    // True when the net position the question was about still stands;
    // otherwise (a fill meanwhile, the row gone: `now` 0) the box names the
    // position then and now, so that a new press is sized from it.
    static bool samePositionAfterQuestion(const char* owner, const QString& symbol, double asked, double now);
    // A Close All or Reverse asked for the working orders and no answer came
    // in time: nothing is sent and the box says so.
    static void tellNoOrdersAnswer(const char* owner, const QString& symbol);
    // "long 10", "short 2", "flat".
    static QString positionText(double net);
};
