#include "StoredHotKey.h"

#include "BaseConfig.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

bool emitStoredHotKey(int code, const QString& who)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->getViewParam(4) == 0)
        return false;
    const auto map = store->getShotcutKey();
    const auto it = map.find(code);
    if (it == map.end() || BaseConfig::isHotkeyForbidden(uint(it.value())))
        return false;
    LOG_INFO("ui", QStringLiteral("[%1] press hotkey(%2) type(%3)").arg(who, QString::number(code), QString::number(int(it.value()))));
    emit UiData::instance()->hotkeyTriggerSignal(static_cast<BaseConfig::HotKeyFunType>(int(it.value())));
    return true;
}
