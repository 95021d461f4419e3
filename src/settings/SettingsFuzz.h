#pragma once
// Bytes entry points of the upgrade worker's decoders, for the fuzz targets
// and the seed replay.
#include <cstddef>
#include <cstdint>

// The version-check reply decoder.
int fuzzUpgradeCheckReplyBytes(const uint8_t* data, size_t size);
// The package-name check of an offer's "updatePath".
int fuzzUpgradePackageNameBytes(const uint8_t* data, size_t size);
