#pragma once
// Small helpers shared by the test executables.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;
class QWidget;

namespace testsupport {

// Runs the Qt event loop until pred() holds or timeoutMs passes; returns pred().
// The default is generous because a loaded two-core CI machine can take
// seconds to schedule a peer's thread; a passing wait returns at once.
// TERMINAL_TEST_TIME_SCALE (1-20) stretches every bound for a slower machine.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 10000);

// Shows the widget's window and makes it the active one, within the scaled
// bound; returns whether it became active. An X server without a window
// manager (Xvfb) gives focus to no window by itself, so the window asks for
// it once it is mapped; offscreen, activation is immediate.
bool showActive(QWidget* widget, int timeoutMs = 5000);

// Absolute path of a file below the source tree ("resources/conf/x.cfg").
QString sourcePath(const QString& relative);

// Absolute path of a built executable (tools, sandbox) in the build tree.
QString binaryPath(const QString& relative);

// A TCP socket bound to 127.0.0.1 on a port the system chose, not listening:
// its descriptor (-1 when the bind failed) and the port in `port`. Connects
// to it are refused. A `shareable` socket sets SO_REUSEADDR, so a peer that
// sets it too can bind and listen on the port while this one holds it:
// nobody else can take the port in between.
int boundLoopbackSocket(uint16_t& port, bool shareable = false);

// boundLoopbackSocket held for a scope: a port where nothing listens, which
// no other listener on the machine can be given meanwhile.
struct DeadPort
{
    int fd = -1;
    uint16_t port = 0;
    explicit DeadPort(bool shareable = false);
    ~DeadPort();
    DeadPort(const DeadPort&) = delete;
    DeadPort& operator=(const DeadPort&) = delete;
};

// A TCP socket (`flags` added to its type, e.g. SOCK_NONBLOCK) that started a
// connect to 127.0.0.1:`port`; the connect's result is not looked at.
int connectLoopback(uint16_t port, int flags = 0);

// The system's range of ephemeral ports (ip_local_port_range), where
// outgoing connections take their local ports; false when unreadable.
bool ephemeralPortRange(int& low, int& high);

// Port offsets for sandbox_server whose whole plan (17001..17081 moved by
// the offset, and a second sandbox 100 above it) lies outside the ephemeral
// range [low, high] and clear of the unmoved plan, 150 apart: below the
// range where there is room, else above it; empty when neither has room.
std::vector<int> sandboxPortOffsets(int low, int high);

// Starts bin/sandbox_server under `process` (its environment and channel
// mode as the caller set them) on a free port offset, trying a few random
// offsets of sandboxPortOffsets (a machine with many connections open holds
// ports of the ephemeral range everywhere); `offset` gets the one that
// started. On failure returns false with
// what the last attempt printed in `output` (also written to stderr).
// `arguments` go after the offset (e.g. "--print-requests").
bool startSandboxServer(QProcess& process, int& offset, QByteArray* output = nullptr,
                        const QStringList& arguments = {});

// The folder of the review grabs (TERMINAL_SCREENSHOT_DIR) for a test's
// life. Unset, the scope sets it to a temporary folder it removes with what
// was written there, and unsets it again: a review-grab test then runs its
// assertions in every run, not only where grabs are asked for.
class ReviewGrabFolder
{
public:
    ReviewGrabFolder();
    ~ReviewGrabFolder();
    ReviewGrabFolder(const ReviewGrabFolder&) = delete;
    ReviewGrabFolder& operator=(const ReviewGrabFolder&) = delete;
    QString path() const;

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
};

} // namespace testsupport
