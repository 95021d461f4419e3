/*
 * Answers an order-depth request with bid and ask rows in the mode the request names.
 * updateOrderDepth checks the symbol, reads the stored depth and hands the sides to a row builder:
 * one lists the items as they are, the other two merge neighbouring items of equal price. A symbol
 * that is unknown or not an HKFE future gets no answer, while missing depth or an unknown mode
 * gives one with empty lists.
 */
#include "OrderDepthDataModel.h"

#include <cmath>

#include "BusRequests.h"
#include "DataModelControl.h"
#include "ExchangeRules.h"
#include "QuoteModelAnswersB.h"
#include "QuotePriceText.h"
#include "SecurityBaseInfoManage.h"
#include "ValueFormat.h"

namespace {

// A quantity of 120 over 3 items reads 120(3).
QString totalText(qint64 total, int count)
{
    return QStringLiteral("%1(%2)").arg(total).arg(count);
}

// The symbol is known here: unknown symbols get no answer.
QString depthPrice(const QString& symbol, double price)
{
    return quotePriceText(symbol, price);
}

} // namespace

void COrderDepthDataModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr || msgPtr->msgType != IMsg_OrderDepth_IN)
        return;
    const auto request = imsgCast<ST_IMsg_OrderDepth_IN>(msgPtr);
    if (!request)
        return;
    updateOrderDepth(request->viewId, request->symbol, request->depthType);
}

void COrderDepthDataModel::updateOrderDepth(const QString& viewId, const QString& symbol, int mode)
{
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return;
    if (!isHKFEFutures(security.exchange, security.prod_type))
        return;
    auto answer = std::make_shared<ST_IMsg_OrderDepth>();
    answer->msgType = IMsg_OrderDepth;
    answer->viewId = viewId;
    if (m_provider) {
        if (const market_quote::OrderDepthData* depth = m_provider->getOrderDepthData(symbol)) {
            switch (mode) {
            case IndicatesMode:
                buildDepthRows(*depth, symbol, answer->depthList1, answer->depthList2);
                break;
            case BasicMode:
                buildBasicRows(depth->bids, symbol, answer->depthList1);
                buildBasicRows(depth->asks, symbol, answer->depthList2);
                break;
            case DistributedMode:
                buildDistributedRows(depth->bids, symbol, answer->depthList1);
                buildDistributedRows(depth->asks, symbol, answer->depthList2);
                break;
            default:
                break;
            }
        }
    }
    // The answer is dropped when no depth channel is found.
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), OrderDepthChannel))
        emit channel->outIMsgSignal(answer);
}

void COrderDepthDataModel::buildDepthRows(const market_quote::OrderDepthData& depth, const QString& symbol,
                                          QList<OrderDepthRow>& bidRows, QList<OrderDepthRow>& askRows)
{
    // One lambda serves both sides so that their rows are formed alike. Each item gets its own row
    // here, even if its neighbour has the same price.
    auto fill = [&symbol](const QVector<market_quote::OrderDepthItem>& side, QList<OrderDepthRow>& rows) {
        for (const market_quote::OrderDepthItem& item : side) {
            OrderDepthRow row;
            row.price = depthPrice(symbol, item.price);
            row.volume = formatIntKM(item.quantity, 2);
            rows.append(row);
        }
    };
    fill(depth.bids, bidRows);
    fill(depth.asks, askRows);
}

// Items of 5 and 3 at price 100, then 2 at 101, give the volumes 8(2) and 2(1). Only neighbours
// are compared, so equal prices have to come together; a price that returns later opens a second
// row.
void COrderDepthDataModel::buildBasicRows(const QVector<market_quote::OrderDepthItem>& side, const QString& symbol,
                                          QList<OrderDepthRow>& rows)
{
    // Zero stands for no price yet, so leading items priced 0 open no row. The isEmpty tests below
    // then keep rows.last() from being called on an empty list.
    double previous = 0.0;
    int count = 0;
    qint64 total = 0;
    for (int i = 0; i < side.size(); ++i) {
        const market_quote::OrderDepthItem& item = side.at(i);
        if (std::fabs(item.price - previous) > 1e-9) {
            // A new price ends the previous row, whose total is complete only now.
            if (!rows.isEmpty() && count != 0)
                rows.last().volume = totalText(total, count);
            OrderDepthRow row;
            row.price = depthPrice(symbol, item.price);
            rows.append(row);
            count = 0;
            total = 0;
            previous = item.price;
        }
        ++count;
        total += item.quantity;
        // No price change follows the last item, so its row gets its total here.
        if (i == side.size() - 1 && !rows.isEmpty())
            rows.last().volume = totalText(total, count);
    }
}

// Groups by price as buildBasicRows does and also splits the items of each price by size. rows
// must come in empty, because the first price already makes close write to an existing last row.
void COrderDepthDataModel::buildDistributedRows(const QVector<market_quote::OrderDepthItem>& side,
                                                const QString& symbol, QList<OrderDepthRow>& rows)
{
    double previous = 0.0;
    int counts[3] = {0, 0, 0}; // small, medium, large
    qint64 totals[3] = {0, 0, 0};
    // Captures by reference to read the running sums of the row being ended, so it must run before
    // they are reset. Quantities 3, 5 and 60 at one price give volume 68(3), small 8(2) and large
    // 60(1); without medium items that text stays unset.
    auto close = [&rows, &counts, &totals]() {
        OrderDepthRow& row = rows.last();
        row.volume = totalText(totals[0] + totals[1] + totals[2], counts[0] + counts[1] + counts[2]);
        if (counts[0] > 0)
            row.smallOrders = totalText(totals[0], counts[0]);
        if (counts[1] > 0)
            row.mediumOrders = totalText(totals[1], counts[1]);
        if (counts[2] > 0)
            row.largeOrders = totalText(totals[2], counts[2]);
    };
    for (int i = 0; i < side.size(); ++i) {
        const market_quote::OrderDepthItem& item = side.at(i);
        if (std::fabs(item.price - previous) > 1e-9) {
            if (!rows.isEmpty())
                close();
            OrderDepthRow row;
            row.price = depthPrice(symbol, item.price);
            rows.append(row);
            for (int c = 0; c < 3; ++c) {
                counts[c] = 0;
                totals[c] = 0;
            }
            previous = item.price;
        }
        // A quantity of 5 falls in class 0, 50 in class 1 and 51 in class 2, the same indexes that
        // close reads.
        const int cls = item.quantity <= 5 ? 0 : (item.quantity > 50 ? 2 : 1);
        ++counts[cls];
        totals[cls] += item.quantity;
        // The last row has no following price to end it.
        if (i == side.size() - 1 && !rows.isEmpty())
            close();
    }
}
