#include "TradeColumnHooks.h"

namespace {

StatisticsViewCreator& statisticsSlot()
{
    static StatisticsViewCreator creator;
    return creator;
}

SubTradeWidgetCreator& subTradeSlot()
{
    static SubTradeWidgetCreator creator;
    return creator;
}

} // namespace

CStatisticsViewBase::CStatisticsViewBase(QWidget* parent) : QWidget(parent) {}
CStatisticsViewBase::~CStatisticsViewBase() = default;

CSubTradeWidgetBase::CSubTradeWidgetBase(QWidget* parent) : QWidget(parent) {}
CSubTradeWidgetBase::~CSubTradeWidgetBase() = default;

void setStatisticsViewCreator(StatisticsViewCreator creator)
{
    statisticsSlot() = std::move(creator);
}

StatisticsViewCreator statisticsViewCreator()
{
    return statisticsSlot();
}

void setSubTradeWidgetCreator(SubTradeWidgetCreator creator)
{
    subTradeSlot() = std::move(creator);
}

SubTradeWidgetCreator subTradeWidgetCreator()
{
    return subTradeSlot();
}
