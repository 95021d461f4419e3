#pragma once
// Moves a frameless window with the left mouse button: the window's mouse
// event overrides hand their events here and still call the base handler.
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

struct FramelessDrag
{
    QPoint origin;
    bool dragging = false;

    void press(const QMouseEvent* event)
    {
        if (event->button() == Qt::LeftButton) {
            dragging = true;
            origin = event->position().toPoint();
        }
    }

    void move(QWidget* window, const QMouseEvent* event) const
    {
        if (dragging)
            window->move(event->globalPosition().toPoint() - origin);
    }

    void release() { dragging = false; }
};
