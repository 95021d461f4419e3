#include "TickDetailedDialogHook.h"

namespace {

TickDetailedDialogCreator& creatorSlot()
{
    static TickDetailedDialogCreator creator;
    return creator;
}

} // namespace

CTickDetailedDialogBase::CTickDetailedDialogBase(QWidget* parent)
    : QDialog(parent)
{
}

CTickDetailedDialogBase::~CTickDetailedDialogBase()
{
    emit dialogCloseSignal();
}

void setTickDetailedDialogCreator(TickDetailedDialogCreator creator)
{
    creatorSlot() = std::move(creator);
}

TickDetailedDialogCreator tickDetailedDialogCreator()
{
    return creatorSlot();
}
