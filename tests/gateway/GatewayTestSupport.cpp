#include "GatewayTestSupport.h"

#include <QFile>

#include "DuvParseMsg.h"
#include "LogThread.h"
#include "TestSupport.h"

LogCapture::LogCapture(int level)
    : m_now(QDate(2026, 3, 20), QTime(9, 30, 0))
{
    LogModuleList modules;
    for (const char* m : LogModule::ALL)
        modules.append({level, QString::fromLatin1(m)});
    const QDateTime now = m_now;
    CLogThread::instance()->setClock([now] { return now; });
    CLogThread::instance()->startLogThread(modules, m_dir.path());
}

QString LogCapture::text(const char* module) const
{
    CLogThread::instance()->flush();
    QFile f(CLogThread::logFilePath(m_dir.path(), m_now.date(), QString::fromLatin1(module)));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString LogCapture::allText() const
{
    QString all;
    for (const char* m : LogModule::ALL)
        all += text(m);
    return all;
}

int LogCapture::count(const QString& needle, const char* module) const
{
    return text(module).count(needle);
}

OutcomeCollector::OutcomeCollector(CDuvParseMsg* parse)
{
    const auto add = [this](const char* name) {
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
    return testsupport::waitUntil([&] { return of(msgType).size() >= n; }, timeoutMs);
}

bool OutcomeCollector::waitForStatuses(int n, int timeoutMs) const
{
    return testsupport::waitUntil([&] { return statuses.size() >= n; }, timeoutMs);
}
