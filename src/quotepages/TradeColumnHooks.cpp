/*
 * Keeps the two creator functions in CreatorHook, with one instantiation per function type, so
 * that registering one does not replace the other. The base constructors pass the parent to
 * QWidget, which then owns the new part.
 */
#include "TradeColumnHooks.h"

#include "CreatorHook.h"

CStatisticsViewBase::CStatisticsViewBase(QWidget* parent) : QWidget(parent) {}
CStatisticsViewBase::~CStatisticsViewBase() = default;

CSubTradeWidgetBase::CSubTradeWidgetBase(QWidget* parent) : QWidget(parent) {}
CSubTradeWidgetBase::~CSubTradeWidgetBase() = default;

void setStatisticsViewCreator(StatisticsViewCreator creator)
{
    CreatorHook<StatisticsViewCreator>::set(std::move(creator));
}

StatisticsViewCreator statisticsViewCreator()
{
    return CreatorHook<StatisticsViewCreator>::get();
}

void setSubTradeWidgetCreator(SubTradeWidgetCreator creator)
{
    CreatorHook<SubTradeWidgetCreator>::set(std::move(creator));
}

SubTradeWidgetCreator subTradeWidgetCreator()
{
    return CreatorHook<SubTradeWidgetCreator>::get();
}
