#include "WindowId.h"

#include <atomic>

int nextWindowId()
{
    static std::atomic<int> counter{0};
    return ++counter;
}
