#pragma once
// The user's hot keys as widgets see them: a key code (key + modifiers)
// looked up in the stored table, with hot keys switched on and the function
// not forbidden, is announced on UiData's hot-key signal.
#include <QString>

class QKeyEvent;

// true when the event's code is a hot key; it is announced on the key's new
// physical press only: a repeat of a held hot key is taken (true) and
// announced no more, so a held order key sends one order whatever widget has
// the focus. `who` names the widget in the log line ("[who] press
// hotkey(code) type(function)").
bool emitStoredHotKey(const QKeyEvent* event, int code, const QString& who);
