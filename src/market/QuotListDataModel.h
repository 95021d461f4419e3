#pragma once
// Quote-list model (channel 1): the futures page's two tables, 0 the main
// contracts of the page's region and 1 the related contracts of one series.
// Each table's symbols are filtered by the user's filter of the region and
// sorted by the clicked column; a row-range request turns part of the list
// into display rows built from the snapshots held at that moment.
//
// The user-configuration store sits above this library: it registers the
// provider of its "Quot" object at start, and the layer that creates both
// connects its updataViewParamSignal to onUpdataViewParamSlot.
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <functional>

#include "InnerMessage.h"
#include "LocalDataLists.h"
#include "MarketRecords.h"
#include "ProducMasterRecords.h"
#include "QuoteDisplayRecords.h"
#include "SpreadTable.h"

class QuotListDataModel : public CInnerMessage
{
    Q_OBJECT
public:
    using QuotConfigProvider = std::function<QJsonObject()>;

    explicit QuotListDataModel(QObject* parent = nullptr) : CInnerMessage(parent) {}
    // Gives both tables their start sort word: column 18, unsorted.
    void setProvider(market_quote::MarketDataCenterProvider* provider);

    // Registered by the user-configuration store at start; empty: no "Quot".
    static void setQuotConfigProvider(QuotConfigProvider provider);

    void setMainSymbolList(const QString& regionId, const QString& exchangeId, const QVector<QString>& symbols);
    void setRelatedContractList(const QString& series, const QVector<QString>& symbols);
    void getMainAndRelatedList(FutureMainMap& mainList, FutureRelatedMap& relatedList) const;
    // Takes both maps only while no main list came from the product master.
    void setMainAndRelatedList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList);

    void sendQuoteList(int table);
    void sendDisplayRange(int firstRow, int endRow, int table);
    void sendFilterData();
    bool sortSymbolList(int table);
    void clearCacheData();

    // Region id of "HK" .. "UK", -1 for any other text.
    static int getRegionIdByName(const QString& name);
    static void setRegionFilter(const QString& region, const QJsonObject& object,
                                QMap<int, quotModel::FilterStruct>& map);
    void getMainList(QVector<ProducMaster::SeriesBaseInfo>& records) const;
    void getRelatedContractList(QVector<ProducMaster::SeriesBaseInfo>& records);
    bool getSeriesFromDisplaySymbolList(QString& series) const;
    QStringList getFilterResults(int region, const QVector<ProducMaster::SeriesBaseInfo>& records) const;

    int regionId() const { return m_regionId; }
    QString series() const { return m_series; }
    QStringList displayList(int table) const { return m_displaySymbolListMap.value(table); }

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;
    void onUpdataViewParamSlot(int type);

private:
    void getFirstPageDisplayData(int table, QMap<int, QuoteDisplayData>& rows, int& rowCount);
    void getQuoteDisplayData(int firstRow, int endRow, int table, QMap<int, QuoteDisplayData>& rows, int& rowCount);
    QuoteDisplayData createQuoteDisplayData(int table, const QString& symbol, const market_quote::SecurityInfo& security,
                                            const market_quote::BaseQuotData* quote, const CSpreadTable& table_);
    void emitAnswers(int table, int rowCount, const QMap<int, QuoteDisplayData>& rows);

    QMap<int, QStringList> m_displaySymbolListMap;
    int m_regionId = ProducMaster::HK; // "HK" until the first message 4
    QString m_series;
    QMap<int, qint64> m_sortDataMap;
    QMap<int, QMap<QString, market_quote::BaseQuotData>> m_lastQuoteMap;
    QMap<int, quotModel::FilterStruct> m_userFilterMap;
    QMap<int, quotModel::FilterStruct> m_defaultFilterMap;
    market_quote::MarketDataCenterProvider* m_provider = nullptr;
    FutureMainMap m_mainList;
    FutureRelatedMap m_relatedList;
};

