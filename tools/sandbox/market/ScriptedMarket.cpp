/*
 * Builds the sandbox's list of quotable symbols from one JSON data file. Loading passes the file
 * to a temporary PmsDataSet, turns that object's own protobuf answers into futures and options,
 * then adds the entries of the file's market block and finally the main symbols derived from them.
 * Prices start from the market block and are rounded to the tick of the symbol's spread table. The
 * lookups are linear scans over the one vector that loading fills, so they need a successful load
 * first and depend on the order in which symbols were added.
 */
#include "ScriptedMarket.h"

#include "PmsDataSet.h"
#include "PmsSandboxServer.h"
#include "pms_quotelist.pb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>

#include <algorithm>
#include <cmath>

namespace sandbox {
namespace {

std::string encoded(const char* codec, const std::string& utf8)
{
    QTextCodec* c = QTextCodec::codecForName(codec);
    if (!c || utf8.empty())
        return {};
    return c->fromUnicode(QString::fromStdString(utf8)).toStdString();
}

std::string latin1(const std::string& utf8)
{
    return QString::fromStdString(utf8).toLatin1().toStdString();
}

std::string text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString().toStdString();
}

// A price on the table's ladder: rounded to the tick at that price.
double onLadder(const std::string& table, double price)
{
    // A table that yields no positive tick leaves the price as it is, which also avoids dividing
    // by zero. With a tick of 0.05, 10.03 is 200.6 ticks, rounds to 201 and becomes 10.05.
    const double tick = QuoteFeedLines::ladderTick(table, price);
    return tick > 0 ? std::round(price / tick) * tick : price;
}

} // namespace

std::string ScriptedMarket::defaultDataFile()
{
    return PmsSandboxServer::defaultDataSetPath();
}

// The order of the steps matters: spread tables come first because the prices are rounded with
// them, the depth block needs the futures, and the main symbols need both the contracts and the
// market block's entries. A false return leaves the list empty, since both failures come after the
// clearing and before the first symbol is added.
bool ScriptedMarket::load(const std::string& path, const QDate& today)
{
    m_symbols.clear();
    PmsDataSet productMaster;
    if (!productMaster.load(QString::fromStdString(path), today))
        return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The product master has already accepted the same file as a JSON object, so this second parse
    // is not checked. A missing market block reads as empty and the defaults below apply.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject market = root.value(QLatin1String("market")).toObject();
    const QJsonObject prices = market.value(QLatin1String("prices")).toObject();
    std::map<std::string, std::string> tables;
    {
        std::string body;
        PMS::QuerySpreadTableResponse rsp;
        if (productMaster.answer("QuerySpreadTable", {}, body) && rsp.ParseFromString(body))
            for (const PMS::SpreadTable& t : rsp.data())
                tables[t.spreadtablecode()] = t.value();
    }
    // A series without a number of its own takes its parent's price, which is how a mini follows
    // the full-size series; with neither, the price is 100.
    const auto priceOf = [&](const std::string& series, const std::string& parent) {
        const QJsonValue own = prices.value(QString::fromStdString(series));
        return own.isDouble() ? own.toDouble() : prices.value(QString::fromStdString(parent)).toDouble(100);
    };

    // Futures: every contract of every series and its mini, as listed.
    for (const QJsonValue& v : root.value(QLatin1String("series")).toArray()) {
        const QJsonObject o = v.toObject();
        PMS::QueryMiniRelatedContractRequest req;
        req.set_regionid(text(o, "region"));
        req.set_exchangeid(text(o, "exchange"));
        req.set_series(text(o, "series"));
        std::string body;
        PMS::QueryMiniRelatedContractResponse rsp;
        if (!productMaster.answer("QueryMiniRelatedContract", req.SerializeAsString(), body)
            || !rsp.ParseFromString(body))
            continue;
        // Counts months per series, because the reply holds the series' own contracts followed by
        // the mini's and each run has to start from its own nearest month.
        std::map<std::string, int> monthIndex;
        for (const PMS::ProductBasicInfo& item : rsp.itemsinfo()) {
            QuoteFeedSymbol s;
            s.scripted = true;
            s.symbol = item.localsymbol();
            s.exchange = item.exchangeid();
            s.securityType = 2;
            s.name = latin1(item.engname());
            s.nameBig5 = encoded("Big5", item.chi_name());
            s.nameGb = encoded("GBK", item.gb_name());
            s.spreadCode = item.spreadtablecode();
            s.spreadTable = tables[s.spreadCode];
            s.currency = item.currency();
            s.series = item.series();
            s.lotSize = int(item.lotsize());
            s.contractSize = item.contractsize();
            s.contractMultiplier = item.contractmultiplier();
            s.expiry = item.expirydate();
            // Later months a few ticks dearer, so the contracts differ.
            const int later = monthIndex[s.series]++;
            const double base = priceOf(s.series, req.series());
            // Each later month adds ten ticks: with a base of 20000 and a tick of 1, the first
            // three contracts start at 20000, 20010 and 20020. The tick is the one at the base
            // price, and the sum is rounded again in case it falls where the table has another
            // tick.
            s.basePrice = onLadder(s.spreadTable, base + later * 10 * QuoteFeedLines::ladderTick(s.spreadTable, base));
            m_symbols.push_back(std::move(s));
        }
    }

    // The scripted order depth of the depth block's series' first contract.
    {
        const QJsonObject depth = market.value(QLatin1String("depth")).toObject();
        const std::string series = text(depth, "series");
        // Only futures are in the list at this point, in month order within a series, so the first
        // hit is the nearest month. An empty series name must match nothing.
        auto first = std::find_if(m_symbols.begin(), m_symbols.end(), [&series](const QuoteFeedSymbol& s) {
            return !series.empty() && s.series == series && s.securityType == 2;
        });
        if (first != m_symbols.end()) {
            const double tick = QuoteFeedLines::ladderTick(first->spreadTable, first->basePrice);
            auto side = [&](const char* key) {
                std::string out;
                int position = 0;
                for (const QJsonValue& order : depth.value(QLatin1String(key)).toArray()) {
                    const QJsonArray o = order.toArray();
                    // Offsets are in ticks from the base price, and a null offset gives price 0.
                    // The order [-2, 5] on a base of 20000 with a tick of 1 becomes its position,
                    // 5, 19998 and 1, joined by colons.
                    const double price = o.at(0).isNull() ? 0 : first->basePrice + o.at(0).toDouble() * tick;
                    out += std::to_string(++position) + ":" + std::to_string(o.at(1).toInt()) + ":"
                           + QuoteFeedLines::number(price, 2) + ":1,";
                }
                return out;
            };
            first->depthBids = side("bids");
            first->depthAsks = side("asks");
        }
    }

    // Options: the chains as listed. The market path prices them from the
    // index (SandboxMarketPath); the base price here (intrinsic value plus
    // time) is only for a peer without the path.
    {
        std::string body;
        PMS::SupportedOptionsResponse rsp;
        if (productMaster.answer("QuerySupportedOptions", {}, body) && rsp.ParseFromString(body)) {
            for (const PMS::OptionsChainBySeries& bySeries : rsp.item()) {
                const double underlying = priceOf(bySeries.series(), bySeries.series());
                for (const PMS::OptionsChain& chain : bySeries.item()) {
                    for (const PMS::OptionsBaseInfo& option : chain.options()) {
                        const PMS::ProductBaseInfo& b = option.baseinfo();
                        QuoteFeedSymbol s;
                        s.scripted = true;
                        s.symbol = b.localsymbol();
                        s.exchange = b.exchangeid();
                        s.securityType = 3;
                        s.name = latin1(b.engname());
                        s.spreadCode = b.spreadtablecode();
                        s.spreadTable = tables[s.spreadCode];
                        s.currency = b.basecurrency();
                        s.series = option.series();
                        s.lotSize = int(b.lotsize());
                        s.contractSize = option.contractsize();
                        s.contractMultiplier = option.contractmultiplier();
                        s.expiry = option.expiryday();
                        s.strike = option.strikeprice();
                        s.putCall = option.putcall() == 2 ? "P" : "C";
                        const double intrinsic =
                            option.putcall() == 2 ? s.strike - underlying : underlying - s.strike;
                        // With the underlying at 20000, a 20400 call has no intrinsic value and
                        // starts at 120, while the 20400 put starts at 400 + 120 = 520, each
                        // before rounding to the ladder.
                        s.basePrice = onLadder(s.spreadTable, std::max(0.0, intrinsic) + 120);
                        m_symbols.push_back(std::move(s));
                    }
                }
            }
        }
    }

    // Stocks, indexes, main contracts and warrants from the market block.
    QJsonArray listed = market.value(QLatin1String("stocks")).toArray();
    for (const QJsonValue& v : market.value(QLatin1String("otherQuotes")).toArray())
        listed.append(v);
    for (const QJsonValue& v : listed) {
        const QJsonObject o = v.toObject();
        QuoteFeedSymbol s;
        s.scripted = true;
        s.symbol = text(o, "symbol");
        s.exchange = text(o, "exchange");
        s.securityType = o.value(QLatin1String("type")).toInt(1);
        s.name = latin1(text(o, "engName"));
        s.nameBig5 = encoded("Big5", text(o, "chiName"));
        s.nameGb = encoded("GBK", text(o, "gbName"));
        s.spreadCode = text(o, "spreadTableCode");
        s.spreadTable = tables[s.spreadCode];
        s.currency = text(o, "currency");
        s.lotSize = o.value(QLatin1String("lotSize")).toInt(1);
        s.contractSize = o.value(QLatin1String("contractSize")).toDouble(1);
        s.contractMultiplier = o.value(QLatin1String("contractMultiplier")).toDouble(0);
        s.basePrice = onLadder(s.spreadTable, o.value(QLatin1String("price")).toDouble(1));
        s.bidBrokers = text(o, "bidBrokers");
        s.askBrokers = text(o, "askBrokers");
        s.series = text(o, "series");
        s.underlier = text(o, "underlier");
        s.zeroPriceLevel = o.value(QLatin1String("zeroPriceLevel")).toInt(0);
        s.walk = o.value(QLatin1String("walk")).toBool(false);
        s.follows = text(o, "follows");
        m_symbols.push_back(std::move(s));
    }

    // Every series on an exchange's list has its main symbol, as the product
    // master lists it (a listed mini's too), quoted as its first contract;
    // the market block may give one its own figures.
    for (const QJsonValue& v : root.value(QLatin1String("series")).toArray()) {
        const QJsonObject o = v.toObject();
        std::vector<std::string> listedSeries{text(o, "series")};
        const QJsonObject mini = o.value(QLatin1String("mini")).toObject();
        if (mini.value(QLatin1String("listed")).toBool(false))
            listedSeries.push_back(text(mini, "series"));
        for (const std::string& series : listedSeries) {
            const std::string mainSymbol = series + "main";
            // A main symbol the market block has already supplied keeps its own figures, and a
            // series named twice does not get two.
            if (find(mainSymbol))
                continue;
            const auto first = std::find_if(m_symbols.begin(), m_symbols.end(), [&](const QuoteFeedSymbol& c) {
                // Among symbols of type 2, only contracts from the product master carry an expiry,
                // which keeps out market block entries and main symbols already added.
                return c.securityType == 2 && c.series == series && !c.expiry.empty();
            });
            if (first == m_symbols.end())
                continue;
            // The copy has to be made before the push below, which may reallocate the vector and
            // invalidate the iterator.
            QuoteFeedSymbol main = *first;
            main.symbol = mainSymbol;
            // The contract's Latin-1 name includes its month, so it is replaced by the plain
            // series name; the Big5 and GBK names have no month and are kept.
            main.name = latin1(text(series == text(o, "series") ? o : mini, "engName"));
            main.expiry.clear();
            main.depthBids.clear();
            main.depthAsks.clear();
            m_symbols.push_back(std::move(main));
        }
    }

    // A main symbol stands for its series' first listed contract (the
    // nearest month, as the product master's global symbol of it says).
    for (QuoteFeedSymbol& main : m_symbols) {
        if (main.securityType != 2 || main.series.empty() || main.symbol != main.series + "main")
            continue;
        for (const QuoteFeedSymbol& c : m_symbols) {
            if (c.securityType == 2 && c.series == main.series && c.symbol != main.symbol && !c.expiry.empty()) {
                main.contract = c.symbol;
                break;
            }
        }
    }
    return true;
}

// The result points into the vector, so the next load invalidates it. With duplicate symbols the
// first one added is returned.
const QuoteFeedSymbol* ScriptedMarket::find(const std::string& symbol) const
{
    for (const QuoteFeedSymbol& s : m_symbols)
        if (s.symbol == symbol)
            return &s;
    return nullptr;
}

std::vector<std::string> ScriptedMarket::symbolsOf(const std::string& exchange, int securityType) const
{
    std::vector<std::string> out;
    for (const QuoteFeedSymbol& s : m_symbols)
        if (s.exchange == exchange && s.securityType == securityType)
            out.push_back(s.symbol);
    return out;
}

// The series name is also looked up as a symbol, to get the index price. The loop keeps the best
// call by earliest expiry and then by nearest strike, and the result is that call followed by the
// put of equal expiry and strike, or nothing when the put is absent.
std::vector<std::string> ScriptedMarket::nearMoneyOptions(const std::string& series) const
{
    const QuoteFeedSymbol* index = find(series);
    if (!index)
        return {};
    const QuoteFeedSymbol* best = nullptr;
    for (const QuoteFeedSymbol& s : m_symbols) {
        if (s.securityType != 3 || s.series != series || s.putCall != "C")
            continue;
        const auto closer = [&] {
            const double d = std::abs(s.strike - index->basePrice);
            const double bestD = std::abs(best->strike - index->basePrice);
            return d < bestD || (d == bestD && s.strike < best->strike);
        };
        // Expiry texts are yyyy-MM-dd, so comparing them as strings orders them by date. The null
        // test must stay first, since closer reads best.
        if (!best || s.expiry < best->expiry || (s.expiry == best->expiry && closer()))
            best = &s;
    }
    if (!best)
        return {};
    for (const QuoteFeedSymbol& s : m_symbols)
        if (s.securityType == 3 && s.series == series && s.putCall == "P" && s.expiry == best->expiry
            && s.strike == best->strike)
            return {best->symbol, s.symbol};
    return {};
}

std::map<std::string, double> ScriptedMarket::basePrices() const
{
    std::map<std::string, double> out;
    for (const QuoteFeedSymbol& s : m_symbols)
        out[s.symbol] = s.basePrice;
    return out;
}

} // namespace sandbox
