/*
 * libFuzzer entry point that hands the raw input to fuzzSftpServerReplyBytes and returns its
 * result.
 */
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSftpServerReplyBytes(data, size);
}
