#pragma once
// The keyboard wizard belongs to the main window, above this library. The
// application registers at start-up how to open it; the widgets here and in
// the view libraries hand it the typed keys they leave alone. Unset, a key
// opens nothing.
#include <functional>

class QKeyEvent;

class CKeyboardWizardOpener
{
public:
    using Opener = std::function<void(QKeyEvent* event)>;

    // Replaces the opener; an empty one switches it off.
    static void setOpener(Opener opener);
    static bool isSet();
    // Opens the wizard for the key; false when no opener is registered.
    static bool open(QKeyEvent* event);
};
