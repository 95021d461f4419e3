#include "QuotePagesCommon.h"

#include <QStyle>
#include <QWidget>

#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "UIDataManage.h"

namespace quotepages {

UiMarketDataManage* marketBridge(UiMarketDataManage* given)
{
    return given ? given : CUIDataManage::instance()->getUiMarketDataManage();
}

bool watchInfoForSymbol(const QString& symbol, WatchSymbolInfo& info)
{
    market_quote::SecurityInfo security;
    if (symbol.isEmpty() || !SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return false;
    info.symbol = symbol;
    info.market = security.exchange;
    info.chiName = security.chi_name;
    info.gbName = security.gb_name;
    info.engName = security.eng_name;
    info.shortName = security.short_name;
    const QDate expiry = security.maturity_date;
    info.expiryDate = expiry.isValid() ? QString::asprintf("%04d-%02d-%02d", expiry.year(), expiry.month(), expiry.day())
                                       : QString();
    info.initFlag = false;
    return true;
}

void addSymbolToWatchList(const QString& symbol, const QList<int>& groups)
{
    WatchSymbolInfo info;
    if (!watchInfoForSymbol(symbol, info))
        return;
    emit CLoginDataManager::instance()->addCustomizeSymbolSignals(info, groups);
}

void setSelectedProperty(QWidget* widget, bool selected)
{
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace quotepages
