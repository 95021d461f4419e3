#pragma once
// Whole numbers read from documents (the client configuration and its
// watch groups, the tables of "conf"): one rule for every reader. A JSON
// number is taken only when it is integral and lies within int's range, a
// number text only when it reads as such an int. Anything else (2.7, 1e10,
// 1e300, "2.7", "x", true, null) is refused: false, and out keeps its value,
// so the caller's setting stays as it was.
#include <QJsonValue>

bool documentInt(const QJsonValue& value, int& out);
