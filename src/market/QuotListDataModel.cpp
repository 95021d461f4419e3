/*
 * Turns bus messages from the futures page into two tables of display rows. onIMsgSlot updates the
 * region, series, sort word or filter; sortSymbolList then gathers series records, filters and
 * orders them into m_displaySymbolListMap, and the row builders format a slice of that list for
 * emitAnswers. Table 0 is built before table 1, because the series behind table 1 may be derived
 * from table 0's first symbol. onUpdataViewParamSlot has to run first, as getMainList learns a
 * region's exchanges from the default filters it builds. m_lastQuoteMap holds the quote behind
 * each row last built, against which changes are coloured.
 */
#include "QuotListDataModel.h"

#include <QDate>
#include <QJsonValue>
#include <QMutex>

#include <algorithm>

#include "BaseConfig.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "QuoteModelAnswersA.h"
#include "QuotePriceText.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "SymbolSortKeys.h"
#include "ValueFormat.h"

namespace {

// The position is the region id. It is compared with ProducMaster::HK and ProducMaster::UK, so the
// order has to agree with those constants, and a further name would need the bounds in regionText
// and getRegionIdByName raised as well.
const char* const kRegionNames[] = {"HK", "US", "SG", "CN", "UK"};

QMutex g_quotConfigMutex;
QuotListDataModel::QuotConfigProvider g_quotConfigProvider;

QJsonObject readQuotConfig()
{
    // The provider is copied under the lock and called after its release. The mutex is not
    // recursive, so a provider that called setQuotConfigProvider while the lock was held would
    // block itself. With none registered the result is an empty object, which
    // onUpdataViewParamSlot takes as no user settings.
    QuotListDataModel::QuotConfigProvider provider;
    {
        QMutexLocker lock(&g_quotConfigMutex);
        provider = g_quotConfigProvider;
    }
    return provider ? provider() : QJsonObject();
}

QString regionText(int id)
{
    // Inverse of getRegionIdByName: 2 gives "SG", while -1 or 5 gives an empty text instead of
    // reading outside the array.
    return id >= 0 && id <= 4 ? QLatin1String(kRegionNames[id]) : QString();
}

// What one region can be filtered by. alwaysExchanges enter the filter whatever the user's
// settings say, while exchanges, types and currencies can be switched off code by code. flagKeys
// names the selection flags read for the region; a flag not listed stays false even if the
// settings carry it.
struct RegionTable
{
    QStringList alwaysExchanges;
    QStringList exchanges;
    QStringList types;
    QStringList currencies;
    QStringList flagKeys;
};

// UK has no entry because setRegionFilter fills its filter before it asks for the table. The flag
// keys, "ExchanegSelect" included, must be spelled exactly as setRegionFilter looks them up.
RegionTable regionTable(const QString& region)
{
    if (region == QLatin1String("HK"))
        return {{"HKFE"}, {}, {"032002", "032001"}, {"CNY", "HKD", "USD"}, {"Select", "TypeSelect", "CurrencySelect"}};
    if (region == QLatin1String("US"))
        return {{},
                {"CME", "COMEX", "CBOT", "NYMEX"},
                {"031001", "031002", "031003", "031004", "031005", "031006", "031007"},
                {"USD", "JPY"},
                {"Select", "TypeSelect", "CurrencySelect", "ExchanegSelect"}};
    if (region == QLatin1String("SG"))
        return {{"SGX"}, {}, {"031002", "031001"}, {"USD", "JPY", "CNY"}, {"Select", "TypeSelect", "CurrencySelect"}};
    if (region == QLatin1String("CN"))
        return {{}, {"CFFEX", "DCE", "SHFE", "CZCE"}, {"033002", "033004", "033005", "033006"}, {"CNY"},
                {"Select", "TypeSelect", "ExchanegSelect"}};
    return {};
}

// The quote list's table: which value each column sorts by; a missing bid or
// ask price counts as -100000000 and a missing level's volume as 0; column 20
// keeps the order unless both symbols have a liquidation date.
double firstPrice(const QVector<market_quote::LevelItem>& levels)
{
    return levels.isEmpty() ? -100000000.0 : levels.first().price;
}

int firstVolume(const QVector<market_quote::LevelItem>& levels)
{
    return levels.isEmpty() ? 0 : levels.first().volume;
}

// Collects one symbol's sort value for one column. The switch is reached only for columns that
// setSnapshotColumn did not handle. A symbol without a record or a quote returns early with the
// key as gatherBasics left it, and an unlisted column adds no value either.
market_sort::SymbolSortKey gatherKey(const QString& symbol, int column, market_quote::MarketDataCenterProvider* provider)
{
    market_sort::SymbolSortKey key;
    market_quote::SecurityInfo security;
    const market_quote::BaseQuotData* quote = market_sort::gatherBasics(symbol, provider, true, security, key);
    if (!key.hasRecord || !quote)
        return key;
    const market_quote::BaseQuotData& q = *quote;
    if (market_sort::setSnapshotColumn(key, q, column))
        return key;
    switch (column) {
    case 1: key.setText(q.symbol); break;
    case 6: key.setWhole(firstVolume(q.levelQuot.bidLevels)); break;
    case 7: key.setReal(firstPrice(q.levelQuot.bidLevels)); break;
    case 8: key.setWhole(firstVolume(q.levelQuot.askLevels)); break;
    case 9: key.setReal(firstPrice(q.levelQuot.askLevels)); break;
    case 18: key.setDate(security.maturity_date); break;
    case 19: key.setText(security.first_notice_date); break;
    case 20: {
        ProducMaster::LiquidDateInfo liquid;
        if (SecurityBaseInfoManage::instance()->getLiquidDateInfo(symbol, liquid))
            key.setDate(QDate::fromString(liquid.liquidDay, QStringLiteral("yyyy-MM-dd")));
        break;
    }
    default: break;
    }
    return key;
}

// Appends the series record of each symbol; a symbol without one is logged
// and skipped.
void appendSeriesRecords(const QVector<QString>& symbols, QVector<ProducMaster::SeriesBaseInfo>& records)
{
    for (const QString& symbol : symbols) {
        ProducMaster::SeriesBaseInfo record;
        if (SecurityBaseInfoManage::instance()->getSeriesBaseInfo(symbol, record))
            records.append(record);
        else
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no %1 SeriesBaseInfo").arg(symbol));
    }
}

} // namespace

void QuotListDataModel::setQuotConfigProvider(QuotConfigProvider provider)
{
    // The same mutex as in readQuotConfig, so a reader copies either the old function or the new
    // one. Filters already built stay as they are until the next onUpdataViewParamSlot(0).
    QMutexLocker lock(&g_quotConfigMutex);
    g_quotConfigProvider = std::move(provider);
}

void QuotListDataModel::setProvider(market_quote::MarketDataCenterProvider* provider)
{
    m_provider = provider;
    // A sort word holds the column in its low 32 bits and the order in its high 32 bits, so a
    // plain 18 is column 18 with order 0. sortSymbolList refuses a table without a word, so both
    // must exist before the first list. A second call puts both tables back to this sort.
    m_sortDataMap.insert(0, 18);
    m_sortDataMap.insert(1, 18);
}

int QuotListDataModel::getRegionIdByName(const QString& name)
{
    for (int i = 0; i < 5; ++i)
        if (name == QLatin1String(kRegionNames[i]))
            return i;
    return -1;
}

void QuotListDataModel::setMainSymbolList(const QString& regionId, const QString& exchangeId,
                                          const QVector<QString>& symbols)
{
    // Replaces the list held for this region and exchange. Displayed rows stay as they are until
    // table 0 is sorted again.
    m_mainList.insert(FutureMainKey{regionId, exchangeId}, symbols);
}

void QuotListDataModel::setRelatedContractList(const QString& series, const QVector<QString>& symbols)
{
    m_relatedList.insert(series, symbols);
}

void QuotListDataModel::getMainAndRelatedList(FutureMainMap& mainList, FutureRelatedMap& relatedList) const
{
    mainList = m_mainList;
    relatedList = m_relatedList;
}

void QuotListDataModel::setMainAndRelatedList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList)
{
    // One main list entry is enough to refuse the call. The two maps are taken together or not at
    // all, so that main and related lists of one call stay paired.
    if (!m_mainList.isEmpty()) {
        LOG_INFO(LogModule::CENTER, QStringLiteral("[QuotListDataModel] mainList and relatedList has been set from PM."));
        return;
    }
    m_mainList = mainList;
    m_relatedList = relatedList;
}

// ---- filters ----

void QuotListDataModel::setRegionFilter(const QString& region, const QJsonObject& object,
                                        QMap<int, quotModel::FilterStruct>& map)
{
    const int id = getRegionIdByName(region);
    if (id < 0)
        return;
    quotModel::FilterStruct f;
    if (region == QLatin1String("UK")) {
        f.regionId = region;
        f.exchangeList = QStringList{QStringLiteral("ICE")};
        f.typeList = QStringList{QStringLiteral("031004")};
        f.currencyList = QStringList{QStringLiteral("USD")};
        map.insert(id, f);
        return;
    }
    const RegionTable t = regionTable(region);
    // Missing means selected: a code is dropped only when the settings carry it with a value other
    // than true. For US, {"CME": false} leaves COMEX, CBOT and NYMEX.
    auto keep = [&object](const QStringList& codes) {
        QStringList out;
        for (const QString& c : codes)
            if (!object.contains(c) || object.value(c).toBool())
                out.append(c);
        return out;
    };
    // No settings yields the full table. The default map is built this way, and a region absent
    // from the user's settings gets the same.
    if (object.isEmpty()) {
        f.regionId = region;
        f.exchangeList = t.alwaysExchanges + t.exchanges;
        f.typeList = t.types;
        f.currencyList = t.currencies;
    } else {
        f.regionId = object.value(QStringLiteral("RegionId")).toString();
        // A flag counts only where the region's table lists it: CN has no "CurrencySelect", so
        // currencySelect is false there whatever the settings hold.
        auto flag = [&](const char* key) {
            return t.flagKeys.contains(QLatin1String(key)) && object.value(QLatin1String(key)).toBool();
        };
        f.select = flag("Select");
        f.typeSelect = flag("TypeSelect");
        f.currencySelect = flag("CurrencySelect");
        f.exchangeSelect = flag("ExchanegSelect");
        f.exchangeList = t.alwaysExchanges + keep(t.exchanges);
        f.typeList = keep(t.types);
        f.currencyList = keep(t.currencies);
    }
    map.insert(id, f);
}

void QuotListDataModel::onUpdataViewParamSlot(int type)
{
    if (type != 0)
        return;
    const QJsonObject quot = readQuotConfig();
    // The defaults are built from empty objects and therefore hold every exchange of each region.
    // getMainList relies on that to collect contracts before the user's choice is applied.
    m_defaultFilterMap.clear();
    for (const char* r : kRegionNames)
        setRegionFilter(QLatin1String(r), QJsonObject(), m_defaultFilterMap);
    for (auto& f : m_defaultFilterMap)
        f.selectedRegion = 0;

    // A "RegionId" that names none of the five regions counts as empty.
    const int region = getRegionIdByName(quot.value(QStringLiteral("RegionId")).toString());
    if (quot.isEmpty() || region < 0) {
        m_userFilterMap = m_defaultFilterMap;
    } else {
        // A stored choice of UK falls back to HK when the session lacks authority 15. This affects
        // selectedRegion alone: the UK filter is still built, and m_regionId is not touched.
        int selected = region;
        if (selected == ProducMaster::UK && !CSessionInfo::instance()->hasAuthority(15))
            selected = ProducMaster::HK;
        for (const char* r : kRegionNames)
            setRegionFilter(QLatin1String(r), quot.value(QLatin1String(r)).toObject(), m_userFilterMap);
        for (auto& f : m_userFilterMap)
            f.selectedRegion = selected;
    }
    sendFilterData();
}

void QuotListDataModel::sendFilterData()
{
    auto answer = std::make_shared<ST_IMsg_QuotList_QueryFilter>();
    answer->msgType = IMsg_QuotList_QueryFilter;
    answer->filters = m_userFilterMap;
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel))
        emit channel->outIMsgSignal(answer);
}

// Collects the region's main contracts over its exchanges. It reads the default filter, not the
// user's, and leaves the narrowing to getFilterResults.
void QuotListDataModel::getMainList(QVector<ProducMaster::SeriesBaseInfo>& records) const
{
    const quotModel::FilterStruct full = m_defaultFilterMap.value(m_regionId);
    const QString region = regionText(m_regionId);
    for (const QString& exchange : full.exchangeList) {
        const auto it = m_mainList.constFind(FutureMainKey{region, exchange});
        if (it == m_mainList.constEnd()) {
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no main list regionId(%1) exchangeId(%2)")
                                             .arg(region, exchange));
            continue;
        }
        // A missing entry skips one exchange, but an empty list ends the collection, with earlier
        // records kept. For US with an empty CBOT list, the CME and COMEX records remain and NYMEX
        // is not reached.
        if (it->isEmpty()) {
            LOG_ERROR(LogModule::CENTER,
                      QStringLiteral("[QuotListDataModel] main symbol list is empty regionId(%1) exchangeId(%2)")
                          .arg(region, exchange));
            return;
        }
        appendSeriesRecords(*it, records);
    }
}

// Takes the series from the first symbol listed in table 0, so that table must have been sorted
// before, and the result depends on its filter and order. On failure the caller's series keeps its
// value.
bool QuotListDataModel::getSeriesFromDisplaySymbolList(QString& series) const
{
    const auto it = m_displaySymbolListMap.constFind(0);
    if (it == m_displaySymbolListMap.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no display Symbol list. quoteModelName(%1)").arg(0));
        return false;
    }
    if (it->isEmpty()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] symbol List is empty. quoteModelName(%1)").arg(0));
        return false;
    }
    ProducMaster::SeriesBaseInfo record;
    if (!SecurityBaseInfoManage::instance()->getSeriesBaseInfo(it->first(), record)) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no %1 SeriesBaseInfo").arg(it->first()));
        return false;
    }
    series = record.series;
    return true;
}

void QuotListDataModel::getRelatedContractList(QVector<ProducMaster::SeriesBaseInfo>& records)
{
    // A series set by a message or by getFirstPageDisplayData is kept; only an empty one is
    // derived here. The result stays in m_series for later calls.
    if (m_series.isEmpty())
        getSeriesFromDisplaySymbolList(m_series);
    const auto it = m_relatedList.constFind(m_series);
    if (it == m_relatedList.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no %1 related Contract List").arg(m_series));
        return;
    }
    if (it->isEmpty()) {
        LOG_ERROR(LogModule::CENTER,
                  QStringLiteral("[QuotListDataModel] contract symbol list is empty. series(%1)").arg(m_series));
        return;
    }
    appendSeriesRecords(*it, records);
}

QStringList QuotListDataModel::getFilterResults(int region, const QVector<ProducMaster::SeriesBaseInfo>& records) const
{
    QStringList symbols;
    // No entry means that no filter was built or received for the region; the table then comes out
    // empty, not unfiltered.
    const auto it = m_userFilterMap.constFind(region);
    if (it == m_userFilterMap.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no user filter data. ERegionId(%1)").arg(region));
        return symbols;
    }
    const quotModel::FilterStruct& f = *it;
    for (const ProducMaster::SeriesBaseInfo& r : records) {
        if (!SecurityBaseInfoManage::instance()->isSupportedFutures(r.series))
            continue;
        // The tests are joined by "and", each applied only while its flag is on. With typeSelect
        // on and typeList {"031001"}, a record of sector "031002" is dropped; with typeSelect off
        // the list has no effect. A flag that is on with an empty list drops every record.
        if (f.exchangeSelect && !f.exchangeList.contains(r.exchangeID))
            continue;
        if (f.typeSelect && !f.typeList.contains(r.sectorCode))
            continue;
        if (f.currencySelect && !f.currencyList.contains(r.currency))
            continue;
        // From here on localSymbol is the key for quotes, spread tables and security records.
        symbols.append(r.localSymbol);
    }
    return symbols;
}

// ---- bus ----

void QuotListDataModel::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    switch (msgPtr->msgType) {
    case IMsg_QuotList_Sub:
        if (auto m = imsgCast<ST_IMsg_QuotList_Sub>(msgPtr)) {
            const int region = getRegionIdByName(m->regionId);
            if (region < 0) {
                LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] unknown region(%1)").arg(m->regionId));
                return;
            }
            // The series may arrive empty. Table 0 goes first because getFirstPageDisplayData can
            // then derive the series from its first symbol, and table 1 finds its contracts by
            // that series.
            m_series = m->listKey;
            m_regionId = region;
            sendQuoteList(0);
            sendQuoteList(1);
        }
        break;
    case IMsg_QuotList_SeriesChange:
        // Shares the payload type of the subscription, but here the series travels in regionId.
        // The main contracts do not depend on the series, so table 1 alone is resent.
        if (auto m = imsgCast<ST_IMsg_QuotList_Sub>(msgPtr)) {
            m_series = m->regionId;
            sendQuoteList(1);
        }
        break;
    case IMsg_QuotList_DisplayRange:
        if (auto m = imsgCast<ST_IMsg_QuotList_Update>(msgPtr))
            sendDisplayRange(m->intValue1, m->intValue2, m->intValue3);
        break;
    case IMsg_QuotList_Sort:
        if (auto m = imsgCast<ST_IMsg_QuotList_Update>(msgPtr)) {
            // Packs table intValue1's column and order the way sortSymbolList unpacks them. The
            // quint32 cast keeps a negative column from spreading its sign into the order's half.
            // Column 7 with order 2 gives 7 + 2 * 4294967296 = 8589934599.
            m_sortDataMap[m->intValue1] = qint64(quint32(m->intValue2)) + qint64(m->intValue3) * (qint64(1) << 32);
            // Only the list order changes here and nothing is sent; the rows go out with the next
            // display range or list request.
            sortSymbolList(m->intValue1);
        }
        break;
    case IMsg_QuotList_UpdateFilter:
        if (auto m = imsgCast<ST_IMsg_QuotList_UpdateFilter>(msgPtr)) {
            const int region = getRegionIdByName(m->regionId);
            if (region < 0) {
                LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] unknown region(%1)").arg(m->regionId));
                return;
            }
            // Cleared so that the series is derived again from the first contract that passes the
            // new filter; the old one may no longer be listed.
            m_series.clear();
            quotModel::FilterStruct f;
            f.regionId = m->regionId;
            f.select = m->select;
            f.exchangeSelect = m->exchangeSelect;
            f.currencySelect = m->currencySelect;
            f.typeSelect = m->typeSelect;
            f.selectedRegion = m->filterValue;
            f.exchangeList = m->filterList1;
            f.typeList = m->filterList2;
            f.currencyList = m->filterList3;
            // Stored under the region named in the message, while the lists below are rebuilt for
            // m_regionId. A filter for another region shows once that region is subscribed.
            m_userFilterMap.insert(region, f);
            sendQuoteList(0);
            sendQuoteList(1);
        }
        break;
    case IMsg_QuotList_QueryFilter_In:
        sendFilterData();
        break;
    case IMsg_QuotList_ClearCacheData:
        if (imsgCast<ST_IMsg_QuotList_ClearCacheData>(msgPtr))
            clearCacheData();
        break;
    default:
        break;
    }
}

void QuotListDataModel::emitAnswers(int table, int rowCount, const QMap<int, QuoteDisplayData>& rows)
{
    // Two messages per answer: the count first, so the receiver learns the table's size before the
    // rows arrive. It is the length of the whole list, not the number of rows sent.
    auto count = std::make_shared<ST_IMsg_QuotList_Update>();
    count->msgType = IMsg_QuotList_Update;
    count->intValue1 = table;
    count->intValue2 = rowCount;
    auto data = std::make_shared<ST_IMsg_QuotList_UpdateData>();
    data->msgType = IMsg_QuotList_UpdateData;
    data->listKind = table;
    data->rows = rows;
    if (CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel)) {
        emit channel->outIMsgSignal(count);
        emit channel->outIMsgSignal(data);
    }
}

void QuotListDataModel::sendQuoteList(int table)
{
    sortSymbolList(table);
    QMap<int, QuoteDisplayData> rows;
    int rowCount = 0;
    getFirstPageDisplayData(table, rows, rowCount);
    emitAnswers(table, rowCount, rows);
}

void QuotListDataModel::getFirstPageDisplayData(int table, QMap<int, QuoteDisplayData>& rows, int& rowCount)
{
    if (!m_provider)
        return;
    rows.clear();
    const QStringList& list = m_displaySymbolListMap[table];
    rowCount = list.size();
    if (list.isEmpty())
        return;
    // Keys count the rows built: up to 22 of them (0 to 21), as the page expects.
    const int limit = qMin(int(list.size()), 20);
    int i = 0;
    for (const QString& symbol : list) {
        market_quote::SecurityInfo security;
        // A symbol without a security record is passed over without using up a key, so keys here
        // can lag behind list positions. getQuoteDisplayData keys by position instead.
        if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
            continue;
        CSpreadTable spread;
        CSpreadTableManage::instance()->getSpreadTable(symbol, spread);
        QuoteDisplayData row = createQuoteDisplayData(table, symbol, security, m_provider->getBaseQuotData(symbol), spread);
        row.seq = i + 1;
        rows.insert(i, row);
        // Tested after the insert: with 50 symbols limit is 20, and row 21, the first to satisfy i
        // > 20, is already stored. A list of 5 simply runs out.
        if (i > limit)
            break;
        ++i;
    }
    // "HSImain" would give "HSI", and a symbol without "main" gives itself. An empty head leaves
    // m_series empty, and getRelatedContractList then asks the series record.
    if (m_series.isEmpty() && table == 0) {
        // Main symbols are listed unresolved: the series is the text before "main".
        const QString head = list.first().split(QStringLiteral("main")).first();
        if (!head.isEmpty())
            m_series = head;
    }
}

void QuotListDataModel::sendDisplayRange(int firstRow, int endRow, int table)
{
    QMap<int, QuoteDisplayData> rows;
    int rowCount = 0;
    getQuoteDisplayData(firstRow, endRow, table, rows, rowCount);
    emitAnswers(table, rowCount, rows);
}

void QuotListDataModel::getQuoteDisplayData(int firstRow, int endRow, int table, QMap<int, QuoteDisplayData>& rows,
                                            int& rowCount)
{
    // On each early return rowCount keeps the caller's 0, and sendDisplayRange still sends that
    // count with an empty row map.
    if (!m_provider) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] m_marketDataCenterProvider is null"));
        return;
    }
    if (firstRow < 0 || endRow < firstRow) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] Display range is abnormal beginRow(%1) endRow(%2)")
                                         .arg(firstRow)
                                         .arg(endRow));
        return;
    }
    // Builds the list on first use only. An existing list is not sorted again, so scrolling moves
    // through one fixed order until a message rebuilds it.
    if (!m_displaySymbolListMap.contains(table))
        sortSymbolList(table);
    const auto it = m_displaySymbolListMap.constFind(table);
    if (it == m_displaySymbolListMap.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] no display Symbol list. quoteModelName(%1)").arg(table));
        return;
    }
    const QStringList& list = *it;
    // endRow is exclusive and cut to the list: a request for 10 to 30 over 25 symbols gives
    // positions 10 to 24, numbered 11 to 25 in seq. A first row past the end gives no rows but
    // still the count.
    const int end = qMin(endRow, int(list.size()));
    for (int r = firstRow; r < end; ++r) {
        const QString& symbol = list.at(r);
        market_quote::SecurityInfo security;
        if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
            continue;
        CSpreadTable spread;
        CSpreadTableManage::instance()->getSpreadTable(symbol, spread);
        QuoteDisplayData row = createQuoteDisplayData(table, symbol, security, m_provider->getBaseQuotData(symbol), spread);
        row.seq = r + 1;
        rows.insert(r, row);
    }
    rowCount = list.size();
}

QuoteDisplayData QuotListDataModel::createQuoteDisplayData(int table, const QString& symbol,
                                                           const market_quote::SecurityInfo& security,
                                                           const market_quote::BaseQuotData* quote,
                                                           const CSpreadTable& spread)
{
    QuoteDisplayData d;
    // Colours start at what two equal values give, so a cell left unfilled for want of a quote, a
    // right or a level shows no movement.
    const QColor neutral = getUpDownColor(0, 0);
    const QColor plain = getChangeColor(0, 0);
    d.priceColor = d.changeColor = d.changeRateColor = d.bidPriceColor = d.askPriceColor = d.openColor = d.highColor =
        d.lowColor = neutral;
    d.priceBackground = d.changeBackground = d.changeRateBackground = d.bidPriceBackground = d.askPriceBackground =
        d.openBackground = d.highBackground = d.lowBackground = plain;
    const int language = BaseConfig::instance()->getViewParam(3);
    ProducMaster::SeriesBaseInfo series;
    const bool hasSeries = SecurityBaseInfoManage::instance()->getSeriesBaseInfo(symbol, series);

    if (!quote) {
        if (hasSeries) {
            d.symbol = series.localSymbol;
            d.name = getSeriesName(series, language);
            d.expirationDate = series.expiryDate;
        }
        return d;
    }
    // Kept per table, because a contract can stand in both and building its row in one must not
    // use up the change to be coloured in the other. On first sight prev is the quote itself, so
    // backgrounds compare equal values.
    QMap<QString, market_quote::BaseQuotData>& last = m_lastQuoteMap[table];
    const auto prevIt = last.constFind(symbol);
    const market_quote::BaseQuotData& prev = prevIt != last.constEnd() ? prevIt.value() : *quote;
    const market_quote::BaseQuotData& q = *quote;
    auto price = [&](double v) { return quotePriceText(security, spread, v); };
    const bool right = hasQuoteDisplayRight(security);

    d.symbol = security.symbol;
    d.name = getSecurityName(security, language);
    if (right) {
        d.price = price(q.lastPrice);
        // Two comparisons run side by side from here on: the text colour is set against the
        // previous close, the background against the quote of the row built before.
        d.priceColor = getUpDownColor(q.lastPrice, q.previousClose);
        d.priceBackground = getChangeColor(q.lastPrice, prev.lastPrice);
    }
    if (q.hasChange && right) {
        d.change = price(q.change);
        d.changeColor = getUpDownColor(q.change, 0.0);
        d.changeBackground = getChangeColor(q.change, prev.change);
        // changeRatio is a fraction: 0.0123 becomes "1.23%".
        d.changeRate = QString::number(q.changeRatio * 100, 'f', 2) + QLatin1Char('%');
        d.changeRateColor = getUpDownColor(q.changeRatio, 0.0);
        d.changeRateBackground = getChangeColor(q.changeRatio, prev.changeRatio);
    }
    const auto& bids = q.levelQuot.bidLevels;
    const auto& asks = q.levelQuot.askLevels;
    // Both quotes need a level before first() may be called. If the earlier quote had none, the
    // cells stay empty this time; the quote is stored below, so the next row can fill them.
    if (!bids.isEmpty() && !prev.levelQuot.bidLevels.isEmpty() && right) {
        d.bidVol = formatIntKM(bids.first().volume, 2);
        d.bidPrice = price(bids.first().price);
        d.bidPriceColor = getUpDownColor(bids.first().price, q.previousClose);
        d.bidPriceBackground = getChangeColor(bids.first().price, prev.levelQuot.bidLevels.first().price);
    }
    if (!asks.isEmpty() && !prev.levelQuot.askLevels.isEmpty() && right) {
        d.askVol = formatIntKM(asks.first().volume, 2);
        d.askPrice = price(asks.first().price);
        d.askPriceColor = getUpDownColor(asks.first().price, q.previousClose);
        d.askPriceBackground = getChangeColor(asks.first().price, prev.levelQuot.askLevels.first().price);
    }
    d.preClose = price(q.previousClose);
    d.open = price(q.definitionPrice);
    d.openColor = getUpDownColor(q.definitionPrice, q.previousClose);
    d.openBackground = getChangeColor(q.definitionPrice, prev.definitionPrice);
    d.high = price(q.highPrice);
    d.highColor = getUpDownColor(q.highPrice, q.previousClose);
    d.highBackground = getChangeColor(q.highPrice, prev.highPrice);
    d.low = price(q.lowPrice);
    d.lowColor = getUpDownColor(q.lowPrice, q.previousClose);
    d.lowBackground = getChangeColor(q.lowPrice, prev.lowPrice);
    d.volume = QString::number(q.volume);
    d.openInterest = QString::number(q.openInterest);
    d.increase = QString::number(q.openInterestChange);
    d.prevSettle = price(q.definitionValue);
    d.expirationDate = hasSeries ? series.expiryDate : formatDate(security.maturity_date);
    d.firstNoticeDate = hasSeries && !series.firstNoticeDate.isEmpty() ? series.firstNoticeDate : QStringLiteral("--");
    ProducMaster::LiquidDateInfo liquid;
    d.liquidDate = SecurityBaseInfoManage::instance()->getLiquidDateInfo(symbol, liquid) && !liquid.liquidDay.isEmpty()
                       ? liquid.liquidDay
                       : QStringLiteral("--");
    // Has to follow all comparisons, since prev may refer to the very entry overwritten here.
    last.insert(symbol, q);
    return d;
}

// Rebuilds one table's symbol list: collect, filter, order. When it returns false, the list of an
// earlier call stays in place.
bool QuotListDataModel::sortSymbolList(int table)
{
    if (!m_provider) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] m_marketDataCenterProvider is null"));
        return false;
    }
    const auto word = m_sortDataMap.constFind(table);
    if (word == m_sortDataMap.constEnd()) {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[QuotListDataModel] Sort Data Map no data. quoteModelName(%1)").arg(table));
        return false;
    }
    QVector<ProducMaster::SeriesBaseInfo> records;
    if (table == 0)
        getMainList(records);
    else
        getRelatedContractList(records);
    // Filtering before sorting means that sort keys are gathered only for symbols that will be
    // listed. Both tables use the filter of m_regionId.
    QStringList symbols = getFilterResults(m_regionId, records);
    // Undoes the packing of the sort message: 8589934599 has 7 in its low half and 2 in its high
    // half, hence column 7, descending.
    const int column = int(quint32(word.value() & 0xffffffff));
    const int order = int(word.value() >> 32);
    if (order != 0) {
        // Order 1 ascending, 2 descending, 0 the list's own order.
        const std::vector<int> positions = market_sort::stableSortedPositions(
            int(symbols.size()), [&](int i) { return gatherKey(symbols.at(i), column, m_provider); }, column,
            order == 2);
        // The positions refer to the unsorted list, so the result needs a second list. Symbols
        // with equal keys keep their filtered order.
        QStringList sorted;
        sorted.reserve(symbols.size());
        for (int i : positions)
            sorted.append(symbols.at(i));
        symbols = sorted;
    }
    m_displaySymbolListMap.insert(table, symbols);
    return true;
}

void QuotListDataModel::clearCacheData()
{
    for (auto it = m_lastQuoteMap.constBegin(); it != m_lastQuoteMap.constEnd(); ++it)
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[QuotListDataModel] type:%1,size:%2").arg(it.key()).arg(it.value().size()));
    // The next row of each symbol is then compared with its own quote and shows no change. Symbol
    // lists, filters and sort words are kept.
    m_lastQuoteMap.clear();
}
