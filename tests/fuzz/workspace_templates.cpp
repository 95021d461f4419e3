/*
 * libFuzzer entry point that hands the raw input to fuzzTemplateBytes and returns its result.
 */
#include "WorkspaceTemplates.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return workspacetemplate::fuzzTemplateBytes(data, size);
}
