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
