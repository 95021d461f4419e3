#pragma once
// Paints the arrow column of a ticker table: an arrow for the trade's side
// in the user's rise/fall colours, or "-" for a trade without a side.
#include <QColor>
#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "QuoteDisplayRecords.h"

class CArrowCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // mode 1: the bottom visible row shows its own arrow background.
    explicit CArrowCellDelegate(QObject* parent = nullptr, int mode = 0);

    void setVisibleRows(int rows);
    int visibleRows() const { return m_visibleRows; }
    void setSymbol(const QString& symbol);
    void setTickerRows(const QMap<int, Quotation::TradeTickerItem>& rows);
    const QMap<int, Quotation::TradeTickerItem>& tickerRows() const { return m_rows; }
    void clearData();
    void updateThemeColor();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The icon of a row's side under the rise/fall setting; empty for none.
    static QString iconPath(int side, int upDownSetting);
    // The arrow background of table row r.
    QColor arrowBackground(int r) const;
    // The colour of the "-" of a row without an arrow.
    static QColor dashColor(const QColor& stored);

private:
    const QPixmap& cellPixmap(const QString& icon, const QColor& background, const QSize& size, qreal dpr) const;

    QMap<int, Quotation::TradeTickerItem> m_rows;
    int m_visibleRows = 0;
    int m_mode = 0;
    QString m_symbol;
    QColor m_baseColor;
    // Painting runs several times a second per row: the arrow on its
    // background is rendered once per (icon, background, size).
    mutable QHash<QString, QPixmap> m_pixmaps;
};
