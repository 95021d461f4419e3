#pragma once
// Bodies that both framed sandboxes (gateway and customer centre) answer with.
#include <string>

namespace sandbox {

// A serialized corvu.duv.errResponse: the body of a failed reply ('N').
std::string errResponseBody(int code, const std::string& text);

// Bytes that no protobuf parser accepts: a field tag with wire type 7.
extern const std::string kUndecodableBody;

} // namespace sandbox
