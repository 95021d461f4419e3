#pragma once
// The filter strip of the futures page: one filter panel per region, only
// the shown region's panel visible. Asks the data side for the stored
// filter map once built; the map ticks the panels and names the region to
// show.
#include <QJsonObject>
#include <QWidget>

#include "RegionQuoteCondit.h"

class QVBoxLayout;
class UiMarketDataManage;

class CQuoteCondit : public QWidget
{
    Q_OBJECT
public:
    explicit CQuoteCondit(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CQuoteCondit() override;

    void setRegionId(int regionId);
    // Before the filter map has arrived the panels hold nothing of the
    // user's: the filters stored last ("RegionId" and the regions) are
    // written back as they are, so a save then loses none of them.
    void getViewParam(QJsonObject& json) const;
    bool hasFilterMap() const { return m_hasFilterMap; }

    int currentRegionId() const { return m_regionId; }
    CRegionQuoteCondit* shownPanel() const { return m_shown; }
    // The panel of a region 0..3; null for any other.
    CRegionQuoteCondit* panel(int regionId) const;

signals:
    void updataRegionIdSignal(ProducMaster::ERegionId region);
    void ConditDataSignals(quotModel::FilterStruct filterOption);

public slots:
    void updateQuotFilterData(QuoteFilterMap filterData);

private:
    void switchTo(int regionId);

    QVBoxLayout* m_viewLayout = nullptr;
    int m_regionId = -1;
    bool m_hasFilterMap = false;
    CHKQuoteCondit* m_hk = nullptr;
    CUSQuoteCondit* m_us = nullptr;
    CSGXQuoteCondit* m_sg = nullptr;
    CCNQuoteCondit* m_cn = nullptr;
    CRegionQuoteCondit* m_shown = nullptr;
};
