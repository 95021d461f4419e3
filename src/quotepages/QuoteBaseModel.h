#pragma once
// Table models of the stock lists. The securities data model sends rows
// formatted and paged; these models cache what they are sent, answer Qt's
// queries from the cache and turn columns into data fields and back.
#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <QStringList>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"
#include "UiMarketCallbacks.h"

class UiMarketDataManage;

// The numbers of the kinds of value of a stock-list row, independent of
// the column that shows them.
namespace SecuritiesQuoteField {
enum Field : int {
    Seq = 0,
    Name = 1,
    Symbol = 2,
    Price = 3,
    Change = 5,
    ChangeRate = 6,
    BidPrice = 7,
    AskPrice = 8,
    BidVol = 9,
    AskVol = 10,
    PreClose = 11,
    Open = 12,
    High = 13,
    Low = 14,
    OpenInterest = 16,
    Volume = 18,
    OpenInterestChange = 19,
    PrevSettle = 20,
    ExpiryDate = 22,
    Turnover = 23,
    Amplitude = 24,
    TurnoverRate = 25,
    VolumeRatio = 26,
    BidAskRatio = 27,
    High52Week = 28,
    Low52Week = 29,
    PriceToBook = 30,
};

// The text of a field in a row; false for a field that carries no text
// (sequence number, 4, 15, 17, 21 and anything unknown). The data side fills
// the row by meaning; this is the one place that says which member holds
// which field.
bool fieldText(const SecuritiesDisplayData& row, int field, QString& text);
// Text and background colour of a coloured field (3, 5, 6, 7, 8, 12, 13, 14).
bool fieldColours(const SecuritiesDisplayData& row, int field, QColor& fore, QColor& back);
} // namespace SecuritiesQuoteField

using SecuritiesQuoteRow = SecuritiesDisplayData;

class CQuoteBaseModel : public QAbstractTableModel, public UiSecuritiesQuotDataCallBack
{
    Q_OBJECT
public:
    explicit CQuoteBaseModel(QObject* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CQuoteBaseModel() override;

    virtual void retranslateHeader() = 0;
    virtual int columnOfField(int field) const = 0;
    virtual int fieldOfColumn(int column) const = 0;
    virtual void queryVisibleRows(int firstRow, int endRow) = 0;
    virtual void releaseData(bool keep) = 0;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void updateSecuritiesQuoteList(const QMap<int, SecuritiesQuoteRow>& rows) override;
    void updateSecuritiesQuoteListRow(int count) override;

    int cachedRowCount() const { return m_rows.size(); }

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

protected:
    // Registers under a market id; the destructor removes that entry.
    void registerCallback(int marketId);

    QStringList m_headers;
    QMap<int, int> m_alignments; // field -> alignment
    UiMarketDataManage* m_manager = nullptr;

private:
    int m_rowCount = 0;
    QColor m_defaultBackground;
    QColor m_neutralForeground;
    QMap<int, SecuritiesQuoteRow> m_rows;
    int m_registeredMarket = -1;
};

class CHKSockModle : public CQuoteBaseModel
{
    Q_OBJECT
public:
    explicit CHKSockModle(QObject* parent = nullptr, UiMarketDataManage* manager = nullptr);

    void setMarketId(int marketId);
    int marketId() const { return m_marketId; }

    void retranslateHeader() override;
    int columnOfField(int field) const override;
    int fieldOfColumn(int column) const override;
    void queryVisibleRows(int firstRow, int endRow) override;
    void releaseData(bool keep) override;

private:
    int m_marketId = 1;
    QMap<int, int> m_columnFields;
};
