#pragma once
// The notice strip's label: paints its text itself, scrolls it left one
// pixel a tick when it is wider than the label, highlights the title under
// the pointer, pauses while hovered and reports the clicked title. Titles
// are separated by six blanks. The text is plain text, never markup.
#include <QLabel>
#include <QRectF>

class QTimer;

class CScrollLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;
    static const QString kSeparator;  // six blanks

    explicit CScrollLabel(QWidget* parent = nullptr);
    ~CScrollLabel() override;

    void setScrollText(const QString& text);
    void setHighlightColor(const QString& colour);

    // The title at x (label coordinates); empty on a boundary or past the
    // last title. start/end get its span in display-text coordinates.
    QString titleAt(int x, int* start = nullptr, int* end = nullptr) const;

    int scrollOffset() const { return m_offset; }
    int textWidth() const { return m_textWidth; }
    QString displayText() const { return m_displayText; }
    QString hoveredTitle() const { return m_hoveredTitle; }
    QString highlightColor() const { return m_highlightColor; }
    const QTimer* scrollTimer() const { return m_timer; }

signals:
    void labelClicked(const QString& title);

public slots:
    void TimerOutSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverAt(int x);

    bool m_pressed = false;
    int m_offset = 0;
    int m_textWidth = 0;
    QString m_lastText;
    QString m_displayText;
    QString m_highlightColor;
    int m_step = 1;
    QRectF m_drawRect;
    QString m_hoveredTitle;
    int m_hoveredStart = 0;
    int m_hoveredEnd = 0;
    QTimer* m_timer = nullptr;
    QString m_clickedTitle;
};
