#pragma once
// Pieces of the chart views' tests: a chart bridge that only records (it
// never serves; the test publishes its ports and token), a session manager
// that makes such bridges, a page folder with a tiny page of our own, and
// trade data of the kinds of security the marks are priced for.
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "MarketRecords.h"
#include "SessionManagement.h"
#include "TVCommunicate.h"

class ChartsView;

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

// A session manager whose chart bridges record, a page folder holding a
// tiny simpleCharts.html, and the current bridge serving on fixed ports.
class ChartsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the bridge; the new one serves when httpPort is not 0.
    RecordingBridge* swapBridge(int httpPort, int webSocketPort, const QString& token);
    std::unique_ptr<ChartsView> makeView();
    // A view whose page reported ready and confirmed the symbol's data.
    std::unique_ptr<ChartsView> readyView(const market_quote::TradeDataItem& data);
    void send(ChartsView& view, const QString& function, QJsonObject fields = {});

    QTemporaryDir pages;
    std::unique_ptr<CSessionManagement> sessions;
    QList<QPointer<RecordingBridge>> made;
    RecordingBridge* bridge = nullptr;
};

} // namespace chartstest
