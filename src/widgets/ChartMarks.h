#pragma once
// What the chart pages draw of the user's trading, shared by the chart view
// and the chart-trade widget: which orders get a mark, the price text of a
// mark, the contract a chart's orders and position belong to, the position
// line's label and numbers, and the overlay that sends marks and line.
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include "MarketRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"

namespace chartmarks {

// The leading integer of a text, as C's atoi reads it ("3.0" is 3, "x" 0).
int leadingInteger(const QString& text);
// A display number with its thousands separators ("--" and text give 0).
double numberOf(const QString& text);
// Whether an order gets a mark: a fill, or a status showing one.
bool showsOrder(const UIShowStruct::STOrderData& order);
// The price text of a mark for the chart's trade data; null before it.
QString orderPriceText(const market_quote::TradeDataItem& data, bool dataReady, double price);
// The contract whose orders and position a chart of symbol shows: a
// continuous symbol's current real contract, else the symbol itself.
QString chartContract(const QString& symbol);
// Whether a position draws a line: a quantity, or a profit or loss.
bool drawsLine(const UIShowStruct::STPositionInfo& position);
// "<avg><longWord|shortWord><n><unit>" with the translated words given.
QString positionLabel(const UIShowStruct::STPositionInfo& position, const QString& longWord,
                      const QString& shortWord, const QString& unit);
// The product's continuous main contract of a dated contract, for a
// restored chart whose contract expired: the last two characters ("HSIZ6"),
// or five for a symbol with "/", give way to "main".
QString mainContractOf(const QString& symbol);
// A saved layout moved to another symbol through its "symbol" field (a text
// replace would also hit the symbol inside other texts); a text that is no
// JSON object is no layout of ours and gives an empty one.
QString layoutForSymbol(const QString& layout, const QString& symbol);

} // namespace chartmarks

class TVCommunicate;

// What a chart's owner tells its overlay: where to send, whether the page is
// up, the chart's symbol, and the texts and scale of its marks and line.
class ChartOverlayHost
{
public:
    virtual ~ChartOverlayHost() = default;
    virtual TVCommunicate* overlayBridge() const = 0;
    virtual bool overlayPageReady() const = 0;
    virtual QString overlaySymbol() const = 0;
    // The price text of a mark (null before the trade data).
    virtual QString overlayPriceText(double price) const = 0;
    // The scale sent with the position line (0 before the trade data).
    virtual int overlayScale() const = 0;
    // refresh: the label of a refresh round (its unit word differs).
    virtual QString overlayLabel(const UIShowStruct::STPositionInfo& position, bool refresh) const = 0;
};

// The order marks and the position line of one chart page: the orders and
// positions as last received, the order numbers marked last, and the send
// rule: five rounds 2 s apart after the symbol is confirmed (startRounds),
// afterwards a change sends what changed once, gathered over 250 ms. A
// round (and an account switch) clears the view's marks and sends the whole
// set; a change sends only the marks that differ from what the page was
// sent, or the whole set when a mark must go, and the line only when it
// differs from the one sent.
class ChartOverlay : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 2000;
    static constexpr int kRefreshRounds = 5;
    static constexpr int kGatherMs = 250;

    // logName: the owner's class name in the log lines.
    ChartOverlay(ChartOverlayHost* host, const QString& viewId, const QString& logName, QObject* parent = nullptr);

    void setOrders(const QList<UIShowStruct::STOrderData>& orders);
    void updateOrder(const UIShowStruct::STOrderData& order);
    // A whole position list: the first entry of each symbol counts.
    void setPositions(const QList<UIShowStruct::STPositionInfo>& positions);
    void updatePosition(const UIShowStruct::STPositionInfo& position);
    // Another account: its positions (and, with orders, its orders) are
    // forgotten and no mark is ours any more; a ready page loses its line
    // (and its marks) at once.
    void forgetAccount(bool orders);
    // The symbol was confirmed: the first rounds start again.
    void startRounds();
    // Something changed: marks and/or line go once, gathered.
    void scheduleSend(bool marks, bool line);
    // One refresh round (the timer's; tests and benchmarks call it).
    void round();

    QTimer* refreshTimer() const { return m_refreshTimer; }
    // A change is being gathered, to be sent when the gathering ends.
    bool changePending() const { return m_changeTimer.isActive(); }
    QSet<QString> marked() const { return m_marked; }
    const QMap<QString, UIShowStruct::STOrderData>& orders() const { return m_orders; }
    const QMap<QString, UIShowStruct::STPositionInfo>& positions() const { return m_positions; }

private:
    // whole: clear the page's marks and send every one.
    void sendMarks(bool whole);
    void sendClearLine();
    void sendPositionLine(bool refresh);
    void sendChanges();

    ChartOverlayHost* m_host;
    QString m_viewId;
    QString m_logName;
    QMap<QString, UIShowStruct::STOrderData> m_orders;
    QMap<QString, UIShowStruct::STPositionInfo> m_positions;
    QSet<QString> m_marked;
    // What the page was sent of each mark (its signature), valid while
    // m_sentWhole: a whole set went since the page was last unready.
    QHash<QString, QString> m_sent;
    bool m_sentWhole = false;
    // What the page was last sent of the position line (empty: none), valid
    // while m_lineKnown.
    QString m_sentLine;
    bool m_lineKnown = false;
    QTimer* m_refreshTimer;
    int m_roundsLeft = kRefreshRounds;
    QTimer m_changeTimer;
    bool m_marksDue = false;
    bool m_lineDue = false;
};
