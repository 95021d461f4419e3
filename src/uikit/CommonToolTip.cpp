/*
 * Paints a speech bubble with an arrow around a text label, on a translucent window. The side,
 * offset and arrow size are shared by paintEvent and arrowTip, so the reported tip is the painted
 * one. An 8-pixel rim around the bubble stays unpainted and leaves room for the shadow.
 */
#include "CommonToolTip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

CCommonToolTip::CCommonToolTip(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_label);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 2);
    m_shadow->setColor(QColor(QStringLiteral("#23263E")));
    m_shadow->setBlurRadius(8);
    setGraphicsEffect(m_shadow);
}

void CCommonToolTip::setArrowDirection(int side)
{
    m_side = side;
    // Side 2 has the arrow on top and side 3 at the bottom; the 5 extra pixels there keep the text
    // clear of it. Other values leave the margins alone.
    if (side == 2)
        layout()->setContentsMargins(8, 13, 8, 8);
    else if (side == 3)
        layout()->setContentsMargins(8, 8, 8, 13);
}

void CCommonToolTip::setArrowOffset(int x)
{
    m_arrowOffset = x;
}

void CCommonToolTip::setText(const QString& text)
{
    m_label->setText(text);
}

QString CCommonToolTip::text() const
{
    return m_label->text();
}

QPoint CCommonToolTip::arrowTip() const
{
    // The tip is in widget coordinates. With width 12, offset 20 and side 2 it is (26, 8).
    const int w = m_arrowWidth, o = m_arrowOffset;
    switch (m_side) {
    case 2: return QPoint(o + w / 2, 8);
    case 3: return QPoint(o + w / 2, height() - 8);
    default: return QPoint(8, 13 + w / 2);
    }
}

void CCommonToolTip::mousePressEvent(QMouseEvent*)
{
    emit clickSignal();
}

void CCommonToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(QPalette::Window));
    const int W = width(), H = height();
    const int h = m_arrowHeight, w = m_arrowWidth, o = m_arrowOffset;
    QPolygonF triangle;
    QRectF box;
    switch (m_side) {
    case 2:
        triangle << QPointF(o, h + 8) << QPointF(o + w / 2, 8) << QPointF(o + w, h + 8);
        // For a 100 by 40 widget and an arrow height of 5, the box starts at (8, 13) and measures
        // 84 by 19.
        box = QRectF(8, h + 8, W - 16, H - h - 16);
        break;
    case 3:
        triangle << QPointF(o, H - h - 8) << QPointF(o + w / 2, H - 8) << QPointF(o + w, H - h - 8);
        box = QRectF(8, 8, W - 16, H - h - 16);
        break;
    default:
        // The left arrow ignores the offset and starts 5 pixels below the box's top, clear of the
        // rounded corner.
        triangle << QPointF(h + 8, 13) << QPointF(8, 13 + w / 2) << QPointF(h + 8, 13 + w);
        box = QRectF(h + 8, 8, W - h - 16, H - 16);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(box, 2, 2, Qt::AbsoluteSize);
    QPainterPath arrow;
    arrow.addPolygon(triangle);
    arrow.closeSubpath();
    // The triangle's base lies on the box's edge, so the union is one outline, filled in one go.
    path = path.united(arrow);
    painter.fillPath(path, painter.brush());
}
