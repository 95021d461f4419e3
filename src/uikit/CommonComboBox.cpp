#include "CommonComboBox.h"
#include "StoredHotKey.h"

#include "BaseConfig.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "UiData.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScreen>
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
    if (emitStoredHotKey(event, event->key() + int(event->modifiers()), QStringLiteral("CCommonComboBox")))
        return;
    QComboBox::keyPressEvent(event);
}

void CCommonComboBox::showPopup()
{
    QComboBox::showPopup();
    // The style may lay the list over the box with the current item on it,
    // reaching up over the fields above: it drops below the box instead,
    // shortened to the screen's room there (the list scrolls), and goes
    // above only when not even three rows fit below.
    QWidget* popup = view()->window();
    if (!popup->isVisible())
        return;
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const int below = area.bottom() + 1 - (top.y() + height());
    const int above = top.y() - area.top();
    const int frame = popup->height() - view()->viewport()->height();
    const int row = count() > 0 ? qMax(1, view()->sizeHintForRow(0)) : height();
    QRect r = popup->geometry();
    const int least = qMin(r.height(), frame + 3 * row);
    if (below >= least || below >= above) {
        r.setHeight(qMin(r.height(), below));
        r.moveTop(top.y() + height());
    } else {
        r.setHeight(qMin(r.height(), above));
        r.moveBottom(top.y() - 1);
    }
    popup->setGeometry(r);
    view()->scrollTo(view()->currentIndex());
}
