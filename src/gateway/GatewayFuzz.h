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
#include <functional>
#include <vector>

// The common course of the stream entry points: the stream after the first
// byte goes into `cache` in reads of 1 + data[0] * 7 bytes (size >= 1);
// after each read `consume` cuts what it can from the cache and returns
// false where the link would be dropped. Aborts when the cutter leaves a
// count out of the cache's range.
void feedStreamInPieces(const uint8_t* data, size_t size, std::vector<char>& cache,
                        const std::function<bool(char* cache, int& cached)>& consume);

int fuzzGatewayBytes(const uint8_t* data, size_t size);
