/*
 * Watches the key presses of a declared list of input widgets and turns them into focus moves or
 * action requests, and builds and shows the boxes for orders that went out only in part. A derived
 * input hands its list to setFocusChain(), which installs this object as event filter; from then
 * on eventFilter() looks the watched widget up in the list and either calls focusNextInput() or
 * emits doJobSignal, which ends in the virtual doJobSlot(). The text builders are kept apart from
 * the functions that log and show the text.
 */
#include "TradeBaseWidget.h"

#include <QDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "CommonMessageBox.h"
#include "KeyPresses.h"
#include "LogThread.h"
#include "OrderPressGate.h"
#include "OrderRecords.h"
#include "SymbolInputs.h"
#include "UIOrderDataManage.h"
#include "WidgetHelpers.h"

TradeBaseWidget::TradeBaseWidget(QWidget* parent)
    : QWidget(parent)
{
    // The connection calls the virtual slot, so an override in a derived input runs without a
    // connect of its own.
    connect(this, &TradeBaseWidget::doJobSignal, this, &TradeBaseWidget::doJobSlot);
    // In place before the first key reaches an input.
    KeyPresses::instance();
}

TradeBaseWidget::~TradeBaseWidget() = default;

void TradeBaseWidget::releaseChain()
{
    for (const FocusChainItem& item : qAsConst(m_focusChain)) {
        if (item.widget)
            item.widget->removeEventFilter(this);
    }
}

void TradeBaseWidget::setFocusChain(const QVector<FocusChainItem>& chain)
{
    // Must run while m_focusChain still holds the old list, since releaseChain() walks that
    // member. A widget on both lists loses the filter here and gets it back below.
    releaseChain();
    m_focusChain = chain;
    for (const FocusChainItem& item : qAsConst(m_focusChain)) {
        if (!item.widget)
            continue;
        item.widget->installEventFilter(this);
        if (auto* button = qobject_cast<QPushButton*>(item.widget)) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
}

void TradeBaseWidget::focusNextInput(int index)
{
    const int n = m_focusChain.size();
    if (index < 0 || index >= n)
        return;
    auto takes = [](const FocusChainItem& item) {
        return item.widget && item.widget->isEnabled() && item.widget->isVisible();
    };
    // Tries each other item once. With 4 items and index 2 the order is 3, 0, 1; if none can take
    // the focus, it stays where it is.
    for (int step = 1; step < n; ++step) {
        const FocusChainItem& item = m_focusChain.at((index + step) % n);
        if (takes(item)) {
            item.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool TradeBaseWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        // A button clicks on the release of a press: the repeats of a held
        // Space would click the action again and again (the platform's
        // unmarked repeats release it too). Only its first press reaches it.
        for (const FocusChainItem& item : qAsConst(m_focusChain))
            if (item.widget == watched && item.isJob && !KeyPresses::instance().isNewPress(key))
                return true;
        return QWidget::eventFilter(watched, event);
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    for (int i = 0; i < m_focusChain.size(); ++i) {
        const FocusChainItem& item = m_focusChain.at(i);
        if (item.widget != watched)
            continue;
        // The symbol line's open suggestion list takes the key itself.
        if (auto* line = qobject_cast<SymbolLineView*>(item.widget->parent()); line && line->isSearchViewVisible())
            break;
        if (item.isJob) {
            // A held Enter repeats the key: one physical press, one action,
            // whatever the platform flagged.
            if (!KeyPresses::instance().isNewPress(key)) {
                LOG_INFO("ui", QStringLiteral("[TradeBaseWidget] auto-repeated Enter on an action item ignored"));
                break;
            }
            // Nothing below may read item after this: a slot may call setFocusChain(), which
            // replaces the list item refers to.
            emit doJobSignal(item.widget);
        } else {
            focusNextInput(i);
        }
        break;
    }
    // Reached after an action or a focus move too: the base filter returns false, so the watched
    // widget still receives the Enter.
    return QWidget::eventFilter(watched, event);
}

void TradeBaseWidget::doJobSlot(QWidget*) {}

namespace {

QString sideText(const STAddOrderRequest& r)
{
    // Any orderType other than 0 reads as a sale.
    return r.orderType == 0 ? TradeBaseWidget::tr("Buy") : TradeBaseWidget::tr("Sell");
}

QString priceText(const STAddOrderRequest& r)
{
    return r.price == 0 ? TradeBaseWidget::tr("Market") : QString::number(r.price, 'g', 15);
}

} // namespace

QString TradeBaseWidget::partialSendText(const STAddOrderRequest& sent, const QString& notSentSymbol)
{
    // One arg() call with all strings fills the places in a single pass, so a % in a symbol or
    // account is not taken for a place. The 15 digits keep 1234567 from turning into 1.23457e+06,
    // as the default 6 would.
    return tr("Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was not sent.")
        .arg(sent.account, sideText(sent), QString::number(sent.quantity, 'g', 15), sent.symbol, priceText(sent),
             notSentSymbol);
}

QString TradeBaseWidget::refusedPartText(const OrderPartRefusal& r)
{
    const STAddOrderRequest& sent = r.sent;
    const QString quantity = QString::number(sent.quantity, 'g', 15);
    const QString code = QString::number(r.code);
    if (r.sentOrderNo.isEmpty())
        return tr("Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was refused: %7 (code %8).")
            .arg(sent.account, sideText(sent), quantity, sent.symbol, priceText(sent), r.refused.symbol, r.message,
                 code);
    return tr("Account %1: the order %2 %3 %4 @ %5 (order number %6) was sent; the order for %7 was refused: %8 "
              "(code %9).")
        .arg(sent.account, sideText(sent), quantity, sent.symbol, priceText(sent), r.sentOrderNo, r.refused.symbol,
             r.message, code);
}

void TradeBaseWidget::showRefusedPartBox(TradeBaseWidget* owner, const OrderPartRefusal& refusal)
{
    const QString text = refusedPartText(refusal);
    LOG_ERROR("ui", QStringLiteral("[TradeBaseWidget] partial send: %1").arg(text));
    OrderPressGate* gate = owner ? owner->orderPressGate() : nullptr;
    // Null while a press of the owner is in its questions: that press holds
    // the gate already.
    const auto hold = gate ? gate->resume("refused-order box") : OrderPressGate::Press();
    // On the heap: the owner (its parent) may close while the box is open.
    QPointer<CommonMessageBox> box = new CommonMessageBox(1, tr("Error"), text, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Font before adjustSize(), as the height depends on it. QFontInfo gives real pixels even for
    // a font set in points, where QFont::pixelSize() is -1. With the size applied here,
    // execQuestion() gets 0 and leaves the font alone.
    if (owner)
        setWidgetsFontSize(box, QFontInfo(owner->font()).pixelSize());
    // Its text runs to three lines and more: the height follows the text.
    box->adjustSize();
    execQuestion(*box, 0);
}

void TradeBaseWidget::showPartialSendBox(const STAddOrderRequest& sent, const QString& notSentSymbol)
{
    const QString text = partialSendText(sent, notSentSymbol);
    LOG_ERROR("ui", QStringLiteral("[TradeBaseWidget] partial send: %1").arg(text));
    CommonMessageBox box(1, tr("Error"), text, this);
    box.exec();
}

bool TradeBaseWidget::takesClickedPrice(double price)
{
    // Compared with a tolerance, so a rounding remnant such as 1e-12 counts as an empty level
    // while 0.0001 passes.
    if (price <= 1e-9) {
        LOG_INFO("ui", QStringLiteral("[TradeBaseWidget] clicked price of 0 ignored"));
        return false;
    }
    return true;
}

int TradeBaseWidget::execQuestion(QDialog& box, int pixelSize)
{
    if (pixelSize > 0)
        setWidgetsFontSize(&box, pixelSize);
    takeOnlyFreshInput(&box);
    return box.exec();
}
