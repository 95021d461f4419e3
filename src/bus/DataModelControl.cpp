#include "DataModelControl.h"

CDataModelControl::~CDataModelControl() = default;

const CDataModelControl::Registry& CDataModelControl::channelMap()
{
    // A function-local static is built once even when threads race here.
    // The map is never destroyed either: a thread still emitting while the
    // process exits must not read a map whose static destructor has run.
    static const Registry* const registry = [] {
        registerBusMetaTypes();
        auto* map = new Registry;
        for (int id = FuzzyMatchChannel; id <= OrderDepthChannel; ++id)
            map->insert(id, new CDataModelControl); // lives as long as the process
        return map;
    }();
    return *registry;
}

CDataModelControl* CDataModelControl::getChannel(const Registry& registry, int channelId)
{
    return registry.value(channelId, nullptr);
}
