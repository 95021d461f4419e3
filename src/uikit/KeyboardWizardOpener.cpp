/*
 * Guards one process-wide callback with a mutex and runs a copy of it, so a replacement made
 * meanwhile takes effect from the next key.
 */
#include "KeyboardWizardOpener.h"

#include <mutex>

namespace {

// Function-local statics are built on first use, so registering works even during static
// initialization.
std::mutex& openerMutex()
{
    static std::mutex mutex;
    return mutex;
}

CKeyboardWizardOpener::Opener& registeredOpener()
{
    static CKeyboardWizardOpener::Opener opener;
    return opener;
}

} // namespace

void CKeyboardWizardOpener::setOpener(Opener opener)
{
    std::lock_guard<std::mutex> lock(openerMutex());
    registeredOpener() = std::move(opener);
}

bool CKeyboardWizardOpener::isSet()
{
    std::lock_guard<std::mutex> lock(openerMutex());
    return bool(registeredOpener());
}

bool CKeyboardWizardOpener::open(QKeyEvent* event)
{
    Opener opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex());
        opener = registeredOpener();
    }
    // Called outside the lock: the wizard may register or clear the opener.
    if (!opener || !event)
        return false;
    opener(event);
    return true;
}
