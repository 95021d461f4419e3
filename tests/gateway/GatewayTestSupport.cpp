/*
 * Records what the parse worker emits and feeds it frames without a socket. The collector's
 * constructor ties the worker's signals to lambdas that fill shared lists and a counter; the wait
 * functions then poll those lists until enough entries are there. A test builds the collector
 * before it triggers traffic, because signals emitted earlier are not recorded.
 */
#include "GatewayTestSupport.h"

#include <QFile>

#include <cstring>

#include "DuvParseMsg.h"
#include "FramedPeer.h"
#include "LogThread.h"
#include "TestSupport.h"

OutcomeCollector::OutcomeCollector(CDuvParseMsg* parse)
{
    const auto add = [this](const char* name) {
        // The name is captured by value, since the lambda outlives this call inside the
        // connection.
        return [this, name](uint msgType, QVariant value) {
            outcomes.append(Outcome{QString::fromLatin1(name), msgType, value});
        };
    };
    connect(parse, &CDuvParseMsg::outLoginProcessSignal, this, add("LoginProcess"));
    connect(parse, &CDuvParseMsg::outQueryAccountInfoSignal, this, add("QueryAccountInfo"));
    connect(parse, &CDuvParseMsg::outQueryAccountPositionSignal, this, add("QueryAccountPosition"));
    connect(parse, &CDuvParseMsg::outQueryOrderOrItemSignal, this, add("QueryOrderOrItem"));
    connect(parse, &CDuvParseMsg::outAddOrderSignal, this, add("AddOrder"));
    connect(parse, &CDuvParseMsg::outDUVErrMsgSignal, this, add("DUVErrMsg"));
    connect(parse, &CDuvParseMsg::outConnectStatusDuvSignal, this, [this](bool ok) { statuses.append(ok); });
    connect(parse, &CDuvParseMsg::outResendverifySessionSignal, this, [this] { ++resendCount; });
}

QList<Outcome> OutcomeCollector::of(uint msgType) const
{
    QList<Outcome> out;
    for (const auto& o : outcomes) {
        if (o.msgType == msgType)
            out.append(o);
    }
    return out;
}

bool OutcomeCollector::waitFor(uint msgType, int n, int timeoutMs) const
{
    // Counts all matches since the list was last cleared, so waiting for a second reply needs n =
    // 2.
    return testsupport::waitUntil([&] { return of(msgType).size() >= n; }, timeoutMs);
}

bool OutcomeCollector::waitForStatuses(int n, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return statuses.size() >= n; }, timeoutMs);
}

void deliverFrame(CDuvParseMsg& parse, uint32_t cmd, uint32_t requestId, char result, const std::string& body)
{
    const sandbox::Frame frame = sandbox::makeFrame(cmd, requestId, result, body);
    parse.inDuvMsgSlot(QVariant::fromValue(frame.head), QByteArray::fromStdString(body));
}
