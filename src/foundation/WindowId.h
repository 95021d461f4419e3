#pragma once
#include <QString>

// Process-wide id counter for views and history requests ("gridOrder%1",
// "Trans%1"); the first value is 1.
int nextWindowId();

// The id under which a view registers with the UI data managers and the chart
// bridge: the decimal text of a process-wide counter from 1000000, never an
// object address (an address leaks into logs and requests, and a reused one
// could receive a late answer meant for a dead view). Its own sequence, so it
// never meets an id of nextWindowId(); the workspace's mini views draw their
// ids from it too, so no mini view and other view share one.
QString nextViewId();
