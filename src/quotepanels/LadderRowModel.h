#pragma once
// The rows of the one-click price ladder: one row per price, highest first,
// each holding what its five cells show. The ladder hands over the rows it
// wants after every quote or order change; the model keeps each row whose
// price stays, inserts and removes the others in runs, and reports the cells
// that changed. A change that both gains and loses prices rewrites the rows
// where they stand instead (see setRows).
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QVector>

struct LadderRow
{
    double price = 0;
    QString key;  // the price's key in the ladder's level and order maps
    QString text; // the price as shown (a fraction for a converted price)
    QString buy;  // own working buy quantity at the price
    QString bid;  // bid volume
    QString ask;  // ask volume
    QString sell; // own working sell quantity
    QColor colour; // rise or fall of the level: price and volume cells

    bool operator==(const LadderRow& other) const;
    bool operator!=(const LadderRow& other) const { return !(*this == other); }
};

class LadderRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { BuyOrders, Bid, Price, Ask, SellOrders, ColumnCount };

    explicit LadderRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A changed title only is announced.
    void setHeaderText(int column, const QString& text);
    void setHeaderTexts(const QStringList& texts);

    // `wanted` in descending price order, one row per price. A quote that
    // only changes volumes inserts and removes nothing; the work depends on
    // the number of rows, never on the span in ticks.
    void setRows(const QVector<LadderRow>& wanted);
    void clear();

    const QVector<LadderRow>& rows() const { return m_rows; }
    // What a cell shows, without a QVariant: its text, its text colour
    // (invalid: the table's own) and its background (invalid: none).
    static const QString& cellText(const LadderRow& row, int column);
    QColor cellColour(const LadderRow& row, int column) const;
    QColor cellBackground(int column) const;
    // The row holding the price, -1 when none does.
    int rowOfPrice(double price) const;

private:
    void insertRun(int row, const QVector<LadderRow>& rows);
    void removeRun(int row, int count);

    QVector<LadderRow> m_rows;
    QStringList m_headers;
    const QColor m_bidBackground{0x27, 0x7B, 0xFF, 0x2B};
    const QColor m_askBackground{0xFF, 0xA4, 0x3F, 0x24};
};

// Paints the ladder's cells as the style draws an item of text, without the
// style's layout of each cell (a fast market repaints every visible cell at
// every quote). A hovered, selected, focused or disabled cell is left to the
// style, as are its theme's looks for those states. Also measures texts for
// the columns that fit their contents.
class LadderCellDelegate : public QStyledItemDelegate
{
public:
    explicit LadderCellDelegate(const LadderRowModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width a cell of this text asks for in this font: the text and the
    // item's margins on both sides. Volumes repeat: each text met is laid
    // out once and kept (a bounded number of them).
    int cellWidth(const QFont& font, const QString& text) const;
    // Space left of and right of a cell's text.
    int textMargin() const;
    // After a change of style or font: measured again when next asked.
    void forgetMeasures();

private:
    // A text laid out once in the cells' font, and its cell width.
    struct Measured
    {
        int width = 0;
        QStaticText text;
    };
    const Measured& measured(const QFont& font, const QString& text) const;

    const LadderRowModel* m_model;
    mutable QFont m_font;
    mutable QHash<QString, Measured> m_texts;
    mutable int m_margin = -1;
};
