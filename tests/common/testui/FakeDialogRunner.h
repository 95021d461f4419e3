#pragma once
// A dialog runner that answers each box at once from a script instead of
// running a nested event loop, and records what each box showed.
#include "DialogRunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace testui {

class FakeDialogRunner : public CDialogRunner
{
public:
    struct Answer
    {
        QString button;       // object name to click; empty: Escape (reject)
        bool tick = false;    // tick "m_checkBoxSetting" first
        std::function<void()> whileOpen;  // runs while the box is open
    };
    struct Seen
    {
        QString objectName;
        QString content;      // "contentLabel" text, empty when none
        bool checkBoxShown = false;
        QStringList visibleButtons;
        int fontPixelSize = -1;  // of the content label, when there is one
        QWidget* parent = nullptr;
        int result = -1;
    };

    void queue(Answer answer) { m_answers.append(std::move(answer)); }
    const QList<Seen>& seen() const { return m_seen; }
    const QList<QWidget*>& shown() const { return m_shown; }
    int pendingAnswers() const { return m_answers.size(); }

    int exec(QDialog* dialog) override;
    void show(QWidget* widget) override;

private:
    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QList<QWidget*> m_shown;
};

} // namespace testui
