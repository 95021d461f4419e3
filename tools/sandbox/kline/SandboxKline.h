#pragma once
// What the k-line peers share: a deterministic bar generator in local time,
// the wire bodies (ListBarData, ListRefreshData), the archive text lines and
// a ZIP archive with one stored entry. Generated headers stay in .cpp files.
#include <QDateTime>

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

class SandboxMarketPath;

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

// The price level bars are drawn around unless told the symbol's own.
constexpr double kBarBasePrice = 20000;

// The bars of `symbol` whose start lies in [from, to], oldest first; prices
// depend only on the symbol, the start and the base price (a slow wave of
// 2.5 % around it), so every call agrees. Intraday bars only between 09:00
// and 16:00 local on weekdays, day bars on weekdays ("yyyy-MM-dd 00:00:00"),
// week bars on Mondays.
std::vector<SandboxBar> generateBars(const std::string& symbol, int resolution, const QDateTime& from,
                                     const QDateTime& to, double basePrice = kBarBasePrice);

// The bars of the sandbox program's one market: `symbol` on the market
// path, around the clock every day (the sandbox trades all the time), whose
// start lies in [from, to] and not after `now` (seconds since the epoch).
// Intraday bars start on whole steps of the local day; a bar opens at the
// path's price at its start and closes at its price at its last second, or
// at `now` for the bar still forming, which so ends at the live quote; its
// volume is the sum of its seconds' trades.
std::vector<SandboxBar> marketBars(const SandboxMarketPath& path, const std::string& symbol, int resolution,
                                   const QDateTime& from, const QDateTime& to, int64_t now);

// Serialized MarketPROTO.ListBarData with the bars in the order given.
std::string barListBody(int resolution, const std::vector<SandboxBar>& bars);
// Serialized MarketPROTO.ListRefreshData with one entry per symbol.
std::string refreshBody(const std::vector<std::pair<std::string, std::vector<int>>>& symbols);

// The archive text of the bars: one line per bar in the layout of the
// resolution (day 8 fields, week 7, intraday 8), "\n" after every line.
std::string archiveLines(int resolution, const std::vector<SandboxBar>& bars);

// A ZIP archive holding one stored entry.
std::string zipOneEntry(const std::string& entryName, const std::string& content);

// One entry of a hand-made ZIP archive. unixMode goes into the high half of
// the external attributes with a Unix host (0120777: a symbolic link whose
// target is the content); declaredSize, when set, replaces the true size in
// both headers.
struct ZipEntrySpec
{
    std::string name;
    std::string content;
    uint32_t unixMode = 0100644;
    bool deflate = false;
    int64_t declaredSize = -1;
};
std::string zipEntries(const std::vector<ZipEntrySpec>& entries);

// Archives a file service must never get unpacked for `symbol`: names with
// "../", "/", "\\" or an absolute path, a name starting with ".", another
// base, a symbolic-link entry, an entry far larger than its archive (honest
// and lying sizes), a traversal entry instead of the wanted one, a missing
// entry, bytes that are no ZIP.
struct HostileArchive
{
    std::string label;
    std::string fileName;
    std::string bytes;
};
std::vector<HostileArchive> hostileArchives(const std::string& symbol);

} // namespace sandbox
