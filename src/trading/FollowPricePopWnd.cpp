#include "FollowPricePopWnd.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include "WidgetHelpers.h"

CFollowPricePopWnd::CFollowPricePopWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CFollowPricePopWnd"));
    setWindowTitle(QStringLiteral("Form"));
    resize(94, 121);
    setMinimumSize(80, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto make = [&] {
        auto* button = new QPushButton(this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFixedHeight(30);
        // The theme addresses all four by one name and the "Selected" mark.
        button->setObjectName(QStringLiteral("btnPrice"));
        button->setProperty("Selected", QStringLiteral("false"));
        layout->addWidget(button);
        return button;
    };
    m_btnPrice = make();
    m_btnMarketPrice = make();
    m_btnBuy1Price = make();
    m_btnSell1Price = make();
    retranslate();
    for (QPushButton* b : {m_btnPrice, m_btnMarketPrice, m_btnBuy1Price, m_btnSell1Price})
        repolishWidget(b);
    setWindowFlags(Qt::Popup);
    fitWidth();
}

CFollowPricePopWnd::~CFollowPricePopWnd() = default;

QPoint CFollowPricePopWnd::popupPosition(const QPoint& cursor) const
{
    return {cursor.x() - width() / 2, cursor.y() + 16};
}

void CFollowPricePopWnd::retranslate()
{
    m_btnPrice->setText(tr("Specified"));
    m_btnMarketPrice->setText(tr("Follow market"));
    m_btnBuy1Price->setText(tr("Follow buy 1"));
    m_btnSell1Price->setText(tr("Follow sell 1"));
}

// As wide as the widest button text plus 12 pixels, and never narrower
// than a button needs under the theme's padding (the text would be cut). An
// owner's later renaming does not refit it.
void CFollowPricePopWnd::fitWidth()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->ensurePolished();
        widest = qMax(widest, metrics.horizontalAdvance(b->text()) + 12);
        widest = qMax(widest, b->sizeHint().width());
    }
    setFixedWidth(widest);
}

void CFollowPricePopWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        fitWidth();
        return;
    }
    QWidget::changeEvent(event);
}
