// The order dialogs' tests leave no hooks or bridges behind them.
#include "ProcessStateReset.h"

#include "OrderDialogHooks.h"
#include "OrderDialogSupport.h"

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    orderdialogs::unregisterOrderDialogs();
    orderdialogs::setBridges({});
});

} // namespace
