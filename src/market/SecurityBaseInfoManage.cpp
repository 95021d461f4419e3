/*
 * Holds the reference data of the market module in memory: securities, series, stock lists,
 * supported futures, brokers, liquid dates and warrants, each map behind a read-write lock.
 * Security records are assembled from several sources, and init and stale flags decide whether a
 * source may still write its part. Installed data serves first and is marked so that later updates
 * replace it. Readers get copies, because security and warrant records are changed in place under
 * their locks. Where the futures and security locks are both needed, futures is taken first.
 */
#include "SecurityBaseInfoManage.h"

#include <QDate>

#include <algorithm>

#include "LogModule.h"
#include "LogThread.h"
#include "SpreadTableManage.h"

namespace {

// Dereferences both pointers, so a list must hold no null entries when it is sorted.
bool bySymbol(const SecurityBaseInfoManage::SeriesPtr& a, const SecurityBaseInfoManage::SeriesPtr& b)
{
    return a->localSymbol < b->localSymbol;
}

// Copies the record itself, not the pointer, so the caller can go on reading after the lock is
// released. A missing key and a null entry both give false and leave out untouched. The caller
// holds the lock of the map.
template <class Ptr>
bool copyOut(const QMap<QString, Ptr>& map, const QString& key, typename Ptr::element_type& out)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || !*it)
        return false;
    out = **it;
    return true;
}

// Gives each record a new object, so later in-place changes to the store don't reach the copy.
// Null entries are dropped, which lets users of a snapshot dereference without a check.
template <class Ptr>
QMap<QString, Ptr> deepCopy(const QMap<QString, Ptr>& map)
{
    QMap<QString, Ptr> copy;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        if (*it)
            copy.insert(it.key(), std::make_shared<typename Ptr::element_type>(**it));
    return copy;
}

} // namespace

SecurityBaseInfoManage* SecurityBaseInfoManage::instance()
{
    // Created on first use, which C++ makes thread-safe for a local static, and not deleted, so it
    // stays usable while other statics are destroyed at exit.
    static SecurityBaseInfoManage* store = new SecurityBaseInfoManage();
    return store;
}

bool SecurityBaseInfoManage::getSecurityInfo(const QString& symbol, market_quote::SecurityInfo& out) const
{
    QReadLocker lock(&m_securityLock);
    return copyOut(m_securityMap, symbol, out);
}

// Copies one field under the lock instead of the whole record that getSecurityInfo would copy.
bool SecurityBaseInfoManage::getSecurityExchange(const QString& symbol, QString& exchange) const
{
    QReadLocker lock(&m_securityLock);
    const auto it = m_securityMap.constFind(symbol);
    if (it == m_securityMap.constEnd() || !*it)
        return false;
    exchange = (*it)->exchange;
    return true;
}

QString SecurityBaseInfoManage::getMainContract(const QString& symbol) const
{
    // An ordinary symbol is returned before any lock is taken. The match is case-sensitive and
    // finds "main" anywhere in the symbol.
    if (!symbol.contains(QLatin1String("main")))
        return symbol;
    QReadLocker lock(&m_seriesLock);
    const auto it = m_seriesMap.constFind(symbol);
    // An alias without a series record is returned as it came, so the caller gets no separate sign
    // of failure.
    if (it == m_seriesMap.constEnd() || !*it)
        return symbol;
    return (*it)->globalSymbol;
}

bool SecurityBaseInfoManage::getSeriesBaseInfo(const QString& symbol, ProducMaster::SeriesBaseInfo& out) const
{
    QReadLocker lock(&m_seriesLock);
    return copyOut(m_seriesMap, symbol, out);
}

bool SecurityBaseInfoManage::getLiquidDateInfo(const QString& symbol, ProducMaster::LiquidDateInfo& out) const
{
    QReadLocker lock(&m_liquidLock);
    return copyOut(m_liquidMap, symbol, out);
}

bool SecurityBaseInfoManage::getWarrantInfo(const QString& symbol, market_quote::WarrantInfo& out) const
{
    QReadLocker lock(&m_warrantLock);
    return copyOut(m_warrantMap, symbol, out);
}

int SecurityBaseInfoManage::getSecuritiesCount(int marketId) const
{
    QReadLocker lock(&m_securitiesLock);
    // value() gives an empty list for an unknown market, hence a count of 0, and does not add the
    // key as operator[] would.
    return m_securitiesLists.value(marketId).size();
}

// Copies every series record while the lock is held, so the result stays stable when the list is
// later replaced or sorted again.
QVector<ProducMaster::SeriesBaseInfo> SecurityBaseInfoManage::getSecuritiesList(int marketId) const
{
    QReadLocker lock(&m_securitiesLock);
    QVector<ProducMaster::SeriesBaseInfo> out;
    const QVector<SeriesPtr> list = m_securitiesLists.value(marketId);
    out.reserve(list.size());
    for (const SeriesPtr& p : list)
        out.append(*p);
    return out;
}

bool SecurityBaseInfoManage::isSupportedFutures(const QString& series) const
{
    QReadLocker lock(&m_futuresLock);
    return m_futuresMap.contains(series);
}

QStringList SecurityBaseInfoManage::getAllSymbols() const
{
    QReadLocker lock(&m_securityLock);
    return m_securityMap.keys();
}

// Copies the contract terms into a security record once, then again only after the record has been
// marked stale. The caller holds the security lock for writing, as info is a record of the map.
void SecurityBaseInfoManage::mergeSupportedFuturesInfo(market_quote::SecurityInfo& info,
                                                       const ProducMaster::SupportedFuturesInfo& f)
{
    if (!(info.refresh_flags & FuturesStale) && info.is_supported_futures_init)
        return;
    info.refresh_flags &= ~quint32(FuturesStale);
    info.is_supported_futures_init = true;
    // A multiplier of 0 or less leaves the record marked as not converted.
    info.is_converted_score = f.priceMultiplier > 0;
    info.price_multiplier = f.priceMultiplier;
    info.price_decimal = f.priceDecimal;
    info.prcice_multiplier2 = f.priceMultiplier2;
    info.trading_hours = f.tradingHours;
    info.eng_contrac_uint = f.contractUnit_eng;
    info.gb_contrac_uint = f.contractUnit_GB;
    info.chi_contrac_uint = f.contractUnit_CHI;
    info.fraction = f.fraction;
    info.eng_minimum_price_fluction = f.minimumPriceFluction_eng;
    info.gb_minimum_price_fluction = f.minimumPriceFluction_GB;
    info.chi_minimum_price_fluction = f.minimumPriceFluction_CHI;
    // Exactly "Cash": "cash" settles otherwise as far as the display goes.
    info.lement_display = f.settlementMethod == QLatin1String("Cash") ? 1 : 2;
}

// Merges the quote side of a record. The first message creates the record or fills one made from
// another source; later ones leave these fields alone until the record is marked stale again. The
// futures part is completed in the same step if its terms are already known.
void SecurityBaseInfoManage::updateSecurityInfo(const market_quote::SecurityInfo& info)
{
    bool created = false;
    QString stored;
    {
        QWriteLocker lock(&m_securityLock);
        // Moves on each call, under the write lock, whether or not a field ends up changed.
        m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
        SecurityInfoPtr& slot = m_securityMap[info.symbol];
        if (!slot) {
            // A new record takes over the whole message, including fields that the merge below
            // does not list.
            slot = std::make_shared<market_quote::SecurityInfo>(info);
            created = true;
        } else if ((slot->refresh_flags & QuoteStale) || !slot->is_quote_init) {
            market_quote::SecurityInfo& r = *slot;
            r.symbol = info.symbol;
            r.prod_type = info.prod_type;
            r.short_name = info.short_name;
            r.lot_size = info.lot_size;
            r.strike_price = info.strike_price;
            r.put_call = info.put_call;
            r.series = info.series;
            r.exchange = info.exchange;
            r.currency = info.currency;
            r.leg_count = info.leg_count;
            r.spread_code = info.spread_code;
            r.contract_size = info.contract_size;
            r.contract_multiplier = info.contract_multiplier;
        }
        market_quote::SecurityInfo& r = *slot;
        // Set for new and existing records alike, so the next message for this symbol skips the
        // merge.
        r.is_quote_init = true;
        r.refresh_flags &= ~quint32(QuoteStale);
        if ((r.refresh_flags & FuturesStale) || !r.is_supported_futures_init) {
            // Every writer of the futures map holds this lock too.
            const auto f = m_futuresMap.constFind(info.series);
            if (f != m_futuresMap.constEnd() && *f)
                mergeSupportedFuturesInfo(r, **f);
        }
        // Copied out because the log lines are written after the lock is released, when the slot
        // reference may no longer be used.
        stored = r.symbol;
    }
    if (created)
        LOG_DEBUG(LogModule::CENTER, QStringLiteral("[SecurityBaseInfoManage] Receive SecurityInfo data %1").arg(info.symbol));
    LOG_DEBUG(LogModule::CENTER,
              QStringLiteral("[SecurityBaseInfoManage] updateSecurityInfo from SecurityInfo, symbol:%1").arg(stored));
}

// Merges the product-master side of a record, under the same once-until-stale rule as the quote
// side but with its own flag. Exchange, contract size and contract multiplier are written by both
// sides, so whichever merges last decides them.
void SecurityBaseInfoManage::updateSecurityInfo(const ProducMaster::SeriesBaseInfo& s)
{
    bool created = false;
    bool merged = false;
    {
        QWriteLocker lock(&m_securityLock);
        m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
        SecurityInfoPtr& slot = m_securityMap[s.localSymbol];
        if (!slot) {
            slot = std::make_shared<market_quote::SecurityInfo>();
            slot->symbol = s.localSymbol;
            bool ok = false;
            // The product type arrives as text; text that is not a number becomes 0. It is set
            // only on creation, so a type taken from a quote is kept.
            const int type = s.productType.toInt(&ok);
            slot->prod_type = ok ? type : 0;
            created = true;
        }
        market_quote::SecurityInfo& r = *slot;
        if ((r.refresh_flags & ProductMasterStale) || !r.is_product_master_init) {
            r.chi_name = s.CHI_Name;
            r.gb_name = s.GB_Name;
            r.eng_name = s.engName;
            r.offet_price = s.strikePrice;
            r.last_trade_date = s.lastTradeDate;
            r.first_notice_date = s.firstNoticeDate;
            r.last_notice_date = s.lastNoticeDate;
            r.first_holding_date = s.firstHoldingDate;
            r.last_holding_date = s.lastHoldingDate;
            r.first_delivery_date = s.firstDeliveryDate;
            r.last_delivery_date = s.lastDeliveryDate;
            r.first_trading_date = s.firstTradeDate;
            r.final_settlement_date = s.FinalSettlementDate;
            r.init_margin = s.margin_inital;
            r.maintaince_margin = s.margin_maintaince;
            // "2030-06-27" parses to that day; text in another form gives an invalid QDate, not an
            // error.
            r.maturity_date = QDate::fromString(s.expiryDate, QStringLiteral("yyyy-MM-dd"));
            r.exchange = s.exchangeID;
            r.contract_size = s.contractSize;
            r.contract_multiplier = s.contractMultiplier;
            r.is_product_master_init = true;
            r.refresh_flags &= ~quint32(ProductMasterStale);
            merged = true;
        }
    }
    if (created)
        LOG_DEBUG(LogModule::CENTER, QStringLiteral("[SecurityBaseInfoManage] Receive SecurityInfo data %1").arg(s.localSymbol));
    if (merged)
        LOG_DEBUG(LogModule::CENTER,
                  QStringLiteral("[SecurityBaseInfoManage] updateSecurityInfo from SeriesBaseInfo, symbol:%1").arg(s.localSymbol));
}

void SecurityBaseInfoManage::setSeriesBaseInfo(const QString& symbol, const SeriesPtr& series)
{
    QWriteLocker lock(&m_seriesLock);
    m_seriesMap.insert(symbol, series);
}

// Adds a batch to the stock lists by market. The first batch after installSeries replaces the
// installed list; the following ones are appended to it.
void SecurityBaseInfoManage::updateSecuritiesList(const SecuritiesLists& batch)
{
    QWriteLocker lock(&m_securitiesLock);
    for (auto it = batch.constBegin(); it != batch.constEnd(); ++it) {
        QVector<SeriesPtr>& list = m_securitiesLists[it.key()];
        // With 3 installed entries, a first batch of 2 leaves 2, and a second batch of 2 leaves 4.
        // The flag is dropped at once, or the second batch would wipe the first.
        if (m_replaceFlags.value(it.key(), false)) {
            m_replaceFlags[it.key()] = false;
            list.clear();
        }
        for (const SeriesPtr& p : it.value())
            if (p)
                list.append(p);
        // Keeps the whole list in symbol order, which row positions rely on; entries with equal
        // symbols keep their arrival order.
        std::stable_sort(list.begin(), list.end(), bySymbol);
    }
}

// Replaces the futures map as a whole and completes the security records still waiting for their
// terms. Records that are already complete keep what they have, even where the new map differs.
void SecurityBaseInfoManage::setSupportedFuturesInfo(const QMap<QString, FuturesPtr>& futures)
{
    // Both locks are held while the map changes: isSupportedFutures reads it under the futures
    // lock, updateSecurityInfo under the security lock alone. Keep this order, which the other
    // places taking both also use, or two threads could block each other.
    QWriteLocker futuresLock(&m_futuresLock);
    QWriteLocker securityLock(&m_securityLock);
    m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_futuresMap = futures;
    for (const SecurityInfoPtr& r : std::as_const(m_securityMap)) {
        if (!r || (!(r->refresh_flags & FuturesStale) && r->is_supported_futures_init))
            continue;
        const auto f = m_futuresMap.constFind(r->series);
        if (f != m_futuresMap.constEnd() && *f)
            mergeSupportedFuturesInfo(*r, **f);
    }
}

void SecurityBaseInfoManage::setBrokerInfo(const QMap<QString, ProducMaster::BrokerInfo>& brokers)
{
    QWriteLocker lock(&m_brokerLock);
    m_brokerMap = brokers;
    rebuildBrokerTable();
}

namespace {

// Broker numbers up to this index the vector; larger ones go to the hash.
constexpr int kMaxIndexedBroker = 99999;

// The number of a key written as digits without a leading zero, else -1.
int brokerNumber(const QString& key)
{
    const int n = int(key.size());
    // Leading zeros are refused so that "0123" and "123" stay different keys; "0" alone is a
    // number. Five digits at most also keep the value within the index range and clear of
    // overflow.
    if (n == 0 || n > 5 || (n > 1 && key.at(0) == QLatin1Char('0')))
        return -1;
    // "123" runs through 1, 12 and 123. Only ASCII digits pass, so digits of other scripts give
    // -1.
    int value = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool hasBrokerNames(const ProducMaster::BrokerInfo& b)
{
    return !b.participantName_eng.isEmpty() || !b.participantName_chs.isEmpty() || !b.participantName_cht.isEmpty()
           || !b.participantNameShortName_eng.isEmpty() || !b.participantNameShortName_chs.isEmpty()
           || !b.participantNameShortName_cht.isEmpty();
}

} // namespace

// Rebuilds the lookup from the broker map; the caller holds the broker lock for writing. Keys
// "0123", "1234" and "7" come in that order and get entries 0, 1 and 2: "0123" goes to the hash,
// "1234" grows the vector to 1235 slots, and "7" fills slot 7.
void SecurityBaseInfoManage::rebuildBrokerTable()
{
    m_brokerEntries.clear();
    m_brokerEntries.reserve(size_t(m_brokerMap.size()));
    m_brokerSlot.clear();
    m_brokerOtherKeys.clear();
    for (auto it = m_brokerMap.cbegin(); it != m_brokerMap.cend(); ++it) {
        const int index = int(m_brokerEntries.size());
        m_brokerEntries.push_back(it.value());
        const int number = brokerNumber(it.key());
        if (number < 0 || number > kMaxIndexedBroker) {
            m_brokerOtherKeys.insert(it.key(), index);
            continue;
        }
        // Grows only as far as the highest number seen; the gaps hold -1, meaning no such broker.
        if (size_t(number) >= m_brokerSlot.size())
            m_brokerSlot.resize(size_t(number) + 1, -1);
        m_brokerSlot[size_t(number)] = index;
    }
    // Marks the names as changed, so that mergeBrokerQueue stops trusting names it filled in from
    // the earlier table.
    ++m_brokerTable;
}

// Returns null for an unknown broker. The pointer leads into the entry vector, so the caller must
// hold the broker lock for as long as it uses it.
const ProducMaster::BrokerInfo* SecurityBaseInfoManage::brokerNamed(const QString& brokerNo) const
{
    const int number = brokerNumber(brokerNo);
    int index = -1;
    if (number >= 0 && number <= kMaxIndexedBroker) {
        // A number beyond the vector is simply unknown, since the vector ends at the highest
        // broker present.
        if (size_t(number) < m_brokerSlot.size())
            index = m_brokerSlot[size_t(number)];
    } else {
        index = m_brokerOtherKeys.value(brokerNo, -1);
    }
    return index < 0 ? nullptr : &m_brokerEntries[size_t(index)];
}

// Copies the six names only; number and participant id stay those of the target.
void SecurityBaseInfoManage::copyBrokerNames(ProducMaster::BrokerInfo& to, const ProducMaster::BrokerInfo& from)
{
    to.participantName_eng = from.participantName_eng;
    to.participantName_chs = from.participantName_chs;
    to.participantName_cht = from.participantName_cht;
    to.participantNameShortName_eng = from.participantNameShortName_eng;
    to.participantNameShortName_chs = from.participantNameShortName_chs;
    to.participantNameShortName_cht = from.participantNameShortName_cht;
}

// Brings a stored broker queue up to date with an incoming one, adding names from the broker table
// and rewriting only the slots that need it. The caller keeps previous and table between calls for
// the same queue: they tell which data and which table the stored queue was built from.
void SecurityBaseInfoManage::mergeBrokerQueue(QVector<ProducMaster::BrokerInfo>& stored,
                                              const QVector<ProducMaster::BrokerInfo>& incoming,
                                              QVector<ProducMaster::BrokerInfo>& previous, quint64& table) const
{
    QReadLocker lock(&m_brokerLock);
    const bool sameTable = table == m_brokerTable;
    table = m_brokerTable;
    // Cheapest case: the incoming vector still shares its buffer with the one merged last time and
    // the names are unchanged, so no entry has to be looked at.
    if (sameTable && incoming.isSharedWith(previous) && stored.size() == incoming.size())
        return;
    // Holding a shared copy is what makes the buffer test work on the next call; a changed vector
    // detaches and no longer matches.
    previous = incoming;
    const qsizetype n = incoming.size();
    if (stored.size() != n)
        stored.resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        const ProducMaster::BrokerInfo& in = incoming.at(i);
        ProducMaster::BrokerInfo& out = stored[i];
        // The feed sends numbers alone: the same broker in the same slot
        // already carries the names of this table, or none when the table
        // does not know it. The table is asked only when the slot has names.
        if (sameTable && !hasBrokerNames(in) && out.brokerNo == in.brokerNo && out.participantId == in.participantId
            && (!hasBrokerNames(out) || brokerNamed(in.brokerNo)))
            continue;
        const ProducMaster::BrokerInfo* known = brokerNamed(in.brokerNo);
        // The incoming entry is taken whole first, then the table's names go over it. For an
        // unknown broker the entry keeps whatever names it came with.
        out = in;
        if (known)
            copyBrokerNames(out, *known);
    }
}

// Merges by key: entries absent from the batch stay, and present ones are replaced.
void SecurityBaseInfoManage::updateLiquidDateInfo(const QMap<QString, LiquidPtr>& liquid)
{
    QWriteLocker lock(&m_liquidLock);
    for (auto it = liquid.constBegin(); it != liquid.constEnd(); ++it)
        m_liquidMap.insert(it.key(), it.value());
}

void SecurityBaseInfoManage::updateWarrantByUnderlier(const QMap<QString, ProducMaster::WarrantByUnderlier>& underliers)
{
    for (const ProducMaster::WarrantByUnderlier& u : underliers) {
        // The inline map only repeats entries of the warrant map.
        for (const ProducMaster::SecuritiesBaseInfo& w : u.warrantList)
            updateWarrantInfo(w);
        for (const ProducMaster::SecuritiesBaseInfo& c : u.cbbcList)
            updateWarrantInfo(c);
    }
}

// Spreads one warrant record over three stores: the security record, the spread table and the
// warrant details. These are separate steps under separate locks, so a reader may find the
// security before its warrant details.
void SecurityBaseInfoManage::updateWarrantInfo(const ProducMaster::SecuritiesBaseInfo& record)
{
    const ProducMaster::ProductBaseInfo& b = record.baseInfo;
    market_quote::SecurityInfo copy;
    {
        QWriteLocker lock(&m_securityLock);
        m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
        SecurityInfoPtr& slot = m_securityMap[b.localSymbol];
        if (!slot)
            slot = std::make_shared<market_quote::SecurityInfo>();
        market_quote::SecurityInfo& r = *slot;
        // Once a quote has filled the record, these fields belong to it and the warrant data
        // leaves them alone. The names below are written either way.
        if (!r.is_quote_init) {
            r.symbol = b.localSymbol;
            r.prod_type = b.productType;
            r.lot_size = qint32(b.lotsize);
            r.spread_code = b.spreadTableCode;
            r.exchange = b.exchangeID;
            r.currency = b.baseCurrency;
        }
        // The short form of each name is preferred, with the full one standing in when it is
        // empty.
        r.eng_name = b.engName.isEmpty() ? b.engName_full : b.engName;
        r.chi_name = b.CHI_Name.isEmpty() ? b.CHI_Name_full : b.CHI_Name;
        r.gb_name = b.GB_Name.isEmpty() ? b.GB_Name_full : b.GB_Name;
        // Uses the names just chosen, so an empty Chinese name falls back to the English one.
        r.short_name = r.chi_name.isEmpty() ? r.eng_name : r.chi_name;
        r.is_product_master_init = true;
        // The copy lets the spread-table call work without the security lock.
        copy = r;
    }
    // No store lock is held while the spread-table store locks.
    CSpreadTableManage::instance()->initSpreadTable(copy, CSpreadTableManage::LiveData);

    const ProducMaster::WarrantBaseInfo& s = record.warrantSpecInfo;
    const ProducMaster::WarrantExtendInfo& e = record.warrantExtendInfo;
    QWriteLocker lock(&m_warrantLock);
    // An existing object is updated in place; getWarrantInfo copies under the same lock and so
    // sees no half-written record.
    WarrantPtr& w = m_warrantMap[b.localSymbol];
    if (!w)
        w = std::make_shared<market_quote::WarrantInfo>();
    w->warrantType = s.warrantType;
    w->underlier = s.underlier;
    w->putCall = s.putCall;
    w->style = s.style;
    w->strikePrice = s.strikePrice;
    w->strikePrice2 = s.strikePrice2;
    w->callPrice = s.callPrice;
    w->conversionRatio = s.conversionRatio;
    w->settlementMethod = s.settlementMethod;
    w->expireDay = s.expireDay;
    w->lastTradeDay = s.lastTradeDay;
    w->issuer = s.issuer;
    w->issuer_chiName = s.issuer_chiName;
    w->issuer_GBName = s.issuer_GBName;
    w->gearing = e.gearing;
    w->gearing_effective = e.gearing_effective;
    w->outstanding_qty = e.outstanding_qty;
    w->outstanding_ratio = e.outstanding_ratio;
    w->delta = e.delta;
}

// Fills names in place for both sides of the book. An unknown broker keeps the names it has, and
// unlike mergeBrokerQueue no state is kept between calls.
void SecurityBaseInfoManage::fillBrokerNames(QVector<ProducMaster::BrokerInfo>& bids,
                                             QVector<ProducMaster::BrokerInfo>& asks) const
{
    if (bids.isEmpty() && asks.isEmpty())
        return;
    QReadLocker lock(&m_brokerLock);
    if (m_brokerEntries.empty())
        return;
    for (QVector<ProducMaster::BrokerInfo>* queue : {&bids, &asks}) {
        for (ProducMaster::BrokerInfo& entry : *queue) {
            if (const ProducMaster::BrokerInfo* known = brokerNamed(entry.brokerNo))
                copyBrokerNames(entry, *known);
        }
    }
}

// Takes in locally held data: series are merged by key, while each stock list given replaces the
// market's present one.
void SecurityBaseInfoManage::installSeries(const QMap<QString, SeriesPtr>& series, const SecuritiesLists& stockLists)
{
    {
        QWriteLocker lock(&m_seriesLock);
        for (auto it = series.constBegin(); it != series.constEnd(); ++it)
            m_seriesMap.insert(it.key(), it.value());
    }
    {
        QWriteLocker lock(&m_securitiesLock);
        for (auto it = stockLists.constBegin(); it != stockLists.constEnd(); ++it) {
            QVector<SeriesPtr> list = it.value();
            std::stable_sort(list.begin(), list.end(), bySymbol);
            m_securitiesLists.insert(it.key(), list);
            // Marks the list as provisional, so the next updateSecuritiesList batch for this
            // market starts it afresh.
            m_replaceFlags.insert(it.key(), true);
        }
    }
    // Set after both stores are filled, so whoever sees the flag finds the data installed, unless
    // clear has run meanwhile.
    m_localData.store(true);
}

// The store keeps the caller's record objects, not copies, and later changes them under its lock,
// so the caller should not go on using them.
void SecurityBaseInfoManage::installSecurityInfos(const QMap<QString, SecurityInfoPtr>& infos)
{
    QWriteLocker lock(&m_securityLock);
    m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (auto it = infos.constBegin(); it != infos.constEnd(); ++it) {
        if (!it.value())
            continue;
        // All bits set marks every part as stale: the installed values serve until each source
        // sends its own, which then overwrites them once.
        it.value()->refresh_flags = 0xFFFFFFFFu;
        m_securityMap.insert(it.key(), it.value());
    }
}

// Merges by key, unlike setSupportedFuturesInfo, and does not touch the security records; a record
// still lacking its terms can pick them up at its next quote update.
void SecurityBaseInfoManage::installSupportedFutures(const QMap<QString, FuturesPtr>& futures)
{
    QWriteLocker futuresLock(&m_futuresLock);
    QWriteLocker securityLock(&m_securityLock);
    m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (auto it = futures.constBegin(); it != futures.constEnd(); ++it)
        m_futuresMap.insert(it.key(), it.value());
}

QMap<QString, SecurityBaseInfoManage::SeriesPtr> SecurityBaseInfoManage::snapshotSeries() const
{
    QReadLocker lock(&m_seriesLock);
    return deepCopy(m_seriesMap);
}

QMap<QString, SecurityBaseInfoManage::SecurityInfoPtr> SecurityBaseInfoManage::snapshotSecurities() const
{
    QReadLocker lock(&m_securityLock);
    return deepCopy(m_securityMap);
}

void SecurityBaseInfoManage::initSpreadTables(unsigned source) const
{
    // One store lock at a time, none while the spread-table store locks:
    // the tables are built from copies.
    CSpreadTableManage* spreads = CSpreadTableManage::instance();
    // The snapshot is a temporary that the loop keeps alive, and its lock is already released when
    // the first table is built.
    for (const SeriesPtr& s : snapshotSeries())
        spreads->initSpreadTable(*s, source);
    // Only securities that name a spread code are passed on; the series above go without such a
    // test.
    for (const SecurityInfoPtr& s : snapshotSecurities())
        if (!s->spread_code.isEmpty())
            spreads->initSpreadTable(*s, source);
}

QMap<QString, SecurityBaseInfoManage::FuturesPtr> SecurityBaseInfoManage::snapshotSupportedFutures() const
{
    QReadLocker lock(&m_futuresLock);
    return deepCopy(m_futuresMap);
}

QMap<QString, ProducMaster::BrokerInfo> SecurityBaseInfoManage::getBrokerInfoMap() const
{
    QReadLocker lock(&m_brokerLock);
    return m_brokerMap;
}

// Empties the stores one after another, not as one step, so a reader in between may find some
// cleared and others still filled.
void SecurityBaseInfoManage::clear()
{
    {
        // Futures before security, the order used wherever both locks are held.
        QWriteLocker a(&m_futuresLock);
        QWriteLocker b(&m_securityLock);
        m_securityGeneration.fetch_add(1, std::memory_order_acq_rel);
        m_futuresMap.clear();
        m_securityMap.clear();
    }
    {
        QWriteLocker a(&m_securitiesLock);
        m_securitiesLists.clear();
        // Dropped with the lists, so a batch arriving after the clear is not taken as a
        // replacement for installed data.
        m_replaceFlags.clear();
    }
    {
        QWriteLocker a(&m_seriesLock);
        m_seriesMap.clear();
    }
    {
        QWriteLocker a(&m_liquidLock);
        m_liquidMap.clear();
    }
    {
        QWriteLocker a(&m_brokerLock);
        m_brokerMap.clear();
        // The lookup has its own copy of the brokers, so clearing the map alone would leave the
        // old names reachable.
        rebuildBrokerTable();
    }
    {
        QWriteLocker a(&m_warrantLock);
        m_warrantMap.clear();
    }
    m_localData.store(false);
}
