#pragma once
// Pure rules of the upgrade worker, on bytes and texts from the upgrade
// service: the check-reply decoder, the package name taken from an offer's
// "updatePath", and the signature check of a downloaded package.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace upgrade {

struct CheckReply
{
    bool valid = false;       // the body is a non-empty JSON object
    QJsonObject root;         // the whole reply
    bool hasOffer = false;    // "data"."list"[0] is a non-empty object
    QJsonObject offer;        // that element
};

CheckReply decodeCheckReply(const QByteArray& body);

// The body of the version check: {"name":..,"platform":"PC","version":..}.
QByteArray checkRequestBody(const QString& suffix, const QString& version);

// True for an http or https URL.
bool isWebUrl(const QString& url);

// The package file name of an offer's "updatePath": its last path segment,
// percent-decoded, matching [A-Za-z0-9._-]{1,128} and not starting with
// "."; empty when the URL is not http(s) or the name breaks those rules.
QString packageFileName(const QString& updatePath);

// A public key file is read up to this size; a longer one is no key.
constexpr int kMaxPublicKeyBytes = 16 * 1024;

// Verifies a raw 64-byte Ed25519 signature over a 32-byte SHA-256 digest
// with the public key in a PEM file. False on any fault.
bool verifyPackageDigest(const QByteArray& sha256, const QByteArray& signature, const QString& publicKeyPem);
// The same with the PEM text itself.
bool verifyPackageDigestWithKey(const QByteArray& sha256, const QByteArray& signature, const QByteArray& pem);

} // namespace upgrade
