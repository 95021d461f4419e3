// Every test starts and ends with empty process-wide stores: no login, no
// securities, no view-parameter provider.
#include "BaseConfig.h"
#include "ProcessStateReset.h"
#include "QuotListDataModel.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"

static const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    SecurityBaseInfoManage::instance()->clear();
    BaseConfig::instance()->setViewParamProvider(nullptr);
    QuotListDataModel::setQuotConfigProvider(nullptr);
});
