/*
 * Mouse clicks still toggle the box, while Tab skips it.
 */
#include "CheckBox.h"

CCheckBox::CCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
