/*
 * Turns a press to close or reverse a position into an order, or into a box that says why none was
 * sent. A caller passes one STAddOrderRequest through the steps: the login check fills in who
 * trades what, the price step adds side, size and limit, and the last step asks for confirmation
 * and hands the request to the order gate. Each step returns false to end the chain. No state is
 * kept between calls, so the target and position checks compare values the caller saved at the
 * press with those it reads after a question.
 */
#include "PositionOperate.h"

#include <QVariant>

#include <cmath>

#include "CommonMessageBox.h"
#include "FreshInput.h"
#include "LogThread.h"
#include "LoginRecords.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SymbolChecks.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"

namespace {

constexpr int kTipNotice = 14;

// A modal one-button box titled "Error".
void showError(const QString& text, QWidget* parent)
{
    CommonMessageBox box(1, PositionOperate::tr("Error"), text, parent);
    box.exec();
}

// Closing the box in some other way than accepting it counts as a no, so the order is not sent.
bool ask(const QString& title, const QString& text, QWidget* parent)
{
    CommonMessageBox box(0, title, text, parent);
    // Asked between a Close or Reverse press and its order.
    takeOnlyFreshInput(&box);
    return box.exec() == QDialog::Accepted;
}

QString operationWord(int operation)
{
    return operation == PositionOperate::Reverse ? PositionOperate::tr("reverse") : PositionOperate::tr("close");
}

// Looks at the best level alone. The empty test must come first, because first() needs an element.
// A negative price passes; getClosePrice tests the final price itself.
bool levelValid(const QVector<market_quote::LevelItem>& levels)
{
    return !levels.isEmpty() && levels.first().volume > 0 && levels.first().price != 0;
}

} // namespace

bool PositionOperate::checkLoginAndRight(STAddOrderRequest& request, const market_quote::SecurityInfo& security,
                                         const QString& account, QWidget* parent)
{
    QString refusal;
    // The verdict is read from the refusal text, not from the return value: an empty text means
    // the right is there.
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, security.exchange);
    if (!refusal.isEmpty()) {
        showError(refusal, parent);
        return false;
    }
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        showError(tr("Failed to obtain user login info. Please check it."), parent);
        return false;
    }
    // The request is written only after both checks have passed, so a refused call leaves it as it
    // was.
    request.account = account;
    request.clientId = login.clientId;
    request.runner = login.clientId;
    // From here on the request carries the resolved symbol, which the price check, the
    // confirmation and the gate then use. It can differ from the symbol of the security passed in.
    request.symbol = SecurityBaseInfoManage::instance()->getMainContract(security.symbol);
    return true;
}

bool PositionOperate::confirmAndSendOrder(STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                                          const std::function<bool()>& targetStillCurrent)
{
    // orderTypeText takes an order record, so the fields that describe the type are copied into a
    // temporary one. The rest of it stays at its defaults and is not sent.
    UIShowStruct::STOrderData asOrder;
    asOrder.instruction = request.instruction;
    asOrder.instruction1 = request.instruction1;
    asOrder.instruction2 = request.instruction2;
    asOrder.orderInstruction = request.orderInstruction;
    asOrder.orderflag = request.orderflag;
    asOrder.shortSell = request.shortSell;
    OrderConfirmInfo info;
    info.account = request.account;
    info.symbol = request.symbol;
    info.orderType = COrderConversion::orderTypeText(asOrder);
    info.period = COrderConversion::durationText(request.instruction, request.expirydate);
    info.quantity = QString::number(request.quantity, 'f', 0);
    info.direction = request.orderType == 0 ? tr("Long") : tr("Short");
    info.price = formatPriceBySecurity(tradeData.securityInfo, tradeData.spreadTable, request.price, 0);
    info.endDate = request.expirydate;
    // The T+1 line is filled in only for symbols that pass this check. Bit 0x200 is the one
    // getClosePrice sets for an after-hours order.
    if (checkSymbolProductSupport(request.symbol))
        info.tPlusOne = (request.instruction2 & 0x200) ? tr("Yes") : tr("No");
    COrderMsgAnalysisManage* gate = COrderMsgAnalysisManage::instance();
    if (!gate->notifier()->notify(1, QString(), QVariant::fromValue(info)))
        return false;
    // This must stay between the answer and the gate, since the input can change while the
    // question is open. A caller that passes no function skips the check.
    if (targetStillCurrent && !targetStillCurrent())
        return false;
    return gate->checkOrderRequest(QVariant::fromValue(request), false);
}

bool PositionOperate::confirmOpenOrders(int operation, const QList<UIShowStruct::STOrderData>& orders,
                                        const QString& symbol, double position, QWidget* parent)
{
    double buy = 0;
    double sell = 0;
    // Adds up what is still unfilled on each side for this symbol. An order for 10 with 4 filled
    // adds 6. Orders with status -1, 4 or 5 do not count.
    for (const UIShowStruct::STOrderData& o : orders) {
        if (o.symbol != symbol || o.status == -1 || o.status == 4 || o.status == 5)
            continue;
        (o.direction == 0 ? buy : sell) += o.quantity - o.filledQty;
    }
    if (!(buy > 0) && !(sell > 0))
        return true;
    const QString text =
        tr("Current position:%1 %2. Current long quantity %3 and short quantity %4 don't deal yet. \nAre you sure "
           "to %5 current position?")
            .arg(position >= 0 ? tr("long") : tr("short"))
            .arg(QString::number(std::fabs(position), 'g', 6))
            .arg(QString::number(buy, 'g', 6))
            .arg(QString::number(sell, 'g', 6))
            .arg(operationWord(operation));
    return ask(QString(), text, parent);
}

// Sizes and prices the order from the signed position: above zero is long and is sold, below zero
// is short and is bought back. Every failure shows its own box, so the caller only has to stop.
bool PositionOperate::getClosePrice(int operation, STAddOrderRequest& request,
                                    const market_quote::TradeDataItem& tradeData, double position, int afterHoursFlag,
                                    QWidget* parent)
{
    // The position is a double, so a tiny remainder is treated as zero instead of becoming an
    // order.
    if (std::fabs(position) <= 1e-8) {
        showError(tr("Position quantity is zero."), parent);
        return false;
    }
    const market_quote::LevelQuot& levels = tradeData.levelQuot;
    // Both sides of the quote must be valid whatever the direction, because the price below is
    // worked out from bid and ask together.
    if (!levelValid(levels.askLevels)) {
        showError(tr("%1 1 price is invalid. Can not %2 the position.").arg(tr("Sell"), operationWord(operation)),
                  parent);
        return false;
    }
    if (!levelValid(levels.bidLevels)) {
        showError(tr("%1 1 price is invalid. Can not %2 the position.").arg(tr("Buy"), operationWord(operation)),
                  parent);
        return false;
    }
    const double bid = levels.bidLevels.first().price;
    const double ask = levels.askLevels.first().price;
    const CSpreadTable& table = tradeData.spreadTable;
    // Reversing needs twice the position: selling 200 against a long 100 first closes it and then
    // leaves short 100. Closing sells just the 100.
    const double size = std::fabs(position) * (operation == Reverse ? 2 : 1);
    double price = 0;
    if (position > 0) {
        request.orderType = 1;
        // Takes the higher of two floors, so a wide spread does not drag the limit down to the
        // bid. With a tick of 0.01, bid 10.00 and ask 10.02 give 9.95 and 9.92, so 9.95. With ask
        // 10.20 they give 9.95 and 10.10, so 10.10.
        price = std::max(table.priceDownTicks(bid, 5), table.priceDownTicks(ask, 10));
    } else {
        request.orderType = 0;
        // The mirror case for buying, with the lower of two ceilings: bid 10.00 and ask 10.02 give
        // 10.10 and 10.07, so 10.07.
        price = std::min(table.priceUpTicks(bid, 10), table.priceUpTicks(ask, 5));
    }
    // Stepping down from a very low quote can end at zero or below. The side is already set in the
    // request at this point, but quantity and price are not.
    if (price <= 1e-9) {
        showError(tr("Failed to set price. Maybe the quote data is invalid."), parent);
        return false;
    }
    request.quantity = size;
    request.price = price;
    request.openClose = 0;
    request.exchange = tradeData.securityInfo.exchange;
    request.instruction = 0;
    // Any non-zero flag marks an after-hours (T+1) order.
    request.instruction2 = afterHoursFlag != 0 ? 0x200 : 0;
    return true;
}

// The request must already hold its account and symbol from checkLoginAndRight and its price from
// getClosePrice.
bool PositionOperate::closeOrReversePosition(STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData)
{
    QString warning;
    // The warning question appears only when the check reports a deviation. Declining it ends
    // here, before the confirmation is shown.
    if (checkPriceDeviation(request.symbol.toUtf8(), request.price, tradeData.lastPrice, tradeData.securityInfo,
                            warning)
        && !ask(tr("Warning"), warning, nullptr))
        return false;
    return confirmAndSendOrder(request, tradeData);
}

void PositionOperate::tellNothingSent(const char* owner, const QString& whatChanged, const char* step,
                                      Notifier* notifier)
{
    const QString text = tr("%1 Nothing was sent.").arg(whatChanged);
    // Owner and step appear in the log alone; the trader sees just the text. A null step is logged
    // as "after a question".
    LOG_WARN("ui", QStringLiteral("[%1] %2: %3")
                       .arg(QLatin1String(owner), QLatin1String(step ? step : "after a question"), text));
    (notifier ? notifier : COrderMsgAnalysisManage::instance()->notifier())->notify(kTipNotice, text, QVariant());
}

bool PositionOperate::sameTargetAfterQuestion(const char* owner, const char* step, const QString& symbolAtPress,
                                              const QString& accountAtPress, const QString& symbolNow,
                                              const QString& accountNow, Notifier* notifier)
{
    // Both must match exactly. A switch away and back again while the question was open counts as
    // unchanged.
    if (symbolAtPress == symbolNow && accountAtPress == accountNow)
        return true;
    tellNothingSent(owner,
                    tr("The symbol or account changed while the question was open (%1, account %2; now %3, account "
                       "%4).")
                        .arg(symbolAtPress, accountAtPress, symbolNow, accountNow),
                    step, notifier);
    return false;
}

bool PositionOperate::samePositionAfterQuestion(const char* owner, const QString& symbol, double asked, double now)
{
    // The tolerance absorbs rounding in the doubles. A fill that takes long 100 to long 80 is far
    // beyond it and stops the order.
    if (std::fabs(now - asked) <= 1e-9)
        return true;
    tellNothingSent(owner, tr("The position in %1 changed while the question was open: it was %2, it is now %3. A "
                              "new press is sized from the position now.")
                               .arg(symbol, positionText(asked), positionText(now)));
    return false;
}

void PositionOperate::tellNoOrdersAnswer(const char* owner, const QString& symbol)
{
    tellNothingSent(owner, tr("The working orders of %1 could not be read in time.").arg(symbol),
                    "order-list question");
}

// Uses the same tolerance as samePositionAfterQuestion, so a remainder that counts as no change
// from zero also reads as flat. Twelve significant digits show 1234567 in full, not in exponent
// form.
QString PositionOperate::positionText(double net)
{
    if (std::fabs(net) <= 1e-9)
        return tr("flat");
    return QStringLiteral("%1 %2").arg(net > 0 ? tr("long") : tr("short"), QString::number(std::fabs(net), 'g', 12));
}
