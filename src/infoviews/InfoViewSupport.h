#pragma once
// What the account-side views share: their account title bar, the link
// group they restore, and the saved account a new account list brings back.
#include <QJsonObject>
#include <QString>

class AccountTittleView;
class MiniCustomView;

namespace infoviews {

// An account title bar (mode button hidden) with the title, placed in the
// view's title area; its group button sets the view's link group.
AccountTittleView* makeAccountTitle(MiniCustomView* view, const QString& title);

// The link group of restored view parameters ("groupId" above 0, else 1),
// applied to the view; returned for its title bar.
uint32_t restoreGroup(MiniCustomView* view, const QJsonObject& json);

// Selects the account in a title bar whose lock stays as it was: a locked
// bar is unlocked for the selection and locked again.
template <typename Title>
void selectThroughLock(Title* title, const QString& account)
{
    const bool locked = title->isLocked();
    title->setLockStatus(false);
    title->setAccount(account);
    title->setLockStatus(locked);
}

} // namespace infoviews
