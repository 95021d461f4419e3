// Open/close matching: a replay of 1k, 10k and 50k trades, and one pushed
// trade into 1k and 10k close records.
#include <QDateTime>

#include <chrono>
#include <cstdio>

#include "OpenAndColsePosition.h"
#include "SecurityBaseInfoManage.h"

using UIShowStruct::STOrderData;
using Clock = std::chrono::steady_clock;

void runOpenCloseBench()
{
    for (int k = 0; k < 20; ++k) {
        market_quote::SecurityInfo info;
        info.symbol = QStringLiteral("S%1").arg(k);
        info.contract_multiplier = 10;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }
    for (int n : {1000, 10000, 50000}) {
        ThatDayTable orders;
        ThatDayTable trades;
        OpenAndColsePosition::PositionTable positions;
        QHash<QString, int> orderIndex;
        const QDateTime base(QDate(2026, 12, 14), QTime(9, 30, 0));
        for (int i = 0; i < n; ++i) {
            STOrderData o;
            o.kind = 1;
            o.account = "A";
            o.orderNo = QString::number(i);
            o.status = 4;
            orderIndex.insert(o.orderNo, int(orders["A"].size()));
            orders["A"].append(o);
            STOrderData t;
            t.kind = 2;
            t.account = "A";
            t.orderNo = o.orderNo;
            t.tradeNo = QStringLiteral("T%1").arg(i, 7, 10, QLatin1Char('0'));
            t.symbol = QStringLiteral("S%1").arg(i % 20);
            t.direction = (i / 20) % 2;
            t.filledQty = 1 + i % 3;
            t.avgPrice = 100 + i % 7;
            t.createdTime = base.addSecs(i / 4);
            trades["A"].append(t);
        }
        STPushAccountPosition p;
        p.strAccount = "A";
        p.strSymbol = "S0";
        p.dQuantity = 10;
        positions["A"]["S0"] = p;
        OpenAndColsePosition::Sources s;
        s.trades = [&trades]() -> const ThatDayTable& { return trades; };
        s.positions = [&positions]() -> const OpenAndColsePosition::PositionTable& { return positions; };
        s.bod = [](const QString&, const QString&) -> const STPositionItem* { return nullptr; };
        s.order = [&](const QString& a, const QString& no, STOrderData& out, bool& known) {
            known = orders.contains(a);
            auto it = orderIndex.constFind(no);
            if (!known || it == orderIndex.cend())
                return false;
            out = orders[a][it.value()];
            return true;
        };
        s.bodVersion = [] { return 0; };
        PositionFilter f;
        f.account = "A";
        OpenAndColsePosition model(f, s);
        QMap<int, ClosePositionInfo> rows;
        uint count = 0;
        auto t0 = Clock::now();
        model.getPosition(0, 20, rows, count);
        const double replayMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // One more trade pushed: matched and inserted in place.
        STOrderData t = trades["A"].last();
        t.tradeNo = "PUSHED";
        t.direction = 1 - t.direction;
        trades["A"].append(t);
        t0 = Clock::now();
        model.updateTranOrder(t);
        const double pushUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        std::printf("open/close: replay of %d trades %.1f ms (%u close records); one pushed trade %.1f us\n", n,
                    replayMs, count, pushUs);
    }
}
