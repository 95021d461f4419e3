/*
 * Plays the user for modal dialogs: exec shows the box, records its state, takes the next queued
 * answer, applies it and returns the result without blocking. The guard pointer is rechecked after
 * each step that may delete the dialog.
 */
#include "FakeDialogRunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>

namespace testui {

int FakeDialogRunner::exec(QDialog* dialog)
{
    QPointer<QDialog> guard(dialog);
    // Shown before recording, since isVisible() is false for children of a hidden window.
    dialog->show();
    Seen seen;
    seen.objectName = dialog->objectName();
    seen.parent = dialog->parentWidget();
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("contentLabel"))) {
        seen.content = label->text();
        seen.fontPixelSize = label->font().pixelSize();
    }
    auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("m_checkBoxSetting"));
    seen.checkBoxShown = check && check->isVisible();
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible() && !qobject_cast<QCheckBox*>(b))
            seen.visibleButtons << b->objectName();
    // The callback may open another box through exec and append to m_seen, so this entry is found
    // again by index.
    const int index = m_seen.size();
    m_seen.append(seen);

    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    if (answer.whileOpen)
        answer.whileOpen();
    if (guard && answer.tick && check)
        check->setChecked(true);
    if (guard) {
        QAbstractButton* button =
            answer.button.isEmpty() ? nullptr : dialog->findChild<QAbstractButton*>(answer.button);
        // A name that matches no button rejects the dialog, just as an empty one does.
        if (button)
            button->click();
        else
            dialog->reject();
    }
    const int result = guard ? dialog->result() : QDialog::Rejected;
    m_seen[index].result = result;
    if (guard && guard->testAttribute(Qt::WA_DeleteOnClose))
        guard->deleteLater();
    return result;
}

void FakeDialogRunner::show(QWidget* widget)
{
    m_shown.append(widget);
    widget->show();
}

} // namespace testui
