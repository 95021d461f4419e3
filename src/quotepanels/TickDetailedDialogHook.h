#pragma once
// The history-ticker dialog lives in a higher library (trading). The ticker
// frame only knows this base and a creator that the process entry registers
// at start-up; a static library cannot register itself reliably.
#include "CommonDialog.h"
#include <functional>

class CTickDetailedDialogBase : public CommonDialog
{
    Q_OBJECT
public:
    explicit CTickDetailedDialogBase(QWidget* parent = nullptr);
    // Emits dialogCloseSignal: the owner learns the dialog is gone.
    ~CTickDetailedDialogBase() override;

    virtual void setSymbol(const QString& symbol) = 0;
    // A hot key (BaseConfig::HotKeyFunType) that the workspace routed to
    // this dialog; a dialog that pages nothing ignores it.
    virtual void onHotkeyTrigger(uint hotkey);

signals:
    void dialogCloseSignal();
};

// (mode, parent) -> a new dialog; mode 1 is the ticker frame's.
using TickDetailedDialogCreator = std::function<CTickDetailedDialogBase*(int mode, QWidget* parent)>;

// Registers the creator (an empty function unregisters).
void setTickDetailedDialogCreator(TickDetailedDialogCreator creator);
TickDetailedDialogCreator tickDetailedDialogCreator();
