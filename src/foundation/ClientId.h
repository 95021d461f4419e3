#pragma once
// The rule for a client id, which names the user's folder below "Users".
#include <QString>

// True only for a plain folder name: not empty, no "/", "\\" or NUL, not
// "." or "..". Real ids are letters and digits.
bool isSafeClientId(const QString& id);
