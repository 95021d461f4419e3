/*
 * Puts a modal question to the user and, once it is accepted, calls the login data store; one test
 * for id 0 picks both the question's text and the kind of removal.
 */
#include "WatchGroupRemoval.h"

#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "LoginDataManager.h"

bool removeWatchSymbolAfterQuestion(CDialogRunner& runner, QString symbol, const QList<int>& groupIds,
                                    const WatchRemovalTexts& texts, int boxType, QWidget* parent)
{
    if (groupIds.isEmpty())
        return false;
    const bool withDefault = groupIds.contains(0);
    CommonMessageBox box(boxType, texts.title, withDefault ? texts.withDefaultGroup : texts.otherGroups, parent);
    if (runner.exec(&box) != QDialog::Accepted)
        return false;
    CLoginDataManager* store = CLoginDataManager::instance();
    // Ids {0, 3} need one call for all groups; {3, 5} make two calls below.
    if (withDefault) {
        store->removeWatchSymbol(symbol);
        return true;
    }
    for (int id : groupIds)
        store->removeWatchSymbol(id, symbol);
    return true;
}
