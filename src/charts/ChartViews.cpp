/*
 * Registers a creator that builds a ChartsView for its view type, then adds the tick chart views.
 */
#include "ChartViews.h"

#include "ChartsView.h"
#include "MiniViewCreators.h"
#include "TickChartViews.h"

namespace charts {

void registerMiniViews()
{
    CMiniViewCreators::registerView(ChartsView::kViewType,
                                    [](QWidget* parent) -> MiniCustomView* { return new ChartsView(parent); });
    registerTickChartViews();
}

} // namespace charts
