/*
 * Builds error bodies afresh on each call through protobuf, while the undecodable body is one
 * fixed constant.
 */
#include "DuvBodies.h"

#include "duv_msg.pb.h"

namespace sandbox {

const std::string kUndecodableBody("\x0f\xff\xff\xff", 4);

std::string errResponseBody(int code, const std::string& text)
{
    corvu::duv::errResponse err;
    err.set_returncode(code);
    err.set_returnmsg(text);
    return err.SerializeAsString();
}

} // namespace sandbox
