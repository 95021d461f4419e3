#pragma once
// The order-book model of the level tables: mode 0 (table A) shows per row
// the bid level number, price, volume and count, then the same for the ask
// level; mode 1 (table B) only the volumes and counts of both sides.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QVector>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"

// The level part of a quotation record: font, symbol, both sides (level 1
// first). The records carry it inline; this is the model's copy.
struct QuotationLevelData
{
    QFont font;
    QString symbol;
    QVector<LevelRow> bidLevels;
    QVector<LevelRow> askLevels;

    static QuotationLevelData fromRecord(const QuotationDisplayData& record);
};

class CLevelQuoteViewAModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    CLevelQuoteViewAModel(QObject* parent = nullptr, int mode = 0);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clearData();
    void setColumnCount(int n);
    void setRowCount(int n);
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // Refused (false, nothing changes) for another symbol than the accepted one.
    bool acceptsSymbol(const QString& symbol) const;
    bool setLevelData(const QuotationLevelData& levels);
    const QuotationLevelData& levelData() const { return m_levels; }
    // The texts of the row's level on the column's side; "" beyond that side.
    QString getPriceText(int row, int column) const;
    QString getVolumeText(int row, int column) const;

    static const QString& emptyText();

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

private:
    const LevelRow* level(int row, bool bid) const;
    bool isBidColumn(int column) const;

    int m_rowCount = 0;
    int m_columnCount = 8;
    QuotationLevelData m_levels;
    int m_mode = 0;
    QColor m_defaultBackground;
    QString m_symbol;
};
