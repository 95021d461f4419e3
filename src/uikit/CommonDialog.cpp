/*
 * Builds a frameless dialog from a title strip and a body, and does the moving and maximising that
 * a native frame would otherwise provide. A left press inside the strip records where the drag
 * began, moves place the window relative to that point, and the release ends the drag. The
 * SelectedWidget property marks a drag on the dialog and the maximised state on the button; each
 * change is followed by a repolish, because style sheet rules on a property are not re-evaluated
 * by themselves.
 */
#include "CommonDialog.h"

#include "FollowWindows.h"
#include "LogThread.h"
#include "WidgetHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

CommonDialog::CommonDialog(QWidget* parent)
    : QDialog(parent)
{
    LOG_DEBUG("ui", QStringLiteral("[CommonDialog] Init CommonDialog."));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CommonDialog"));
    resize(400, 300);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(1);
    outer->setContentsMargins(1, 1, 1, 5);

    m_titleWidget = new QWidget(this);
    m_titleWidget->setMinimumSize(0, 26);
    m_titleWidget->setMaximumSize(9999, 26);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(5, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    titleLayout->addLayout(row);
    m_iconLabel = new QLabel(m_titleWidget);
    // Minimum and maximum width are both 0, so the icon label takes up no width in the strip.
    m_iconLabel->setMinimumSize(0, 20);
    m_iconLabel->setMaximumSize(0, 20);
    row->addWidget(m_iconLabel);
    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setMinimumSize(0, 25);
    m_titleLabel->setMaximumSize(16777215, 25);
    row->addWidget(m_titleLabel);
    m_maximizeButton = new QPushButton(m_titleWidget);
    m_maximizeButton->setFixedSize(20, 20);
    row->addWidget(m_maximizeButton);
    m_closeButton = new QPushButton(m_titleWidget);
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setAutoDefault(false);
    row->addWidget(m_closeButton);

    m_mainWidget = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_mainWidget);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    m_contentLayout = new QVBoxLayout();
    m_contentLayout->setSpacing(0);
    bodyLayout->addLayout(m_contentLayout);

    outer->addWidget(m_titleWidget);
    outer->addWidget(m_mainWidget);
    retranslateForm();

    m_titleWidget->setObjectName(QStringLiteral("commonWidgetTittle"));
    m_titleLabel->setObjectName(QStringLiteral("labelTittle"));
    m_maximizeButton->setObjectName(QStringLiteral("pushButtonMaximized"));
    m_closeButton->setObjectName(QStringLiteral("commonPushButtonClose"));
    m_mainWidget->setObjectName(QStringLiteral("widgetMain"));
    // Stays hidden until a caller asks for it with hideMaximizeButton(false).
    m_maximizeButton->hide();
    setProperty("SelectedWidget", QStringLiteral("false"));
    m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("false"));
    repolishWidget(m_maximizeButton);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    // The title's buttons take no focus: a dialog opens with its content's
    // focus (an OK button takes Return), never on the close button, where
    // Return would close it as if answered. Escape closes it.
    m_maximizeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFocusPolicy(Qt::NoFocus);

    // Closing deletes the dialog, so it must be created with new, and plain pointers to it are
    // stale afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    // Qt::Window makes it a top-level window even when it has a parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    connect(m_maximizeButton, &QPushButton::clicked, this, &CommonDialog::OnBtnMaximize);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    m_closeButton->installEventFilter(this);

    // Paired with removeFollowWindow in the destructor, so the registration ends with the dialog.
    CFollowWindows::addFollowWindow(this);
}

CommonDialog::~CommonDialog()
{
    LOG_DEBUG("ui", QStringLiteral("[CommonDialog] delete CommonDialog."));
    CFollowWindows::removeFollowWindow(this);
}

// Blanks the title too, so text given to setTitle is gone after a language change and has to be
// set again.
void CommonDialog::retranslateForm()
{
    setWindowTitle(QString());
    m_iconLabel->setText(QString());
    m_titleLabel->setText(QString());
    m_maximizeButton->setText(QString());
    m_closeButton->setText(QString());
}

bool CommonDialog::setContentWidget(QWidget* widget)
{
    // A null widget is ignored and leaves the place free for a later call. The layout reparents
    // the widget to the body, which then owns it.
    if (!m_contentWidget && widget) {
        m_contentWidget = widget;
        m_contentLayout->addWidget(widget);
    }
    return true;
}

bool CommonDialog::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
    return true;
}

void CommonDialog::hideMaximizeButton(bool hide)
{
    m_maximizeButton->setVisible(!hide);
}

void CommonDialog::retranslate() {}

void CommonDialog::OnBtnMaximize()
{
    if (isMaximized()) {
        showNormal();
        m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("false"));
    } else {
        hide();
        showMaximized();
        m_maximizeButton->setProperty("SelectedWidget", QStringLiteral("true"));
    }
    repolishWidget(m_maximizeButton);
}

void CommonDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        return;
    }
    QWidget::changeEvent(event);
}

bool CommonDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_closeButton && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With autoDefault off, QPushButton would pass Return on to the dialog's default button;
        // closing here and returning true prevents that.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommonDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The strip's rectangle is in dialog coordinates, so its corners are mapped to the screen
        // before the comparison. The border pixels do not count: with a 400-pixel-wide dialog at
        // (100, 100) the strip spans x 101 to 498, and a press starts a drag from 102 to 497.
        const QRect strip = m_titleWidget->frameGeometry();
        const QPoint topLeft = mapToGlobal(strip.topLeft());
        const QPoint bottomRight = mapToGlobal(strip.bottomRight());
        const QPoint pos = event->globalPosition().toPoint();
        if (pos.x() > topLeft.x() && pos.x() < bottomRight.x() && pos.y() > topLeft.y()
            && pos.y() < bottomRight.y()) {
            m_dragging = true;
            setProperty("SelectedWidget", QStringLiteral("true"));
            repolishWidget(this);
            // Both the cursor and the window corner are taken at the press, as the move handler
            // needs the pair.
            m_pressGlobal = pos;
            m_frameTopLeft = frameGeometry().topLeft();
            m_frameBottomRight = frameGeometry().bottomRight();
        }
    }
    QDialog::mousePressEvent(event);
}

void CommonDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The position is worked out from the press, not from the previous move, so errors cannot add
    // up. Pressed at (150, 110) with the frame at (100, 100), a cursor at (170, 130) puts the
    // dialog at (120, 120).
    if ((event->buttons() & Qt::LeftButton) && m_dragging)
        move(event->globalPosition().toPoint() + m_frameTopLeft - m_pressGlobal);
    setCursor(Qt::ArrowCursor);
}

void CommonDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag leaves it running.
    if (event->button() == Qt::LeftButton && m_dragging) {
        setProperty("SelectedWidget", QStringLiteral("false"));
        repolishWidget(this);
        m_dragging = false;
    }
    setCursor(Qt::ArrowCursor);
}
