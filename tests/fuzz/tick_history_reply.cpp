/*
 * libFuzzer entry point that runs the raw input through decodeHisTickReply with a fixed name,
 * ignoring any result.
 */
#include "TickCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TickCodec::decodeHisTickReply(reinterpret_cast<const char*>(data), size, QStringLiteral("FUZZ"));
    return 0;
}
