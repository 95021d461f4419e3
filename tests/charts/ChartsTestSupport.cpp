/*
 * Builds chart views for the tests, plays their web page by handing messages to the bridge under a
 * view's own id, and pins the time zone around the whole run.
 */
#include "ChartsTestSupport.h"

#include <memory>

#include "ChartsView.h"
#include "TimeZoneScope.h"

namespace chartstest {

void ChartsFixture::TearDown()
{
    BridgeFixture::TearDown();
    // The date source is static, so one injected by a test would otherwise stay for the tests
    // after it.
    ChartsView::setDateSource({});
}

std::unique_ptr<ChartsView> ChartsFixture::makeView()
{
    return std::make_unique<ChartsView>(nullptr, sessions.get());
}

std::unique_ptr<ChartsView> ChartsFixture::readyView(const market_quote::TradeDataItem& data)
{
    auto view = makeView();
    view->setViewParam(QJsonObject{{QStringLiteral("symbol"), data.symbol}});
    view->updateTradeData(QString(), data);
    // Symbol and data are already set, so this message sends the symbol that the next one
    // confirms.
    send(*view, QStringLiteral("onChartReady"));
    send(*view, QStringLiteral("onSymbolReady"), {{QStringLiteral("symbol"), data.symbol}});
    return view;
}

void ChartsFixture::send(ChartsView& view, const QString& function, QJsonObject fields)
{
    sendAs(view.chartViewId(), function, std::move(fields));
}

} // namespace chartstest

namespace {

// Times in these tests are Hong Kong wall-clock times, whatever the machine's
// zone; the zone found is put back at the end.
class PinnedZone : public ::testing::Environment
{
public:
    void SetUp() override { m_zone = std::make_unique<testsupport::TimeZoneScope>("Asia/Hong_Kong"); }
    void TearDown() override { m_zone.reset(); }

private:
    std::unique_ptr<testsupport::TimeZoneScope> m_zone;
};

// GoogleTest owns and deletes the environment.
const auto* const g_zone = ::testing::AddGlobalTestEnvironment(new PinnedZone);

} // namespace
