#pragma once
// The log lines of a frame that did not leave whole, shared by the links that
// write framed requests (the gateway's send worker, the customer centre's).

#include <QString>

// The header texts when not even the header went out (the usual failure: the
// write returned -1), the body texts otherwise. `who` is the class tag of the
// line.
void logShortWrite(const QString& who, int sent, int length, int err);
