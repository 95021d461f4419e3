#pragma once
// Rules every order and fill list applies the same way, whether the order
// centre pages it or a list model holds it: which status categories and
// which account condition hide a record, and the list sort rule.
#include <QDateTime>
#include <QSet>
#include <QString>

#include <cstdint>

#include "GridOrderRecords.h"
#include "STOrderData.h"

namespace orderlist {

// Status categories of the status filter: 1 rejected, 2 pending, 3 queued,
// 4 partially filled, 5 filled, 6 cancelled, 7 inactive, 8 inactive
// conditional, 9 pending submit. An inactive order with both bits is in 8
// and 9; one with neither is in 7 only.
inline bool statusCategoryHidden(const UIShowStruct::STOrderData& r, const QSet<int>& categories)
{
    switch (r.status) {
    case -1: return categories.contains(1);
    case 1: return categories.contains(2);
    case 2: return categories.contains(3);
    case 3: return categories.contains(4);
    case 4: return categories.contains(5);
    case 5: return categories.contains(6);
    case 6: {
        const bool algo = r.instruction1 & 0x8000000;
        const bool pending = r.instruction1 & 0x1000000;
        if (!algo && !pending)
            return categories.contains(7);
        return (algo && categories.contains(8)) || (pending && categories.contains(9));
    }
    default: return false;
    }
}

// Kind 3, "account equals" (the account in text2): hides every record of
// another account. Exact, case-sensitive equality; any other kind is not
// an account condition and hides nothing here.
inline bool accountConditionHides(const OrderFiltering& condition, const QString& account)
{
    return condition.type == 3 && condition.text2 != account;
}

// The history query bar's conditions: kind 1 direction (choice 0 long, 1
// short; on order lists 2/3 withdraw/deposit and 4/5 hold/release, the cash
// records marked in instruction2 1 and 5), 2 symbol contains text1, 6 order
// number contains text6, 7 created day within begin..end (whole days, both
// ends included, an invalid end leaves that side open). Text matches are
// case-sensitive. Other kinds hide nothing here. `orders` false: a fill
// list, where kind 1 knows only long and short.
bool historyConditionHides(const OrderFiltering& condition, const UIShowStruct::STOrderData& record, bool orders);

// The record field a list column sorts by, and its kind.
enum class SortField {
    None,
    OrderNo,
    TradeNo,
    Symbol,
    Quantity,
    Price,
    AvgPrice,
    FilledQty,
    Exchange,
    CreatedTime,
    UpdatedTime,
    ExpiryDate,
    Runner
};
enum class SortKind { None, Text, Number, Time };

SortKind sortKind(SortField field);

// Whole seconds since 1970 UTC as an unsigned 32-bit number; an invalid
// time is 4294967295, so it sorts after every real time ascending.
uint32_t sortSeconds(const QDateTime& time);

// A record as the sort sees it: the time of a time field is converted once
// per sort, not once per comparison.
struct SortItem
{
    const UIShowStruct::STOrderData* record = nullptr;
    uint32_t seconds = 0;
};
SortItem sortItem(const UIShowStruct::STOrderData& record, SortField field);

// The list sort rule: text case-sensitive, numbers equal within 1e-6, times
// in seconds with the order number breaking a same-second tie in the same
// direction (created time only). order 1 is descending, anything else
// ascending. A field that does not sort gives false.
bool lessThan(const SortItem& a, const SortItem& b, SortField field, int order);
inline bool lessThan(const UIShowStruct::STOrderData& a, const UIShowStruct::STOrderData& b, SortField field,
                     int order)
{
    return lessThan(sortItem(a, field), sortItem(b, field), field, order);
}

} // namespace orderlist
