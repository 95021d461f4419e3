#include "InfoMiniViews.h"

#include "MiniClockView.h"
#include "MiniOrderDepthView.h"
#include "MiniQuotView.h"
#include "MiniViewCreators.h"
#include "OrderView.h"

namespace infoviews {

void registerMiniViews()
{
    CMiniViewCreators::registerView(MiniClockView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new MiniClockView(parent); });
    CMiniViewCreators::registerView(COrderView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new COrderView(parent); });
    CMiniViewCreators::registerView(
        miniQuotView::kViewType, [](QWidget* parent) -> MiniCustomView* { return new miniQuotView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<miniQuotView*>(view)->init(QStringLiteral("F")); });
    CMiniViewCreators::registerView(CMiniOrderDepthView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new CMiniOrderDepthView(parent); });
}

} // namespace infoviews
