/*
 * Answers product master queries from protobuf messages built once from a JSON file. Loading works
 * out contract months, expiries and notice days relative to a given day, so the same file yields
 * current contracts whenever it is read, and stores the results in the private Data struct. The
 * answer method picks a reply by rpc name, filters the stored messages where that rpc has filters,
 * and returns serialized bytes. Load has to come first, as answer only reads. Two generators build
 * replies with a requested number of items without the file.
 */
#include "PmsDataSet.h"

#include "pms_quotelist.pb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <vector>

namespace sandbox {

namespace {

// Indexed by month minus one: F is January, H is March, Z is December.
const char kMonthCodes[] = "FGHJKMNQUVXZ";

std::string str(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString().toStdString();
}

std::string dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Qt numbers the days from Monday as 1 to Sunday as 7. Public holidays count as business days
// throughout this code, including the ones in the data file.
bool isWeekday(const QDate& d)
{
    return d.dayOfWeek() <= 5;
}

// The business day before the month's last business day.
QDate expiryOf(int year, int month)
{
    // A month ending on Sunday the 30th goes back to Friday the 28th and then to Thursday the
    // 27th. The second loop matters when the last business day is a Monday: from Monday the 30th
    // the day before is a Sunday, and the result is Friday the 27th.
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    while (!isWeekday(d))
        d = d.addDays(-1);
    d = d.addDays(-1);
    while (!isWeekday(d))
        d = d.addDays(-1);
    return d;
}

// Counts weekdays only and excludes the start: two before a Thursday is Tuesday, two before a
// Monday is the Thursday of the week before. With n at 0 the date comes back unchanged, even on a
// weekend.
QDate weekdaysBefore(QDate d, int n)
{
    while (n > 0) {
        d = d.addDays(-1);
        if (isWeekday(d))
            --n;
    }
    return d;
}

// HSI for March of a year ending in 6 gives HSIH6. The year is one digit, so symbols repeat after
// ten years.
std::string contractSymbol(const std::string& series, const QDate& month)
{
    return series + kMonthCodes[month.month() - 1] + std::to_string(month.year() % 10);
}

// The contract months of a series: `months` monthly ones from the first month
// not yet expired, then `quarters` quarter months after them.
std::vector<QDate> contractMonths(const QDate& today, int months, int quarters)
{
    // The expiry day itself still counts as listed, since only a later day moves on to the next
    // month. One step is enough, as the next month's expiry is still ahead.
    QDate m(today.year(), today.month(), 1);
    if (today > expiryOf(m.year(), m.month()))
        m = m.addMonths(1);
    std::vector<QDate> out;
    for (int i = 0; i < months; ++i) {
        out.push_back(m);
        m = m.addMonths(1);
    }
    // The counter moves only on a quarter month, so the loop walks as many months as it needs.
    // With January as the first month, 2 monthly and 2 quarterly ones give January, February,
    // March and June; with 3 monthly ones the quarters are June and September.
    for (int i = 0; i < quarters;) {
        if (m.month() % 3 == 0) {
            out.push_back(m);
            ++i;
        }
        m = m.addMonths(1);
    }
    return out;
}

struct SeriesDef
{
    std::string region, exchange, series, engName, chiName, gbName, currency, spreadTableCode;
    std::string sector; // product-type code; a mini series takes its parent's
    double contractSize = 0;
    // The money of one price point; the contract size when the file gives none.
    double contractMultiplier = 0;
    double margin = 0;
    // Physically delivered: contracts carry notice and delivery days.
    bool delivered = false;
};

// With a parent, the region, exchange, currency, spread table, sector and delivery flag are
// inherited, and such keys in the mini's own object are not read. Names, contract size, multiplier
// and margin come from the object itself, so a mini without a margin gets 0 and not its parent's.
SeriesDef seriesDef(const QJsonObject& o, const SeriesDef* parent = nullptr)
{
    SeriesDef s;
    if (parent)
        s = *parent;
    s.series = str(o, "series");
    s.engName = str(o, "engName");
    s.chiName = str(o, "chiName");
    s.gbName = str(o, "gbName");
    if (!parent) {
        s.region = str(o, "region");
        s.exchange = str(o, "exchange");
        s.currency = str(o, "currency");
        s.spreadTableCode = str(o, "spreadTableCode");
        s.sector = str(o, "sector");
        s.delivered = o.value(QLatin1String("delivered")).toBool(false);
    }
    s.contractSize = o.value(QLatin1String("contractSize")).toDouble();
    s.contractMultiplier = o.value(QLatin1String("contractMultiplier")).toDouble(s.contractSize);
    s.margin = o.value(QLatin1String("margin")).toDouble();
    return s;
}

// Fills what the main items, the contracts and the generated series have in common. Symbols and
// dates are left to the caller, which may also overwrite a field set here, as contractItem does
// with the English name.
void fillBasic(PMS::ProductBasicInfo& p, const SeriesDef& s)
{
    p.set_regionid(s.region);
    p.set_exchangeid(s.exchange);
    p.set_imcmarketcode(s.exchange);
    p.set_engname(s.engName);
    p.set_chi_name(s.chiName);
    p.set_gb_name(s.gbName);
    p.set_producttype("2");
    p.set_currency(s.currency);
    p.set_basecurrency(s.currency);
    p.set_lotsize(1);
    p.set_series(s.series);
    p.set_contractsize(s.contractSize);
    p.set_contractmultiplier(s.contractMultiplier);
    p.set_spreadtablecode(s.spreadTableCode);
    p.set_legcount(1);
    p.set_margin_inital(s.margin);
    p.set_margin_maintaince(s.margin * 0.8);
    if (!s.sector.empty())
        p.set_sectorcode(s.sector);
}

// The month has to be given as its first day: the listing, notice and delivery days are counted
// from it, while the expiry uses only its year and month.
PMS::ProductBasicInfo contractItem(const SeriesDef& s, const QDate& month)
{
    PMS::ProductBasicInfo p;
    fillBasic(p, s);
    const QDate expiry = expiryOf(month.year(), month.month());
    const std::string symbol = contractSymbol(s.series, month);
    p.set_localsymbol(symbol);
    p.set_globalsymbol(symbol);
    p.set_refersymbol(s.series + "main");
    p.set_engname(s.engName + " " + month.toString(QStringLiteral("MMM yy")).toStdString());
    p.set_engname_short(symbol);
    p.set_chi_name_short(symbol);
    p.set_gb_name_short(symbol);
    p.set_contractmonth(month.toString(QStringLiteral("yyyyMM")).toStdString());
    p.set_expirydate(dateText(expiry));
    p.set_lasttradedate(dateText(expiry));
    p.set_finalsettlementdate(dateText(expiry.addDays(1)));
    p.set_firsttradedate(dateText(month.addYears(-1)));
    p.set_listingdate(dateText(month.addYears(-1)));
    if (s.delivered) {
        // Notices from the last weekday before the contract month up to the
        // day before expiry; deliveries from the month's first weekday to
        // the final settlement.
        QDate firstNotice = month.addDays(-1);
        // For a month that begins on a Saturday, the notices start on the Friday before and the
        // deliveries on Monday the 3rd.
        while (!isWeekday(firstNotice))
            firstNotice = firstNotice.addDays(-1);
        QDate firstDelivery = month;
        while (!isWeekday(firstDelivery))
            firstDelivery = firstDelivery.addDays(1);
        p.set_firstnoticedate(dateText(firstNotice));
        p.set_lastnoticedate(dateText(expiry.addDays(-1)));
        p.set_firstdeliverydate(dateText(firstDelivery));
        p.set_lastdeliverydate(dateText(expiry.addDays(1)));
    }
    return p;
}

} // namespace

// Everything the answers are built from. The contract lists are kept per series in month order,
// nearest first, and an empty generatedRegion turns the generated answer off.
struct PmsDataSet::Data
{
    std::vector<PMS::ProductBasicInfo> mainItems;
    std::map<std::string, std::vector<PMS::ProductBasicInfo>> ownContracts;  // by series
    std::map<std::string, std::vector<PMS::ProductBasicInfo>> miniContracts; // by parent series
    PMS::QuerySpreadTableResponse spreadTables;
    PMS::QueryHolidayResponse holidays;
    PMS::QuerySupportedFuturesResponse supportedFutures;
    PMS::QueryBrokerInfoResponse brokers;
    PMS::SupportedOptionsResponse options;
    PMS::liquidDayResponse liquidDays;
    std::string generatedRegion, generatedExchange;
    double generatedBytes = 0;
};

PmsDataSet::PmsDataSet() : d(std::make_unique<Data>()) {}
// Defaulted here, where Data is a complete type, because the owning pointer needs that to delete
// it.
PmsDataSet::~PmsDataSet() = default;

// Returns false only for a file that cannot be read or is not a JSON object, and then nothing has
// been stored. A missing section is no error: it just adds nothing to the answers.
bool PmsDataSet::load(const QString& path, const QDate& today)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    const int liquidationGap = root.value(QLatin1String("liquidationWeekdaysBeforeExpiry")).toInt(2);

    // Holds the minis as well, so the supportedFutures section further down can name either kind.
    std::map<std::string, SeriesDef> defs;
    for (const QJsonValue& v : root.value(QLatin1String("series")).toArray()) {
        const QJsonObject o = v.toObject();
        const SeriesDef s = seriesDef(o);
        defs[s.series] = s;
        const std::vector<QDate> months = contractMonths(today, o.value(QLatin1String("months")).toInt(),
                                                         o.value(QLatin1String("quarters")).toInt());
        // The main contract's global symbol is the contract it stands for
        // now, the nearest month not yet expired: orders on the main symbol
        // go out on that contract.
        const auto addMain = [this, &months](const SeriesDef& def) {
            PMS::ProductBasicInfo main;
            fillBasic(main, def);
            main.set_localsymbol(def.series + "main");
            // Without any months the main symbol stands for itself. Taking the front relies on
            // contractMonths returning the nearest month first.
            main.set_globalsymbol(months.empty() ? def.series + "main" : contractSymbol(def.series, months.front()));
            main.set_engname_short(def.series + "main");
            d->mainItems.push_back(main);
        };
        addMain(s);

        // One liquidation group per series in the file; a mini's contracts join the group of its
        // parent and are found under the parent's code.
        PMS::liquidInfoBySeries* liquid = d->liquidDays.add_item();
        liquid->set_regionid(s.region);
        liquid->set_exchangeid(s.exchange);
        liquid->set_series(s.series);
        auto addContract = [&](std::vector<PMS::ProductBasicInfo>& list, const SeriesDef& def, const QDate& m) {
            list.push_back(contractItem(def, m));
            PMS::liquidInfo* info = liquid->add_item();
            info->set_localsymbol(list.back().localsymbol());
            info->set_refersymbol(def.series + "main");
            // With the default gap of 2, a contract that expires on a Thursday gets the Tuesday
            // before.
            info->set_liquidday(dateText(weekdaysBefore(expiryOf(m.year(), m.month()), liquidationGap)));
        };
        for (const QDate& m : months)
            addContract(d->ownContracts[s.series], s, m);
        const QJsonObject mini = o.value(QLatin1String("mini")).toObject();
        if (!mini.isEmpty()) {
            const SeriesDef ms = seriesDef(mini, &s);
            defs[ms.series] = ms;
            // A mini has the same contract months as its parent, whatever its own object says.
            for (const QDate& m : months)
                addContract(d->miniContracts[s.series], ms, m);
            // A mini listed as a series of its own: its main contract on the
            // exchange's list and its contracts answered for its own code.
            if (mini.value(QLatin1String("listed")).toBool(false)) {
                addMain(ms);
                // A copy, made after the loop above has filled the list. The contracts stay under
                // the parent too, so a QueryMiniRelatedContract for either code returns them.
                d->ownContracts[ms.series] = d->miniContracts[s.series];
            }
        }
    }

    const QJsonObject tables = root.value(QLatin1String("spreadTables")).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        PMS::SpreadTable* t = d->spreadTables.add_data();
        t->set_spreadtablecode(it.key().toStdString());
        t->set_value(it.value().toString().toStdString());
    }

    for (const QJsonValue& v : root.value(QLatin1String("holidays")).toArray()) {
        const QJsonObject o = v.toObject();
        const QDate day = today.addDays(o.value(QLatin1String("dayOffset")).toInt());
        // The next trading day skips weekends but not other holidays: a holiday on a Friday points
        // to Monday.
        QDate next = day.addDays(1);
        while (!isWeekday(next))
            next = next.addDays(1);
        PMS::HolidayInfo* h = d->holidays.add_data();
        h->set_regionid(str(o, "region"));
        h->set_exchangeid(str(o, "exchange"));
        h->set_holidaydescription(str(o, "description"));
        h->set_holidaydescription_sc(str(o, "descriptionSc"));
        h->set_holidaydescription_tc(str(o, "descriptionTc"));
        h->set_holidaydate(dateText(day));
        h->set_tradeday(dateText(next));
        h->set_calendarday(dateText(day));
        h->set_time(str(o, "time"));
        h->set_timezone(str(o, "timeZone"));
    }

    for (const QJsonValue& v : root.value(QLatin1String("supportedFutures")).toArray()) {
        const QJsonObject o = v.toObject();
        const auto def = defs.find(str(o, "series"));
        // Only series defined above can be listed, as names, sizes and currency come from that
        // definition; an unknown code is passed over.
        if (def == defs.end())
            continue;
        const SeriesDef& s = def->second;
        PMS::SupportedFuturesInfo* f = d->supportedFutures.add_data();
        f->set_regionid(s.region);
        f->set_exchangeid(s.exchange);
        f->set_series(s.series);
        f->set_engname(s.engName);
        f->set_gb_name(s.gbName);
        f->set_chi_name(s.chiName);
        f->set_contractsize(s.contractSize);
        f->set_contractmultiplier(s.contractMultiplier);
        f->set_currency(s.currency);
        f->set_pricemultiplier(o.value(QLatin1String("priceMultiplier")).toDouble());
        f->set_pricedecimal(o.value(QLatin1String("priceDecimal")).toDouble());
        f->set_settlementmethod(str(o, "settlementMethod"));
        f->set_minimumpricefluction(str(o, "minimumPriceFluction"));
        f->set_area(s.region);
        f->set_productcode(s.series);
        f->set_clearingcode(s.series);
        f->set_tradinghours(str(o, "tradingHours"));
        f->set_contractunit(str(o, "contractUnit"));
    }

    for (const QJsonValue& v : root.value(QLatin1String("brokers")).toArray()) {
        const QJsonObject o = v.toObject();
        PMS::BrokerInfo* b = d->brokers.add_data();
        b->set_brokerno(str(o, "brokerNo"));
        b->set_participantid(str(o, "participantId"));
        b->set_participantname_eng(str(o, "eng"));
        b->set_participantname_chs(str(o, "chs"));
        b->set_participantname_cht(str(o, "cht"));
        b->set_participantnameshortname_eng(str(o, "shortEng"));
        b->set_participantnameshortname_chs(str(o, "shortChs"));
        b->set_participantnameshortname_cht(str(o, "shortCht"));
    }

    const QJsonObject opt = root.value(QLatin1String("options")).toObject();
    if (!opt.isEmpty()) {
        PMS::OptionsChainBySeries* bySeries = d->options.add_item();
        bySeries->set_regionid(str(opt, "region"));
        bySeries->set_exchangeid(str(opt, "exchange"));
        bySeries->set_series(str(opt, "series"));
        // After the listed months come "emptyMonths" chains without options,
        // as the service lists a month whose series are not out yet.
        const int listedMonths = opt.value(QLatin1String("months")).toInt();
        // With 3 months and 1 empty month there are four chains, and the last one gets no options
        // because the loop below stops at listedMonths.
        const std::vector<QDate> months =
            contractMonths(today, listedMonths + opt.value(QLatin1String("emptyMonths")).toInt(), 0);
        for (size_t chainIndex = 0; chainIndex < months.size(); ++chainIndex) {
            const QDate& m = months[chainIndex];
            PMS::OptionsChain* chain = bySeries->add_item();
            chain->set_regionid(bySeries->regionid());
            chain->set_exchangeid(bySeries->exchangeid());
            chain->set_series(bySeries->series());
            chain->set_contractmonth(m.toString(QStringLiteral("yyyy/MM")).toStdString());
            const QDate expiry = expiryOf(m.year(), m.month());
            // As the service lists a chain: the calls, then the puts, each by
            // rising strike (the chain loading pairs them by position). The
            // second chain lists one call more than puts: an odd count.
            std::vector<std::pair<int, int>> listed; // put/call, strike
            int highest = 0;
            // Strikes are taken in the order of the file, not sorted, so the rising order depends
            // on the data.
            for (int putCall = 1; putCall <= 2 && int(chainIndex) < listedMonths; ++putCall) {
                for (const QJsonValue& strikeValue : opt.value(QLatin1String("strikes")).toArray()) {
                    listed.emplace_back(putCall, strikeValue.toInt());
                    highest = std::max(highest, strikeValue.toInt());
                }
                // Added between the calls and the puts, 200 above the highest strike. With strikes
                // 16000 and 16200 the second chain has calls at 16000, 16200 and 16400 and puts at
                // 16000 and 16200, five in all.
                if (putCall == 1 && chainIndex == 1)
                    listed.emplace_back(1, highest + 200);
            }
            {
                for (const auto& [putCall, strike] : listed) {
                    PMS::OptionsBaseInfo* o = chain->add_options();
                    // Series, strike, the month letter of a call (A-L) or a
                    // put (M-X), the year's last digit: HSI16000C6 is a March call.
                    const char monthLetter = char((putCall == 1 ? 'A' : 'M') + m.month() - 1);
                    // The March put at the same strike is HSI16000O6, as M plus two letters is O.
                    const std::string symbol = bySeries->series() + std::to_string(strike) + monthLetter
                                               + std::to_string(m.year() % 10);
                    PMS::ProductBaseInfo* base = o->mutable_baseinfo();
                    base->set_regionid(bySeries->regionid());
                    base->set_exchangeid(bySeries->exchangeid());
                    base->set_localsymbol(symbol);
                    base->set_globalsymbol(symbol);
                    // The future of the option's own month, built by name and not looked up among
                    // the listed contracts.
                    base->set_refersymbol(contractSymbol(str(opt, "underlier"), m));
                    base->set_engname(symbol);
                    base->set_producttype(3);
                    base->set_basecurrency("HKD");
                    base->set_lotsize(1);
                    base->set_spreadtablecode(str(opt, "spreadTableCode"));
                    o->set_series(bySeries->series());
                    o->set_underlier(contractSymbol(str(opt, "underlier"), m));
                    o->set_contractsize(opt.value(QLatin1String("contractSize")).toDouble());
                    o->set_contractmultiplier(opt.value(QLatin1String("contractMultiplier")).toDouble(1));
                    o->set_expiryday(dateText(expiry));
                    o->set_lasttradeday(dateText(expiry));
                    o->set_contractmonth(chain->contractmonth());
                    o->set_putcall(putCall);
                    o->set_style(1);
                    o->set_strikeprice(strike);
                    o->set_legcount(1);
                    o->set_margin_inital(opt.value(QLatin1String("margin")).toDouble());
                }
            }
        }
    }

    const QJsonObject generated = root.value(QLatin1String("generated")).toObject();
    if (!generated.isEmpty()) {
        d->generatedRegion = str(generated, "region");
        d->generatedExchange = str(generated, "exchange");
        d->generatedBytes = generated.value(QLatin1String("bytes")).toDouble();
    }
    return true;
}

// A known rpc name gives true even when the filters leave nothing, and the body is then a reply
// without items. An unknown name gives false and leaves body untouched.
bool PmsDataSet::answer(const std::string& rpc, const std::string& request, std::string& body) const
{
    if (rpc == "QueryFutureExchangeSeries") {
        PMS::QueryFutureExchangeSeriesRequest req;
        req.ParseFromString(request);
        // The test for an empty region keeps a request without fields from matching when the file
        // has no generated section.
        if (!d->generatedRegion.empty() && req.regionid() == d->generatedRegion
            && req.exchangeid() == d->generatedExchange) {
            // Items grow with their number: estimate from the tail, then trim
            // until the answer fits the size the data file asks for.
            const double perItem = (generatedSeries(20000).size() - generatedSeries(10000).size()) / 10000.0;
            // If an item takes 200 bytes near the tail, a target of 4000000 starts at 20000 items.
            int count = static_cast<int>(d->generatedBytes / perItem);
            body = generatedSeries(count);
            while (body.size() > d->generatedBytes && count > 0) {
                // Drops one percent and one more item a round, so 20000 goes to 19799 and small
                // counts still reach 0 and end the loop.
                count -= count / 100 + 1;
                body = generatedSeries(count);
            }
            return true;
        }
        PMS::QueryFutureExchangeSeriesResponse rsp;
        rsp.mutable_errmsg();
        rsp.set_regionid(req.regionid());
        rsp.set_exchangeid(req.exchangeid());
        for (const PMS::ProductBasicInfo& item : d->mainItems) {
            if (item.regionid() == req.regionid() && item.exchangeid() == req.exchangeid())
                *rsp.add_futureseriesitems() = item;
        }
        body = rsp.SerializeAsString();
        return true;
    }
    if (rpc == "QueryMiniRelatedContract" || rpc == "QueryRelatedContract") {
        PMS::QueryMiniRelatedContractRequest req; // same fields as the related-contract request
        req.ParseFromString(request);
        PMS::QueryMiniRelatedContractResponse rsp;
        rsp.mutable_errmsg();
        rsp.set_regionid(req.regionid());
        rsp.set_exchangeid(req.exchangeid());
        rsp.set_series(req.series());
        auto add = [&](const std::map<std::string, std::vector<PMS::ProductBasicInfo>>& from) {
            const auto it = from.find(req.series());
            if (it == from.end())
                return;
            for (const PMS::ProductBasicInfo& item : it->second) {
                // The region is only echoed and not compared; the exchange has to match for an
                // item to be returned.
                if (item.exchangeid() == req.exchangeid())
                    *rsp.add_itemsinfo() = item;
            }
        };
        // Own contracts go first, then the minis, each nearest month first; ScriptedMarket relies
        // on this order to find a series' first contract.
        add(d->ownContracts);
        if (rpc == "QueryMiniRelatedContract")
            add(d->miniContracts);
        body = rsp.SerializeAsString(); // both replies share the wire layout
        return true;
    }
    if (rpc == "QuerySpreadTable") {
        body = d->spreadTables.SerializeAsString();
        return true;
    }
    if (rpc == "QueryHoliday") {
        PMS::QueryHolidayRequest req;
        req.ParseFromString(request);
        PMS::QueryHolidayResponse rsp;
        rsp.mutable_errmsg();
        for (const PMS::HolidayInfo& h : d->holidays.data()) {
            // Compares the first four characters of the date with the requested year, so an empty
            // year matches nothing. An empty exchange stands for all of them.
            if (h.calendarday().compare(0, 4, req.year()) == 0
                && (req.exchangeid().empty() || req.exchangeid() == h.exchangeid()))
                *rsp.add_data() = h;
        }
        body = rsp.SerializeAsString();
        return true;
    }
    if (rpc == "QuerySupportedFutures") {
        body = d->supportedFutures.SerializeAsString();
        return true;
    }
    if (rpc == "QueryBrokerInfo") {
        PMS::QueryBrokerInfoRequest req;
        req.ParseFromString(request);
        // The brokers belong to SEHK, which an empty exchange also means; another exchange gets an
        // empty list.
        if (req.exchangeid() == "SEHK" || req.exchangeid().empty()) {
            body = d->brokers.SerializeAsString();
        } else {
            PMS::QueryBrokerInfoResponse rsp;
            rsp.mutable_errmsg();
            body = rsp.SerializeAsString();
        }
        return true;
    }
    if (rpc == "QuerySupportedOptions") {
        body = d->options.SerializeAsString();
        return true;
    }
    if (rpc == "QueryLiquidDay") {
        PMS::liquidDayRequest req;
        req.ParseFromString(request);
        PMS::liquidDayResponse rsp;
        rsp.mutable_errmsg();
        for (const PMS::liquidInfoBySeries& group : d->liquidDays.item()) {
            // Each field is matched on its own, with "all" as the wildcard; an empty field is not
            // one. A matching group is returned whole, its mini's contracts included.
            const bool region = req.regionid() == "all" || req.regionid() == group.regionid();
            const bool exchange = req.exchangeid() == "all" || req.exchangeid() == group.exchangeid();
            const bool series = req.series() == "all" || req.series() == group.series();
            if (region && exchange && series)
                *rsp.add_item() = group;
        }
        body = rsp.SerializeAsString();
        return true;
    }
    return false;
}

// Depends on count alone, which lets answer try smaller counts until the size fits. Numbers with
// more digits make longer items, which is why that search measures between 10000 and 20000.
std::string PmsDataSet::generatedSeries(int count)
{
    PMS::QueryFutureExchangeSeriesResponse rsp;
    rsp.mutable_errmsg();
    rsp.set_regionid("XX");
    rsp.set_exchangeid("GEN");
    SeriesDef s;
    s.region = "XX";
    s.exchange = "GEN";
    s.currency = "USD";
    s.spreadTableCode = "GEN_TBL";
    s.contractSize = 100;
    s.contractMultiplier = 1;
    s.margin = 1000;
    for (int i = 0; i < count; ++i) {
        s.series = "G" + std::to_string(i);
        s.engName = "Generated futures series " + std::to_string(i);
        s.chiName = "生成期貨系列" + std::to_string(i);
        s.gbName = "生成期货系列" + std::to_string(i);
        PMS::ProductBasicInfo* p = rsp.add_futureseriesitems();
        fillBasic(*p, s);
        p->set_localsymbol(s.series + "main");
        p->set_globalsymbol(s.series + "main");
        p->set_engname_short(s.series);
        p->set_sectorcode("GEN");
        p->set_expirydate("2099-12-30");
        p->set_lasttradedate("2099-12-30");
        p->set_contractmonth("209912");
    }
    return rsp.SerializeAsString();
}

// Alternates calls and puts while the strike rises by one: item 0 is HSI10000C and item 1 is
// HSI10001P. A count of 0 gives the series without chains.
std::string PmsDataSet::generatedOptions(int count)
{
    PMS::SupportedOptionsResponse rsp;
    rsp.mutable_errmsg();
    PMS::OptionsChainBySeries* bySeries = rsp.add_item();
    bySeries->set_regionid("HK");
    bySeries->set_exchangeid("HKFE");
    bySeries->set_series("HSI");
    PMS::OptionsChain* chain = nullptr;
    for (int i = 0; i < count; ++i) {
        // True for item 0, so chain is set before its first use; after that every fiftieth item
        // opens another chain.
        if (i % 50 == 0) {
            chain = bySeries->add_item();
            chain->set_regionid("HK");
            chain->set_exchangeid("HKFE");
            chain->set_series("HSI");
            // A running number per chain: items 0 to 49 get 200001, items 50 to 99 get 200002.
            chain->set_contractmonth(std::to_string(200001 + i / 50));
        }
        PMS::OptionsBaseInfo* o = chain->add_options();
        const std::string symbol = "HSI" + std::to_string(10000 + i) + (i % 2 ? "P" : "C");
        PMS::ProductBaseInfo* base = o->mutable_baseinfo();
        base->set_regionid("HK");
        base->set_exchangeid("HKFE");
        base->set_localsymbol(symbol);
        base->set_globalsymbol(symbol);
        base->set_engname("HSI option " + symbol);
        base->set_producttype(3);
        base->set_basecurrency("HKD");
        base->set_lotsize(1);
        o->set_series("HSI");
        o->set_underlier("HSIZ9");
        o->set_contractsize(50);
        o->set_contractmultiplier(1);
        o->set_expiryday("2029-12-28");
        o->set_lasttradeday("2029-12-28");
        o->set_contractmonth(chain->contractmonth());
        o->set_putcall(i % 2 ? 2 : 1);
        o->set_style(1);
        o->set_strikeprice(10000 + i);
        o->set_legcount(1);
        o->set_margin_inital(60000);
    }
    return rsp.SerializeAsString();
}

} // namespace sandbox
