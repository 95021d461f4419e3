#pragma once
// The sandbox's one market: the product master's data file read once into
// the symbols the quote feed and the tick peers serve. Futures contracts and
// options are the ones the product master lists for the same day (its own
// answers, so the two cannot disagree); SEHK stocks, their broker queues and
// every price come from the file's "market" block. Names are kept as the
// feed writes them: Latin-1, Big5 and GBK bytes.
#include <QDate>

#include <map>
#include <string>
#include <vector>

#include "QuoteFeedLines.h"

namespace sandbox {

class ScriptedMarket
{
public:
    // The data file the product master serves by default.
    static std::string defaultDataFile();

    // Contract months and expiries are dated from `today`.
    bool load(const std::string& path, const QDate& today = QDate::currentDate());

    // Main symbols name the contract they stand for (QuoteFeedSymbol::contract).
    const std::vector<QuoteFeedSymbol>& symbols() const { return m_symbols; }
    // Null when the market has no such symbol.
    const QuoteFeedSymbol* find(const std::string& symbol) const;
    // Symbols of an exchange and security type, in the file's order.
    std::vector<std::string> symbolsOf(const std::string& exchange, int securityType) const;
    // Where the tick peers' walks start.
    std::map<std::string, double> basePrices() const;
    // The call and the put of a series' first month at the strike nearest
    // the price of the index named as the series (the lower one on a tie);
    // empty without such options or index.
    std::vector<std::string> nearMoneyOptions(const std::string& series) const;

private:
    std::vector<QuoteFeedSymbol> m_symbols;
};

} // namespace sandbox
