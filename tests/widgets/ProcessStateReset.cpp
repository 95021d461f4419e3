// Every widget test starts and ends with the records of a new process: no
// login, no wizard opener, the shipped program folder, the initial hot-key
// and font settings, the production dialog runner.
#include "BaseConfig.h"
#include <QJsonArray>
#include "KeyboardWizardOpener.h"
#include "LoginDataManager.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"
#include "TestSupport.h"

namespace {

struct Initial
{
    int hotkeys = CLoginDataManager::instance()->getViewParam(4);
    int font = CLoginDataManager::instance()->getViewParam(5);
    int hideClosed = CLoginDataManager::instance()->getViewParam(6);
    int doubleClick = CLoginDataManager::instance()->getViewParam(7);
};

const bool registered = resetProcessStateAroundEachTest([] {
    static const Initial initial;
    CSessionInfo::instance()->reset();
    CKeyboardWizardOpener::setOpener({});
    CLoginDataManager* store = CLoginDataManager::instance();
    store->setViewParam(4, initial.hotkeys);
    store->setViewParam(5, initial.font);
    store->setViewParam(6, initial.hideClosed);
    store->setViewParam(7, initial.doubleClick);
    store->setShotcutKey({});
    store->loadWatchGroups(QJsonArray());
    BaseConfig::instance()->setApplicationDir(testsupport::sourcePath(QStringLiteral("resources")));
});

} // namespace
