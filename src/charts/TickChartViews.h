#pragma once
// Registers the tick-chart view (ViewType 24) with the workspace's factory;
// called from the chart library's registerMiniViews().
namespace charts {
void registerTickChartViews();
}
