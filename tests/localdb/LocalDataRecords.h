#pragma once
// Sample records with a distinct value in every field, and their fields as
// texts for whole-record comparisons.
#include <QStringList>

#include "Sqlite3LocalDataClient.h"

namespace localdbtest {

market_quote::SecurityInfo sampleSecurity(const QString& symbol, int n);
ProducMaster::SeriesBaseInfo sampleSeries(const QString& localSymbol, int n);
ProducMaster::SupportedFuturesInfo sampleFutures(const QString& series, int n);
ProducMaster::BrokerInfo sampleBroker(const QString& broker, int n);

QStringList fieldsOf(const market_quote::SecurityInfo& r);
QStringList fieldsOf(const ProducMaster::SeriesBaseInfo& r);
QStringList fieldsOf(const ProducMaster::SupportedFuturesInfo& r);
QStringList fieldsOf(const ProducMaster::BrokerInfo& r);

} // namespace localdbtest
