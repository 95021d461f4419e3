#pragma once
// Bytes entry points of the decoders in this library, for the fuzz targets
// and the seed replay.
#include <cstddef>
#include <cstdint>

// The bytes become a saved user's "UserInfo.cfg" (in a temporary data
// directory), which is read back and listed. Returns 0.
int fuzzUserInfoBytes(const uint8_t* data, size_t size);
