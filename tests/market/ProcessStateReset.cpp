// Every test starts and ends with empty process-wide stores.
#include "ProcessStateReset.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

static const bool registered = resetProcessStateAroundEachTest([] {
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
});
