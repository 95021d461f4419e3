// Runs the broker's services as local stand-ins on 127.0.0.1, on the ports
// of the shipped server configuration (resources/conf/serverConfig.enc):
// load balancer 17001, customer centre 17002 (HTTP 17080), notice service
// 17081. The trade gateway and the product master listen where the login
// reply and the load balancer say. Ends on SIGINT/SIGTERM.
//
// "--port-offset N" moves every port by N; the whole plan lies in
// 17001..17081, so sandboxes whose offsets differ by more than 80 share no
// port. A second market-data set (delayed quotes) listens 40 above the first
// (17044..17049), inside that span: the customer centre answers a quote
// change (150002) with the set of the mode asked for, and the line
// "push-quote-change <mode>" on standard input pushes one unasked. Prints
// "sandbox: ready" once every peer listens; exits 1 naming a port taken.
// Upgrade service 17011 (no offer until "upgrade-offer <0-3>" on standard
// input: the kind of a signed package that writes
// $TMPDIR/terminal-sandbox-upgrade.marker) and SFTP 17012 (user and password
// of the shipped configuration, files into a temporary folder "upload",
// host key pinned by the configuration).
// "restart-ticks <symbol>" on standard input sends two live ticks of the
// symbol out of order. Ticks come one a second, numbered by the second of
// the local day (from 1, again at midnight); history books hold the day's
// up to now, 2,000 at most. The market also quotes the HSI and HHI
// indexes, "HSImain" and "MHImain", a warrant, an inline warrant and a
// callable bull/bear contract over 00700.
// The customer centre and the gateway share sessions and passwords; scripted
// users and the session commands "push-session-invalid [status]",
// "fail-heartbeat", "drop ccs", "drop gateway" and "password-reply <code>"
// (or "normal"): ScriptedUsers.h.
// "drop feed [seconds]" closes the quote feed's connections (and refuses
// new ones that long).
// One market (SandboxMarketPath): every symbol's price is a function of the
// clock that the quote feed, the tick peers, the k-line services and the
// gateway all read, so quotes, ticks, bars and fills agree at every second,
// and history ends at the live clock at the live price. A main symbol
// ("HSImain") quotes its month contract; "MHImain" swings across HSI
// (premium and discount). Every book level moves with the price, trades
// carry the clock's time. "zero-level <symbol> <level>" shows a bid level
// at price 0 (an auction order; 0 takes it away) and "hostile-notices" puts
// notices with markup and hostile links on the notice service: scripted
// oddities for tests, not shown otherwise. Users "<account>-dormant" (a
// dormant account) and "<account>-watch" (an expired contract in its watch
// list). The account holds a call and a put of the first HSI month near
// the money. Watch lists of the quote pages: WatchListUsers.h; "watch-lists <id>"
// prints what the account's stored configuration holds. "<account>-hostile":
// hostile workspace templates, WorkspaceUsers.h.
//
// The order book on standard input (BookCommands.h): "autofill
// on|off|at-once" (on, the start: an accepted limit order fills when the
// market reaches its price, at once when marketable, at the better price,
// and conditional orders as the market fires them; off: orders stay
// working; at-once: every accepted plain order fills at once at its own
// price, for tests), "fill <order no> [qty]" (all or part of a working
// order, with the gateway's pushes to its client's sessions),
// "refuse-attached <code> <text>" (the next bracket's attached order is
// refused once its entry is booked), "refuse-add <code> <text>" (the next
// add is refused) and "book" (one line per working order
// and per position, then "book end"):
//   book order <no> account=<a> symbol=<s> side=<0|1> price=<p> qty=<q> filled=<f> status=<st>
//   book position account=<a> symbol=<s> net=<n> avg=<p> pnl=<x> unrealized=<u>
// Positions are netted per account and symbol (net: long positive, short
// negative) and their P/L priced at the sandbox's market; futures hold the
// product's margin (FuturesMargins.h).
// "--print-requests" prints one line per order request the gateway takes,
// once it has handled it:
//   request <type> account=<a> symbol=<s> side=<n> price=<p> qty=<q> order=<no>
// type: add, change, cancel, bulk-cancel, activate, deactivate, quote; an
// accepted add names the order number it was booked under, a refused one
// "-"; a change, cancel or (de)activation names its order, with that order's
// account, symbol and side; empty texts are "-" (SandboxGateway.h).
// "--help" prints the options and the standard-input commands
// (ServerOptions.cpp) and exits; an unknown option prints them and exits 2.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include "BookCommands.h"
#include "CrashHandler.h"
#include "FuturesMargins.h"
#include "PmsSandboxServer.h"
#include "SandboxCustomerCenter.h"
#include "SandboxKlineRealtime.h"
#include "SandboxKlineService.h"
#include "SandboxGateway.h"
#include "SandboxHistoryTicker.h"
#include "SandboxLoadBalancer.h"
#include "SandboxMarketPath.h"
#include "SandboxNotice.h"
#include "SandboxQuoteFeed.h"
#include "ScriptedMarket.h"
#include "ScriptedUsers.h"
#include "ServerOptions.h"
#include "WatchListUsers.h"
#include "WorkspaceUsers.h"
#include "SftpPeer.h"
#include "UpgradePeer.h"
#include "SandboxTickPublisher.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

constexpr uint16_t kLoadBalancerPort = 17001;
constexpr uint16_t kCustomerCenterPort = 17002;
constexpr quint16 kCustomerCenterHttpPort = 17080;
constexpr quint16 kNoticePort = 17081;
constexpr quint16 kUpgradePort = 17011;
constexpr quint16 kSftpPort = 17012;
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

int g_portOffset = 0;

// A port of the fixed plan, moved by the offset.
int fixed(int port)
{
    return port + g_portOffset;
}

std::string hostPort(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

int portTaken(QTextStream& out, int port)
{
    out << "sandbox: port " << port << " is taken\n";
    out.flush();
    return 1;
}

// The delayed-mode set listens this far above the real-time one: on ports
// of the plan's own span that the plan leaves free, never on ports that
// another offset's plan uses (at 100 it sat on offset + 100's).
constexpr int kDelayedSetShift = 40;
static_assert(17004 + kDelayedSetShift > 17012 && 17009 + kDelayedSetShift < 17080,
              "the delayed set lies between the plan's ports, inside its span");

} // namespace

int main(int argc, char** argv)
{
    setProcessCrashHandlers();
    QCoreApplication app(argc, argv);
    installQuitOnTerminationSignals();
    QTextStream out(stdout);
    // The options are read before anything starts: --help and a wrong
    // option start no service.
    sandbox::ServerOptions options;
    QString optionError;
    if (!sandbox::parseServerOptions(app.arguments().mid(1), options, &optionError)) {
        QTextStream err(stderr);
        err << "sandbox: " << optionError << "\n\n" << sandbox::serverUsage();
        return 2;
    }
    if (options.help) {
        out << sandbox::serverUsage();
        return 0;
    }
    const bool printRequests = options.printRequests;
    g_portOffset = options.portOffset;
    const std::string account = envOr("SANDBOX_ACCOUNT", "demo").toStdString();
    const std::string password = envOr("SANDBOX_PASSWORD", "demo123").toStdString();

    sandbox::SandboxGateway gateway;
    PmsSandboxServer productMaster;
    sandbox::SandboxCustomerCenter customerCenter;
    sandbox::SandboxLoadBalancer loadBalancer;
    sandbox::SandboxNotice notice;

    // The product master answers from its data set, dated from today; the
    // quote feeds and the tick peers serve the market of the same file.
    productMaster.loadDataSet(PmsSandboxServer::defaultDataSetPath());
    sandbox::ScriptedMarket market;
    if (!market.load(sandbox::ScriptedMarket::defaultDataFile()))
        out << "sandbox: market data file unreadable, the feeds make up their symbols\n";
    // The one market every peer reads. The scripted oddities of the data
    // file (a bid level at price 0) are the tests' own: off until a command
    // asks for them.
    std::vector<sandbox::QuoteFeedSymbol> feedSymbols = market.symbols();
    for (sandbox::QuoteFeedSymbol& s : feedSymbols)
        s.zeroPriceLevel = 0;
    const auto path = std::make_shared<sandbox::SandboxMarketPath>();
    path->setSymbols(feedSymbols);
    // The gateway prices P/L, unpriced orders and fills at the market: the
    // path's price now, the base price of a symbol off the path; in units of
    // each contract. Limit orders fill as the market reaches them; trades
    // carry the clock's time.
    for (const auto& [symbol, price] : market.basePrices())
        gateway.setMarketPrice(symbol, price);
    gateway.setPriceSource([path](const std::string& symbol, double& price) {
        if (!path->has(symbol))
            return false;
        price = path->priceAt(symbol, path->now());
        return true;
    });
    gateway.setFillAtMarket(true);
    // A fill reaches its client's sessions and nobody else, however many
    // connections are open.
    gateway.setBareLinkPushes(false);
    gateway.setNow(std::string());
    for (const sandbox::QuoteFeedSymbol& s : market.symbols()) {
        const double multiplier = s.contractMultiplier > 0 ? s.contractMultiplier : s.contractSize;
        if (multiplier > 0)
            gateway.setContractMultiplier(s.symbol, multiplier);
    }
    // Futures hold margin (the product's per contract) and move cash by
    // what they realize; stocks and options move it by their money.
    sandbox::setFuturesMargins(gateway, market);
    if (!gateway.start(fixed(kGatewayPort)))
        return portTaken(out, fixed(kGatewayPort));
    if (!productMaster.start(fixed(kProductMasterPort)))
        return portTaken(out, fixed(kProductMasterPort));
    if (printRequests) {
        // The gateway's thread hands each line to this one, which alone
        // writes standard output: lines never interleave.
        gateway.setRequestPrinter([&app, &out](const std::string& line) {
            const QString text = QString::fromStdString(line);
            QMetaObject::invokeMethod(
                &app,
                [&out, text] {
                    out << text << "\n";
                    out.flush();
                },
                Qt::QueuedConnection);
        });
    }
    sandbox::GatewayAccount gatewayAccount;
    gatewayAccount.account = account;
    gatewayAccount.password = password;
    // An ordinary client's rights: the market's stocks as well as its
    // futures, and the order lists' bulk actions.
    const std::string entitlement = sandbox::kClientEntitlement;
    gatewayAccount.entitlement = entitlement;
    gateway.addAccount(gatewayAccount);
    // The client's trading account holds money in three currencies: the
    // per-currency account reply lists all three.
    for (const auto& [ccy, cash, rate] : {std::tuple<const char*, double, double>{"HKD", 1000000, 1},
                                          {"USD", 50000, 7.8}, {"CNY", 200000, 1.08}}) {
        sandbox::SandboxAccountFigures figures;
        figures.clientId = account;
        figures.account = account;
        figures.currency = ccy;
        figures.cashBalance = figures.bodCashBalance = figures.equity = cash;
        figures.tradeLimit = figures.bodTradeLimit = cash * 2;
        figures.exchangeRate = rate;
        gateway.addTradingAccount(figures);
    }
    // Options held near the money (three calls, two puts of the first HSI
    // month), so the option page's exposure list has rows.
    {
        const std::vector<std::string> held = market.nearMoneyOptions("HSI");
        for (size_t i = 0; i < held.size(); ++i) {
            sandbox::SandboxPosition p;
            p.clientId = p.account = account;
            p.symbol = held[i];
            p.quantity = i == 0 ? 3 : 2;
            const sandbox::QuoteFeedSymbol* option = market.find(held[i]);
            p.avgPrice = option ? option->basePrice : 0;
            gateway.setPosition(p);
        }
    }

    // Services not built yet point at ports where nothing listens.
    sandbox::CcsAddresses ccsAddresses;
    ccsAddresses.duv = hostPort(fixed(kGatewayPort));
    ccsAddresses.productMaster = productMaster.target();
    ccsAddresses.quote = hostPort(fixed(17006));
    ccsAddresses.klineFast = hostPort(fixed(17007));
    ccsAddresses.klineSlow = hostPort(fixed(17008));
    ccsAddresses.klineRealTime = hostPort(fixed(17009));
    ccsAddresses.klineFile = hostPort(fixed(17003));
    ccsAddresses.hisTicker = hostPort(fixed(17004));
    sandbox::CcsAccount ccsAccount;
    ccsAccount.account = account;
    ccsAccount.password = password;
    ccsAccount.entitlement = entitlement;
    customerCenter.addAccount(ccsAccount);
    customerCenter.setAddresses(ccsAddresses);
    sandbox::linkPeers(gateway, customerCenter);
    sandbox::addScriptedUsers(gateway, customerCenter, account, password);
    // Stored configurations: the account's own in the current layout;
    // "<account>-old" holds one in the older layout (sections under their
    // ids), "<account>-new" none, so its watch groups come from the hot symbols.
    for (const std::string& other : {account + "-old", account + "-new"}) {
        sandbox::GatewayAccount g = gatewayAccount;
        g.account = other;
        gateway.addAccount(g);
        sandbox::CcsAccount c = ccsAccount;
        c.account = other;
        customerCenter.addAccount(c);
    }
    const auto watchGroup = [](const char* symbol) {
        return QJsonArray{QJsonObject{{"watchGroupType", 1}, {"market", "all"}, {"groupName", "ALL"}, {"groupId", 0},
                                      {"watchList", QJsonArray{QJsonObject{{"symbol", symbol}, {"market", "HKFE"},
                                                                           {"chiName", ""}, {"gbName", ""},
                                                                           {"engName", ""}, {"shortName", ""},
                                                                           {"expiryDate", ""}}}}}};
    };
    // The account's own: the quote pages' watch lists (three groups), with a
    // 9-group user and a user without "Quot" (WatchListUsers.h).
    {
        const std::vector<std::string> usContracts = market.symbolsOf("CME", 2);
        const QString usSymbol = usContracts.empty() ? QStringLiteral("ESmain")
                                                     : QString::fromStdString(usContracts.front());
        sandbox::addWatchListUsers(gateway, customerCenter, gatewayAccount, ccsAccount, usSymbol);
    }
    // "<account>-hostile": workspace templates with hostile geometry and
    // 100 views (WorkspaceUsers.h).
    sandbox::addWorkspaceUsers(gateway, customerCenter, gatewayAccount, ccsAccount);
    customerCenter.setStoredConfig(account + "-old", QJsonObject{{"UpdateTime", "2024-06-01 09:30:00"},
                                                                 {"1", QJsonObject{{"symbolHistory", "MHImain"}}},
                                                                 {"9", watchGroup("MHImain")}});
    // "<account>-dormant": a dormant account with two sub-accounts, told of
    // its restrictions after login. "<account>-watch": a watch list holding
    // a contract that expired, offered for deletion once after start.
    {
        sandbox::GatewayAccount g = gatewayAccount;
        sandbox::CcsAccount c = ccsAccount;
        g.account = c.account = account + "-dormant";
        c.isDormancy = "Y";
        c.accountList = "ACC9,ACC1";
        gateway.addAccount(g);
        customerCenter.addAccount(c);
        g.account = c.account = account + "-watch";
        c.isDormancy = "N";
        c.accountList.clear();
        gateway.addAccount(g);
        customerCenter.addAccount(c);
        const QJsonObject expired{{"symbol", "HSIH4"}, {"market", "HKFE"}, {"chiName", ""}, {"gbName", ""},
                                  {"engName", "Hang Seng Index Futures Mar 2024"}, {"shortName", "HSIH4"},
                                  {"expiryDate", "2024-03-27"}};
        QJsonArray groups = watchGroup("HSImain");
        QJsonObject all = groups.at(0).toObject();
        QJsonArray list = all.value("watchList").toArray();
        list.append(expired);
        all.insert("watchList", list);
        groups.replace(0, all);
        customerCenter.setStoredConfig(account + "-watch", QJsonObject{{"UpdateTime", "2025-01-02 09:30:00"},
                                                                      {"version", "1.0.0"},
                                                                      {"WatchLis", groups}});
    }
    // Quote-change answers: the real-time set (mode 0) and the delayed set
    // (mode 1) kDelayedSetShift ports above it.
    const auto marketDataSet = [](int mode) {
        const int shift = mode == 1 ? kDelayedSetShift : 0;
        sandbox::CcsQuoteChange set;
        set.mode = mode;
        set.quote = hostPort(fixed(17006 + shift));
        set.klineFast = hostPort(fixed(17007 + shift));
        set.klineSub = hostPort(fixed(17009 + shift));
        set.hisTicker = hostPort(fixed(17004 + shift));
        return set;
    };
    customerCenter.setQuoteChangeFor(0, marketDataSet(0));
    customerCenter.setQuoteChangeFor(1, marketDataSet(1));

    sandbox::LbAddresses lbAddresses;
    lbAddresses.duv = ccsAddresses.duv;
    lbAddresses.quote = ccsAddresses.quote;
    lbAddresses.klineFast = ccsAddresses.klineFast;
    lbAddresses.klineSlow = ccsAddresses.klineSlow;
    lbAddresses.klineRealtime = ccsAddresses.klineRealTime;
    lbAddresses.productMaster = ccsAddresses.productMaster;
    loadBalancer.setAddresses(lbAddresses);

    // Three notices in the three languages, titles long enough to scroll in
    // the status bar: one with a link in "[text](address)" form (its address
    // holds "%2F"), one with markup in its title and hostile addresses.
    std::vector<sandbox::NoticeItem> notices(3);
    notices[0].planCode = "sandbox-1";
    notices[0].cnTitle = "关于香港期货交易所节假日交易时间安排及小型恒生指数期货合约保证金调整的通知";
    notices[0].tcTitle = "關於香港期貨交易所節假日交易時間安排及小型恒生指數期貨合約保證金調整的通知";
    notices[0].enTitle = "Notice on the holiday trading hours of the Hong Kong Futures Exchange and the margin of "
                         "Mini-Hang Seng Index Futures";
    notices[0].cnContent = "节假日期间交易时间有所调整，详情请阅读[交易时间安排](https://127.0.0.1/notice?path=a%2Fb)。";
    notices[0].tcContent = "節假日期間交易時間有所調整，詳情請閱讀[交易時間安排](https://127.0.0.1/notice?path=a%2Fb)。";
    notices[0].enContent = "Trading hours change over the holidays; read the [trading hours]"
                           "(https://127.0.0.1/notice?path=a%2Fb) for details.";
    notices[1].planCode = "sandbox-2";
    notices[1].cnTitle = "<b>系统维护</b><script>alert(1)</script> 周六凌晨行情及交易服务暂停两小时，请提前做好安排";
    notices[1].tcTitle = "<b>系統維護</b><script>alert(1)</script> 週六凌晨行情及交易服務暫停兩小時，請提前做好安排";
    notices[1].enTitle = "<b>System maintenance</b><script>alert(1)</script>: quotes and trading pause for two "
                         "hours early on Saturday morning";
    const std::string hostile = " [one](javascript:alert(1)) [two](file:///etc/passwd) "
                                "[three](https://a\" onclick=\"x) <img src=x onerror=alert(1)>";
    notices[1].cnContent = "维护期间请勿下单。" + hostile;
    notices[1].tcContent = "維護期間請勿下單。" + hostile;
    notices[1].enContent = "Do not place orders during the maintenance." + hostile;
    notices[2].planCode = "sandbox-3";
    notices[2].cnTitle = "沙盒环境：您已连接到本地模拟服务，所有行情与成交均为模拟数据，仅供测试使用";
    notices[2].tcTitle = "沙盒環境：您已連接到本地模擬服務，所有行情與成交均為模擬數據，僅供測試使用";
    notices[2].enTitle = "Sandbox: you are connected to the local stand-in services; every quote and trade is "
                         "simulated and for testing only";
    notices[2].cnContent = "[text] (https://127.0.0.1) ](https://127.0.0.1)[ 方括号与圆括号不成链接。";
    notices[2].tcContent = "[text] (https://127.0.0.1) ](https://127.0.0.1)[ 方括號與圓括號不成鏈接。";
    notices[2].enContent = "[text] (https://127.0.0.1) ](https://127.0.0.1)[ brackets that make no link.";
    // What a user sees: the same notices without the markup, the hostile
    // links and the broken brackets, which "hostile-notices" puts back.
    std::vector<sandbox::NoticeItem> plainNotices = notices;
    plainNotices[1].cnTitle = "系统维护：周六凌晨行情及交易服务暂停两小时，请提前做好安排";
    plainNotices[1].tcTitle = "系統維護：週六凌晨行情及交易服務暫停兩小時，請提前做好安排";
    plainNotices[1].enTitle = "System maintenance: quotes and trading pause for two hours early on Saturday morning";
    plainNotices[1].cnContent = "维护期间请勿下单。";
    plainNotices[1].tcContent = "維護期間請勿下單。";
    plainNotices[1].enContent = "Do not place orders during the maintenance.";
    plainNotices[2].cnContent = "所有行情与成交均为模拟数据。";
    plainNotices[2].tcContent = "所有行情與成交均為模擬數據。";
    plainNotices[2].enContent = "Every quote and trade here is simulated.";
    notice.setNotices(plainNotices);

    if (!customerCenter.start(fixed(kCustomerCenterPort), quint16(fixed(kCustomerCenterHttpPort)))) {
        // Which of the two: the one no longer free.
        const bool tcpRunning = customerCenter.port() != 0;
        return portTaken(out, tcpRunning ? fixed(kCustomerCenterHttpPort) : fixed(kCustomerCenterPort));
    }
    if (!loadBalancer.start(fixed(kLoadBalancerPort)))
        return portTaken(out, fixed(kLoadBalancerPort));
    if (!notice.start(quint16(fixed(kNoticePort))))
        return portTaken(out, fixed(kNoticePort));

    // The deployment replaces both keys; these sign and serve the sandbox only.
    const auto readFile = [](const char* path) {
        QFile file(QString::fromUtf8(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    sandbox::UpgradePeer upgradeService(readFile(SANDBOX_UPGRADE_KEY), readFile(SANDBOX_UPGRADE_PUBLIC_KEY));
    const QString packageName = QStringLiteral("terminal-sandbox-setup.sh");
    const QString marker = QDir::tempPath() + QStringLiteral("/terminal-sandbox-upgrade.marker");
    if (!upgradeService.start(quint16(fixed(kUpgradePort))))
        return portTaken(out, fixed(kUpgradePort));
    upgradeService.addPackage(packageName, sandbox::UpgradePeer::markerScript(marker),
                              sandbox::UpgradePeer::Signing::Signed);
    QTemporaryDir sftpRoot;
    QDir(sftpRoot.path()).mkdir(QStringLiteral("upload"));
    sandbox::SftpPeer::Options sftpOptions;
    sftpOptions.root = sftpRoot.path();
    sftpOptions.user = QStringLiteral("terminal");
    sftpOptions.password = QStringLiteral("change-me");
    sftpOptions.hostKeyFile = QStringLiteral(SANDBOX_SFTP_HOST_KEY);
    sandbox::SftpPeer sftpService(sftpOptions);
    if (!sftpService.start(quint16(fixed(kSftpPort))))
        return portTaken(out, fixed(kSftpPort));

    // History ticks from a generated book per symbol; live ticks as a slow
    // random walk of every subscribed symbol.
    sandbox::SandboxHistoryTicker historyTicker;
    sandbox::SandboxTickPublisher tickPublisher;
    historyTicker.setGenerateBooks(true);
    historyTicker.setBasePrices(market.basePrices());
    historyTicker.setMarketPath(path);
    tickPublisher.setMarketPath(path);
    tickPublisher.setWalkInterval(kTickWalkMs);
    tickPublisher.setBasePrices(market.basePrices());
    // One market per symbol: the live walk goes on from the history book's
    // last tick, its ticks join the book, and the gateway prices positions
    // and unpriced orders at it.
    tickPublisher.setWalkLink(
        [&historyTicker](const std::string& symbol, sandbox::SandboxTick& last) {
            return historyTicker.lastTick(symbol, last);
        },
        [&historyTicker, &gateway](const std::string& symbol, const sandbox::SandboxTick& tick) {
            historyTicker.appendTick(symbol, tick);
            gateway.setMarketPrice(symbol, tick.price);
        });
    if (!historyTicker.start(fixed(kHistoryTickerPort)))
        return portTaken(out, fixed(kHistoryTickerPort));
    if (!tickPublisher.start(fixed(kRealTimePort)))
        return portTaken(out, fixed(kRealTimePort));
    // The quote feed: an image on every subscription, then updates each second.
    sandbox::SandboxQuoteFeed quoteFeed;
    quoteFeed.setUpdateInterval(std::chrono::milliseconds(1000));
    quoteFeed.setSymbols(feedSymbols);
    quoteFeed.setMarketPath(path);
    if (!quoteFeed.start(fixed(17006)))
        return portTaken(out, fixed(17006));
    out << "sandbox: quote feed 127.0.0.1:" << fixed(17006) << "\n";

    // The k-line services: today's bars (klineFast), history (klineSlow),
    // archives, version and refresh configuration (klineFile); the k-line
    // topics ride on the real-time tick publisher.
    sandbox::SandboxKlineService klineFast;
    sandbox::SandboxKlineService klineSlow;
    sandbox::SandboxKlineService klineFile;
    if (!klineFast.start(fixed(17007)))
        return portTaken(out, fixed(17007));
    if (!klineSlow.start(fixed(17008)))
        return portTaken(out, fixed(17008));
    if (!klineFile.start(fixed(17003)))
        return portTaken(out, fixed(17003));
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
    for (sandbox::SandboxKlineService* service : {&klineFast, &klineSlow, &klineFile}) {
        service->setBasePrices(market.basePrices());
        service->setMarketPath(path);
    }
    sandbox::SandboxKlineRealtime klineRealtime(tickPublisher);
    klineRealtime.setBasePrices(market.basePrices());
    klineRealtime.setMarketPath(path);
    klineRealtime.setHeartbeatInterval(5000);
    klineRealtime.setBarsOnSubscription(true);
    out << "sandbox: k-lines fast 127.0.0.1:" << fixed(17007) << ", slow 127.0.0.1:" << fixed(17008)
        << ", files 127.0.0.1:" << fixed(17003) << ", real-time on " << fixed(kRealTimePort) << "\n";

    out << "sandbox: history ticks 127.0.0.1:" << fixed(kHistoryTickerPort) << ", real-time ticks 127.0.0.1:"
        << fixed(kRealTimePort) << "\n";

    // The delayed-mode market-data set, kDelayedSetShift above the real-time one.
    sandbox::SandboxQuoteFeed delayedQuoteFeed;
    sandbox::SandboxKlineService delayedKlineFast;
    sandbox::SandboxTickPublisher delayedTickPublisher;
    sandbox::SandboxHistoryTicker delayedHistoryTicker;
    delayedQuoteFeed.setUpdateInterval(std::chrono::milliseconds(1000));
    delayedTickPublisher.setWalkInterval(kTickWalkMs);
    delayedHistoryTicker.setGenerateBooks(true);
    delayedQuoteFeed.setSymbols(feedSymbols);
    delayedQuoteFeed.setMarketPath(path);
    delayedTickPublisher.setMarketPath(path);
    delayedHistoryTicker.setMarketPath(path);
    delayedKlineFast.setMarketPath(path);
    delayedTickPublisher.setBasePrices(market.basePrices());
    delayedHistoryTicker.setBasePrices(market.basePrices());
    delayedKlineFast.setBasePrices(market.basePrices());
    delayedTickPublisher.setWalkLink(
        [&delayedHistoryTicker](const std::string& symbol, sandbox::SandboxTick& last) {
            return delayedHistoryTicker.lastTick(symbol, last);
        },
        [&delayedHistoryTicker](const std::string& symbol, const sandbox::SandboxTick& tick) {
            delayedHistoryTicker.appendTick(symbol, tick);
        });
    if (!delayedQuoteFeed.start(fixed(17006 + kDelayedSetShift)))
        return portTaken(out, fixed(17006 + kDelayedSetShift));
    if (!delayedKlineFast.start(fixed(17007 + kDelayedSetShift)))
        return portTaken(out, fixed(17007 + kDelayedSetShift));
    if (!delayedTickPublisher.start(fixed(kRealTimePort + kDelayedSetShift)))
        return portTaken(out, fixed(kRealTimePort + kDelayedSetShift));
    if (!delayedHistoryTicker.start(fixed(kHistoryTickerPort + kDelayedSetShift)))
        return portTaken(out, fixed(kHistoryTickerPort + kDelayedSetShift));
    out << "sandbox: delayed set: quote feed 127.0.0.1:" << fixed(17006 + kDelayedSetShift) << ", k-lines fast "
        << fixed(17007 + kDelayedSetShift) << ", real-time " << fixed(kRealTimePort + kDelayedSetShift)
        << ", history ticks " << fixed(kHistoryTickerPort + kDelayedSetShift) << "\n";

    // "push-quote-change <mode>" on standard input: the set of that mode,
    // pushed unasked on the customer centre's newest connection.
    QSocketNotifier stdinNotifier(0, QSocketNotifier::Read);
    QByteArray stdinLine;
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) {
            stdinNotifier.setEnabled(false);  // closed: nothing more to read
            return;
        }
        stdinLine.append(buffer, int(n));
        int end;
        while ((end = stdinLine.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = stdinLine.left(end).trimmed().split(' ');
            stdinLine.remove(0, end + 1);
            if (words.size() == 2 && words.at(0) == "push-quote-change" && (words.at(1) == "0" || words.at(1) == "1")) {
                const int mode = words.at(1).toInt();
                const bool pushed = customerCenter.pushQuoteChange(marketDataSet(mode));
                out << "sandbox: quote change " << mode << (pushed ? " pushed" : " not pushed (no connection)") << "\n";
            } else if (words.size() == 2 && words.at(0) == "upgrade-offer" && words.at(1).size() == 1 &&
                       words.at(1).at(0) >= '0' && words.at(1).at(0) <= '3') {
                const int kind = words.at(1).toInt();
                upgradeService.setOffer(kind, QStringLiteral("9.9.9"), upgradeService.packageUrl(packageName));
                out << "sandbox: upgrade offer " << kind << "\n";
            } else if (words.size() == 2 && words.at(0) == "restart-ticks") {
                // Two live ticks out of order, then the symbol's ticks numbered from 1.
                tickPublisher.scriptOutOfOrderAndRestart(words.at(1).toStdString());
                out << "sandbox: ticks of " << words.at(1) << " start over on the next tick\n";
            } else if (words.size() >= 2 && words.size() <= 3 && words.at(0) == "drop" && words.at(1) == "feed") {
                // The quote feed closes every connection; with a number of
                // seconds it also refuses new ones that long (a feed down).
                const int seconds = words.size() == 3 ? qBound(0, words.at(2).toInt(), 600) : 0;
                if (seconds > 0)
                    quoteFeed.refuseFor(std::chrono::seconds(seconds));
                quoteFeed.dropConnections();
                out << "sandbox: quote feed connections dropped";
                if (seconds > 0)
                    out << ", refused for " << seconds << " s";
                out << "\n";
            } else if (words.size() == 3 && words.at(0) == "zero-level") {
                // A bid level at price 0 with its volume, as an auction order
                // shows (level 1 to 10; 0 takes it away).
                bool ok = false;
                const int level = words.at(2).toInt(&ok);
                const std::string symbol = words.at(1).toStdString();
                auto it = std::find_if(feedSymbols.begin(), feedSymbols.end(),
                                       [&](const sandbox::QuoteFeedSymbol& f) { return f.symbol == symbol; });
                if (!ok || level < 0 || level > 10 || it == feedSymbols.end()) {
                    out << "sandbox: usage: zero-level <symbol> <0-10>\n";
                } else {
                    it->zeroPriceLevel = level;
                    quoteFeed.setSymbols(feedSymbols);
                    delayedQuoteFeed.setSymbols(feedSymbols);
                    out << "sandbox: zero level of " << words.at(1) << " " << level << "\n";
                }
            } else if (words.size() == 1 && words.at(0) == "hostile-notices") {
                notice.setNotices(notices);
                out << "sandbox: hostile notices\n";
            } else if (words.size() == 2 && words.at(0) == "watch-lists") {
                // What the account's last upload (or its start) holds.
                const std::string id = words.at(1).toStdString();
                out << "sandbox: watch lists of " << words.at(1) << ": "
                    << sandbox::watchListSummary(customerCenter.storedConfig(id)) << "\n";
            } else if (sandbox::runSessionCommand(words, gateway, customerCenter, out)) {
            } else if (sandbox::runBookCommand(words, gateway, out)) {
            } else if (!words.isEmpty() && !words.at(0).isEmpty()) {
                out << "sandbox: unknown command\n";
            }
            out.flush();
        }
    });

    out << "sandbox: load balancer 127.0.0.1:" << fixed(kLoadBalancerPort) << ", customer centre 127.0.0.1:"
        << fixed(kCustomerCenterPort) << " (HTTP " << fixed(kCustomerCenterHttpPort) << "), notices " << notice.url()
        << ", gateway 127.0.0.1:" << fixed(kGatewayPort) << ", product master " << productMaster.target().c_str()
        << ", upgrade " << upgradeService.checkUrl() << ", SFTP 127.0.0.1:" << sftpService.port() << " ("
        << sftpService.hostKeySha256() << ", folder " << sftpRoot.path() << ")"
        << "\nsandbox: account " << account.c_str() << "\n";
    // Working orders fill and positions and funds are marked as the market
    // moves, once a second.
    QTimer marketTimer;
    QObject::connect(&marketTimer, &QTimer::timeout, [&gateway] { gateway.matchWorkingOrders(); });
    marketTimer.start(1000);

    out << "sandbox: ready\n";
    out.flush();

    const int code = app.exec();
    delayedHistoryTicker.stop();
    delayedTickPublisher.stop();
    delayedKlineFast.stop();
    delayedQuoteFeed.stop();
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
