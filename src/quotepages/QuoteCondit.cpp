/*
 * Builds one filter panel per region, shows one of them at a time and forwards each panel's filter
 * signal as its own. The constructor asks the data side for the filter map; updateQuotFilterData
 * hands that map to the four panels, switches to the region it names and reports the region. Until
 * the map arrives getViewParam writes back the stored filters, and from then on what the panels
 * hold.
 */
#include "QuoteCondit.h"

#include <QVBoxLayout>

#include "ExchangeRules.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "QuotePagesCommon.h"
#include "UiMarketDataManage.h"

CQuoteCondit::CQuoteCondit(QWidget* parent, UiMarketDataManage* manager) : QWidget(parent)
{
    setObjectName(QStringLiteral("CQuoteCondit"));
    resize(799, 134);
    setMinimumSize(0, 0);
    setMaximumSize(16777215, 149);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_viewLayout = new QVBoxLayout;
    m_viewLayout->setObjectName(QStringLiteral("viewverticalLayout"));
    m_viewLayout->setSpacing(0);
    // setContentsMargins takes all four sides, so the three that stay as they are get read first.
    const QMargins defaults = m_viewLayout->contentsMargins();
    m_viewLayout->setContentsMargins(10, defaults.top(), defaults.right(), defaults.bottom());
    outer->addLayout(m_viewLayout);
    setWindowTitle(tr("Form"));

    LOG_INFO("ui", QStringLiteral("[CQuoteCondit] Init CQuoteCondit"));

    // Built without a parent: a panel gets one when switchTo first adds it to the layout, so the
    // destructor also has to delete those that were never shown.
    m_sg = new CSGXQuoteCondit;
    m_us = new CUSQuoteCondit;
    m_hk = new CHKQuoteCondit;
    m_cn = new CCNQuoteCondit;
    for (CRegionQuoteCondit* p : {static_cast<CRegionQuoteCondit*>(m_hk), static_cast<CRegionQuoteCondit*>(m_us),
                                  static_cast<CRegionQuoteCondit*>(m_sg), static_cast<CRegionQuoteCondit*>(m_cn)})
        connect(p, &CRegionQuoteCondit::ConditDataSignals, this, &CQuoteCondit::ConditDataSignals);

    UiMarketDataManage* bridge = quotepages::marketBridge(manager);
    connect(bridge, &UiMarketDataManage::updateQuotFilterDataSignal, this, &CQuoteCondit::updateQuotFilterData);
    // The answer comes later through the data side's thread, so the page
    // has connected to our signals by then.
    bridge->queryQuotFilter();
}

CQuoteCondit::~CQuoteCondit()
{
    LOG_INFO("ui", QStringLiteral("[CQuoteCondit] delete CQuoteCondit"));
    // The shown panel is our child by now; deleting it first takes it out
    // of our children, so nothing is deleted twice.
    delete m_hk;
    delete m_us;
    delete m_sg;
    delete m_cn;
}

CRegionQuoteCondit* CQuoteCondit::panel(int regionId) const
{
    switch (regionId) {
    case ProducMaster::HK: return m_hk;
    case ProducMaster::US: return m_us;
    case ProducMaster::SG: return m_sg;
    case ProducMaster::CN: return m_cn;
    default: return nullptr;
    }
}

// The old panel is closed and taken out of the layout but not deleted here, since panel() still
// hands it out and it can be shown again. An id without a panel is recorded all the same and
// leaves the strip empty.
void CQuoteCondit::switchTo(int regionId)
{
    if (m_shown) {
        m_shown->close();
        m_viewLayout->removeWidget(m_shown);
        m_shown = nullptr;
    }
    m_regionId = regionId;
    CRegionQuoteCondit* chosen = panel(regionId);
    if (!chosen)
        return;
    m_viewLayout->addWidget(chosen);
    chosen->show();
    m_shown = chosen;
}

void CQuoteCondit::setRegionId(int regionId)
{
    // m_regionId starts at -1, so the first call with a region from 0 to 3 gets through.
    if (regionId == m_regionId)
        return;
    switchTo(regionId);
}

void CQuoteCondit::updateQuotFilterData(QuoteFilterMap filterData)
{
    if (filterData.isEmpty()) {
        // The data side always sends every region; an empty map changes
        // nothing here.
        LOG_WARN("ui", QStringLiteral("[CQuoteCondit] empty filter map ignored"));
        return;
    }
    m_hasFilterMap = true;
    m_hk->setFilterData(filterData);
    m_us->setFilterData(filterData);
    m_sg->setFilterData(filterData);
    m_cn->setFilterData(filterData);
    // Reads the first entry, which is why an empty map has to return above. The region is reported
    // below even if it didn't change.
    const int region = filterData.first().selectedRegion;
    if (region != m_regionId)
        switchTo(region);
    emit updataRegionIdSignal(static_cast<ProducMaster::ERegionId>(region));
}

void CQuoteCondit::getViewParam(QJsonObject& json) const
{
    if (!m_hasFilterMap) {
        const QJsonObject stored = CLoginDataManager::instance()->getQuotConfig();
        for (int region : {ProducMaster::HK, ProducMaster::US, ProducMaster::SG, ProducMaster::CN}) {
            const QString code = panel(region)->regionCode();
            // A region missing from the stored configuration stays missing; no empty entry is made
            // for it.
            if (stored.contains(code))
                json.insert(code, stored.value(code));
        }
        if (stored.contains(QStringLiteral("RegionId")))
            json.insert(QStringLiteral("RegionId"), stored.value(QStringLiteral("RegionId")));
        return;
    }
    m_hk->getViewParam(json);
    m_us->getViewParam(json);
    m_sg->getViewParam(json);
    m_cn->getViewParam(json);
    json.insert(QStringLiteral("RegionId"), getRegionCode(m_regionId));
}
