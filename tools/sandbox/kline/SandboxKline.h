#pragma once
// What the k-line peers share: a deterministic bar generator in local time,
// the wire bodies (ListBarData, ListRefreshData), the archive text lines and
// a ZIP archive with one stored entry. Generated headers stay in .cpp files.
#include <QDateTime>

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

struct SandboxBar
{
    std::string symbol;
    std::string tradeTime; // sent as it is
    double open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
};

// Length in seconds of a MarketPROTO.Resolution (Day 86400, Week 604800);
// 0 for one the generator does not make.
int resolutionSeconds(int resolution);

// The bars of `symbol` whose start lies in [from, to], oldest first; prices
// depend only on the symbol and the start, so every call agrees. Intraday
// bars only between 09:00 and 16:00 local on weekdays, day bars on weekdays
// ("yyyy-MM-dd 00:00:00"), week bars on Mondays.
std::vector<SandboxBar> generateBars(const std::string& symbol, int resolution, const QDateTime& from,
                                     const QDateTime& to);

// Serialized MarketPROTO.ListBarData with the bars in the order given.
std::string barListBody(int resolution, const std::vector<SandboxBar>& bars);
// Serialized MarketPROTO.ListRefreshData with one entry per symbol.
std::string refreshBody(const std::vector<std::pair<std::string, std::vector<int>>>& symbols);

// The archive text of the bars: one line per bar in the layout of the
// resolution (day 8 fields, week 7, intraday 8), "\n" after every line.
std::string archiveLines(int resolution, const std::vector<SandboxBar>& bars);

// A ZIP archive holding one stored entry.
std::string zipOneEntry(const std::string& entryName, const std::string& content);

} // namespace sandbox
