// The quote column's process-wide parts start and end every test as in a
// new process: no creators registered, the gear count 5.
#include "Ccustomtradelist.h"
#include "ProcessStateReset.h"
#include "TickDetailedDialogHook.h"
#include "TradeColumnHooks.h"

namespace {

const bool registered = resetProcessStateAroundEachTest([] {
    setStatisticsViewCreator({});
    setSubTradeWidgetCreator({});
    setTickDetailedDialogCreator({});
    Ccustomtradelist::resetGearCount();
});

} // namespace
