/*
 * Gives the order dialogs their data managers, a modal message box, an aligned label column and
 * the test for an empty order record. Wired bridges are looked up on each call, so a later
 * setBridges takes effect at once.
 */
#include "OrderDialogSupport.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "CommonMessageBox.h"
#include "TradeBaseWidget.h"
#include "UIDataManage.h"

namespace orderdialogs {

namespace {

Bridges& bridges()
{
    static Bridges b;
    return b;
}

} // namespace

void setBridges(const Bridges& b)
{
    bridges() = b;
}

UiMarketDataManage* market()
{
    return bridges().market ? bridges().market : CUIDataManage::instance()->getUiMarketDataManage();
}

CUIOrderDataManage* orders()
{
    return bridges().orders ? bridges().orders : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIAccountDataManage* accounts()
{
    return bridges().accounts ? bridges().accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

int runBox(int kind, const QString& title, const QString& text, QWidget* parent, int pixelSize)
{
    CommonMessageBox box(kind, title, text, parent);
    return TradeBaseWidget::execQuestion(box, pixelSize);
}

void alignLabelColumn(QWidget* form)
{
    const auto labels = form->findChildren<QLabel*>();
    const QFontMetrics metrics(form->font());
    int widest = 0;
    for (QLabel* label : labels) {
        // isVisible is false until the form itself is on screen, so this must run after showing:
        // earlier, widest stays 0 and each label gets a width of 2 pixels.
        if (label->isVisible())
            widest = std::max(widest, metrics.horizontalAdvance(label->text()));
    }
    for (QLabel* label : labels)
        label->setFixedWidth(widest + 2);
}

bool isMissing(const UIShowStruct::STOrderData& order)
{
    return order.orderNo.isEmpty();
}

} // namespace orderdialogs
