/*
 * Builds a vertical bar of six tool buttons and shows a shared hover hint beside the one under the
 * pointer. The constructor creates the buttons, lays them out, creates the hint and then installs
 * the bar as event filter on each button. From then on eventFilter sees the buttons' events first
 * and moves, fills, shows or hides the single hint. Clicks are not handled here; they stay with
 * the buttons, whose signals others connect to.
 */
#include "NavigateBar.h"

#include "CommonToolTip.h"

#include <QEvent>
#include <QIcon>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the parts common to the six buttons: a fixed 28 by 28 size and no keyboard focus, so that
// clicking a button leaves the focus where it was. The parent owns the button.
QToolButton* makeButton(QWidget* parent, const char* designerName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(designerName));
    button->setFixedSize(28, 28);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Qt does not match style sheet rules again when a dynamic property changes, so the widget is
// taken out of the style and put back to make rules on the new value apply.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

CNavigateBar::CNavigateBar(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CNavigateBar"));
    resize(52, 553);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowTitle(QStringLiteral("Form"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(40);
    // At a bar width of 52 the side margins of 12 leave 28, exactly the width of one button.
    m_layout->setContentsMargins(12, 115, 12, 30);

    m_btnQuot = makeButton(this, "m_btnQuot");
    m_btnCommonTrade = makeButton(this, "m_btnCommonTrade");
    m_btnLightTrade = makeButton(this, "m_btnLightTrade");
    for (QToolButton* b : {m_btnCommonTrade, m_btnLightTrade}) {
        b->setIconSize(QSize(28, 28));
        b->setCheckable(false);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    m_btnChartTrade = makeButton(this, "m_btnChartTrade");
    m_btnTrade = makeButton(this, "m_btnTrade");
    m_btnTrade->setBaseSize(50, 50);
    QIcon tradeIcon;
    tradeIcon.addFile(QStringLiteral(":/Resources/VEVodozuza/buttonCustomTrade.png"), QSize(28, 28),
                      QIcon::Normal, QIcon::Off);
    m_btnTrade->setIcon(tradeIcon);
    m_btnTrade->setIconSize(QSize(28, 28));
    m_btnTrade->setCheckable(false);
    m_btnTrade->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_btnMainMenu = makeButton(this, "m_btnMainMenu");
    m_btnMainMenu->setIconSize(QSize(28, 28));
    m_btnMainMenu->setCheckable(false);
    m_btnMainMenu->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    m_layout->addWidget(m_btnQuot);
    m_layout->addWidget(m_btnCommonTrade);
    m_layout->addWidget(m_btnLightTrade);
    m_layout->addWidget(m_btnChartTrade);
    m_layout->addWidget(m_btnTrade);
    // The expanding spacer takes the free height, which keeps the page buttons at the top and the
    // menu button at the bottom.
    m_layout->addItem(new QSpacerItem(20, 279, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_layout->addWidget(m_btnMainMenu);

    // The main window's layout narrows the bar to 52.
    setFixedWidth(78);

    // The hint belongs to the main window (the bar's parent's parent) so it
    // can reach over the page area.
    QWidget* hintParent = parentWidget() && parentWidget()->parentWidget()
                              ? parentWidget()->parentWidget()
                              : parentWidget();
    // The hint must exist before the event filter is installed below, since eventFilter moves and
    // fills it. With neither a grandparent nor a parent it becomes a child of the bar itself.
    m_toolTip = new CCommonToolTip(hintParent ? hintParent : this);
    m_toolTip->setArrowDirection(0);
    m_toolTip->hide();

    const QList<QToolButton*> buttons = {m_btnTrade, m_btnMainMenu, m_btnCommonTrade,
                                          m_btnLightTrade, m_btnQuot, m_btnChartTrade};
    // Without this call a button's Enter and Leave would never reach eventFilter, and its hint
    // would not appear.
    for (QToolButton* b : buttons)
        b->installEventFilter(this);
    setAttribute(Qt::WA_StyledBackground);

    // These names replace the ones given by makeButton, so style sheet rules and lookups by name
    // have to use the names below. They are set before repolish, so that the page buttons are
    // matched under their final names.
    m_btnQuot->setObjectName(QStringLiteral("btnQuot"));
    m_btnCommonTrade->setObjectName(QStringLiteral("pushButtonCommonTrade"));
    m_btnLightTrade->setObjectName(QStringLiteral("pushButtonLightTrade"));
    m_btnChartTrade->setObjectName(QStringLiteral("pushButtonChartTrade"));
    m_btnTrade->setObjectName(QStringLiteral("pushButtonCustomTrade"));
    m_btnMainMenu->setObjectName(QStringLiteral("pushButtonMenu"));
    for (QToolButton* b : buttons) {
        // The menu button opens no page and so carries no selection state. For the others the
        // property holds the text "false", not a bool; code that changes it later must also
        // repolish the button.
        if (b != m_btnMainMenu) {
            b->setProperty("SelectedWidget", QStringLiteral("false"));
            repolish(b);
        }
        b->setCursor(Qt::PointingHandCursor);
    }
}

CNavigateBar::~CNavigateBar() = default;

// Enter picks text and width by button, then places and shows the hint; Leave hides it. Because
// one hint serves six buttons, text and geometry are set afresh on each Enter.
bool CNavigateBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && m_toolTip) {
        if (event->type() == QEvent::Enter) {
            QString text;
            int width = 84;
            if (button == m_btnTrade) {
                text = tr("Trade");
            } else if (button == m_btnQuot) {
                text = tr("Quote");
            } else if (button == m_btnCommonTrade) {
                text = tr("General");
            } else if (button == m_btnLightTrade) {
                text = tr("Flash");
                width = 100;
            } else if (button == m_btnChartTrade) {
                text = tr("Chart");
                width = 100;
            } else if (button == m_btnMainMenu) {
                text = tr("Setting");
            }
            // The hint starts at the button's right edge, 20 above its bottom. A 28 by 28 button
            // at (12, 115) has its bottom right at (39, 142), so the hint starts at (39, 122).
            const QPoint corner = button->geometry().bottomRight();
            m_toolTip->setGeometry(corner.x(), corner.y() - 20, width, 48);
            m_toolTip->setText(text);
            m_toolTip->show();
        } else if (event->type() == QEvent::Leave) {
            // A press on the chart or menu button hides the hint as well, without waiting for
            // Leave; a press on the other four leaves it showing.
            m_toolTip->hide();
        } else if (event->type() == QEvent::MouseButtonPress
                   && (button == m_btnChartTrade || button == m_btnMainMenu)) {
            m_toolTip->hide();
        }
    }
    // The base call returns false, so the event goes on to the button and hover, press and click
    // work as usual.
    return QObject::eventFilter(watched, event);
}

void CNavigateBar::enterEvent(QEnterEvent* event)
{
    emit enterSignal();
    QWidget::enterEvent(event);
}
