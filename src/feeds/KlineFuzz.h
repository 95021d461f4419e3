#pragma once
// Entry point of the k-line clients' decoding for fuzzing and for the seed
// replay test. The first byte picks the decoder: 0 a query reply frame
// (bars), 1 a pushed message (topic, a NUL byte, body), 2 the frames of a
// file reply (separated by "|||"). Returns the number of records produced.
#include <cstddef>
#include <cstdint>

int klineDecodeBytes(const uint8_t* data, size_t size);
