#pragma once
// A layout that lines its items up left to right and starts a new row when
// the next one would not fit: a bar of many labelled controls stays whole
// in a narrow view instead of cutting every text. Each item keeps its size
// hint; a row is as high as its highest item (at least the row height
// given), items centred in it. The layout's height follows its width.
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr, int hSpacing = 10, int vSpacing = 0, int rowHeight = 0);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (only measures when testOnly); returns the
    // height used.
    int arrange(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    int m_rowHeight;
};
