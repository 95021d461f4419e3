/*
 * Turns a key code into a hot-key signal: emitStoredHotKey has the code looked up in the stored
 * table, then logs and emits it if the press is new.
 */
#include "StoredHotKey.h"

#include "BaseConfig.h"
#include "KeyPresses.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

namespace {

// The function a code stands for, or -1 when it is no hot key now.
int storedHotKey(int code)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->getViewParam(4) == 0)
        return -1;
    const auto map = store->getShotcutKey();
    const auto it = map.find(code);
    // An unknown code and a forbidden function give the same -1.
    if (it == map.end() || BaseConfig::isHotkeyForbidden(uint(it.value())))
        return -1;
    return int(it.value());
}

void announce(int code, int function, const QString& who)
{
    LOG_INFO("ui", QStringLiteral("[%1] press hotkey(%2) type(%3)").arg(who, QString::number(code), QString::number(function)));
    emit UiData::instance()->hotkeyTriggerSignal(static_cast<BaseConfig::HotKeyFunType>(function));
}

} // namespace

bool emitStoredHotKey(const QKeyEvent* event, int code, const QString& who)
{
    const int function = storedHotKey(code);
    // Only negative means no hot key; function 0 is a valid one.
    if (function < 0)
        return false;
    if (KeyPresses::instance().isNewPress(event))
        announce(code, function, who);
    return true;
}
