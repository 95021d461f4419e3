#include "ChartMarks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "TVCommunicate.h"
#include "ValueFormat.h"

namespace chartmarks {

QString mainContractOf(const QString& symbol)
{
    QString rolled = symbol;
    rolled.chop(symbol.contains(QLatin1Char('/')) ? 5 : 2);
    return rolled + QStringLiteral("main");
}

QString layoutForSymbol(const QString& layout, const QString& symbol)
{
    const QJsonDocument doc = QJsonDocument::fromJson(layout.toUtf8());
    if (!doc.isObject())
        return QString();
    QJsonObject object = doc.object();
    object.insert(QStringLiteral("symbol"), symbol);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int leadingInteger(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

double numberOf(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

bool showsOrder(const UIShowStruct::STOrderData& order)
{
    if (order.filledQty > 1e-9)
        return true;
    switch (order.status) {
    case 1: case 2: case 3: case 5: case 6: return true;
    default: return false;
    }
}

QString orderPriceText(const market_quote::TradeDataItem& data, bool dataReady, double price)
{
    if (!dataReady)
        return QString();
    const market_quote::SecurityInfo& security = data.securityInfo;
    if (security.is_converted_score)
        return formatFractionPrice(price, security.price_multiplier, security.price_decimal);
    return formatThousands(price, std::min(data.spreadTable.getDecimals(1.0) + 2, 8));
}

QString chartContract(const QString& symbol)
{
    if (!symbol.contains(QLatin1String("main")))
        return symbol;
    return SecurityBaseInfoManage::instance()->getMainContract(symbol);
}

bool drawsLine(const UIShowStruct::STPositionInfo& position)
{
    const double pnl = numberOf(position.pnl);
    return leadingInteger(position.netPosition) != 0 || pnl > 1e-9 || pnl < -1e-9;
}

QString positionLabel(const UIShowStruct::STPositionInfo& position, const QString& longWord,
                      const QString& shortWord, const QString& unit)
{
    const int quantity = leadingInteger(position.netPosition);
    if (quantity > 0)
        return position.avgPrice + longWord + QString::number(quantity) + unit;
    return position.avgPrice + shortWord + QString::number(-quantity) + unit;
}

} // namespace chartmarks

ChartOverlay::ChartOverlay(ChartOverlayHost* host, const QString& viewId, const QString& logName, QObject* parent)
    : QObject(parent), m_host(host), m_viewId(viewId), m_logName(logName), m_refreshTimer(new QTimer(this))
{
    connect(m_refreshTimer, &QTimer::timeout, this, &ChartOverlay::round);
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kGatherMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &ChartOverlay::sendChanges);
}

void ChartOverlay::setOrders(const QList<UIShowStruct::STOrderData>& orders)
{
    m_orders.clear();
    for (const UIShowStruct::STOrderData& order : orders)
        m_orders.insert(order.orderNo, order);
    scheduleSend(true, false);
}

void ChartOverlay::updateOrder(const UIShowStruct::STOrderData& order)
{
    m_orders.insert(order.orderNo, order);
    scheduleSend(true, false);
}

void ChartOverlay::setPositions(const QList<UIShowStruct::STPositionInfo>& positions)
{
    m_positions.clear();
    for (const UIShowStruct::STPositionInfo& position : positions) {
        if (!m_positions.contains(position.symbol))
            m_positions.insert(position.symbol, position);
    }
    scheduleSend(false, true);
}

void ChartOverlay::updatePosition(const UIShowStruct::STPositionInfo& position)
{
    m_positions.insert(position.symbol, position);
    if (position.symbol == chartmarks::chartContract(m_host->overlaySymbol()))
        scheduleSend(false, true);
}

void ChartOverlay::forgetAccount(bool orders)
{
    m_positions.clear();
    m_marked.clear();
    if (orders)
        m_orders.clear();
    if (!m_host->overlayPageReady()) {
        m_lineKnown = false;
        return;
    }
    if (orders)
        sendMarks(true);
    sendClearLine();
    m_sentLine.clear();
    m_lineKnown = true;
}

void ChartOverlay::startRounds()
{
    m_roundsLeft = kRefreshRounds;
    m_refreshTimer->start(kRefreshMs);
}

void ChartOverlay::scheduleSend(bool marks, bool line)
{
    m_marksDue = m_marksDue || marks;
    m_lineDue = m_lineDue || line;
    // Inside the first rounds the next round sends everything anyway.
    if (m_refreshTimer->isActive())
        return;
    if (!m_changeTimer.isActive())
        m_changeTimer.start();
}

void ChartOverlay::sendChanges()
{
    if (!m_host->overlayPageReady())
        return;
    if (m_marksDue)
        sendMarks(false);
    if (m_lineDue)
        sendPositionLine(false);
    m_marksDue = m_lineDue = false;
}

void ChartOverlay::round()
{
    if (!m_host->overlayPageReady())
        return;
    sendMarks(true);
    sendPositionLine(true);
    m_marksDue = m_lineDue = false;
    if (--m_roundsLeft <= 0)
        m_refreshTimer->stop();
}

namespace {

// Everything of an order that its mark message carries: an order whose
// signature did not change needs no message.
QString markSignature(const UIShowStruct::STOrderData& order, const QString& priceText)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8%9%10%11|%12")
        .arg(order.side)
        .arg(order.quantity, 0, 'g', 17)
        .arg(order.filledQuantity, 0, 'g', 17)
        .arg(order.filledPrice, 0, 'g', 17)
        .arg(order.status)
        .arg(order.createTime.toMSecsSinceEpoch())
        .arg(order.updateTime.toMSecsSinceEpoch())
        .arg(int(order.modifyFlag))
        .arg(int(order.cancelFlag))
        .arg(int(order.activeFlag))
        .arg(int(order.inactiveFlag))
        .arg(priceText);
}

} // namespace

void ChartOverlay::sendMarks(bool whole)
{
    TVCommunicate* b = m_host->overlayBridge();
    if (!m_host->overlayPageReady() || !b) {
        // What the page holds is unknown once it is back.
        m_sent.clear();
        m_sentWhole = false;
        return;
    }
    const QString contract = chartmarks::chartContract(m_host->overlaySymbol());
    struct Mark
    {
        const UIShowStruct::STOrderData* order;
        QString text;
        QString signature;
    };
    QList<Mark> wanted;
    QSet<QString> numbers;
    for (auto it = m_orders.cbegin(); it != m_orders.cend(); ++it) {
        const UIShowStruct::STOrderData& order = it.value();
        if (!chartmarks::showsOrder(order) || order.symbol != contract)
            continue;
        // The text reads the price that matters to the trader: a working
        // order's own price (its row in the chart's working list), the
        // average of what filled once it is done (a working order at 24,100
        // read "0.00", an average of no fills).
        const double shown =
            !UIShowStruct::isWorking(order) && order.filledQty > 1e-9 ? order.avgPrice : order.price;
        const QString text = shown > 1e-9 ? m_host->overlayPriceText(shown) : QStringLiteral("--");
        wanted.append({&order, text, markSignature(order, text)});
        numbers.insert(order.orderNo);
    }
    // The page removes no single mark: when one must go (or the page's
    // marks are unknown), the whole set goes again after a clear. Otherwise
    // only the marks that changed go, so a push costs what it changed and
    // not the day's trades.
    if (!whole && m_sentWhole) {
        for (auto it = m_sent.cbegin(); it != m_sent.cend() && !whole; ++it)
            whole = !numbers.contains(it.key());
    }
    whole = whole || !m_sentWhole;
    if (whole) {
        emit b->clearExchTradeSignal(m_viewId);
        m_sent.clear();
    }
    int sent = 0;
    for (const Mark& mark : wanted) {
        auto known = m_sent.constFind(mark.order->orderNo);
        if (known != m_sent.cend() && *known == mark.signature)
            continue;
        emit b->addExchTradeSignal(m_viewId, mark.text, *mark.order);
        m_sent.insert(mark.order->orderNo, mark.signature);
        ++sent;
    }
    m_sentWhole = true;
    m_marked = numbers;
    // One line per send, at Debug: a line per mark grew with the day's
    // trades on every push.
    if (whole || sent > 0)
        LOG_DEBUG("ui", QStringLiteral("[%1] marks sent, viewId:%2, cleared:%3, sent:%4, shown:%5")
                            .arg(m_logName, m_viewId)
                            .arg(whole ? 1 : 0)
                            .arg(sent)
                            .arg(wanted.size()));
}

void ChartOverlay::sendClearLine()
{
    if (TVCommunicate* b = m_host->overlayBridge())
        emit b->setPositionSignal(m_viewId, QString(), QString(), 0, 0.0, 0);
}

void ChartOverlay::sendPositionLine(bool refresh)
{
    TVCommunicate* b = m_host->overlayBridge();
    if (!m_host->overlayPageReady() || !b) {
        m_lineKnown = false;  // what the page holds is unknown once it is back
        return;
    }
    const auto it = m_positions.constFind(chartmarks::chartContract(m_host->overlaySymbol()));
    const bool draws = it != m_positions.cend() && chartmarks::drawsLine(*it);
    const QString label = draws ? m_host->overlayLabel(*it, refresh) : QString();
    const int quantity = draws ? chartmarks::leadingInteger(it->netPosition) : 0;
    const double pnl = draws ? chartmarks::numberOf(it->unrealizedPnl) : 0.0;
    const int scale = draws ? m_host->overlayScale() : 0;
    // The positions are asked for three times a second and mostly come back
    // as they were: a change sends the line only when it differs from what
    // the page shows (a round sends it all the same).
    const QString line = draws ? QStringLiteral("%1|%2|%3|%4|%5")
                                     .arg(label, it->avgPrice)
                                     .arg(quantity)
                                     .arg(pnl, 0, 'g', 17)
                                     .arg(scale)
                               : QString();
    if (!refresh && m_lineKnown && line == m_sentLine)
        return;
    m_sentLine = line;
    m_lineKnown = true;
    sendClearLine();
    if (!draws)
        return;
    emit b->setPositionSignal(m_viewId, label, it->avgPrice, quantity, pnl, scale);
    // Sent again with every position change, about once a second while
    // quotes move: Debug, not the operator's default view.
    if (!refresh)
        LOG_DEBUG("ui", QStringLiteral("[%1] setPositionSignal, viewId:%2").arg(m_logName, m_viewId));
}
