#pragma once
// Bus records between the local product-master cache manager and the market
// data centre (ids 62-67). They use no channel: the two sides connect their
// own signals. The same object travels back re-typed (62 -> 63, 65 -> 66).
#include "InnerMessage.h"
#include "LocalDataLists.h"

// 62 query (empty), 63 save (filled by the centre), 64 load (from the cache).
struct ST_IMsg_LocalData_FutureList : public ST_IMsg_Base
{
    explicit ST_IMsg_LocalData_FutureList(int type = IMsg_LocalData_FutureList_Query) { msgType = type; }
    ~ST_IMsg_LocalData_FutureList() override = default;
    FutureMainMap mainList;       // (region id, exchange id) -> main-contract symbols
    FutureRelatedMap relatedList; // series -> related symbols
};

// 65 query (empty), 66 save (filled by the centre), 67 load (from the cache).
struct ST_IMsg_LocalData_OptionInfo : public ST_IMsg_Base
{
    explicit ST_IMsg_LocalData_OptionInfo(int type = IMsg_LocalData_OptionInfo_Query) { msgType = type; }
    ~ST_IMsg_LocalData_OptionInfo() override = default;
    FuturesMemberMap optionInfo;
};
