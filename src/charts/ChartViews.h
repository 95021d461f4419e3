#pragma once
// The chart views of the workspace, registered with its view-creator
// registry. The program entry and the shell driver's child both call it at
// start; a second call registers nothing more.
namespace charts {

void registerMiniViews();

} // namespace charts
