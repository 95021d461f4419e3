/*
 * Keeps the set of wanted symbols and turns changes to it into open and close command lines for
 * the socket client. Each symbol has two topics, its own and one prefixed TICKER_, opened and
 * closed together. Changes made offline only alter the set; ReSubscribe goes online and replays
 * it. One mutex covers the set, the online flag and the sends.
 */
#include "NnsMdSubscribe.h"

#include <QByteArray>

#include "LogModule.h"
#include "LogThread.h"
#include "NnsMdSocket.h"

namespace {

std::string openLine(const std::string& topic)
{
    return "open|" + topic + "|" + topic + "|mode|both|";
}

std::string closeLine(const std::string& topic)
{
    return "close|" + topic + "|";
}

QString text(const std::string& s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

} // namespace

NnsMdSubMgr::NnsMdSubMgr(NnsMdSockClient* sockClient) : m_sockClient(sockClient) {}

// A '|' would add fields to the command, so "A|B" would give "open|A|B|A|B|mode|both|", and a CR
// or LF would end the line early.
bool NnsMdSubMgr::acceptable(const std::string& symbol)
{
    // The longest line is the ticker open line: "open|TICKER_s|TICKER_s|mode|both|".
    if (openLine("TICKER_" + symbol).size() >= size_t(kLineBytes))
        return false;
    for (char c : symbol) {
        // Where char is signed, a byte such as 0xE9 would be negative without this cast and be
        // refused as below 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '|' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

std::set<std::string> NnsMdSubMgr::subscribed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_subscribed;
}

bool NnsMdSubMgr::Subscribe(std::string symbol)
{
    if (symbol.empty())
        return false;
    if (!acceptable(symbol)) {
        // Percent-encoding keeps control characters out of the log: a line feed shows as %0A.
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSubMgr] Subscribe, symbol refused: %1.").arg(QString::fromLatin1(QByteArray::fromStdString(symbol).toPercentEncoding())));
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSubMgr] Subscribe, Subscribe %1.").arg(text(symbol)));
    // A duplicate counts as success and sends nothing.
    if (m_subscribed.count(symbol))
        return true;
    const std::string line = openLine(symbol);
    m_subscribed.insert(symbol);
    if (!m_online)
        return true;
    m_sockClient->SendLineMessage(line);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSubMgr] Subscribe, Subscribe send msg: %1.").arg(text(line)));
    const std::string ticker = openLine("TICKER_" + symbol);
    m_sockClient->SendLineMessage(ticker);
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[NnsMdSubMgr] Subscribe, Subscribe send trdticker msg: %1.").arg(text(ticker)));
    return true;
}

void NnsMdSubMgr::UnSubscribe(std::string symbol)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The set holds only symbols that passed acceptable(), so membership is check enough here.
    if (symbol.empty() || !m_subscribed.count(symbol))
        return;
    const std::string line = closeLine(symbol);
    m_subscribed.erase(symbol);
    if (!m_online)
        return;
    m_sockClient->SendLineMessage(line);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSubMgr] unsubscribe send msg: %1.").arg(text(line)));
    m_sockClient->SendLineMessage(closeLine("TICKER_" + symbol));
}

void NnsMdSubMgr::SetOffline()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_online = false;
}

void NnsMdSubMgr::ReSubscribe()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the same lock as the replay: a concurrent Subscribe either is in the set already
    // or waits and sends its own lines, so no symbol is missed or opened twice.
    m_online = true;
    for (const std::string& symbol : m_subscribed) {
        const std::string line = openLine(symbol);
        m_sockClient->SendLineMessage(line);
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[NnsMdSubMgr] ReSubscribe, Subscribe send msg: %1.").arg(text(line)));
        const std::string ticker = openLine("TICKER_" + symbol);
        m_sockClient->SendLineMessage(ticker);
        LOG_INFO(LogModule::SESSION,
                 QStringLiteral("[NnsMdSubMgr] ReSubscribe, Subscribe send trdticker msg: %1.").arg(text(ticker)));
    }
}
