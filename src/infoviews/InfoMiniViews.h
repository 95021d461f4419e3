#pragma once
// The workspace views of this library, registered with the workspace's
// view-creator registry. The program entry and the shell driver's child
// both call it at start; a second call registers nothing more.
namespace infoviews {

void registerMiniViews();

} // namespace infoviews
