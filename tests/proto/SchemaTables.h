#pragma once
// Expected layout of the wire schemas (see SchemaTables.cpp).
#include <vector>

namespace schema {

struct FieldRow
{
    int number;
    const char* name;
    const char* type; // "string", "repeated orderItem", "ORDER_TYPE" ...
};

struct MessageRow
{
    const char* name;
    std::vector<FieldRow> fields;
};

extern const std::vector<MessageRow> kDuvMessages;
extern const std::vector<MessageRow> kCcsMessages;
extern const std::vector<MessageRow> kPmsMessages;
extern const std::vector<MessageRow> kMarketMessages;
extern const std::vector<MessageRow> kTickMessages;

} // namespace schema
