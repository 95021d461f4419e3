/*
 * Registers the tick chart views by handing over to registerTickChartViews().
 */
#include "ChartMiniViews.h"

#include "TickChartViews.h"

namespace charts {

void registerMiniViews()
{
    registerTickChartViews();
}

} // namespace charts
