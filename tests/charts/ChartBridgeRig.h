#pragma once
// A chart bridge that only records (it never serves; the test publishes its
// ports and token), a session manager that makes such bridges, a page folder
// with tiny pages of our own, and trade data of the kinds of security the
// marks are priced for. Shared by the chart view's and the chart-trade
// widget's tests.
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "MarketRecords.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"

namespace chartstest {

class RecordingBridge : public TVCommunicate
{
    Q_OBJECT
public:
    RecordingBridge() = default;
    void startUp() override {}
    bool shutDown(int) override { return true; }
    // Publishes ports and token as a started server does, then "serving".
    void serve(int httpPort, int webSocketPort, const QString& token);
    // A message of a page, as the server hands it on.
    void fromPage(const QJsonObject& message) { emit viewMessageSignal(message); }
};

market_quote::TradeDataItem item(const QString& symbol, const QString& ladder = QStringLiteral("100000,1"));
// Quoted in 32nds: whole part, apostrophe, thirds of a thousandth.
market_quote::TradeDataItem fractionItem(const QString& symbol);

QJsonObject message(const QString& viewId, const QString& function, QJsonObject fields = {});

// A session manager whose chart bridges record, a page folder holding tiny
// simpleCharts.html and index.html, and the current bridge serving on fixed
// ports.
class BridgeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the bridge; the new one serves when httpPort is not 0.
    RecordingBridge* swapBridge(int httpPort, int webSocketPort, const QString& token);
    // A message of the page of viewId on the current bridge.
    void sendAs(const QString& viewId, const QString& function, QJsonObject fields = {});

    QTemporaryDir pages;
    std::unique_ptr<CSessionManagement> sessions;
    QList<QPointer<RecordingBridge>> made;
    RecordingBridge* bridge = nullptr;
};

} // namespace chartstest
