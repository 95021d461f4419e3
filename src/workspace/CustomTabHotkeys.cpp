// The workspace's hot keys: a pressed hot key goes to exactly one view of the
// tab being shown, and only while the workspace's window is the active one.
#include "CustomTabWidget.h"

#include "MiniViewHotkeys.h"

void CCustomTabWidget::onHotkeyTrigger(BaseConfig::HotKeyFunType hotkey)
{
    CMiniViewHotkeys::trigger(uint(hotkey), m_currentTemplateId, this);
}
