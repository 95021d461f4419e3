#pragma once
// What the Trading and Algo views share with their inputs: the account a
// template named, selected again when a new account list holds it (a locked
// line is unlocked for the moment and locked again), and the group a
// template gives the view.
#include <QJsonObject>
#include <cstdint>
#include <QStringList>

class MiniCustomView;
class ToolTittleView;

namespace tradeviews {

template <class Input>
void selectKeptAccount(Input* input, const QStringList& accounts, const QString& kept)
{
    input->setAccountList(accounts);
    if (!accounts.contains(kept))
        return;
    const bool locked = input->isAccountLocked();
    if (locked)
        input->setAccountLock(false);
    input->setAccount(kept);
    if (locked)
        input->setAccountLock(true);
}

// Tells the view's colour group of a symbol or account the user chose in it.
void notifyGroupSymbol(MiniCustomView* view, const QString& symbol);
void notifyGroupAccount(MiniCustomView* view, const QString& account);
// A title bar without the mode button put on the view, its group choice
// setting the view's group.
ToolTittleView* addLinkedTitleBar(MiniCustomView* view, const QString& title);

// "groupId" when positive, else 1: the view's group and border; returns it
// for the view's title bar.
uint32_t applyViewGroup(MiniCustomView* view, const QJsonObject& json);
// The same, and the title bar's group.
void applyGroupParam(MiniCustomView* view, ToolTittleView* title, const QJsonObject& json);

} // namespace tradeviews
