#include "QuoteService.h"

#include "LogThread.h"

CQuoteService::CQuoteService(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CQuoteService"));
    setAttribute(Qt::WA_StyledBackground);
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] Init CQuoteService"));
}

CQuoteService::~CQuoteService()
{
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] Delete CQuoteService"));
}

void CQuoteService::saveViewParam()
{
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] saveViewParam"));
}

void CQuoteService::saveViewParamAndClose()
{
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] saveViewParamAndClose"));
    saveViewParam();
    close();
}
