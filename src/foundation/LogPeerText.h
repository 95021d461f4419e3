#pragma once
// Text that came from outside (a peer's id, a name it chose) made fit for
// one log line: backslashes, control and other unprintable characters
// escaped (\n, \x01, \u2028), cut after maxChars with the count of what was
// left out. Whatever a peer sends stays one short line.
#include <QString>

QString logPeerText(const QString& text, int maxChars = 64);
