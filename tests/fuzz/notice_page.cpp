/*
 * libFuzzer entry point that hands the raw input to fuzzNoticePageBytes and returns its result.
 */
#include "ShellFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzNoticePageBytes(data, size);
}
