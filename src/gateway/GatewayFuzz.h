#pragma once
// Entry point that takes the gateway's byte stream from outside straight
// into the receive side's decoding: frame cutting, then every whole frame
// decoded by its command id as the parse worker does. The libFuzzer target
// of tests/fuzz calls it and a test replays its seed corpus. Returns 0.
//
// Layout: the first byte sets the size of the reads the stream arrives in
// (1 + byte * 7 bytes), the rest is the stream.
#include <cstddef>
#include <cstdint>

int fuzzGatewayBytes(const uint8_t* data, size_t size);
