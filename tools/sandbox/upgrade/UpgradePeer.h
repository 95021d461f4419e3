#pragma once
// The sandbox upgrade service: answers the version check (POST /upgrade/check)
// with a chosen offer or a chosen fault, and serves packages with detached
// Ed25519 signatures ("<package>.sig", 64 raw bytes over the SHA-256 of the
// package) made with its own key. Runs on an HttpPeer.
#include <QByteArray>
#include <QString>

#include <memory>

#include "HttpPeer.h"

namespace sandbox {

class UpgradePeer
{
public:
    enum class Signing { Signed, Unsigned, WrongKey };

    // The key signs packages; PEM texts of an Ed25519 key pair.
    UpgradePeer(QByteArray privateKeyPem, QByteArray publicKeyPem);
    ~UpgradePeer();

    // A fresh key pair (tests).
    static std::pair<QByteArray, QByteArray> generateKeyPair();
    // The raw 64-byte signature of the SHA-256 of data.
    static QByteArray sign(const QByteArray& data, const QByteArray& privateKeyPem);

    bool start(quint16 port = 0);
    void stop();
    HttpPeer& http() { return m_http; }
    QByteArray publicKeyPem() const { return m_publicKey; }

    static QString checkPath() { return QStringLiteral("/upgrade/check"); }
    QString checkUrl() const { return m_http.baseUrl() + checkPath(); }
    QString packageUrl(const QString& name) const { return m_http.baseUrl() + QStringLiteral("/packages/") + name; }

    // Offers one package: {"data":{"list":[{upgrade, upgradeVersion, notes, updatePath}]}}.
    void setOffer(int upgrade, const QString& version, const QString& updatePath);
    // Any check answer (an empty list, non-JSON, a 500, ...).
    void setCheckAnswer(int status, const QByteArray& body);
    // Serves bytes at /packages/<name> (and its signature) with a delay;
    // with chunkBytes, streamed in pieces with chunkPauseMs between them.
    void addPackage(const QString& name, const QByteArray& bytes, Signing signing, int delayMs = 0,
                    int chunkBytes = 0, int chunkPauseMs = 0);
    // /packages/<name> answers with a redirect to location.
    void addRedirect(const QString& name, const QByteArray& location);

    // A shell script that writes "installed" to the file marker.
    static QByteArray markerScript(const QString& markerPath);

private:
    HttpPeer m_http;
    QByteArray m_privateKey;
    QByteArray m_publicKey;
    QByteArray m_wrongKey;
};

} // namespace sandbox
