/*
 * Turns a click on one of two buttons into operateSignal, which carries an order type, the
 * position's account and symbol, and the state of the check box. Both click slots go through
 * press(), which asks the gate first and the trade server link second, and emits only when both
 * allow it. The check box follows the product: it is hidden and cleared for an unsupported symbol,
 * at construction and again on each quantity update.
 */
#include "OrderPositionOperWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include "CheckBox.h"
#include "ExchangeRules.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "SymbolChecks.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMsgNotifyManage.h"

COrderPositionOperWidget::COrderPositionOperWidget(const QString& account, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
    , m_symbol(symbol)
{
    setObjectName(QStringLiteral("COrderPositionOperWidget"));
    resize(219, 28);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 0, 6, 0);
    m_close = new QPushButton(this);
    m_reverse = new QPushButton(this);
    for (QPushButton* b : {m_close, m_reverse}) {
        // No narrower than the text (a fixed 50 px cut "Reverse").
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
    }
    m_afht = new CCheckBox(this);
    m_afht->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_close);
    layout->addWidget(m_reverse);
    layout->addStretch();
    layout->addWidget(m_afht);
    layout->addSpacing(5);
    // Needs the two buttons and the box made above; changeEvent() runs it again on a language
    // change.
    retranslate();

    for (QPushButton* b : {m_close, m_reverse}) {
        b->setObjectName(QStringLiteral("btnPush"));
        b->setProperty("Selected", QStringLiteral("false"));
        // Style sheet rules that match on an object name or property are not applied again when
        // these change, so the button is polished anew.
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    m_afht->setObjectName(QStringLiteral("chkManual"));

    // The after-hours session is the likely target outside day trading.
    m_afht->setChecked(isOutsideHKDayTradingTime());
    // Must follow the setChecked() above, so that an unsupported symbol ends up unticked even
    // outside day trading.
    applyProductSupport();
    // Asked once, here: in a bar built without this right, clicks reach neither slot.
    if (CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM)) {
        connect(m_close, &QPushButton::clicked, this, &COrderPositionOperWidget::onBtnClosePositionClicked);
        connect(m_reverse, &QPushButton::clicked, this, &COrderPositionOperWidget::onBtnBackHandClicked);
    }
}

void COrderPositionOperWidget::retranslate()
{
    setWindowTitle(tr("Form"));
    m_close->setText(tr("Close"));
    m_reverse->setText(tr("Reverse"));
    m_afht->setText(tr("T+1"));
}

void COrderPositionOperWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void COrderPositionOperWidget::applyProductSupport()
{
    const bool supported = checkSymbolProductSupport(m_symbol);
    m_afht->setVisible(supported);
    // press() reads the tick even while the box is hidden, so a tick left behind would go out with
    // the order.
    if (!supported)
        m_afht->setChecked(false);
}

void COrderPositionOperWidget::setPositionQuantity(double quantity)
{
    // Short positions count too, and a rounding remainder counts as flat: -2 enables the bar,
    // 0.000000001 disables it.
    const bool enabled = quantity > 1e-8 || quantity < -1e-8;
    m_close->setEnabled(enabled);
    m_reverse->setEnabled(enabled);
    m_afht->setEnabled(enabled);
    applyProductSupport();
}

void COrderPositionOperWidget::setFontPixelSize(int pixelSize)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    for (QObject* child : children()) {
        // The layout is among the children as well; the cast skips it.
        if (auto* w = qobject_cast<QWidget*>(child))
            w->setFont(f);
    }
}

void COrderPositionOperWidget::press(int type, const QString& button)
{
    // The table's gate serves every row, so account and symbol are part of the road: "Close" on
    // two rows is two orders, not a double click.
    const QByteArray road = QStringLiteral("%1 %2 %3").arg(button, m_account, m_symbol).toUtf8();
    // Held while the table takes the press and asks for the open orders.
    const OrderPressGate::Press held = m_gate->press(road.constData());
    if (!held)
        return;
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    if (links && links->m_duvConnected) {
        emit operateSignal(type, m_account, m_symbol, m_afht->isChecked());
        return;
    }
    // The gate has already taken this press, so the second click of a double click brings no
    // second notice.
    UiMsgNotifyManage::instance()->notify(14, tr("Trade server is not  connected"), QVariant());
}

void COrderPositionOperWidget::onBtnClosePositionClicked()
{
    press(4, QStringLiteral("Close"));
}

void COrderPositionOperWidget::onBtnBackHandClicked()
{
    press(3, QStringLiteral("Reverse"));
}
