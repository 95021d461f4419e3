#pragma once
// Process-wide id counter for views and history requests ("gridOrder%1",
// "Trans%1"); the first value is 1.
int nextWindowId();
