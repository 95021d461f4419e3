#pragma once
// The chart library's views for the workspace's factory; the program entry
// and the shell test driver call it at start.
namespace charts {
void registerMiniViews();
}
