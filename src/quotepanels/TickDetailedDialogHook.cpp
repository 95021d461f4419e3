/*
 * Provides the base of the history-ticker dialog and passes its creator to and from a CreatorHook
 * selected by the creator's type.
 */
#include "TickDetailedDialogHook.h"

#include "CreatorHook.h"

CTickDetailedDialogBase::CTickDetailedDialogBase(QWidget* parent)
    : CommonDialog(parent)
{
}

CTickDetailedDialogBase::~CTickDetailedDialogBase()
{
    // The derived part is already destroyed here, so a directly connected slot must not call the
    // pure virtual setSymbol.
    emit dialogCloseSignal();
}

void CTickDetailedDialogBase::onHotkeyTrigger(uint hotkey)
{
    Q_UNUSED(hotkey);
}

void setTickDetailedDialogCreator(TickDetailedDialogCreator creator)
{
    CreatorHook<TickDetailedDialogCreator>::set(std::move(creator));
}

TickDetailedDialogCreator tickDetailedDialogCreator()
{
    return CreatorHook<TickDetailedDialogCreator>::get();
}
