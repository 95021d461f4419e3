#pragma once
// Entry point of the quote-feed client's decoding for fuzzing and for the
// seed replay test: received bytes go through the line cutter (in chunks
// whose size the first byte picks), the receiver's "error" filter, a small
// ring and the parser, with a callback target that reads every record it is
// given. Returns the number of callbacks made.
#include <cstddef>
#include <cstdint>

int nnsMdDecodeBytes(const uint8_t* data, size_t size);
