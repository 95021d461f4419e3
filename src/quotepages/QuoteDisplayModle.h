#pragma once
// Table model of one futures quote list: the list's total row count and a
// sparse cache of the rows the data side delivered, keyed by row number.
// Rows arrive formatted; the model only answers Qt's queries from them.
#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

class CQuoteDisplayModle : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CQuoteDisplayModle(QObject* parent = nullptr);

    void setHeaderList(const QStringList& titles);
    void setColumnAlignment(int column, int alignment);
    // Resets only when the count really changes; the cache is kept.
    void setRowCount(int count);
    void updateRows(const QMap<int, QuoteDisplayData>& rows);
    void clearData();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int cachedRowCount() const { return m_rows.size(); }
    // The eight coloured columns, in the order of the row's colours.
    static const QList<int>& colouredColumns();
    // Text of a cell of a row record: column 1..20.
    static QString cellText(const QuoteDisplayData& row, int column);

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

private:
    QStringList m_titles;
    int m_rowCount = 0;
    QMap<int, int> m_alignments;
    QMap<int, QuoteDisplayData> m_rows;
};
