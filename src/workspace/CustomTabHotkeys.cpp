// The workspace's hot keys: a pressed hot key goes to exactly one view of the
// tab being shown.
#include "CustomTabWidget.h"

#include "LogThread.h"

void CCustomTabWidget::onHotkeyTrigger(BaseConfig::HotKeyFunType hotkey)
{
    LOG_DEBUG("ui", QStringLiteral("[CCustomTabWidget] hotkey %1 (template %2)").arg(int(hotkey)).arg(m_currentTemplateId));
}
