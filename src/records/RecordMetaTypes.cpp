#include "RecordMetaTypes.h"
#include "SecurityInfo.h"

#include "LoadBalanceInfo.h"
#include "LoginRecords.h"

void registerRecordMetaTypes()
{
    qRegisterMetaType<LoadBalanceInfo>("LoadBalanceInfo");
    qRegisterMetaType<market_quote::SecurityInfo>("SecurityInfo");
    qRegisterMetaType<market_quote::SecurityInfo>("market_quote::SecurityInfo");
    qRegisterMetaType<STErrResponse>("STErrResponse");
    qRegisterMetaType<STLoginReq>("STLoginReq");
    qRegisterMetaType<STLoginInfo>("STLoginInfo");
    qRegisterMetaType<STPushLoginSession>("STPushLoginSession");
    qRegisterMetaType<STRegeneratePwdRequest>("STRegeneratePwdRequest");
}
