#pragma once
// Entry point that takes outside bytes into the login-data store: a
// client-configuration document as the customer centre or "ClientConfig.data"
// gives it. The libFuzzer target of tests/fuzz calls it and a test replays its
// seed corpus. Returns 0; a broken rule aborts.
#include <cstddef>
#include <cstdint>

// The bytes as JSON; an object is applied to a fresh store as a local and as
// a server document, its "WatchLis" loaded alone too, the document rebuilt
// and the first group reordered. Afterwards the groups always hold an ALL
// group, their ids are distinct and the rebuilt document loads them back.
int fuzzClientConfigDocumentBytes(const uint8_t* data, size_t size);
