/*
 * Builds the fake chart server side of the chart tests. Set-up writes placeholder pages, installs
 * a factory that notes each bridge it makes, and builds a session manager on it; after that a test
 * swaps bridges, publishes their ports and injects page messages without a server running.
 */
#include "ChartBridgeRig.h"

#include <QFile>

#include "BaseConfig.h"
#include "ChartPage.h"

namespace chartstest {

// Publishes before emitting, so a slot run directly by the signal already finds these ports and
// this token in BaseConfig.
void RecordingBridge::serve(int httpPort, int webSocketPort, const QString& token)
{
    BaseConfig::ChartServerAccess access;
    access.generation = generation();
    access.httpPort = httpPort;
    access.webSocketPort = webSocketPort;
    access.token = token;
    BaseConfig::instance()->publishChartServer(access);
    emit serving();
}

market_quote::TradeDataItem item(const QString& symbol, const QString& ladder)
{
    market_quote::TradeDataItem t;
    t.symbol = symbol;
    t.securityInfo.symbol = symbol;
    t.securityInfo.exchange = QStringLiteral("HKFE");
    t.securityInfo.prod_type = 2;
    t.securityInfo.eng_name = symbol + QStringLiteral(" name");
    t.spreadTable.parse(ladder, 1e-9, -1);
    return t;
}

market_quote::TradeDataItem fractionItem(const QString& symbol)
{
    // The tick 0.03125 is 1/32, so a price moves from 110 to 110.03125 in one step.
    market_quote::TradeDataItem t = item(symbol, QStringLiteral("100000,0.03125"));
    t.securityInfo.exchange = QStringLiteral("CBOT");
    t.securityInfo.is_converted_score = true;
    t.securityInfo.price_multiplier = 3.125;
    t.securityInfo.price_decimal = 3;
    return t;
}

QJsonObject message(const QString& viewId, const QString& function, QJsonObject fields)
{
    // insert replaces an existing key, so these arguments win over a "function" or "viewId"
    // already in fields.
    fields.insert(QStringLiteral("function"), function);
    fields.insert(QStringLiteral("viewId"), viewId);
    return fields;
}

void BridgeFixture::SetUp()
{
    ASSERT_TRUE(pages.isValid());
    for (const char* name : {ChartPage::kSimplePage, ChartPage::kTradePage}) {
        QFile page(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                   "<body data-view-id=\"WINDOW_VIEW_ID\" data-lang=\"WINDOW_VIEW_LANGUAGE\" "
                   "data-http-port=\"HTTP_PORT\" data-ws-port=\"WEBSOCKET_PORT\">\xe5\x9c\x96</body></html>");
    }
    ChartPage::setPageDirectory(pages.path());
    // Set before the manager is built, so no bridge it makes can miss the list.
    CSessionManagement::setChartBridgeFactory([this] {
        auto* b = new RecordingBridge();
        made << b;
        return b;
    });
    CSessionManagement::Options options;
    options.useConfig = false;
    sessions = std::make_unique<CSessionManagement>(options);
    bridge = swapBridge(41001, 41002, QStringLiteral("00aa11bb"));
}

void BridgeFixture::TearDown()
{
    sessions.reset();
    // The manager leaves retired bridges to their own (never started) thread.
    for (const QPointer<RecordingBridge>& b : made)
        delete b.data();
    // The factory captures this fixture, so it must not outlive it.
    CSessionManagement::setChartBridgeFactory(nullptr);
    ChartPage::setPageDirectory(QString());
}

RecordingBridge* BridgeFixture::swapBridge(int httpPort, int webSocketPort, const QString& token)
{
    sessions->replaceChartBridge();
    RecordingBridge* b = made.last();
    // Port 0 leaves the new bridge silent: nothing is published and serving is not emitted.
    if (httpPort != 0)
        b->serve(httpPort, webSocketPort, token);
    return b;
}

void BridgeFixture::sendAs(const QString& viewId, const QString& function, QJsonObject fields)
{
    // Uses the newest bridge, not the bridge member, which a later swapBridge call does not update
    // by itself.
    made.last()->fromPage(message(viewId, function, std::move(fields)));
}

} // namespace chartstest
