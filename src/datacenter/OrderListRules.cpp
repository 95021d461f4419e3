/*
 * Decides how order and fill lists sort and which records a history condition hides. A list wraps
 * its records with sortItem, which converts a time field once, and then compares the wrapped items
 * with lessThan. sortKind picks the comparison, and the small helpers fetch the field to compare.
 */
#include "OrderListRules.h"

namespace orderlist {

SortKind sortKind(SortField field)
{
    switch (field) {
    case SortField::OrderNo:
    case SortField::TradeNo:
    case SortField::Symbol:
    case SortField::Exchange:
    case SortField::ExpiryDate:
    case SortField::Runner: return SortKind::Text;
    case SortField::Quantity:
    case SortField::Price:
    case SortField::AvgPrice:
    case SortField::FilledQty: return SortKind::Number;
    case SortField::CreatedTime:
    case SortField::UpdatedTime: return SortKind::Time;
    case SortField::None: break;
    }
    return SortKind::None;
}

uint32_t sortSeconds(const QDateTime& time)
{
    // The largest 32-bit value puts records without a time last when ascending and first when
    // descending.
    if (!time.isValid())
        return 4294967295u;
    // Milliseconds are dropped, so 10:00:00.100 and 10:00:00.900 count as the same second.
    return static_cast<uint32_t>(time.toSecsSinceEpoch());
}

SortItem sortItem(const UIShowStruct::STOrderData& record, SortField field)
{
    SortItem item;
    // Only the address is kept, so the record must stay in place until the sort is done.
    item.record = &record;
    if (field == SortField::CreatedTime)
        item.seconds = sortSeconds(record.createdTime);
    else if (field == SortField::UpdatedTime)
        item.seconds = sortSeconds(record.updatedTime);
    return item;
}

namespace {

const QString& textOf(const UIShowStruct::STOrderData& r, SortField field)
{
    switch (field) {
    case SortField::OrderNo: return r.orderNo;
    case SortField::TradeNo: return r.tradeNo;
    case SortField::Symbol: return r.symbol;
    case SortField::Exchange: return r.exchange;
    case SortField::ExpiryDate: return r.expiryDate;
    // Stands for Runner, the one text field not listed above; lessThan calls this for text fields
    // only.
    default: return r.runner;
    }
}

double numberOf(const UIShowStruct::STOrderData& r, SortField field)
{
    switch (field) {
    case SortField::Quantity: return r.quantity;
    case SortField::Price: return r.price;
    case SortField::AvgPrice: return r.avgPrice;
    default: return r.filledQty;
    }
}

bool textLess(const QString& a, const QString& b, bool descending)
{
    const int c = a.compare(b, Qt::CaseSensitive);
    // Both directions use a strict comparison, so equal texts give false either way, as a sort
    // requires.
    return descending ? c > 0 : c < 0;
}

} // namespace

// Both items must come from sortItem with this same field; otherwise their seconds are still 0 and
// times compare as equal.
bool lessThan(const SortItem& a, const SortItem& b, SortField field, int order)
{
    if (!a.record || !b.record)
        return false;
    const bool descending = order == 1;
    switch (sortKind(field)) {
    case SortKind::Text: return textLess(textOf(*a.record, field), textOf(*b.record, field), descending);
    case SortKind::Number: {
        // The tolerance absorbs rounding noise: 1.2000001 and 1.2000004 count as equal in both
        // directions.
        const double d = numberOf(*a.record, field) - numberOf(*b.record, field);
        return descending ? d > 0.000001 : d < -0.000001;
    }
    case SortKind::Time:
        if (a.seconds == b.seconds) {
            // Updated times in the same second stay equal, so a stable sort keeps their previous
            // order.
            if (field != SortField::CreatedTime)
                return false;
            return textLess(a.record->orderNo, b.record->orderNo, descending);
        }
        return descending ? a.seconds > b.seconds : a.seconds < b.seconds;
    case SortKind::None: break;
    }
    return false;
}

bool historyConditionHides(const OrderFiltering& c, const UIShowStruct::STOrderData& r, bool orders)
{
    switch (c.type) {
    case 1:
        // The choice is compared with the direction itself; on order lists the records with
        // instruction2 1 are hidden here, because choices 2 and 3 select them.
        if (c.choice == 0 || c.choice == 1)
            return r.direction != c.choice || (orders && r.instruction2 == 1);
        if (!orders)
            return false;
        // Subtracting the offset gives the direction: choice 3 keeps only records with direction 1
        // and instruction2 1.
        if (c.choice == 2 || c.choice == 3)
            return !(r.direction == c.choice - 2 && r.instruction2 == 1);
        if (c.choice == 4 || c.choice == 5)
            return !(r.direction == c.choice - 4 && r.instruction2 == 5);
        return false;
    case 2: return !r.symbol.contains(c.text1, Qt::CaseSensitive);
    case 6: return !r.orderNo.contains(c.text6, Qt::CaseSensitive);
    case 7: {
        const QDate day = r.createdTime.date();
        // A record without a valid created day is hidden as soon as either end of the range is
        // set.
        if (c.beginTime.isValid() && (!day.isValid() || day < c.beginTime.date()))
            return true;
        return c.endTime.isValid() && (!day.isValid() || day > c.endTime.date());
    }
    default: return false;
    }
}

} // namespace orderlist
