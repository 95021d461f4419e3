#include "WebEngineView.h"
#include "StoredHotKey.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include "BaseConfig.h"
#include "KeyPresses.h"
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
        } else {
            // A hot key acts once per physical press, not per repeat of a
            // held key (a held order key would send order after order).
            emitStoredHotKey(key, key->key() + int(QGuiApplication::keyboardModifiers()), QStringLiteral("CWebEngineView"));
        }
    }
    return QObject::eventFilter(watched, event);
}
