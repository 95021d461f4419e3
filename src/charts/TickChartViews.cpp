#include "TickChartViews.h"

#include "MiniTickChartView.h"
#include "MiniViewCreators.h"

namespace charts {

void registerTickChartViews()
{
    CMiniViewCreators::registerView(CMiniTickChartView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new CMiniTickChartView(parent); });
}

} // namespace charts
