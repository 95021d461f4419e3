// Conditional and algorithmic orders of the sandbox order book: adds that wait
// for a trigger, fills at the sandbox's price for orders without a limit
// price, a bracket's orders linked by their group, and a one-shot refusal.
#include "SandboxGateway.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    const auto it = m_marketPrices.find(order.symbol);
    return it == m_marketPrices.end() ? 0.0 : it->second;
}

} // namespace sandbox
