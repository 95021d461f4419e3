#include "InnerMessage.h"

void registerBusMetaTypes()
{
    qRegisterMetaType<IMsgPtr>("IMsgPtr");
}

CInnerMessage::CInnerMessage(QObject* parent)
    : QObject(parent)
{
}

CInnerMessage::~CInnerMessage() = default;

void CInnerMessage::onIMsgSlot(IMsgPtr msgPtr)
{
    Q_UNUSED(msgPtr);
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(IMsgPtr, IMsgPtr)
