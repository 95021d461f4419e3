/*
 * Gives tests event-loop waits, loopback sockets, port choice and a launcher for the sandbox
 * server. waitUntil is the base: showActive and startSandboxServer poll through it and so follow
 * the time scale. The launcher reads the ephemeral range, turns it into a list of offsets and
 * tries random ones until the server reports that it is ready.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// TERMINAL_TEST_TIME_SCALE (1 to 20, default 1) stretches every wait for a
// slow machine; a wait that is met returns at once whatever the scale.
int timeScale()
{
    // Read once, on the first wait; later changes of the variable have no effect. Unset or not a
    // number gives 1, and 50 is cut to 20.
    static const int scale = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("TERMINAL_TEST_TIME_SCALE", &ok);
        return ok ? qBound(1, v, 20) : 1;
    }();
    return scale;
}

} // namespace

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    // Widened before the multiplication, so a long timeout times the scale does not overflow int.
    QDeadlineTimer deadline(qint64(timeoutMs) * timeScale());
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; this pause keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
    return true;
}

bool showActive(QWidget* widget, int timeoutMs)
{
    QWidget* window = widget->window();
    window->show();
    const auto exposed = [window] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    if (!waitUntil(exposed, timeoutMs))
        return false;
    window->activateWindow();
    // The first wait proved that windowHandle() exists. This one starts a new bound, so the call
    // can take about twice timeoutMs.
    return waitUntil([window] { return window->windowHandle()->isActive() && window->isActiveWindow(); },
                     timeoutMs);
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/") + relative;
}

QString binaryPath(const QString& relative)
{
    return QStringLiteral(TERMINAL_BINARY_DIR "/") + relative;
}

int boundLoopbackSocket(uint16_t& port, bool shareable)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (shareable) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    // Port 0 from the zeroed structure lets the system choose; getsockname then tells which port
    // it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        port = 0;
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

DeadPort::DeadPort(bool shareable)
{
    // In the body: `port` is set by the call and declared after `fd`.
    fd = boundLoopbackSocket(port, shareable);
}

DeadPort::~DeadPort()
{
    if (fd >= 0)
        ::close(fd);
}

int connectLoopback(uint16_t port, int flags)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | flags, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

bool ephemeralPortRange(int& low, int& high)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    bool lowOk = false;
    bool highOk = false;
    if (fields.size() == 2) {
        // With any other number of fields the caller's values stay untouched; startSandboxServer
        // relies on this for its defaults.
        low = fields.at(0).toInt(&lowOk);
        high = fields.at(1).toInt(&highOk);
    }
    return lowOk && highOk && low <= high;
}

std::vector<int> sandboxPortOffsets(int low, int high)
{
    // The plan spans 17001..17081 (its delayed set included); a test may put
    // a second sandbox 100 above, so an offset claims 17001..17181. Offsets
    // 150 apart share no port with each other's plan; below 1024 ports are
    // privileged, and the unmoved plan is a developer's running sandbox.
    constexpr int kFirst = 17001;
    constexpr int kClaimed = 180;
    constexpr int kStep = 150;
    // Rejects offsets from -180 to 180, whose claimed ports would touch 17001..17181.
    const auto clear = [](int offset) { return offset + kFirst + kClaimed < kFirst || offset > kClaimed; };
    std::vector<int> below;
    // With low 32768 the offsets run from -15977 (ports from 1024) to 15523 (ports up to 32704);
    // -77 and 73 are skipped as too near the unmoved plan.
    for (int offset = 1024 - kFirst; offset + kFirst + kClaimed < low && offset + kFirst + kClaimed <= 65535;
         offset += kStep) {
        if (clear(offset))
            below.push_back(offset);
    }
    if (!below.empty())
        return below;
    std::vector<int> above;
    // Reached only when nothing fits below, as with a range of 1024..60999: offsets then run from
    // 43999 (ports from 61000) to 48349 (ports up to 65530).
    for (int offset = std::max(high + 1, 1024) - kFirst; offset + kFirst + kClaimed <= 65535; offset += kStep) {
        if (clear(offset))
            above.push_back(offset);
    }
    return above;
}

bool startSandboxServer(QProcess& process, int& offset, QByteArray* output, const QStringList& arguments)
{
    // Ports of the ephemeral range may be held by any outgoing connection
    // of the machine: the plan lies outside it.
    int low = 32768;
    int high = 60999;
    ephemeralPortRange(low, high);
    std::vector<int> offsets = sandboxPortOffsets(low, high);
    // A low of 65536 opens all unprivileged ports to the first loop, so the list is not empty and
    // bounded() below gets a positive limit.
    if (offsets.empty())
        offsets = sandboxPortOffsets(65536, 65536);  // no room outside: anywhere
    QByteArray printed;
    for (int attempt = 0; attempt < 8; ++attempt) {
        offset = offsets[size_t(QRandomGenerator::global()->bounded(int(offsets.size())))];
        process.start(binaryPath(QStringLiteral("bin/sandbox_server")),
                      QStringList{QStringLiteral("--port-offset"), QString::number(offset)} + arguments);
        if (!process.waitForStarted(5000)) {
            printed = process.errorString().toUtf8();
            continue;
        }
        printed.clear();
        // Output can arrive in pieces, so it is collected across polls. An early exit ends the
        // wait too, hence the second look for the ready text.
        const bool ready = waitUntil([&] {
            printed += process.readAll();
            return printed.contains("sandbox: ready") || process.state() == QProcess::NotRunning;
        }, 20000) && printed.contains("sandbox: ready");
        if (ready) {
            if (output)
                *output = printed;
            return true;
        }
        // The same QProcess is started again in the next attempt, so it must have ended first.
        process.kill();
        process.waitForFinished(5000);
        printed += process.readAll();
        std::fprintf(stderr, "sandbox_server --port-offset %d did not start (exit %d):\n%s\n", offset,
                     process.exitCode(), printed.constData());
    }
    if (output)
        *output = printed;
    return false;
}

ReviewGrabFolder::ReviewGrabFolder()
{
    if (!qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        return;
    m_temporary = std::make_unique<QTemporaryDir>();
    qputenv("TERMINAL_SCREENSHOT_DIR", m_temporary->path().toLocal8Bit());
}

ReviewGrabFolder::~ReviewGrabFolder()
{
    // m_temporary is set only if the constructor set the variable, so a folder chosen by the
    // caller stays in force.
    if (m_temporary)
        qunsetenv("TERMINAL_SCREENSHOT_DIR");
}

QString ReviewGrabFolder::path() const
{
    return qEnvironmentVariable("TERMINAL_SCREENSHOT_DIR");
}

} // namespace testsupport
