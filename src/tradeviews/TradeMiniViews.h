#pragma once
// The workspace views of this library (among them the Trading view,
// ViewType 2, the Algo view, ViewType 16, and the Chart Trade view,
// ViewType 26), registered with the workspace's view-creator registry. The program entry and the shell driver's child both call it at
// start; a second call registers nothing more.
namespace tradeviews {

void registerMiniViews();

} // namespace tradeviews
