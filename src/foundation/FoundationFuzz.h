#pragma once
// Entry points that take bytes from outside (the network, files) straight
// into the foundation's decoders: the libFuzzer targets of tests/fuzz call
// them, and a test replays their seed corpus through them. Each returns 0;
// a broken rule about the decoded result aborts the process, which both
// the fuzzer and the replay test report.
#include <cstddef>
#include <cstdint>

// Number and price texts: the tick ladder (parse, then every lookup, move
// and snap on prices read from the input), fraction prices, short forms.
// Layout: three doubles and an int (little-endian, 28 bytes), then the text.
int fuzzNumberBytes(const uint8_t* data, size_t size);

// The enciphered server configuration: first byte 0 parses the rest as INI
// text, 1 deciphers it as a whole file, 2 enciphers it and deciphers the
// result, which must give the same text back.
int fuzzServerConfigBytes(const uint8_t* data, size_t size);

// The configuration documents and tables of the program's "conf" folder:
// the first byte picks the file (see kConfigDocumentNames), the rest is its
// content; a fresh configuration reads it and every reader of it runs.
int fuzzConfigDocumentBytes(const uint8_t* data, size_t size);

extern const char* const kConfigDocumentNames[];
extern const size_t kConfigDocumentCount;
