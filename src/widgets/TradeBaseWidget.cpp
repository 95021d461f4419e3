#include "TradeBaseWidget.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "CommonMessageBox.h"
#include "LogThread.h"
#include "OrderRecords.h"
#include "SymbolInputs.h"
#include "WidgetHelpers.h"

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (key->isAutoRepeat() && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

TradeBaseWidget::TradeBaseWidget(QWidget* parent)
    : QWidget(parent)
{
    connect(this, &TradeBaseWidget::doJobSignal, this, &TradeBaseWidget::doJobSlot);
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
            // A held Enter repeats the key: one press, one action.
            if (key->isAutoRepeat()) {
                LOG_INFO("ui", QStringLiteral("[TradeBaseWidget] auto-repeated Enter on an action item ignored"));
                break;
            }
            emit doJobSignal(item.widget);
        } else {
            focusNextInput(i);
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TradeBaseWidget::doJobSlot(QWidget*) {}

QString TradeBaseWidget::partialSendText(const STAddOrderRequest& sent, const QString& notSentSymbol)
{
    const QString side = sent.orderType == 0 ? tr("Buy") : tr("Sell");
    const QString price = sent.price == 0 ? tr("Market") : QString::number(sent.price, 'g', 15);
    return tr("Account %1: the order %2 %3 %4 @ %5 was sent; the order for %6 was not sent.")
        .arg(sent.account, side, QString::number(sent.quantity, 'g', 15), sent.symbol, price, notSentSymbol);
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
    // A held Enter (or Space) repeats the key: the question must not take
    // the repeat as its answer while the press that opened it is still down.
    HeldKeyFilter filter;
    box.installEventFilter(&filter);
    const auto children = box.findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(&filter);
    return box.exec();
}
