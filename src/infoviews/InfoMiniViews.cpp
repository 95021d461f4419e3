#include "InfoMiniViews.h"

#include "MiniClockView.h"
#include "MiniOptionalView.h"
#include "MiniQuotOptionView.h"
#include "MiniViewCreators.h"
#include "OrderView.h"

namespace infoviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(MiniClockView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniClockView(parent); });
    CMiniViewCreators::registerView(COrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new COrderView(parent); });
    CMiniViewCreators::registerView(MiniQuotOptionView::kViewType, [](QWidget* parent) -> MiniCustomView* {
        return new MiniQuotOptionView(parent);
    });
    CMiniViewCreators::registerView(CMiniOptionalView::kViewType, [](QWidget* parent) -> MiniCustomView* {
        return new CMiniOptionalView(parent);
    });
}

} // namespace infoviews
