#pragma once
// Small helpers shared by the test executables.
#include <QString>
#include <functional>

namespace testsupport {

// Runs the Qt event loop until pred() holds or timeoutMs passes; returns pred().
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

// Absolute path of a file below the source tree ("resources/conf/x.cfg").
QString sourcePath(const QString& relative);

// Absolute path of a built executable (tools, sandbox) in the build tree.
QString binaryPath(const QString& relative);

} // namespace testsupport
