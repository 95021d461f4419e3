#pragma once
// Entry points that take the bytes of a database file found on disk straight
// into the clients that open and read it. The libFuzzer targets of
// tests/fuzz call them and a test replays their seed corpus. Each returns 0;
// a broken rule aborts.
#include <cstddef>
#include <cstdint>

// The bytes as "LocalData.db": opened (repaired when damaged), migrated and
// read by all seven readers; when the open succeeded, one table is rewritten
// and must read back.
int fuzzLocalDataCacheBytes(const uint8_t* data, size_t size);

// The bytes as "klineTmpData.db": opened and its table created anew; bars
// written and their extremes read back.
int fuzzChartScratchBytes(const uint8_t* data, size_t size);
