/*
 * Hands each box straight to Qt; exec returns the dialog's result code.
 */
#include "DialogRunner.h"

#include <QDialog>

int CDialogRunner::exec(QDialog* dialog)
{
    return dialog->exec();
}

void CDialogRunner::show(QWidget* widget)
{
    widget->show();
}
