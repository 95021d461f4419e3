#pragma once
// Shared by the market tests: the process-wide stores are emptied around
// every test, records are registered once, and a cross-thread call helper
// runs a function on the market data centre's thread.
#include <QMetaObject>
#include <QObject>

#include <functional>

#include "InnerMessage.h"
#include "MarketRecords.h"
#include "RecordMetaTypes.h"

namespace markettest {

inline void registerAll()
{
    registerRecordMetaTypes();
    registerBusMetaTypes();
    registerMarketMetaTypes();
}

// Runs fn on obj's thread and waits for it.
inline void onThreadOf(QObject* obj, const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(obj, fn, Qt::BlockingQueuedConnection);
}

} // namespace markettest
