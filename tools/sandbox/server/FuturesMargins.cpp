/*
 * Joins two data sets: the market's symbols and the product master's margins. The first pass asks
 * an in-process product data set once per futures series, through serialized messages as a client
 * would send them, and collects the margins by local symbol. The second pass looks up each future
 * of the market and hands its pair to the gateway; when the data set does not load, nothing is
 * set.
 */
#include "FuturesMargins.h"

#include <QDate>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "PmsDataSet.h"
#include "PmsSandboxServer.h"
#include "SandboxGateway.h"
#include "ScriptedMarket.h"
#include "pms_quotelist.pb.h"

namespace sandbox {

void setFuturesMargins(SandboxGateway& gateway, const ScriptedMarket& market)
{
    PmsDataSet products;
    if (!products.load(QString::fromStdString(PmsSandboxServer::defaultDataSetPath()), QDate::currentDate()))
        return;
    // The contracts of each series (and its mini) as the product master
    // lists them to the terminal: the same margins it shows.
    std::map<std::string, std::pair<double, double>> margins;
    std::set<std::pair<std::string, std::string>> asked;
    for (const QuoteFeedSymbol& s : market.symbols()) {
        // The insert stands last, so only futures with a series are recorded, and one recorded
        // before is skipped.
        if (s.securityType != 2 || s.series.empty() || !asked.insert({s.exchange, s.series}).second)
            continue;
        PMS::QueryMiniRelatedContractRequest req;
        req.set_exchangeid(s.exchange);
        req.set_series(s.series);
        std::string body;
        PMS::QueryMiniRelatedContractResponse rsp;
        if (!products.answer("QueryMiniRelatedContract", req.SerializeAsString(), body) || !rsp.ParseFromString(body))
            continue;
        for (const PMS::ProductBasicInfo& item : rsp.itemsinfo())
            if (item.margin_inital() > 0)
                margins[item.localsymbol()] = {item.margin_inital(), item.margin_maintaince()};
    }
    for (const QuoteFeedSymbol& s : market.symbols()) {
        // The margin is found under the month contract when there is one, but set under the
        // symbol's own name.
        const auto own = margins.find(s.contract.empty() ? s.symbol : s.contract);
        if (s.securityType == 2 && own != margins.end())
            gateway.setContractMargin(s.symbol, own->second.first, own->second.second);
    }
}

} // namespace sandbox
