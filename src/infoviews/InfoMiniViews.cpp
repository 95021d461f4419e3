/*
 * Fills the view-creator registry with one factory per view type, keyed by the class's own
 * kViewType. The workspace can then create a view from its number. No view is built here; a
 * constructor runs only when a factory is called.
 */
#include "InfoMiniViews.h"

#include "HistoryOrderView.h"
#include "MiniAccountView.h"
#include "MiniClockView.h"
#include "MiniOpenClosePositionView.h"
#include "MiniPositionView.h"
#include "MiniOrderDepthView.h"
#include "MiniQuotView.h"
#include "MiniOptionalView.h"
#include "MiniQuotOptionView.h"
#include "MiniViewCreators.h"
#include "OrderView.h"

namespace infoviews {

// A new view class needs an entry here, and its kViewType must not repeat another's, since the
// number is the key.
void registerMiniViews()
{
    // The written return type makes the lambda return the base pointer; left out, it would be the
    // derived class's.
    CMiniViewCreators::registerView(MiniClockView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniClockView(parent); });
    CMiniViewCreators::registerView(COrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new COrderView(parent); });
    CMiniViewCreators::registerView(MiniAccountView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniAccountView(parent); });
    CMiniViewCreators::registerView(MiniPositionView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniPositionView(parent); });
    CMiniViewCreators::registerView(
        MiniOpenClosePositionView::kViewType,
        [](QWidget* parent) -> MiniCustomView* { return new MiniOpenClosePositionView(parent); });
    CMiniViewCreators::registerView(HistoryOrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new HistoryOrderView(parent); });
    // This entry alone has a second callback, which calls init with "F" on a view. Its static_cast
    // relies on being handed a view made by the first lambda of the same entry.
    CMiniViewCreators::registerView(
        miniQuotView::kViewType, [](QWidget* parent) -> MiniCustomView* { return new miniQuotView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniQuotView*>(view)->init(QStringLiteral("F")); });
    CMiniViewCreators::registerView(CMiniOrderDepthView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new CMiniOrderDepthView(parent); });
    CMiniViewCreators::registerView(MiniQuotOptionView::kViewType, [](QWidget* parent) -> MiniCustomView* {
        return new MiniQuotOptionView(parent);
    });
    CMiniViewCreators::registerView(CMiniOptionalView::kViewType, [](QWidget* parent) -> MiniCustomView* {
        return new CMiniOptionalView(parent);
    });
}

} // namespace infoviews
