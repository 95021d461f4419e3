#pragma once
// The sandbox SFTP service: a libssh server on 127.0.0.1 that checks one
// user's password and pipes the "sftp" subsystem to OpenSSH's sftp-server,
// serving one folder (loopback only: "-d" is no jail). Faults on request:
// refuse, silence, stall or drop after some bytes, read-only root.
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sandbox {

class SftpPeer
{
public:
    enum class Fault { None, Refuse, Silence, StallAfter, DropAfter };

    struct Options
    {
        QString root;                  // the served folder
        QString user = QStringLiteral("upload");
        QString password = QStringLiteral("sandbox");
        bool readOnly = false;         // sftp-server -R
        Fault fault = Fault::None;
        long long faultBytes = 0;      // client bytes before a stall or drop
        QString hostKeyFile;           // an OpenSSH/PEM private key; empty: a new Ed25519 key
    };

    explicit SftpPeer(Options options);
    ~SftpPeer();
    SftpPeer(const SftpPeer&) = delete;
    SftpPeer& operator=(const SftpPeer&) = delete;

    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    // "SHA256:..." of the host key, as ssh-keygen -l prints it.
    QString hostKeySha256() const { return m_fingerprint; }
    // Password logins tried so far, right or wrong (the password itself is
    // not kept).
    int passwordAttempts() const { return m_passwordAttempts; }
    // Writes a new Ed25519 private key to path (for a committed sandbox key).
    static bool writeNewHostKey(const QString& path);

    static QString sftpServerPath() { return QStringLiteral("/usr/lib/openssh/sftp-server"); }

private:
    void acceptLoop();
    void serve(void* session);

    Options m_options;
    void* m_bind = nullptr;
    void* m_key = nullptr;
    quint16 m_port = 0;
    QString m_fingerprint;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_passwordAttempts{0};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_sessions;
};

} // namespace sandbox
