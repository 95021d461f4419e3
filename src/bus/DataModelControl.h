#pragma once
// The eight bus channels between the views' side and the quote models.
#include "InnerMessage.h"

#include <QMap>

enum DataModelChannel {
    FuzzyMatchChannel = 0,
    QuotListChannel = 1,
    WatchListChannel = 2,
    QuotationChannel = 3,
    QuoteStatusChannel = 4,
    OptionQuoteChannel = 5,
    SecuritiesChannel = 6,
    OrderDepthChannel = 7,
};

// One channel object; it carries no state, so emitting on it from several
// threads at once is safe.
class CDataModelControl : public CInnerMessage
{
public:
    using Registry = QMap<int, CDataModelControl*>;

    ~CDataModelControl() override;

    // The process-wide registry. The first call builds it with all eight
    // channels (ids 0 to 7, ascending); it is never changed afterwards and
    // never destroyed, so threads read it without a lock.
    static const Registry& channelMap();

    // The channel under channelId, or null for an id outside 0 to 7. Never
    // inserts: an inserting look-up would write the map that other threads
    // are reading.
    static CDataModelControl* getChannel(const Registry& registry, int channelId);

private:
    CDataModelControl() = default;
};
