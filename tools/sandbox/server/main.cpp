// Runs the broker's services as local stand-ins on 127.0.0.1, on the ports
// of the shipped server configuration (resources/conf/serverConfig.enc):
// load balancer 17001, customer centre 17002 (HTTP 17080), notice service
// 17081. The trade gateway and the product master listen where the login
// reply and the load balancer say. Ends on SIGINT/SIGTERM.

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

#include "CrashHandler.h"
#include "PmsSandboxServer.h"
#include "SandboxCustomerCenter.h"
#include "SandboxKlineRealtime.h"
#include "SandboxKlineService.h"
#include "SandboxGateway.h"
#include "SandboxHistoryTicker.h"
#include "SandboxLoadBalancer.h"
#include "SandboxNotice.h"
#include "SandboxQuoteFeed.h"
#include "SandboxTickPublisher.h"

namespace {

constexpr uint16_t kLoadBalancerPort = 17001;
constexpr uint16_t kCustomerCenterPort = 17002;
constexpr quint16 kCustomerCenterHttpPort = 17080;
constexpr quint16 kNoticePort = 17081;
constexpr uint16_t kGatewayPort = 17005;
constexpr int kProductMasterPort = 17010;
constexpr uint16_t kHistoryTickerPort = 17004;
constexpr uint16_t kRealTimePort = 17009;  // real-time ticks (and k-lines)
constexpr int kTickWalkMs = 1000;

// The account of the sandbox: not a secret of the terminal, only of this
// local stand-in. Override with SANDBOX_ACCOUNT / SANDBOX_PASSWORD.
QString envOr(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

std::string hostPort(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

} // namespace

int main(int argc, char** argv)
{
    setProcessCrashHandlers();
    QCoreApplication app(argc, argv);
    installQuitOnTerminationSignals();
    QTextStream out(stdout);
    const std::string account = envOr("SANDBOX_ACCOUNT", "demo").toStdString();
    const std::string password = envOr("SANDBOX_PASSWORD", "demo123").toStdString();

    sandbox::SandboxGateway gateway;
    PmsSandboxServer productMaster;
    sandbox::SandboxCustomerCenter customerCenter;
    sandbox::SandboxLoadBalancer loadBalancer;
    sandbox::SandboxNotice notice;

    // The product master answers from its data set, dated from today.
    productMaster.loadDataSet(PmsSandboxServer::defaultDataSetPath());
    if (!gateway.start(kGatewayPort) || !productMaster.start(kProductMasterPort)) {
        out << "sandbox: cannot start the gateway or the product master\n";
        return 1;
    }
    sandbox::GatewayAccount gatewayAccount;
    gatewayAccount.account = account;
    gatewayAccount.password = password;
    gateway.addAccount(gatewayAccount);

    // Services not built yet point at ports where nothing listens.
    sandbox::CcsAddresses ccsAddresses;
    ccsAddresses.duv = hostPort(kGatewayPort);
    ccsAddresses.productMaster = productMaster.target();
    ccsAddresses.quote = hostPort(17006);
    ccsAddresses.klineFast = hostPort(17007);
    ccsAddresses.klineSlow = hostPort(17008);
    ccsAddresses.klineRealTime = hostPort(17009);
    ccsAddresses.klineFile = hostPort(17003);
    ccsAddresses.hisTicker = hostPort(17004);
    sandbox::CcsAccount ccsAccount;
    ccsAccount.account = account;
    ccsAccount.password = password;
    customerCenter.addAccount(ccsAccount);
    customerCenter.setAddresses(ccsAddresses);

    sandbox::LbAddresses lbAddresses;
    lbAddresses.duv = ccsAddresses.duv;
    lbAddresses.quote = ccsAddresses.quote;
    lbAddresses.klineFast = ccsAddresses.klineFast;
    lbAddresses.klineSlow = ccsAddresses.klineSlow;
    lbAddresses.klineRealtime = ccsAddresses.klineRealTime;
    lbAddresses.productMaster = ccsAddresses.productMaster;
    loadBalancer.setAddresses(lbAddresses);

    sandbox::NoticeItem welcome;
    welcome.planCode = "sandbox-1";
    welcome.enTitle = "Sandbox";
    welcome.enContent = "You are connected to the local sandbox services.";
    welcome.cnTitle = welcome.tcTitle = welcome.enTitle;
    welcome.cnContent = welcome.tcContent = welcome.enContent;
    notice.setNotices({welcome});

    if (!customerCenter.start(kCustomerCenterPort, kCustomerCenterHttpPort) || !loadBalancer.start(kLoadBalancerPort)
        || !notice.start(kNoticePort)) {
        out << "sandbox: a fixed port is taken (17001, 17002, 17080 or 17081)\n";
        return 1;
    }

    // History ticks from a generated book per symbol; live ticks as a slow
    // random walk of every subscribed symbol.
    sandbox::SandboxHistoryTicker historyTicker;
    sandbox::SandboxTickPublisher tickPublisher;
    historyTicker.setGenerateBooks(true);
    tickPublisher.setWalkInterval(kTickWalkMs);
    if (!historyTicker.start(kHistoryTickerPort) || !tickPublisher.start(kRealTimePort)) {
        out << "sandbox: a fixed port is taken (17004 or 17009)\n";
        return 1;
    }
    // The quote feed: an image on every subscription, then updates each second.
    sandbox::SandboxQuoteFeed quoteFeed;
    quoteFeed.setUpdateInterval(std::chrono::milliseconds(1000));
    if (!quoteFeed.start(17006)) {
        out << "sandbox: a fixed port is taken (17006)\n";
        return 1;
    }
    out << "sandbox: quote feed 127.0.0.1:17006\n";

    // The k-line services: today's bars (klineFast), history (klineSlow),
    // archives, version and refresh configuration (klineFile); the k-line
    // topics ride on the real-time tick publisher.
    sandbox::SandboxKlineService klineFast;
    sandbox::SandboxKlineService klineSlow;
    sandbox::SandboxKlineService klineFile;
    if (!klineFast.start(17007) || !klineSlow.start(17008) || !klineFile.start(17003)) {
        out << "sandbox: a fixed port is taken (17007, 17008 or 17003)\n";
        return 1;
    }
    // Month archives of any symbol at the seven resolutions; version 3 with
    // three patch groups over last month and this one; "HSINEW" listed on
    // the first of this month, so earlier months answer "no data".
    {
        const QDate today = QDate::currentDate();
        const std::string thisMonth = today.toString(QStringLiteral("yyyyMM")).toStdString();
        const std::string lastMonth = today.addMonths(-1).toString(QStringLiteral("yyyyMM")).toStdString();
        klineFile.setVersion(3);
        klineFile.setRefreshConfig("[SerialNumber]\nlasterNumber=3\n[Number_1]\nHSImain_" + lastMonth
                                   + "=1_5\n[Number_2]\nHSImain_" + thisMonth + "=2_6\nHHImain_" + lastMonth
                                   + "=1\n[Number_3]\nMHImain_" + thisMonth + "=1_2_3_5_6_7_8\n");
        klineFile.setListingDate("HSINEW", QDate(today.year(), today.month(), 1));
        klineSlow.setListingDate("HSINEW", QDate(today.year(), today.month(), 1));
    }
    sandbox::SandboxKlineRealtime klineRealtime(tickPublisher);
    klineRealtime.setHeartbeatInterval(5000);
    klineRealtime.setBarsOnSubscription(true);
    out << "sandbox: k-lines fast 127.0.0.1:17007, slow 127.0.0.1:17008, files 127.0.0.1:17003, real-time on "
        << kRealTimePort << "\n";

    out << "sandbox: history ticks 127.0.0.1:" << kHistoryTickerPort << ", real-time ticks 127.0.0.1:"
        << kRealTimePort << "\n";

    out << "sandbox: load balancer 127.0.0.1:" << kLoadBalancerPort << ", customer centre 127.0.0.1:"
        << kCustomerCenterPort << " (HTTP " << kCustomerCenterHttpPort << "), notices " << notice.url()
        << ", gateway 127.0.0.1:" << kGatewayPort << ", product master " << productMaster.target().c_str()
        << "\nsandbox: account " << account.c_str() << "\n";
    out.flush();

    const int code = app.exec();
    klineFile.stop();
    klineSlow.stop();
    klineFast.stop();
    quoteFeed.stop();
    tickPublisher.stop();
    historyTicker.stop();
    notice.stop();
    loadBalancer.stop();
    customerCenter.stop();
    productMaster.stop();
    gateway.stop();
    return code;
}
