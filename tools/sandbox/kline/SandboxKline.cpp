/*
 * Produces price bars in two ways and packs them for transport. generateBars derives bars from a
 * hash of symbol and start time, while marketBars condenses the prices and trades of a market
 * path; both return a vector ordered by start. That vector goes into barListBody for the protobuf
 * message or archiveLines for text, and the ZIP functions write archives byte by byte around such
 * text. No clock is read here, so the same arguments give the same bars, as long as the path
 * answers alike.
 */
#include "SandboxKline.h"

#include "SandboxMarketPath.h"
#include "market.pb.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sandbox {

namespace {

// Folds v into h. The shifts of the old h make the order of calls count, so mixing a then b gives
// another result than b then a. Unsigned overflow wraps by definition, which keeps the value equal
// on every platform.
uint32_t mix(uint32_t h, uint32_t v)
{
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

// FNV-1a over the bytes of the symbol, then both halves of the start time. The loop variable is
// unsigned so that bytes above 127 are not sign-extended. Any change here changes every generated
// price and volume.
uint32_t seedOf(const std::string& symbol, qint64 start)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : symbol)
        h = (h ^ c) * 16777619u;
    h = mix(h, static_cast<uint32_t>(start));
    h = mix(h, static_cast<uint32_t>(start >> 32));
    return h;
}

// Cuts one hash into offsets for close, high, low and volume, so a bar needs no stored state. With
// h = 100000, h >> 8 is 390 and 390 % 41 is 21, so close is base + 1; high is base + 2, low is
// base and volume is 100 + 1250 = 1350.
SandboxBar barAt(const std::string& symbol, qint64 secs, std::string tradeTime, double basePrice)
{
    // The sine advances one radian a day, so a full wave takes about 6.3 days and base stays
    // between 19500 and 20699.
    const uint32_t h = seedOf(symbol, secs);
    // A slow wave around 20000 plus a small per-bar variation.
    const double base = 20000 + 500 * std::sin(static_cast<double>(secs) / 86400.0) + (h % 200);
    SandboxBar bar;
    bar.symbol = symbol;
    bar.tradeTime = std::move(tradeTime);
    bar.open = base;
    bar.close = base + static_cast<int>((h >> 8) % 41) - 20;
    // High starts from the larger and low from the smaller of open and close, and each moves
    // outwards by 0 to 14, so low <= open, close <= high always holds.
    bar.high = std::max(bar.open, bar.close) + (h >> 16) % 15;
    bar.low = std::min(bar.open, bar.close) - (h >> 20) % 15;
    bar.volume = 100 + (h >> 4) % 5000;
    // A base price of zero or less leaves the bar at the default level. For 100 the scale is
    // 0.005, so 20010 becomes 100.05. Rounding keeps the order of values, so high and low still
    // enclose open and close.
    if (basePrice != kBarBasePrice && basePrice > 0) {
        // The same shape at the symbol's own level, in cents.
        const double scale = basePrice / kBarBasePrice;
        for (double* v : {&bar.open, &bar.close, &bar.high, &bar.low})
            *v = std::round(*v * scale * 100) / 100;
    }
    return bar;
}

std::string dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

void putLe16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Written by shifts, so the byte order does not depend on the host: 0x04034b50 comes out as 50 4b
// 03 04, the "PK" mark of a ZIP header.
void putLe32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// QString::number ignores the system locale, so the decimal mark is a point and cannot clash with
// the commas between fields. 3.1 gives "3.10".
std::string number(double v)
{
    return QString::number(v, 'f', 2).toStdString();
}

} // namespace

// Callers treat 0 as "make no bars", and 86400 or more as "walk calendar days".
int resolutionSeconds(int resolution)
{
    switch (resolution) {
    case MarketPROTO::Min1: return 60;
    case MarketPROTO::Min5: return 300;
    case MarketPROTO::Min15: return 900;
    case MarketPROTO::Min30: return 1800;
    case MarketPROTO::Min60: return 3600;
    case MarketPROTO::Day: return 86400;
    case MarketPROTO::Week: return 604800;
    default: return 0;
    }
}

std::vector<SandboxBar> generateBars(const std::string& symbol, int resolution, const QDateTime& from,
                                     const QDateTime& to, double basePrice)
{
    std::vector<SandboxBar> bars;
    const int step = resolutionSeconds(resolution);
    if (step == 0 || !from.isValid() || !to.isValid() || from > to)
        return bars;
    // Steps by date instead of adding 86400 seconds, so days of 23 or 25 hours around a clock
    // change still get their bar at local midnight.
    if (step >= 86400) {
        for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
            const bool wanted = resolution == MarketPROTO::Week ? d.dayOfWeek() == 1 : d.dayOfWeek() <= 5;
            if (wanted)
                bars.push_back(barAt(symbol, QDateTime(d, QTime(0, 0)).toSecsSinceEpoch(), dayText(d) + " 00:00:00",
                                     basePrice));
        }
        return bars;
    }
    // Bar starts are counted in seconds from each day's local 09:00: a month
    // of one-minute bars is thousands of bars, and local-time arithmetic and
    // formatting per bar made an archive take longer than a client waits on
    // a busy machine. The text is the day's date and the time since 09:00
    // unless the UTC offset changes within the session (then local time as
    // the clock shows it).
    const qint64 fromMs = from.toMSecsSinceEpoch();
    // Limits are compared in milliseconds: with from at 09:00:00.500 the 09:00:00 bar is left out,
    // which whole seconds would not show.
    const qint64 toMs = to.toMSecsSinceEpoch();
    for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const QDateTime open(d, QTime(9, 0));
        const QDateTime close(d, QTime(16, 0));
        const qint64 openSecs = open.toSecsSinceEpoch();
        const qint64 closeSecs = close.toSecsSinceEpoch();
        const bool steady = open.offsetFromUtc() == close.offsetFromUtc();
        const std::string day = dayText(d);
        // The end is exclusive, so the last bar starts one step before 16:00: sixty-minute bars
        // run from 09:00 to 15:00, seven a day.
        for (qint64 t = openSecs; t < closeSecs; t += step) {
            if (t * 1000 < fromMs || t * 1000 > toMs)
                continue;
            std::string text;
            if (steady) {
                // For t 5400 seconds after the opening this is 32400 + 5400 = 37800, printed as
                // 10:30:00.
                const qint64 ofDay = 9 * 3600 + (t - openSecs);
                char clock[16];
                std::snprintf(clock, sizeof(clock), " %02d:%02d:%02d", int(ofDay / 3600), int(ofDay / 60 % 60),
                              int(ofDay % 60));
                text = day + clock;
            } else {
                text = QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
            }
            bars.push_back(barAt(symbol, t, std::move(text), basePrice));
        }
    }
    return bars;
}

// Returns nothing for an unknown symbol, an unsupported resolution or an invalid or reversed
// range. Unlike generateBars it knows no session and no weekend; weeks still begin on Monday.
std::vector<SandboxBar> marketBars(const SandboxMarketPath& path, const std::string& symbol, int resolution,
                                   const QDateTime& from, const QDateTime& to, int64_t now)
{
    std::vector<SandboxBar> bars;
    const int step = resolutionSeconds(resolution);
    if (step == 0 || !from.isValid() || !to.isValid() || from > to || !path.has(symbol))
        return bars;
    const qint64 fromSecs = from.toSecsSinceEpoch();
    // Capping the end at now keeps out bars that have not begun, and so guarantees that add never
    // gets a start later than its last second.
    const qint64 toSecs = std::min<qint64>(to.toSecsSinceEpoch(), now);
    // A bar holds every price the path quoted in it up to now: a forming
    // bar only widens as the clock runs, and a bar's extremes are those of
    // the shorter bars within it.
    const auto add = [&](qint64 start, qint64 length, std::string text) {
        // The last second is inclusive. A 300-second bar starting at 600 covers 600 to 899; with
        // now at 700 it covers 600 to 700. Prices and volume must use the same span, or they would
        // describe different moments.
        const qint64 last = std::min<qint64>(start + length - 1, now);
        const SandboxMarketPath::Range r = path.range(symbol, start, last);
        SandboxBar bar;
        bar.symbol = symbol;
        bar.tradeTime = std::move(text);
        bar.open = r.open;
        bar.high = r.high;
        bar.low = r.low;
        bar.close = r.close;
        // The trades of its seconds, as the feed and the tick history print them.
        bar.volume = path.volumeOf(symbol, start, last);
        bars.push_back(std::move(bar));
    };
    if (step >= 86400) {
        for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
            if (resolution == MarketPROTO::Week && d.dayOfWeek() != 1)
                continue;
            const qint64 start = QDateTime(d, QTime(0, 0)).toSecsSinceEpoch();
            if (start > toSecs)
                break;
            // Taken from the two midnights, not from step, so a day with a clock change gets its
            // real length and neighbouring bars neither overlap nor leave a gap.
            const qint64 length = QDateTime(d.addDays(step / 86400), QTime(0, 0)).toSecsSinceEpoch() - start;
            add(start, length, dayText(d) + " 00:00:00");
        }
        return bars;
    }
    for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
        const qint64 midnight = QDateTime(d, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 dayEnd = QDateTime(d.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
        const std::string day = dayText(d);
        // Counting begins at midnight even when from is later, which keeps starts on whole steps:
        // fifteen-minute bars from 10:07 begin with 10:15. The grid starts afresh each day.
        for (qint64 t = midnight; t < dayEnd && t <= toSecs; t += step) {
            if (t < fromSecs)
                continue;
            const qint64 ofDay = t - midnight;
            char clock[16];
            std::snprintf(clock, sizeof(clock), " %02d:%02d:%02d", int(ofDay / 3600), int(ofDay / 60 % 60),
                          int(ofDay % 60));
            add(t, step, day + clock);
        }
    }
    return bars;
}

// Keeps the order of bars and does not check resolution against the enum. The list owns the
// messages that add_bardata returns, so the pointers must not outlive it.
std::string barListBody(int resolution, const std::vector<SandboxBar>& bars)
{
    MarketPROTO::ListBarData list;
    list.set_resolution(static_cast<MarketPROTO::Resolution>(resolution));
    for (const SandboxBar& b : bars) {
        MarketPROTO::BarData* bar = list.add_bardata();
        bar->set_symbol(b.symbol);
        bar->set_tradetime(b.tradeTime);
        bar->set_open(b.open);
        bar->set_high(b.high);
        bar->set_low(b.low);
        bar->set_close(b.close);
        bar->set_volume(b.volume);
    }
    return list.SerializeAsString();
}

// Symbols and resolutions are written in the order given; a symbol listed twice yields two
// entries.
std::string refreshBody(const std::vector<std::pair<std::string, std::vector<int>>>& symbols)
{
    MarketPROTO::ListRefreshData list;
    for (const auto& s : symbols) {
        MarketPROTO::RefreshData* d = list.add_datas();
        d->set_symbol(s.first);
        for (int r : s.second)
            d->add_resolution(r);
    }
    return list.SerializeAsString();
}

// Prices go out as open, close, high, low, not in the order of the struct. A day bar with 3.1,
// 3.2, 3.3, 3.0 and volume 1200 becomes "3.10,3.20,3.30,3.00,0,1200,0,2024-03-05". The week layout
// lacks the zero before the date, and intraday lines begin with the full time instead.
std::string archiveLines(int resolution, const std::vector<SandboxBar>& bars)
{
    std::string out;
    for (const SandboxBar& b : bars) {
        const std::string date = b.tradeTime.substr(0, 10);
        const std::string prices = number(b.open) + "," + number(b.close) + "," + number(b.high) + "," + number(b.low);
        if (resolution == MarketPROTO::Day)
            out += prices + ",0," + std::to_string(b.volume) + ",0," + date + "\n";
        else if (resolution == MarketPROTO::Week)
            out += prices + ",0," + std::to_string(b.volume) + "," + date + "\n";
        else
            out += b.tradeTime + "," + prices + "," + std::to_string(b.volume) + ",0,0\n";
    }
    return out;
}

namespace {

// The fields the local and the central header of an entry share: flags, method
// (stored), time, date, crc, both sizes, name length, extra length.
void putEntryFields(std::string& zip, uint32_t crc, uint32_t size, const std::string& entryName)
{
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    // A DOS date with month 1 and day 1 in year zero of that format, 1980. Being fixed, it keeps
    // archives of equal content byte for byte equal.
    putLe16(zip, 0x21);
    putLe32(zip, crc);
    // Compressed and uncompressed size are the same because the entry is stored.
    putLe32(zip, size);
    putLe32(zip, size);
    putLe16(zip, static_cast<uint16_t>(entryName.size()));
    putLe16(zip, 0);
}

} // namespace

// Lays out local header, content, central directory and end record in the order ZIP readers
// expect. Sizes are narrowed to 32 bits and the name length to 16, so content must stay below 4
// GiB and the name below 64 KiB.
std::string zipOneEntry(const std::string& entryName, const std::string& content)
{
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    const uint32_t size = static_cast<uint32_t>(content.size());
    std::string zip;
    // Local file header, stored (method 0).
    putLe32(zip, 0x04034b50);
    putLe16(zip, 10);
    putEntryFields(zip, crc, size, entryName);
    zip += entryName;
    zip += content;
    // Must be read after the content and before the central header. A 10-byte name and 45 bytes of
    // content give 30 + 10 + 45 = 85.
    const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    putLe32(zip, 0x02014b50);
    putLe16(zip, 20);
    putLe16(zip, 10);
    putEntryFields(zip, crc, size, entryName);
    // Comment length, disk number and attributes are all zero, and so is the last field, the
    // offset of the local header, because the entry opens the archive.
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe32(zip, 0);
    putLe32(zip, 0);
    zip += entryName;
    // Measured before the end record is appended, since that record is not part of the directory.
    const uint32_t centralSize = static_cast<uint32_t>(zip.size()) - centralOffset;
    putLe32(zip, 0x06054b50);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 1);
    putLe16(zip, 1);
    putLe32(zip, centralSize);
    putLe32(zip, centralOffset);
    putLe16(zip, 0);
    return zip;
}

namespace {

// Negative window bits make zlib leave out its own header and checksum, as ZIP method 8 requires.
// deflateBound sizes the buffer for the worst case, so one call with Z_FINISH completes the
// stream, and total_out then trims the rest.
std::string rawDeflate(const std::string& data)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

// Fills the local entries and the central directory side by side, then joins them, since the
// directory must follow all entries while each of its records needs an offset known only when the
// entry is written.
std::string zipEntries(const std::vector<ZipEntrySpec>& entries)
{
    std::string zip;
    std::string central;
    for (const ZipEntrySpec& e : entries) {
        // Taken over the content before compression, as the format demands, whatever size is
        // declared.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(e.content.size())));
        const std::string stored = e.deflate ? rawDeflate(e.content) : e.content;
        // Only the uncompressed size can be overridden. The compressed size stays true, so a
        // reader still finds the data and the next entry.
        const uint32_t size = e.declaredSize >= 0 ? static_cast<uint32_t>(e.declaredSize)
                                                  : static_cast<uint32_t>(e.content.size());
        const uint16_t method = e.deflate ? 8 : 0;
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        putLe32(zip, 0x04034b50);
        putLe16(zip, 20);
        putLe16(zip, 0);
        putLe16(zip, method);
        putLe16(zip, 0);
        putLe16(zip, 0x21);
        putLe32(zip, crc);
        putLe32(zip, static_cast<uint32_t>(stored.size()));
        putLe32(zip, size);
        putLe16(zip, static_cast<uint16_t>(e.name.size()));
        putLe16(zip, 0);
        zip += e.name;
        zip += stored;
        putLe32(central, 0x02014b50);
        putLe16(central, e.unixMode ? 0x031E : 20); // made by: Unix
        putLe16(central, 20);
        putLe16(central, 0);
        putLe16(central, method);
        putLe16(central, 0);
        putLe16(central, 0x21);
        putLe32(central, crc);
        putLe32(central, static_cast<uint32_t>(stored.size()));
        putLe32(central, size);
        putLe16(central, static_cast<uint16_t>(e.name.size()));
        putLe16(central, 0);
        putLe16(central, 0);
        putLe16(central, 0);
        putLe16(central, 0);
        // The mode 0120777 is 0xA1FF, stored as 0xA1FF0000. Readers take it for a Unix mode
        // because the high byte of the "made by" field is 3.
        putLe32(central, e.unixMode << 16);
        putLe32(central, offset);
        central += e.name;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    zip += central;
    putLe32(zip, 0x06054b50);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, static_cast<uint16_t>(entries.size()));
    putLe16(zip, static_cast<uint16_t>(entries.size()));
    putLe32(zip, static_cast<uint32_t>(central.size()));
    putLe32(zip, centralOffset);
    putLe16(zip, 0);
    return zip;
}

// Each case is meant to be refused for one reason. The first four therefore reuse one well-formed
// archive and differ only in file name, while the later ones keep a plain file name and vary the
// content.
std::vector<HostileArchive> hostileArchives(const std::string& symbol)
{
    // Holds no symbol, so the large text built from it once can serve calls for any symbol.
    const std::string line = "2024-03-05 09:31:00,3.1,3.2,3.3,3.0,1200,0,0\n";
    const std::string valid = zipOneEntry(symbol + ".txt", line);
    // 80 MiB of bar lines: far above the extraction cap, a few hundred KiB
    // deflated. Made once per process.
    static const std::string huge = [&] {
        std::string text;
        text.reserve(80u << 20);
        while (text.size() < (80u << 20))
            text += line;
        return text;
    }();
    std::vector<HostileArchive> out;
    out.push_back({"dotdot-name", "../" + symbol + ".zip", valid});
    out.push_back({"slash-name", "sub/" + symbol + ".zip", valid});
    out.push_back({"backslash-name", "..\\" + symbol + ".zip", valid});
    out.push_back({"absolute-name", "/tmp/" + symbol + ".zip", valid});
    out.push_back({"dot-name", "." + symbol + ".zip", zipOneEntry(".txt", line)});
    out.push_back({"other-base", "OTHER.zip", zipOneEntry("OTHER.txt", line)});
    out.push_back({"symlink-entry", symbol + ".zip", zipEntries({{symbol + ".txt", "/etc/passwd", 0120777, false, -1}})});
    out.push_back({"bomb-entry", symbol + ".zip", zipEntries({{symbol + ".txt", huge, 0100644, true, -1}})});
    // Declares 45 bytes, one line, for the same 80 MiB, so a limit must count the bytes really
    // unpacked instead of trusting the header.
    out.push_back({"bomb-entry-lying-size", symbol + ".zip",
                   zipEntries({{symbol + ".txt", huge, 0100644, true, static_cast<int64_t>(line.size())}})});
    out.push_back({"traversal-entry", symbol + ".zip", zipEntries({{"../" + symbol + ".txt", line, 0100644, false, -1}})});
    out.push_back({"missing-entry", symbol + ".zip", zipOneEntry("readme.txt", line)});
    out.push_back({"not-zip", symbol + ".zip", "this is no zip archive, only text"});
    return out;
}

} // namespace sandbox
