#pragma once
// Entry points that take the outside bytes of the k-line download straight
// into their decoders: k-line archive text, the archive itself and the
// refresh configuration. The libFuzzer targets of tests/fuzz call them and a
// test replays their seed corpora. Each returns 0; a broken rule aborts.
#include <cstddef>
#include <cstdint>

// The bytes as a k-line text file at the day, week and 1-minute layouts.
int fuzzKlineTextBytes(const uint8_t* data, size_t size);
// The bytes as the archive "SYM.zip" of symbol SYM, unpacked in a fresh
// folder: at most "SYM.txt" comes out, a regular file under the cap.
int fuzzKlineArchiveBytes(const uint8_t* data, size_t size);
// The bytes as a refresh configuration read from version 0.
int fuzzKlineRefreshConfigBytes(const uint8_t* data, size_t size);
