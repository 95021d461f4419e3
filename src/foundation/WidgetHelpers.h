#pragma once
// Small widget and key helpers shared by the views.
#include <QString>

class QWidget;

// The key code, with its modifier bits, of a hot-key text: format 0 reads the
// text as native key-sequence text, 1 as portable text. "PgDn" (the hot-key
// page's name for Page Down) gives Qt::Key_PageDown. 0 for an empty text or
// one that names no key.
int keyTextToKeyCode(const QString& text, int format);

// Sets the font pixel size of every child widget (the widget itself keeps its
// font).
void setWidgetsFontSize(QWidget* widget, int pixelSize);

// Sets the tool tip when it changed and, when the mouse is over the widget,
// shows the new tip at once.
void updateWidgetToolTip(QWidget* widget, const QString& text);

// Re-applies the style sheet to a widget after one of the dynamic properties
// the themes select on ("SelectedWidget", "quotecolor", "price") changed: the
// style sheet engine does not notice property changes by itself.
void repolishWidget(QWidget* widget);
