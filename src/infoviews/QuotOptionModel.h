#pragma once
// One of the three tables of the option T-quote: the calls (kind 0), the
// strike prices (kind 1) or the puts (kind 2) of the same chain rows. The
// market centre formats every text; this model only picks the text of a
// cell, its alignment and its colours.
#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <QStringList>

#include "QuoteDisplayRecords.h"

class QuotOptionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Kind : int { Call = 0, Strike = 1, Put = 2 };

    QuotOptionModel(QObject* parent, int kind);

    int kind() const { return m_kind; }
    // No header notice: the tables read the titles on their next paint.
    void setHeaderList(const QList<QString>& titles);
    // The same row numbers as held: in place (selection and scroll stay);
    // otherwise inside a reset. Rows the chain lacks stay as they are.
    void updateData(const QMap<int, OptionQuotRow>& chain);
    void clear();

    // Empty for a row outside the rows held or a kind other than call/put.
    OptionQuotItem getOptionItem(int row, int kind) const;
    QString getStrikeText(int row) const;
    QString getOptionSymbol(int row, int kind) const;

    // On a theme change: new default background and text colour, repainted
    // without a reset.
    void refreshThemeColors();

    QColor defaultTextColor() const { return m_textColor; }
    static QColor unchangedTextColor(int theme);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // How an in-place merge announces its cells: one notice per run of
    // consecutive rows (the default), or one per cell. The second is kept
    // for the benchmark that weighs the two.
    enum class Notices { RowRanges, PerCell };
    void setNotices(Notices notices) { m_notices = notices; }

private:
    const OptionQuotRow* rowAt(int row) const;
    void merge(const QMap<int, OptionQuotRow>& chain, bool announce);

    QMap<int, OptionQuotRow> m_rows;
    QList<QString> m_titles;
    int m_kind = Call;
    QColor m_background;
    QColor m_textColor;
    Notices m_notices = Notices::RowRanges;
};
