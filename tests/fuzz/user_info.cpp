/*
 * libFuzzer entry point that hands the raw input to fuzzUserInfoBytes and returns its result.
 */
#include "UikitFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzUserInfoBytes(data, size);
}
