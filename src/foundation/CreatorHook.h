#pragma once
// A lower library builds a widget that lives in a higher one through a
// creator the process entry registers at start-up (a static library cannot
// register itself reliably). One slot per creator type: the type names the
// base class it returns, so each hook has its own. An empty function
// unregisters.
#include <utility>

template <typename Creator>
class CreatorHook
{
public:
    static void set(Creator creator) { slot() = std::move(creator); }
    static Creator get() { return slot(); }

private:
    static Creator& slot()
    {
        static Creator creator;
        return creator;
    }
};
