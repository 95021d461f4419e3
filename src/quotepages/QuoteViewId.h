#pragma once
// Which page or list asks the right-hand quote panel to show a symbol; the
// container remembers the last symbol per id.
#include <QMetaType>

namespace ky_quote {

enum QuoteViewId : int {
    NoneView = 0,
    WatchListView = 1,
    FuturesHkView = 2,
    FuturesUsView = 3,
    FuturesSgView = 4,
    FuturesCnView = 5,
    FuturesUkView = 6,
    StockHkView = 7,
    StockUsView = 8,
    OptionView = 9,
};

// A region of the futures page.
inline bool isFuturesView(QuoteViewId id)
{
    return id >= FuturesHkView && id <= FuturesUkView;
}

} // namespace ky_quote

QT_DECL_METATYPE_EXTERN_TAGGED(ky_quote::QuoteViewId, ky_quote_QuoteViewId, )

// Registers the quote pages' queued types (the view id, the region id, the
// filter record and the filter map). Safe to call more than once.
void registerQuotePagesMetaTypes();
