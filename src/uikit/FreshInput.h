#pragma once
// A question is answered only by an input the trader can have meant for it:
// a key pressed after it appeared, or a click begun after it appeared.
// Every box an order waits on (its confirmation, a warning before it, Close
// All's and Reverse's questions, a cancel) runs under this one rule.
#include <QObject>

class QWidget;

// Drops the key events of a physical press that began at or before a
// moment (KeyPresses::lastSerial()), bar the press event that began it:
// what is held from before answers nothing. The order inputs' press gate
// installs it on the application for Enter, Return and Space while a press
// is in its questions; a question box takes it for every key.
class HeldKeyFilter : public QObject
{
public:
    enum Keys { AnswerKeys, AllKeys };
    explicit HeldKeyFilter(Keys keys = AnswerKeys, QObject* parent = nullptr);
    // Presses begun up to now are held from here on.
    void holdPressesSoFar();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Keys m_keys;
    quint64 m_since = 0;
};

// From each time `box` is shown, it and its children take only:
// - keys whose physical press began after it appeared (also by the time it
//   was made: one made before and read after answers nothing);
// - mouse presses that begin a click after it appeared, by the time each
//   was made (however late it is delivered): not within the double-click
//   time of its appearance, not the second click of a double click whose
//   first click came before it (the box opened under the pointer), and the
//   releases of those presses only. Such a press answers also when the
//   platform delivers it as a double click (its first click came too soon).
// A double click on a send button thus never answers the question its
// first click opened, whatever lies under the pointer. Set it before the
// box is shown; setting it again changes nothing.
// A form (a box filled in before its submit, such as the change dialog)
// takes a click at once after it appeared, as its first field is clicked
// into, but no more than a question the rest of a press begun before it.
enum class FreshInputBox { Question, Form };
void takeOnlyFreshInput(QWidget* box, FreshInputBox kind = FreshInputBox::Question);
