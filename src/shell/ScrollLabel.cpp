/*
 * Draws a row of titles as an endless loop and maps the pointer back to the title under it. A
 * timer tick pads the display text with copies of the text and moves the offset. Painting turns
 * that offset into the draw rectangle, and hit testing reads the same rectangle, so hover and
 * click agree with what was last painted. Hovering stops the timer, and the offset with it.
 */
#include "ScrollLabel.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

const QString CScrollLabel::kSeparator = QStringLiteral("      ");

CScrollLabel::CScrollLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("CScrollLabelTimer"));
    m_timer->setInterval(kTickMs);
    m_timer->start();
    connect(m_timer, &QTimer::timeout, this, &CScrollLabel::TimerOutSlot);
}

CScrollLabel::~CScrollLabel() = default;

void CScrollLabel::setScrollText(const QString& text)
{
    // The timer is stopped first and restarted only if the new text does not fit, so text narrower
    // than the label stays still at offset 0.
    if (m_timer->isActive())
        m_timer->stop();
    if (fontMetrics().horizontalAdvance(text) < width()) {
        m_offset = 0;
    } else if (!m_timer->isActive()) {
        m_timer->start();
    }
    m_displayText = text;
    setText(text);
}

void CScrollLabel::setHighlightColor(const QString& colour)
{
    m_highlightColor = colour;
}

void CScrollLabel::TimerOutSlot()
{
    // Empty text must leave here: appending it never widens the display text, so the loop below
    // would not end.
    if (text().isEmpty())
        return;
    const QFontMetrics fm = fontMetrics();
    if (text() != m_lastText) {
        m_lastText = text();
        m_offset = 0;
        m_textWidth = fm.horizontalAdvance(m_lastText);
        m_displayText = m_lastText;
    }
    // Copies are added until the text still fills the label at the largest offset. A text 300 wide
    // in a label 200 wide needs 500, so it is drawn twice (600).
    while (fm.horizontalAdvance(m_displayText) < m_textWidth + width())
        m_displayText += text();
    m_offset += m_step;
    // One text width further on, the second copy stands where the first began, so the jump back to
    // 0 is not seen.
    if (m_offset >= m_textWidth)
        m_offset = 0;
    update();
}

QString CScrollLabel::titleAt(int x, int* start, int* end) const
{
    const QFontMetrics fm = fontMetrics();
    // Undoes the scroll: the rectangle starts at minus the offset, so x 10 at offset 40 is 50 in
    // the text.
    const int rel = x - qRound(m_drawRect.left());
    static const QRegularExpression separators(QStringLiteral("(?: {6})+"));
    const QStringList parts = m_displayText.split(separators, Qt::SkipEmptyParts);
    const int sep = fm.horizontalAdvance(kSeparator);
    int o = 0;
    for (const QString& part : parts) {
        // A title's span is its own width plus one separator. With a separator of 24 and titles of
        // 60 and 80 the spans are 0 to 84 and 84 to 188; 84 itself hits neither.
        const int r = o + sep + fm.horizontalAdvance(part);
        if (o < rel && rel < r) {
            if (start)
                *start = o;
            if (end)
                *end = r;
            return part;
        }
        o = r;
    }
    return QString();
}

void CScrollLabel::hoverAt(int x)
{
    m_hoveredTitle = titleAt(x, &m_hoveredStart, &m_hoveredEnd);
}

bool CScrollLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            setCursor(Qt::PointingHandCursor);
            if (m_timer->isActive())
                m_timer->stop();
            hoverAt(qRound(static_cast<QHoverEvent*>(event)->position().x()));
            update();
            break;
        case QEvent::HoverMove:
            setCursor(Qt::PointingHandCursor);
            hoverAt(qRound(static_cast<QHoverEvent*>(event)->position().x()));
            update();
            break;
        case QEvent::HoverLeave:
            setCursor(Qt::ArrowCursor);
            if (fontMetrics().horizontalAdvance(text()) > width() && !m_timer->isActive())
                m_timer->start();
            m_hoveredTitle.clear();
            update();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void CScrollLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    m_pressed = true;
    // The title is fixed at the press, so a release elsewhere still reports the pressed one.
    m_clickedTitle = titleAt(qRound(event->position().x()));
}

void CScrollLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed)
        emit labelClicked(m_clickedTitle);
    QLabel::mouseReleaseEvent(event);
}

void CScrollLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRect r = rect();
    // The added text width keeps the right edge past the label's at the largest offset.
    m_drawRect = QRectF(-m_offset, r.y(), r.width() + m_textWidth, r.height());
    painter.setPen(palette().color(foregroundRole()));
    if (m_displayText.isEmpty()) {
        painter.drawText(m_drawRect, int(alignment()), text());
        return;
    }
    painter.drawText(m_drawRect, int(alignment()), m_displayText);
    if (!m_hoveredTitle.isEmpty()) {
        painter.save();
        painter.setPen(QColor(m_highlightColor));
        const int w = fontMetrics().horizontalAdvance(m_hoveredTitle + kSeparator);
        const QRectF hovered(m_hoveredStart - m_offset, r.y(), w, r.height());
        painter.drawText(hovered, int((alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft),
                         m_hoveredTitle);
        painter.restore();
    }
}
