#pragma once
// The user's hot keys as widgets see them: a key code (key + modifiers)
// looked up in the stored table, with hot keys switched on and the function
// not forbidden, is announced on UiData's hot-key signal.
#include <QString>

// true when the code was a hot key and was announced; `who` names the widget
// in the log line ("[who] press hotkey(code) type(function)").
bool emitStoredHotKey(int code, const QString& who);
