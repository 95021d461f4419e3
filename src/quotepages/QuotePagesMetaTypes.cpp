#include "QuoteViewId.h"

#include "QuoteDisplayRecords.h"
#include "RegionQuoteCondit.h"

void registerQuotePagesMetaTypes()
{
    qRegisterMetaType<ky_quote::QuoteViewId>("ky_quote::QuoteViewId");
    qRegisterMetaType<ProducMaster::ERegionId>("ProducMaster::ERegionId");
    qRegisterMetaType<quotModel::FilterStruct>("quotModel::FilterStruct");
    qRegisterMetaType<QuoteFilterMap>("QMap<ProducMaster::ERegionId,quotModel::FilterStruct>");
}
