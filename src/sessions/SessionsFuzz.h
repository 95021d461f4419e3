#pragma once
// Entry points that take bytes from outside straight into the sessions'
// decoders. The libFuzzer targets of tests/fuzz call them and a test
// replays their seed corpus. Each returns 0; a broken rule aborts.
#include <cstddef>
#include <cstdint>

// The customer centre's byte stream: frame cutting and every whole frame
// through the receive side's dispatch by command id. The first byte sets
// the size of the reads (1 + byte * 7), the rest is the stream.
int fuzzCustomerCentreBytes(const uint8_t* data, size_t size);

// The load balancer's reply (up to its first NUL, at most 1024 bytes): the
// JSON line picked as the receive side picks it, then parsed; every address
// it names split into host and port.
int fuzzLoadBalanceReplyBytes(const uint8_t* data, size_t size);

// HTTP reply bodies handed to the slots that read them: the notice list,
// the stored configuration and the hot symbols.
int fuzzNoticeReplyBytes(const uint8_t* data, size_t size);
int fuzzStoredConfigReplyBytes(const uint8_t* data, size_t size);
int fuzzHotSymbolReplyBytes(const uint8_t* data, size_t size);
