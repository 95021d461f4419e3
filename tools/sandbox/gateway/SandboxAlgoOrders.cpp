// Conditional and algorithmic orders of the sandbox order book: adds that wait
// for a trigger, fills at the sandbox's price for orders without a limit
// price, a bracket's orders linked by their group, and a one-shot refusal.
#include "SandboxGateway.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sandbox {

namespace {

constexpr int kConditionalBit = 0x8000000;  // instruction1: the add carries an algocommand

QJsonObject commandOf(const SandboxOrder& order)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(order.algocommand)).object();
}

} // namespace

void SandboxGateway::setMarketPrice(const std::string& symbol, double price)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_marketPrices[symbol] = price;
    // The positions in it are worth what the market says now (sent with
    // their next push or query).
    for (auto& p : m_positions) {
        if (p.second.symbol == symbol)
            markLocked(p.second);
    }
}

void SandboxGateway::refuseNextAdd(int code, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuseNextAdd = true;
    m_nextAddRefusal = Reject{code, text, RejectAt::Gateway};
}

std::vector<SandboxOrder> SandboxGateway::groupOrders(const std::string& group) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SandboxOrder> out;
    if (group.empty())
        return out;
    const QString wanted = QString::fromStdString(group);
    for (const auto& o : m_book) {
        if (commandOf(o).value(QStringLiteral("Group")).toString() == wanted)
            out.push_back(o);
    }
    return out;
}

void SandboxGateway::refuseNextAttached(int code, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuseNextAttached = true;
    m_nextAttachedRefusal = Reject{code, text, RejectAt::Gateway};
}

bool SandboxGateway::takeAttachedRefusal(const std::string& algocommand, Reject& refusal)
{
    if (!m_refuseNextAttached)
        return false;
    const QString group = QJsonDocument::fromJson(QByteArray::fromStdString(algocommand))
                              .object()
                              .value(QStringLiteral("Group"))
                              .toString();
    if (group.isEmpty())
        return false;
    // Attached: its group's entry is already in the book.
    const bool entryBooked = std::any_of(m_book.begin(), m_book.end(), [&](const SandboxOrder& o) {
        return commandOf(o).value(QStringLiteral("Group")).toString() == group;
    });
    if (!entryBooked)
        return false;
    m_refuseNextAttached = false;
    refusal = m_nextAttachedRefusal;
    return true;
}

bool SandboxGateway::takeOneShotRefusal(Reject& refusal)
{
    if (!m_refuseNextAdd)
        return false;
    m_refuseNextAdd = false;
    refusal = m_nextAddRefusal;
    return true;
}

bool SandboxGateway::waitsForTrigger(const SandboxOrder& order)
{
    if (!(order.instruction1 & kConditionalBit))
        return false;
    // A market order travels as a command too, yet has nothing to wait for.
    return commandOf(order).value(QStringLiteral("Type")).toString() != QLatin1String("MO");
}

double SandboxGateway::fillPriceLocked(const SandboxOrder& order) const
{
    if (order.price > 1e-9)
        return order.price;
    double market = 0;
    return marketPriceLocked(order.symbol, market) ? market : 0.0;
}

void SandboxGateway::setPriceSource(PriceSource source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_priceSource = std::move(source);
}

bool SandboxGateway::marketPriceLocked(const std::string& symbol, double& price) const
{
    if (m_priceSource && m_priceSource(symbol, price))
        return true;
    const auto it = m_marketPrices.find(symbol);
    if (it == m_marketPrices.end())
        return false;
    price = it->second;
    return true;
}

bool SandboxGateway::marketable(int side, double limit, double market, double& price)
{
    // A buy at or above the market, a sell at or below it; the fill takes
    // the better price for the order.
    constexpr double kEps = 1e-9;
    const bool buy = side == 0;
    if (buy ? limit + kEps < market : limit - kEps > market)
        return false;
    price = buy ? std::min(limit, market) : std::max(limit, market);
    return true;
}

bool SandboxGateway::holdsLocked(const SandboxOrder& order, double& price) const
{
    price = 0;
    double market = 0;
    if (!m_fillAtMarket || m_autoFillAtOnce || order.price <= 1e-9 || !marketPriceLocked(order.symbol, market))
        return false;
    return !marketable(order.side, order.price, market, price);
}

bool SandboxGateway::triggeredFillLocked(SandboxOrder& order, double& price)
{
    price = 0;
    double market = 0;
    // The market rule alone fills conditional orders: with it off, or every
    // order filling at once at its own price (tests), they wait for fillOrder.
    if (!m_autoFill || !m_fillAtMarket || m_autoFillAtOnce || !waitsForTrigger(order)
        || !marketPriceLocked(order.symbol, market))
        return false;
    constexpr double kEps = 1e-9;
    const bool buy = order.side == 0;
    // A stop of a buy fires when the market rises to it, of a sell when it
    // falls to it.
    const auto stopReached = [&](double stop) { return stop > kEps && (buy ? market + kEps >= stop : market - kEps <= stop); };
    const QJsonObject command = commandOf(order);
    const QString type = command.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("BBO") && command.value(QStringLiteral("Trigger")).toInt() == 1)
        return order.price > kEps && marketable(order.side, order.price, market, price);  // the entry: a limit
    if (type == QLatin1String("BBO") || type == QLatin1String("OCO")) {
        // A bracket's take-profit and stop work once its entry has filled:
        // the take-profit a limit, the stop fired by the market's price;
        // whichever fills first takes the whole order, so the other is gone.
        if (type == QLatin1String("BBO") && !entryFilledLocked(command.value(QStringLiteral("Group")).toString()))
            return false;
        const double gain = command.value(QStringLiteral("StopGain")).toDouble(order.price);
        if (gain > kEps && marketable(order.side, gain, market, price))
            return true;
        if (!stopReached(command.value(QStringLiteral("StopLoss")).toDouble()))
            return false;
        price = market;
        return true;
    }
    if (type == QLatin1String("SO")) {
        // Mode 0 fires on a rise to the stop price, 1 on a fall to it.
        const double stop = command.value(QStringLiteral("StopPrice")).toDouble();
        const bool rise = command.value(QStringLiteral("Mode")).toInt() == 0;
        if (stop <= kEps || (rise ? market + kEps < stop : market - kEps > stop))
            return false;
        price = market;
        return true;
    }
    if (type == QLatin1String("SMO")) {
        if (!stopReached(command.value(QStringLiteral("StopPrice")).toDouble()))
            return false;
        price = market;
        return true;
    }
    if (type == QLatin1String("SLO")) {
        // Fired, it stays a limit at its own price until the market reaches it.
        if (!m_triggered.count(order.orderNo)) {
            if (!stopReached(command.value(QStringLiteral("StopPrice")).toDouble()))
                return false;
            m_triggered.insert(order.orderNo);
        }
        return order.price > kEps && marketable(order.side, order.price, market, price);
    }
    return false;  // a trailing stop and the algorithms wait for fillOrder
}

bool SandboxGateway::entryFilledLocked(const QString& group) const
{
    if (group.isEmpty())
        return false;
    for (const SandboxOrder& o : m_book) {
        const QJsonObject command = commandOf(o);
        if (command.value(QStringLiteral("Group")).toString() == group
            && command.value(QStringLiteral("Trigger")).toInt() == 1)
            return o.status == "4";
    }
    return false;
}

} // namespace sandbox
