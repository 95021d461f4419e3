#pragma once
// Bytes entry points of the upgrade worker's decoders and of the log
// upload's SFTP client, for the fuzz targets and the seed replay.
#include <cstddef>
#include <cstdint>

// The version-check reply decoder.
int fuzzUpgradeCheckReplyBytes(const uint8_t* data, size_t size);
// The package-name check of an offer's "updatePath".
int fuzzUpgradePackageNameBytes(const uint8_t* data, size_t size);
// The signature check of a downloaded package. The input is cut into the
// public key, the signature and the package: two bytes (big-endian) give the
// key's length, then the key; one byte gives the signature's length, then
// the signature; the rest is the package. Short inputs leave the later
// parts empty.
int fuzzUpgradeSignatureBytes(const uint8_t* data, size_t size);
// What an SFTP server sends to the log upload's client (the first 64 KiB),
// over a connected socket that then reaches its end: the client must fail
// at once and cleanly. Past the key exchange everything is encrypted, so
// these bytes reach the identification line, the algorithm negotiation and
// the server's key-exchange reply with its host key.
int fuzzSftpServerReplyBytes(const uint8_t* data, size_t size);
