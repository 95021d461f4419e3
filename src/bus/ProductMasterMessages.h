/*
 * Gives the thirteen product-master answers one record type apiece. A decoder fills a record whose
 * constructor has already set msgType and emits it as an IMsgPtr; a receiver can go by msgType and
 * get the concrete record back through imsgCast. That cast tests the C++ type and not the id, so
 * the two must stay paired as the constructors pair them. It yields a pointer to const, but the
 * const ends at the record: what its shared pointers refer to stays writable, and a change there
 * shows to every holder.
 */
#pragma once
// Bus records of the product master (ids 47-59): filled once by the
// product-master decoders on the session's thread, emitted once, read-only
// afterwards. Element records sit in ProducMasterRecords.h.
#include "InnerMessage.h"
#include "ProducMasterRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

using SeriesBaseInfoPtr = std::shared_ptr<ProducMaster::SeriesBaseInfo>;

// 47: product series, contracts or option contracts.
struct ST_IMsg_ProductMaster_SeriesBaseInfo : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_SeriesBaseInfo() { msgType = IMsg_ProductMaster_SeriesBaseInfo; }
    ~ST_IMsg_ProductMaster_SeriesBaseInfo() override = default;
    // The default already means the series of an exchange, so whoever fills in contracts or option
    // contracts has to set -1.
    qint32 sourceKind = 0; // 0 the series of an exchange, -1 any other list
    // Copying the vector copies pointers, so the copy still shares its elements with the message.
    QVector<SeriesBaseInfoPtr> seriesList;
};

// 48
struct ST_IMsg_ProductMaster_BrokerInfo : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_BrokerInfo() { msgType = IMsg_ProductMaster_BrokerInfo; }
    ~ST_IMsg_ProductMaster_BrokerInfo() override = default;
    // One entry per key: inserting a brokerNo a second time replaces the first record.
    QMap<QString, ProducMaster::BrokerInfo> brokerMap; // by brokerNo
};

// 49
struct ST_IMsg_ProductMaster_CodeDescription : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_CodeDescription() { msgType = IMsg_ProductMaster_CodeDescription; }
    ~ST_IMsg_ProductMaster_CodeDescription() override = default;
    // Starts as an empty map, not as null. A receiver may keep the pointer beyond the message, but
    // the map behind it is shared, so look up with value() or constFind(); operator[] would insert
    // the missing key.
    std::shared_ptr<QMap<QString, ProducMaster::CodeDescription>> codeDescriptionMap =
        std::make_shared<QMap<QString, ProducMaster::CodeDescription>>();
};

// 50
struct ST_IMsg_ProductMaster_SpreadTable : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_SpreadTable() { msgType = IMsg_ProductMaster_SpreadTable; }
    ~ST_IMsg_ProductMaster_SpreadTable() override = default;
    QMap<QString, QString> spreadTableMap; // code -> ladder text as delivered
};

// 51
struct ST_IMsg_ProductMaster_Exchange : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_Exchange() { msgType = IMsg_ProductMaster_Exchange; }
    ~ST_IMsg_ProductMaster_Exchange() override = default;
    // value() returns an empty list both for an unknown region and for one without codes;
    // contains() tells them apart.
    QMap<QString, QStringList> exchangeMap; // region -> exchange codes
};

// 52
struct ST_IMsg_ProductMaster_HolidayInfo : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_HolidayInfo() { msgType = IMsg_ProductMaster_HolidayInfo; }
    ~ST_IMsg_ProductMaster_HolidayInfo() override = default;
    // exchange -> calendar day -> holiday
    QMap<QString, QMap<QString, ProducMaster::HolidayInfo>> holidayMap;
};

// 53
struct ST_IMsg_ProductMaster_SupportedFuturesInfo : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_SupportedFuturesInfo() { msgType = IMsg_ProductMaster_SupportedFuturesInfo; }
    ~ST_IMsg_ProductMaster_SupportedFuturesInfo() override = default;
    // value() for an unknown series returns a null pointer, so test it before use.
    QMap<QString, std::shared_ptr<ProducMaster::SupportedFuturesInfo>> supportedFuturesMap; // by series
};

// 54
struct ST_IMsg_ProductMaster_StockProductBasicInfo : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_StockProductBasicInfo() { msgType = IMsg_ProductMaster_StockProductBasicInfo; }
    ~ST_IMsg_ProductMaster_StockProductBasicInfo() override = default;
    // Holds the same element type as id 47, grouped by a number instead of by text.
    QMap<int, QVector<SeriesBaseInfoPtr>> securitiesMap; // 1 "HK", 2 "US"
};

// 55: the series symbols of one exchange.
struct ST_IMsg_ProductMaster_MainSymbolList : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_MainSymbolList() { msgType = IMsg_ProductMaster_MainSymbolList; }
    ~ST_IMsg_ProductMaster_MainSymbolList() override = default;
    // One message covers one exchange; regionID and exchangeID together say which, so a receiver
    // that collects several messages needs both as its key.
    QString regionID;
    QString exchangeID;
    QVector<QString> symbolList;
};

// 56: the contracts of one series.
struct ST_IMsg_ProductMaster_RelatedContractlList : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_RelatedContractlList() { msgType = IMsg_ProductMaster_RelatedContractlList; }
    ~ST_IMsg_ProductMaster_RelatedContractlList() override = default;
    QString series;
    QVector<QString> symbolList;
};

// 57
struct ST_IMsg_ProductMaster_OptionsResponse : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_OptionsResponse() { msgType = IMsg_ProductMaster_OptionsResponse; }
    ~ST_IMsg_ProductMaster_OptionsResponse() override = default;
    // Held by value, so it exists as long as the record does and needs no null test.
    ProducMaster::SupportedOptions optionsInfo;
};

// 58
struct ST_IMsg_ProductMaster_LiquidDate : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_LiquidDate() { msgType = IMsg_ProductMaster_LiquidDate; }
    ~ST_IMsg_ProductMaster_LiquidDate() override = default;
    // As with id 53, an unknown key yields a null pointer.
    QMap<QString, std::shared_ptr<ProducMaster::LiquidDateInfo>> liquidDateMap; // by localSymbol
};

// 59
struct ST_IMsg_ProductMaster_WarrantByUnderlier : public ST_IMsg_Base
{
    ST_IMsg_ProductMaster_WarrantByUnderlier() { msgType = IMsg_ProductMaster_WarrantByUnderlier; }
    ~ST_IMsg_ProductMaster_WarrantByUnderlier() override = default;
    // The records are held by value: an unknown underlier yields a default-built record and not
    // null, so use contains() or find() to see whether it is there.
    QMap<QString, ProducMaster::WarrantByUnderlier> underlierMap; // by underlier
};
