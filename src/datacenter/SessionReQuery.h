#pragma once
// What the gateway pushed while its link was down is lost: a centre asks its
// data again once the restored link's session is verified. The gate is armed
// when the session is to be verified again after a restored link and opens
// once, for the first successful verification after that.
#include <QMetaType>
#include <QVariant>

#include "LoginRecords.h"

namespace datacenter {

class SessionReQuery
{
public:
    static constexpr uint kVerifySession = 200004;

    void arm() { m_pending = true; }
    // true once per arming: the answer is a successful session verification.
    bool takeVerified(uint msgType, const QVariant& answer)
    {
        if (!m_pending || msgType != kVerifySession || answer.metaType() != QMetaType::fromType<STErrResponse>()
            || !answer.value<STErrResponse>().result)
            return false;
        m_pending = false;
        return true;
    }

private:
    bool m_pending = false;
};

} // namespace datacenter
