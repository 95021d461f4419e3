/*
 * Builds byte strings from integer lists, serializes messages to the same form and prints either
 * as spaced hex, so a failed comparison can be read.
 */
#pragma once
// Byte helpers shared by the wire tests.
#include <google/protobuf/message.h>

#include <string>
#include <initializer_list>

namespace prototest {

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

inline std::string hex(const std::string& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would give a negative index after the shift.
    for (unsigned char c : data) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

inline std::string wire(const google::protobuf::Message& message)
{
    std::string out;
    message.SerializeToString(&out);
    return out;
}

} // namespace prototest
