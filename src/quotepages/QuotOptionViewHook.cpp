/*
 * Holds the creator of the option table in CreatorHook, kept by function type, and gives the
 * table's base class its out-of-line members.
 */
#include "QuotOptionViewHook.h"

#include "CreatorHook.h"

QuotOptionViewBase::QuotOptionViewBase(QWidget* parent)
    : QWidget(parent)
{
}

QuotOptionViewBase::~QuotOptionViewBase() = default;

void setQuotOptionViewCreator(QuotOptionViewCreator creator)
{
    CreatorHook<QuotOptionViewCreator>::set(std::move(creator));
}

QuotOptionViewCreator quotOptionViewCreator()
{
    return CreatorHook<QuotOptionViewCreator>::get();
}
