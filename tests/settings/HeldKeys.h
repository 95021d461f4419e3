#pragma once
// A key combination held by another program while the object lives: under
// the platform "xcb" a second X client grabs it on the root window, as
// another program would; elsewhere the in-process hot-key backend marks it
// as held. Either way the hot-key probe then finds it taken.
#include <Qt>

class HeldByAnotherProgram
{
public:
    HeldByAnotherProgram(Qt::Key key, Qt::KeyboardModifiers modifiers);
    ~HeldByAnotherProgram();
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;
    // False when the combination could not be taken (no X connection).
    bool ok() const { return m_ok; }

private:
    void* m_display = nullptr;  // Display*: Xlib's macros stay out of the tests
    unsigned m_keyCode = 0;
    unsigned m_mask = 0;
    bool m_ok = false;
};
