#include "RecordMetaTypes.h"

#include "LoadBalanceInfo.h"
#include "LoginRecords.h"

void registerRecordMetaTypes()
{
    qRegisterMetaType<LoadBalanceInfo>("LoadBalanceInfo");
    qRegisterMetaType<STErrResponse>("STErrResponse");
    qRegisterMetaType<STLoginReq>("STLoginReq");
    qRegisterMetaType<STLoginInfo>("STLoginInfo");
    qRegisterMetaType<STPushLoginSession>("STPushLoginSession");
    qRegisterMetaType<STRegeneratePwdRequest>("STRegeneratePwdRequest");
}
