#include "FuzzyMatchingModule.h"

#include "SecurityBaseInfoManage.h"

void CFuzzyMatchingModule::refreshSymbolList()
{
    m_symbols = SecurityBaseInfoManage::instance()->getAllSymbols();
    ++m_refreshCount;
}
