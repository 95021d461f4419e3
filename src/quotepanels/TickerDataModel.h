#pragma once
// Table model of a ticker: one or two pages of trade rows side by side
// (columns 0-3 and 4-7), keyed by table row. Column 3 (and 7) has no text:
// the arrow delegate paints it.
#include <QAbstractTableModel>
#include <QColor>
#include <QMap>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

class CTickerDataModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CTickerDataModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRowCount(int n);
    void setColumnCount(int n);
    void clearRows();
    void setSymbol(const QString& symbol);
    void setLeftRows(const QMap<int, Quotation::TradeTickerItem>& rows);
    void setRightRows(const QMap<int, Quotation::TradeTickerItem>& rows);

    const QMap<int, Quotation::TradeTickerItem>& leftPage() const { return m_leftPage; }
    const QMap<int, Quotation::TradeTickerItem>& rightPage() const { return m_rightPage; }

    // The price text shown for a row: written by the symbol's price format
    // when the row came unformatted (the row keeps the written text).
    static void displayPrice(Quotation::TradeTickerItem& row);
    // True when no row with a symbol carries another symbol than `symbol`
    // (an empty filter takes everything). Padding rows have no symbol.
    static bool rowsMatchSymbol(const QMap<int, Quotation::TradeTickerItem>& rows, const QString& symbol);
    // Theme-aware text colour of a row's stored colour, else of its code.
    static QColor textColorRule(const QColor& stored, int code);
    // The tool tip of a row that stands for several trades of the feed
    // (its time carries the mark); empty for a row of one trade. Every
    // table of trade rows shows it on the row's time.
    static QString mergedRowTip(const Quotation::TradeTickerItem& row);

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

private:
    QVariant cellData(const Quotation::TradeTickerItem& row, int column, bool leftPage, int role) const;
    void reportRows(const QMap<int, Quotation::TradeTickerItem>& rows, int firstColumn);
    // Whether two pages show alike: the same trades in the same lines.
    static bool samePage(const QMap<int, Quotation::TradeTickerItem>& a,
                         const QMap<int, Quotation::TradeTickerItem>& b);
    static void formatRows(QMap<int, Quotation::TradeTickerItem>& rows);

    QColor m_baseColor;
    int m_rowCount = 0;
    int m_columnCount = 4;
    QMap<int, Quotation::TradeTickerItem> m_leftPage;
    QMap<int, Quotation::TradeTickerItem> m_rightPage;
    QString m_symbol;
};
