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

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(ky_quote::QuoteViewId, ky_quote_QuoteViewId)
