#include "RecordMetaTypes.h"

void registerRecordMetaTypes()
{
}
