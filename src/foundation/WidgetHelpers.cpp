/*
 * Turns hot-key text into Qt key codes and changes a widget's fonts, tool tip and style in place;
 * a null widget is ignored.
 */
#include "WidgetHelpers.h"

#include <QCursor>
#include <QKeySequence>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

int keyTextToKeyCode(const QString& text, int format)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // Qt calls the key "PgDown"; the hot-key page writes "PgDn".
    if (trimmed == QLatin1String("PgDn"))
        return Qt::Key_PageDown;
    const QKeySequence sequence =
        QKeySequence::fromString(trimmed, format == 0 ? QKeySequence::NativeText : QKeySequence::PortableText);
    if (sequence.isEmpty())
        return 0;
    // Only the first chord counts: "Ctrl+K, Ctrl+C" gives the code of Ctrl+K.
    return sequence[0].toCombined();
}

void setWidgetsFontSize(QWidget* widget, int pixelSize)
{
    if (!widget || pixelSize <= 0)
        return;
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Starting from the child's own font keeps its family and weight; only the size changes.
        QFont font = child->font();
        font.setPixelSize(pixelSize);
        child->setFont(font);
    }
}

void updateWidgetToolTip(QWidget* widget, const QString& text)
{
    // Stopping on an equal text keeps a visible tip from being shown again on every refresh.
    if (!widget || widget->toolTip() == text)
        return;
    widget->setToolTip(text);
    if (widget->underMouse() && !text.isEmpty())
        QToolTip::showText(QCursor::pos(), text, widget);
}

void repolishWidget(QWidget* widget)
{
    if (!widget)
        return;
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}
