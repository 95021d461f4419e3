#include "GlobalShortcut.h"

namespace hotkeys {

// Off X11 the in-process stand-in serves (offscreen, Wayland).
std::unique_ptr<HotKeyBackend> createPlatformBackend()
{
    return nullptr;
}

} // namespace hotkeys
