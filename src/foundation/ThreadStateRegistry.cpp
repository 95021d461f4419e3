/*
 * Keeps the latest state per slot in a mutex-guarded hash, so workers can report while another
 * thread checks them.
 */
#include "ThreadStateRegistry.h"

#include <QMutexLocker>

CThreadStateRegistry* CThreadStateRegistry::instance()
{
    // Held by pointer, so no static destructor ends it under threads still running at exit.
    static CThreadStateRegistry* registry = new CThreadStateRegistry;
    return registry;
}

void CThreadStateRegistry::setState(int slot, int state)
{
    QMutexLocker lock(&m_mutex);
    m_states.insert(slot, state);
}

int CThreadStateRegistry::getState(int slot) const
{
    QMutexLocker lock(&m_mutex);
    return m_states.value(slot, -1);
}

bool CThreadStateRegistry::isAllStarted() const
{
    // Held across the whole scan: the answer describes one moment.
    QMutexLocker lock(&m_mutex);
    for (int slot = 0; slot <= LastAwaitedSlot; ++slot) {
        auto it = m_states.constFind(slot);
        if (it == m_states.constEnd() || it.value() != Started)
            return false;
    }
    return true;
}
