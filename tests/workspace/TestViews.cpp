/*
 * Empties the process-wide view registries around each test, so none sees another's leftovers.
 */
#include "TestViews.h"

#include <QApplication>

#include "RecordMetaTypes.h"

void resetWorkspaceState()
{
    registerRecordMetaTypes();
    CMiniViewManage::instance()->reset();
    CMiniViewCreators::clear();
    // Closed views delete themselves later.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Initialised only for its side effect, hooking in the reset.
static const bool registered = resetProcessStateAroundEachTest(resetWorkspaceState);
