#pragma once
// Client of the product master (gRPC service PMS.QuoteList). Queries start
// asynchronous unary calls from any thread; the answers are collected on
// "Produc Master Session Thread", decoded into the product-master bus records
// (ids 47-59) and emitted on outIMsgSignal.
//
// The channel is plaintext (insecure credentials), as the service speaks.
// Generated protobuf and gRPC headers stay in the .cpp files.
#include "InnerMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace PMS {
class QueryFutureExchangeSeriesResponse;
class QueryFutureSectorSeriesResponse;
class QueryRelatedContractResponse;
class QueryMiniRelatedContractResponse;
class QueryBrokerInfoResponse;
class QueryCodeDescriptionResponse;
class QuerySpreadTableResponse;
class QueryExchangeResponse;
class QueryHolidayResponse;
class QuerySupportedFuturesResponse;
class SecuritiesByExchangeResponse;
class SupportedOptionsResponse;
class WarrantByUnderlierResponse;
class liquidDayResponse;
class ProductBasicInfo;
class ProductBaseInfo;
class SecuritiesBaseInfo;
} // namespace PMS

namespace ProducMaster {
struct SeriesBaseInfo;
struct ProductBaseInfo;
struct WarrantBaseInfo;
struct WarrantExtendInfo;
} // namespace ProducMaster

class CProducMasterSession : public CInnerMessage
{
    Q_OBJECT
public:
    explicit CProducMasterSession(QObject* parent = nullptr);
    // Stops the collect loop (stop()) before anything is freed.
    ~CProducMasterSession() override;

    // The process-wide session, created without a parent on first use.
    static CProducMasterSession* getInstance();

    void setIpPort(const QString& ip, int port);
    void startUp();

    // Each starts one call and returns; any thread. A query whose guard
    // fails does nothing; one made before the connect logs an ERROR line.
    void queryAreaSeries(const QString& regionId, const QString& exchangeId);
    void queryBrokerInfo(const QString& exchangeID);
    void queryHoliday(const QString& year, const QString& exchangeID);
    void queryLiquidDate(const QString& regionID, const QString& exchangeID, const QString& series);
    void queryMiniProductContract(const QString& regionID, const QString& exchangeID, const QString& series);
    void querySpreadTable();
    void querySupportedFutures();
    void querySupportedOptions();

    // Orderly end: cancels the outstanding calls, shuts the completion queue
    // down and drains it (every tag freed), then ends the thread. Waits at
    // most timeoutMs; true when the thread ended. Queries afterwards are
    // dropped. Safe to call more than once.
    bool stop(int timeoutMs = 5000);

    // Decodes one serialized answer by its full type name. Bytes that do not
    // parse into a whole message are refused with an ERROR line; an unknown
    // type name is ignored. Also the entry point for outside bytes in tests.
    void dispatchResponse(const QString& typeName, const QByteArray& bytes);
    // The fourteen type names dispatchResponse decodes, in table order.
    static QStringList answerTypeNames();

    // The decoders: true when records were posted.
    bool decoding(const PMS::QueryFutureExchangeSeriesResponse& rsp);
    bool decoding(const PMS::QueryFutureSectorSeriesResponse& rsp);
    bool decoding(const PMS::QueryRelatedContractResponse& rsp);
    bool decoding(const PMS::QueryMiniRelatedContractResponse& rsp);
    bool decoding(const PMS::QueryBrokerInfoResponse& rsp);
    bool decoding(const PMS::QueryCodeDescriptionResponse& rsp);
    bool decoding(const PMS::QuerySpreadTableResponse& rsp);
    bool decoding(const PMS::QueryExchangeResponse& rsp);
    bool decoding(const PMS::QueryHolidayResponse& rsp);
    bool decoding(const PMS::QuerySupportedFuturesResponse& rsp);
    bool decoding(const PMS::SecuritiesByExchangeResponse& rsp);
    bool decoding(const PMS::SupportedOptionsResponse& rsp);
    bool decoding(const PMS::WarrantByUnderlierResponse& rsp);
    bool decoding(const PMS::liquidDayResponse& rsp);

signals:
    void inConnectnnsSignal();
    void outConnectStatusSignal(bool bOk);

private slots:
    void runSessionThread();
    void outConnectnnsSlot();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QThread* m_thread = nullptr;
};

// Field copies shared by the decoders.
void fillSeriesBaseInfo(const PMS::ProductBasicInfo& in, ProducMaster::SeriesBaseInfo& out);
void fillSecurityBaseInfo(const PMS::ProductBaseInfo& in, ProducMaster::SeriesBaseInfo& out);
void fillWarrantBaseInfo(const PMS::ProductBaseInfo& in, ProducMaster::ProductBaseInfo& out);
void fillWarrantSpecInfo(const PMS::SecuritiesBaseInfo& in, ProducMaster::WarrantBaseInfo& out);
void fillWarrantExtendInfo(const PMS::SecuritiesBaseInfo& in, ProducMaster::WarrantExtendInfo& out);
