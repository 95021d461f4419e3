#include "QuotOptionViewHook.h"

namespace {

QuotOptionViewCreator& creatorSlot()
{
    static QuotOptionViewCreator creator;
    return creator;
}

} // namespace

QuotOptionViewBase::QuotOptionViewBase(QWidget* parent)
    : QWidget(parent)
{
}

QuotOptionViewBase::~QuotOptionViewBase() = default;

void setQuotOptionViewCreator(QuotOptionViewCreator creator)
{
    creatorSlot() = std::move(creator);
}

QuotOptionViewCreator quotOptionViewCreator()
{
    return creatorSlot();
}
