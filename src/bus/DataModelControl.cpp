#include "DataModelControl.h"

CDataModelControl::~CDataModelControl() = default;

const CDataModelControl::Registry& CDataModelControl::channelMap()
{
    // A function-local static is built once even when threads race here.
    static const Registry registry = [] {
        registerBusMetaTypes();
        Registry map;
        for (int id = FuzzyMatchChannel; id <= OrderDepthChannel; ++id)
            map.insert(id, new CDataModelControl); // lives as long as the process
        return map;
    }();
    return registry;
}

CDataModelControl* CDataModelControl::getChannel(const Registry& registry, int channelId)
{
    return registry.value(channelId, nullptr);
}
