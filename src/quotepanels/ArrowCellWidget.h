#pragma once
// A cell that shows an up or down price arrow. The arrow comes from the
// theme style sheet, which selects on the label's "quotecolor" and "price"
// properties.
#include <QWidget>

class QLabel;

class CArrowCellWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CArrowCellWidget(QWidget* parent = nullptr);

    // "redUpGreenDown" or "greenUpRedDown".
    void setQuoteColor(const QString& quoteColor);
    // "up", "down" or empty.
    void setPrice(const QString& price);
    void setText(const QString& text);

    QLabel* label() const { return m_labelLevel; }

private:
    void setLabelProperty(const char* name, const QString& value);

    QLabel* m_labelLevel = nullptr;
};
