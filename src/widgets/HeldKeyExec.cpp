/*
 * Installs one event filter on the box and its existing children, because a key press goes to the
 * focused child first.
 */
#include "HeldKeyExec.h"

#include <QDialog>

#include "TradeBaseWidget.h"
#include "WidgetHelpers.h"

int execIgnoringHeldKeys(QDialog& box, int pixelSize)
{
    if (pixelSize > 0)
        setWidgetsFontSize(&box, pixelSize);
    // Lives on the stack until exec() returns, so it covers the whole modal run.
    HeldKeyFilter filter;
    box.installEventFilter(&filter);
    const auto children = box.findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(&filter);
    return box.exec();
}
