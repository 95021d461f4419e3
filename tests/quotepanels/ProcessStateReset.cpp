// Every test starts and ends with empty security and spread-table stores.
#include "ProcessStateReset.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

static const bool registered = resetProcessStateAroundEachTest([] {
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
});
