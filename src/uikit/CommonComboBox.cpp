#include "CommonComboBox.h"
#include "StoredHotKey.h"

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
    if (emitStoredHotKey(event->key() + int(event->modifiers()), QStringLiteral("CCommonComboBox")))
        return;
    QComboBox::keyPressEvent(event);
}
