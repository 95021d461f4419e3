/*
 * Thin shared wrappers that put the panel's checks and refusals on common ground: the link state
 * is read from the connection manager, refusals go to the log before they are shown, and the
 * target check is left to PositionOperate.
 */
#include "ChartOrderChecks.h"

#include "CommonMessageBox.h"
#include "LogThread.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionOperate.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotification.h"

namespace chartorder {

bool tradeConnected()
{
    // A missing manager counts as not connected, so callers refuse instead of failing.
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    return links && links->m_duvConnected;
}

void tip(const char* owner, const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[%1] refused: %2").arg(QLatin1String(owner), text));
    COrderMsgAnalysisManage::instance()->notifier()->notify(14, text, QVariant());
}

void errorBox(QWidget* parent, const char* owner, const QString& title, const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[%1] refused: %2").arg(QLatin1String(owner), text));
    CommonMessageBox box(1, title, text, parent);
    // Without a parent there is no font to follow, so the size passed is 0.
    TradeBaseWidget::execQuestion(box, parent ? parent->font().pixelSize() : 0);
}

bool sameTarget(const char* owner, const char* road, const QString& symbolAtPress, const QString& accountAtPress,
                const QString& symbolNow, const QString& accountNow)
{
    return PositionOperate::sameTargetAfterQuestion(owner, road, symbolAtPress, accountAtPress, symbolNow,
                                                    accountNow);
}

} // namespace chartorder
