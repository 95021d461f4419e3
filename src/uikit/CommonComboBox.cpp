#include "CommonComboBox.h"

#include "BaseConfig.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

CCommonComboBox::CCommonComboBox(QWidget* parent)
    : QComboBox(parent)
{
    QWidget* popup = view()->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    setItemDelegate(new QStyledItemDelegate(this));
    setFocusPolicy(Qt::StrongFocus);
}

void CCommonComboBox::wheelEvent(QWheelEvent*) {}

void CCommonComboBox::keyPressEvent(QKeyEvent* event)
{
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->getViewParam(4) != 0) {
        const int code = event->key() + int(event->modifiers());
        const auto map = store->getShotcutKey();
        const auto it = map.find(code);
        if (it != map.end() && !BaseConfig::isHotkeyForbidden(uint(it.value()))) {
            LOG_INFO("ui", QStringLiteral("[CCommonComboBox] press hotkey(%1) type(%2)")
                               .arg(code)
                               .arg(int(it.value())));
            emit UiData::instance()->hotkeyTriggerSignal(
                static_cast<BaseConfig::HotKeyFunType>(int(it.value())));
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}
