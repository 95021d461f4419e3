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

bool SandboxGateway::holdsLocked(const SandboxOrder& order, double& price) const
{
    price = 0;
    double market = 0;
    if (!m_fillAtMarket || m_autoFillAtOnce || order.price <= 1e-9 || !marketPriceLocked(order.symbol, market))
        return false;
    // Marketable: a buy at or above the market, a sell at or below it; the
    // fill takes the better price for the order.
    constexpr double kEps = 1e-9;
    const bool buy = order.side == 0;
    if (buy ? order.price + kEps < market : order.price - kEps > market)
        return true;
    price = buy ? std::min(order.price, market) : std::max(order.price, market);
    return false;
}

} // namespace sandbox
