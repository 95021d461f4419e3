#include "WebEngineView.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include "BaseConfig.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

CWebEngineView::CWebEngineView(QWidget* parent)
    : QWebEngineView(parent)
{
}

bool CWebEngineView::event(QEvent* event)
{
    // The engine makes its widgets when it likes: each one passes here.
    if (event->type() == QEvent::ChildPolished) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool CWebEngineView::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            emit tabPressSignal();
        } else if (CLoginDataManager::instance()->getViewParam(4) != 0) {
            const int code = key->key() + int(QGuiApplication::keyboardModifiers());
            const auto map = CLoginDataManager::instance()->getShotcutKey();
            const auto it = map.find(code);
            if (it != map.end() && !BaseConfig::isHotkeyForbidden(uint(it.value()))) {
                LOG_INFO("ui", QStringLiteral("[CWebEngineView] press hotkey(%1) type(%2)").arg(code).arg(int(it.value())));
                emit UiData::instance()->hotkeyTriggerSignal(static_cast<BaseConfig::HotKeyFunType>(int(it.value())));
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
