#pragma once
// A hover hint the program paints itself: a rounded box with a small arrow on
// one side and a soft shadow around one centred label. Its users place, size,
// show and hide it.
#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;

class CCommonToolTip : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonToolTip(QWidget* parent = nullptr);

    // 0 left, 2 top, 3 bottom.
    void setArrowDirection(int side);
    void setArrowOffset(int x);
    void setText(const QString& text);
    QString text() const;

    // The arrow tip for the current side and size (what paintEvent draws).
    QPoint arrowTip() const;

signals:
    void clickSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsDropShadowEffect* m_shadow = nullptr;
    QLabel* m_label = nullptr;
    int m_arrowOffset = 20;
    int m_arrowHeight = 4;
    int m_arrowWidth = 8;
    int m_side = 0;
};
