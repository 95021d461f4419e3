// Every quote page test starts and ends with the records of a new process:
// no login rights, no watch groups, no stored quote-page parameters, no
// known securities or spread tables.
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "LoginDataManager.h"
#include "ProcessStateReset.h"
#include "QuoteViewId.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "UiData.h"

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    registerQuotePagesMetaTypes();
    CSessionInfo::instance()->reset();
    CLoginDataManager::instance()->loadWatchGroups(QJsonArray());
    CLoginDataManager::instance()->setQuotConfig(QJsonObject());
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
});

} // namespace
