#pragma once
// The open/close view of one account: today's trades replayed per symbol
// from the start-of-day positions, one close record per trade that closes
// quantity, with the open price and the realised profit or loss. Lives on
// the order data centre's thread and reads the centre's stores through the
// sources it is given.
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVector>

#include <functional>

#include "GatewayRecords.h"
#include "GridOrderCore.h"
#include "GridOrderRecords.h"

class OpenAndColsePosition : public QObject
{
    Q_OBJECT
public:
    using PositionTable = QMap<QString, QMap<QString, STPushAccountPosition>>;
    struct Sources
    {
        std::function<const ThatDayTable&()> trades;
        std::function<const PositionTable&()> positions;
        std::function<const STPositionItem*(const QString& account, const QString& symbol)> bod;
        // The order of a trade, looked up by account and order number; false
        // when the account has no orders (accountKnown false) or no such one.
        std::function<bool(const QString& account, const QString& orderNo, UIShowStruct::STOrderData& out,
                           bool& accountKnown)>
            order;
        // Raised whenever the beginning-of-day table is replaced.
        std::function<int()> bodVersion;
    };
    struct SymbolPosition
    {
        double netQuantity = 0;
        double avgPrice = 0;
    };

    OpenAndColsePosition(const PositionFilter& filter, Sources sources, QObject* parent = nullptr);

    void getPosition(uint beginRow, uint count, QMap<int, ClosePositionInfo>& rows, uint& dataCount);
    void updateTranOrder(const UIShowStruct::STOrderData& trade);
    void setFilter(const PositionFilter& filter);
    void rebuildPositionInfo();

    const QVector<ClosePositionInfo>& records() const { return closePositionList; }
    bool position(const QString& account, const QString& symbol, SymbolPosition& out) const;

    // The one order of trades, for the replay and the record list: by the
    // trade time to the millisecond, equal times by the trade number.
    static bool tradedBefore(const QDateTime& timeA, const QString& tradeA, const QDateTime& timeB,
                             const QString& tradeB);
    // Newest first: tradedBefore reversed.
    static bool newerFirst(const ClosePositionInfo& a, const ClosePositionInfo& b);

public slots:
    void updateLanguageSlot(int language);

private:
    void clear();
    void computePositionInfo();
    void calculateClosePosition();
    bool calculateClosePosition(const QString& account, const QString& symbol, const UIShowStruct::STOrderData& trade,
                                ClosePositionInfo& out);
    void calculatePNL(ClosePositionInfo& record);
    bool getOmsOrder(const UIShowStruct::STOrderData& trade, UIShowStruct::STOrderData& order);
    bool isTransExcluded(const UIShowStruct::STOrderData& trade);
    QString formatClosePrice(double price, const QString& symbol) const;

    PositionFilter positionFilter;
    Sources m_sources;
    QMap<QString, QMap<QString, SymbolPosition>> positionMap;
    QVector<ClosePositionInfo> closePositionList;
    // Every trade number matched or seen: replayed trades and pushed ones.
    QSet<QString> transNoSet;
    int m_seededCount = -1;  // positions seeded at the last rebuild, -1 before one and after a clear
    int m_seenBodVersion = 0;
};
