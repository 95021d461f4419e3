/*
 * Serves SFTP sessions on a loopback port and can misbehave on request. start() binds the port and
 * starts acceptLoop(), which gives an accepted connection its own thread in serve(). There a
 * session passes key exchange, password login, one channel and the subsystem request, then bytes
 * are copied between the channel and the pipes of a spawned sftp-server. m_stopping ends the
 * loops; stop() joins the accept thread, then the sessions, and frees the bind last, because the
 * accept thread uses it until it ends.
 */
#include "SftpPeer.h"

#include <QByteArray>

#include <libssh/libssh.h>
#include <libssh/server.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sandbox {

namespace {

// Gives an empty string when libssh can't hash or print the key. Both buffers come from libssh and
// go back through its own free functions.
QString fingerprintOf(ssh_key key)
{
    unsigned char* hash = nullptr;
    size_t length = 0;
    QString text;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        if (char* printable = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length)) {
            text = QString::fromLatin1(printable);
            ssh_string_free_char(printable);
        }
        ssh_clean_pubkey_hash(&hash);
    }
    return text;
}

// A field at -1 means there is nothing to close or reap; serve() relies on that in its cleanup.
struct Child
{
    pid_t pid = -1;
    int in = -1;   // to the child's stdin
    int out = -1;  // from the child's stdout
};

// Starts sftp-server with two pipes as its stdin and stdout. The pipe ends in child are set on
// success alone; on failure all four descriptors are closed here.
bool spawnSftpServer(const QString& root, bool readOnly, Child& child)
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0)
        return false;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep the far ends: holding the write end of its own stdin, it would never
    // read EOF there.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const QByteArray program = SftpPeer::sftpServerPath().toUtf8();
    const QByteArray rootArg = root.toUtf8();
    // argv borrows the buffers of program and rootArg, so both must live until posix_spawn
    // returns.
    std::vector<char*> argv{const_cast<char*>(program.constData()), const_cast<char*>("-d"),
                            const_cast<char*>(rootArg.constData())};
    if (readOnly)
        argv.push_back(const_cast<char*>("-R"));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&child.pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. If the write end of its stdout stayed open here, serve()
    // would never read the 0 that tells it the child has ended.
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    child.in = toChild[1];
    child.out = fromChild[0];
    // Non-blocking, so that serve() can drain what is there and go on: -1 then means nothing more
    // for now, 0 means the child closed its output.
    fcntl(child.out, F_SETFL, fcntl(child.out, F_GETFL) | O_NONBLOCK);
    return true;
}

} // namespace

SftpPeer::SftpPeer(Options options) : m_options(std::move(options)) {}

SftpPeer::~SftpPeer()
{
    stop();
    if (m_key)
        ssh_key_free(static_cast<ssh_key>(m_key));
}

// The key is written without a passphrase, which start() needs, as it gives none when it loads a
// key file.
bool SftpPeer::writeNewHostKey(const QString& path)
{
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return false;
    const bool ok = ssh_pki_export_privkey_file(key, nullptr, nullptr, nullptr, path.toUtf8().constData()) == SSH_OK;
    ssh_key_free(key);
    return ok;
}

// Returns false if the key can't be made or loaded, or the port can't be bound. Port 0 lets the
// system choose.
bool SftpPeer::start(quint16 port)
{
    ssh_key key = nullptr;
    if (m_options.hostKeyFile.isEmpty()) {
        if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
            return false;
    } else if (ssh_pki_import_privkey_file(m_options.hostKeyFile.toUtf8().constData(), nullptr, nullptr, nullptr,
                                           &key) != SSH_OK) {
        return false;
    }
    m_key = key;
    // Taken before the key is handed to the bind below.
    m_fingerprint = fingerprintOf(key);
    ssh_bind bind = ssh_bind_new();
    const QByteArray portText = QByteArray::number(port);
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT_STR, portText.constData());
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    m_key = nullptr;  // the bind owns the imported key now
    if (ssh_bind_listen(bind) != SSH_OK) {
        ssh_bind_free(bind);
        return false;
    }
    // Asks the socket for its real port, since with port 0 the requested number says nothing.
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(ssh_bind_get_fd(bind), reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_bind = bind;
    if (m_options.fault == Fault::Refuse) {
        // The port was ours a moment ago; now nothing listens there.
        ssh_bind_free(bind);
        m_bind = nullptr;
        return true;
    }
    // Must come before the thread starts: after an earlier stop() the flag is still true and the
    // loop would end at once.
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void SftpPeer::stop()
{
    // The exchange lets one caller through; a second stop(), such as the destructor's, returns
    // here.
    if (m_stopping.exchange(true))
        return;
    // Once this thread is gone no session can be added, so the swap below takes them all.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> sessions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sessions.swap(m_sessions);
    }
    for (std::thread& t : sessions)
        t.join();
    if (m_bind) {
        ssh_bind_free(static_cast<ssh_bind>(m_bind));
        m_bind = nullptr;
    }
}

void SftpPeer::acceptLoop()
{
    auto* bind = static_cast<ssh_bind>(m_bind);
    const int fd = ssh_bind_get_fd(bind);
    while (!m_stopping) {
        // A silent peer leaves connections in the backlog: the client's
        // handshake waits for a banner that never comes.
        pollfd p{fd, POLLIN, 0};
        // The 50 ms limit is how soon the loop notices m_stopping when no client connects.
        if (poll(&p, 1, 50) <= 0 || m_options.fault == Fault::Silence)
            continue;
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind, session) != SSH_OK) {
            ssh_free(session);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The session now belongs to serve(), which frees it. Its thread stays in the list after
        // it ends, until stop() joins it.
        m_sessions.emplace_back([this, session] { serve(session); });
    }
}

void SftpPeer::serve(void* raw)
{
    auto* session = static_cast<ssh_session>(raw);
    ssh_channel channel = nullptr;
    Child child;
    bool subsystem = false;
    if (ssh_handle_key_exchange(session) == SSH_OK) {
        bool authenticated = false;
        // The branches enforce the order login, channel, subsystem; a message out of turn gets the
        // default refusal. A null message ends the session.
        while (!m_stopping && !subsystem) {
            ssh_message message = ssh_message_get(session);
            if (!message)
                break;
            const int type = ssh_message_type(message);
            const int subtype = ssh_message_subtype(message);
            // Counted before the check, so wrong passwords and repeats after a successful login
            // count too.
            if (type == SSH_REQUEST_AUTH && subtype == SSH_AUTH_METHOD_PASSWORD)
                ++m_passwordAttempts;
            if (!authenticated && type == SSH_REQUEST_AUTH && subtype == SSH_AUTH_METHOD_PASSWORD) {
                const bool ok = QString::fromUtf8(ssh_message_auth_user(message)) == m_options.user &&
                                QString::fromUtf8(ssh_message_auth_password(message)) == m_options.password;
                if (ok) {
                    authenticated = true;
                    ssh_message_auth_reply_success(message, 0);
                } else {
                    ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
                    ssh_message_reply_default(message);
                }
            } else if (authenticated && type == SSH_REQUEST_CHANNEL_OPEN && subtype == SSH_CHANNEL_SESSION && !channel) {
                channel = ssh_message_channel_request_open_reply_accept(message);
            } else if (authenticated && channel && type == SSH_REQUEST_CHANNEL &&
                       subtype == SSH_CHANNEL_REQUEST_SUBSYSTEM &&
                       qstrcmp(ssh_message_channel_request_subsystem(message), "sftp") == 0 &&
                       spawnSftpServer(m_options.root, m_options.readOnly, child)) {
                subsystem = true;
                ssh_message_channel_request_reply_success(message);
            } else {
                // Tells a client that tried another method that password is the one to use.
                if (type == SSH_REQUEST_AUTH)
                    ssh_message_auth_set_methods(message, SSH_AUTH_METHOD_PASSWORD);
                ssh_message_reply_default(message);
            }
            ssh_message_free(message);
        }
    }
    if (subsystem) {
        long long forwarded = 0;
        bool inputOpen = true;
        int status = -1;
        char buffer[32768];
        while (!m_stopping) {
            // Client bytes alone count, and the limit is tested between reads, so it can be
            // overshot by up to one buffer: with faultBytes 100000 and full reads, three give
            // 98304 and the fourth 131072 before the fault acts. A stall stops reading the client
            // but still forwards the child's output.
            const bool stalled = m_options.fault == Fault::StallAfter && forwarded >= m_options.faultBytes;
            if (m_options.fault == Fault::DropAfter && forwarded >= m_options.faultBytes)
                break;
            if (inputOpen && !stalled) {
                const int n = ssh_channel_read_timeout(channel, buffer, sizeof(buffer), 0, 10);
                if (n > 0) {
                    forwarded += n;
                    if (write(child.in, buffer, size_t(n)) != n)
                        inputOpen = false;
                } else if (n == SSH_ERROR || ssh_channel_is_eof(channel)) {
                    inputOpen = false;
                    // Closing its stdin gives the child EOF, so it can finish and its last output
                    // still be sent. The -1 keeps the cleanup from closing the descriptor twice.
                    close(child.in);
                    child.in = -1;
                }
            } else {
                // With no channel read to wait in, this poll keeps the loop from spinning.
                pollfd p{child.out, POLLIN, 0};
                poll(&p, 1, 10);
            }
            ssize_t got;
            while ((got = read(child.out, buffer, sizeof(buffer))) > 0)
                ssh_channel_write(channel, buffer, uint32_t(got));
            if (got == 0) {
                // The child ended: its exit status, EOF and close go back.
                waitpid(child.pid, &status, 0);
                // Already reaped, so the cleanup must not signal this pid, which the system may
                // reuse.
                child.pid = -1;
                ssh_channel_request_send_exit_status(channel, WIFEXITED(status) ? WEXITSTATUS(status) : 1);
                ssh_channel_send_eof(channel);
                break;
            }
        }
    }
    if (child.in >= 0)
        close(child.in);
    if (child.out >= 0)
        close(child.out);
    // Reached with a live child after a drop, a stop or a failed start of the copy. The test
    // matters: kill() with -1 would signal every process it may.
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }
    if (channel) {
        ssh_channel_close(channel);
        ssh_channel_free(channel);
    }
    ssh_disconnect(session);
    ssh_free(session);
}

} // namespace sandbox
