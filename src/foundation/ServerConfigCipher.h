#pragma once
// The enciphered server configuration: an INI text (UTF-8) enciphered with a
// random AES-256-GCM data key, the data key wrapped with RSA-OAEP (SHA-256)
// for the deployment's key pair. docs/server-config.md describes the file.
//
// Only Qt Core and libcrypto: the confcrypt tool compiles this file too.
// Nothing here writes plain text anywhere or puts a value into an error text.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace ServerConfigCipher {

// First line of an enciphered file; also the authenticated data of the
// cipher, so a file of another format version never decrypts.
inline constexpr char kMagic[] = "TTSC1";

// A new RSA key pair as PEM texts (private key PKCS#8, unencrypted; public
// key SubjectPublicKeyInfo). bits below 2048 are refused.
bool generateKeyPair(int bits, QByteArray& privatePem, QByteArray& publicPem, QString* error);

// Enciphers plain (the INI text) for the public key (a private key PEM is
// accepted too). out is the whole file text.
bool encrypt(const QByteArray& publicKeyPem, const QByteArray& plain, QByteArray& out, QString* error);

// Deciphers a whole file text with the private key into plain. On failure
// plain is empty and error says which step failed (never any content).
bool decrypt(const QByteArray& privateKeyPem, const QByteArray& fileText, QByteArray& plain, QString* error);

// Parses an INI text in memory: "[group]" lines, "key=value" lines, ";" and
// "#" comment lines. Keys of a group come back as "group/key"; keys before
// any group or in "[General]" as "key". Blanks around keys and values are
// dropped, a value in double quotes keeps its inner text (\" and \\ escapes).
QHash<QString, QString> parseIni(const QByteArray& text);

// Overwrites the bytes of a buffer that held plain text.
void wipe(QByteArray& buffer);

} // namespace ServerConfigCipher
