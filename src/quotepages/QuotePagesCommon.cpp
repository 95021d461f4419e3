/*
 * Gives the quote pages one way to find their market bridge, change watch lists and mark buttons
 * as selected. A symbol is resolved through the security store before it is added, while a removal
 * needs the user's consent first. Empty symbols end both paths without any change.
 */
#include "QuotePagesCommon.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include "LoginDataManager.h"
#include "SecurityBaseInfoManage.h"
#include "UIDataManage.h"
#include "UiMsgNotifyManage.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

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
    // info is written from here on, so a false return leaves the caller's record as it was.
    info.symbol = symbol;
    info.market = security.exchange;
    info.chiName = security.chi_name;
    info.gbName = security.gb_name;
    info.engName = security.eng_name;
    info.shortName = security.short_name;
    info.expiryDate = formatDate(security.maturity_date);
    info.initFlag = false;
    return true;
}

void addSymbolToWatchList(const QString& symbol, const QList<int>& groups)
{
    WatchSymbolInfo info;
    if (!watchInfoForSymbol(symbol, info))
        return;
    CLoginDataManager::instance()->addWatchSymbol(info, groups);
}

// Both texts are looked up under the CQuoteDisplayView context. The source strings are the lookup
// keys, so rewording one here without updating the translations shows it untranslated.
void removeFromWatchGroupAsked(int groupId, const QString& symbol)
{
    if (symbol.isEmpty())
        return;
    const QString text =
        groupId == 0
            ? QCoreApplication::translate(
                  "CQuoteDisplayView", "The current group is the default group. Deleting the selected content in "
                                       "this group will synchronize to other groups. Do you want to delete the "
                                       "selected content?")
            : QCoreApplication::translate(
                  "CQuoteDisplayView",
                  "The selected content will be deleted from this group. Do you want to delete the selected?");
    // A false answer leaves the watch lists untouched.
    if (UiMsgNotifyManage::instance()->notify(12, text, QVariant()))
        CLoginDataManager::instance()->removeWatchSymbol(groupId, symbol);
}

// Qt does not re-evaluate property selectors when a dynamic property changes, hence the repolish
// after it.
void setSelectedProperty(QWidget* widget, bool selected)
{
    widget->setProperty("SelectedWidget", selected ? QStringLiteral("true") : QStringLiteral("false"));
    repolishWidget(widget);
}

} // namespace quotepages
