#include "SandboxKline.h"

#include "market.pb.h"

#include <zlib.h>

#include <cmath>

namespace sandbox {

namespace {

uint32_t mix(uint32_t h, uint32_t v)
{
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

uint32_t seedOf(const std::string& symbol, qint64 start)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : symbol)
        h = (h ^ c) * 16777619u;
    h = mix(h, static_cast<uint32_t>(start));
    h = mix(h, static_cast<uint32_t>(start >> 32));
    return h;
}

SandboxBar barAt(const std::string& symbol, const QDateTime& start, bool dateOnly)
{
    const qint64 secs = start.toSecsSinceEpoch();
    const uint32_t h = seedOf(symbol, secs);
    // A slow wave around 20000 plus a small per-bar variation.
    const double base = 20000 + 500 * std::sin(static_cast<double>(secs) / 86400.0) + (h % 200);
    SandboxBar bar;
    bar.symbol = symbol;
    bar.tradeTime = dateOnly ? start.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00:00"
                             : start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    bar.open = base;
    bar.close = base + static_cast<int>((h >> 8) % 41) - 20;
    bar.high = std::max(bar.open, bar.close) + (h >> 16) % 15;
    bar.low = std::min(bar.open, bar.close) - (h >> 20) % 15;
    bar.volume = 100 + (h >> 4) % 5000;
    return bar;
}

void putLe16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void putLe32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string number(double v)
{
    return QString::number(v, 'f', 2).toStdString();
}

} // namespace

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
                                     const QDateTime& to)
{
    std::vector<SandboxBar> bars;
    const int step = resolutionSeconds(resolution);
    if (step == 0 || !from.isValid() || !to.isValid() || from > to)
        return bars;
    if (step >= 86400) {
        for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
            const bool wanted = resolution == MarketPROTO::Week ? d.dayOfWeek() == 1 : d.dayOfWeek() <= 5;
            if (wanted)
                bars.push_back(barAt(symbol, QDateTime(d, QTime(0, 0)), true));
        }
        return bars;
    }
    for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        for (QDateTime t(d, QTime(9, 0)); t < QDateTime(d, QTime(16, 0)); t = t.addSecs(step)) {
            if (t >= from && t <= to)
                bars.push_back(barAt(symbol, t, false));
        }
    }
    return bars;
}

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

std::string zipOneEntry(const std::string& entryName, const std::string& content)
{
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    const uint32_t size = static_cast<uint32_t>(content.size());
    std::string zip;
    // Local file header, stored (method 0).
    putLe32(zip, 0x04034b50);
    putLe16(zip, 10);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0x21);
    putLe32(zip, crc);
    putLe32(zip, size);
    putLe32(zip, size);
    putLe16(zip, static_cast<uint16_t>(entryName.size()));
    putLe16(zip, 0);
    zip += entryName;
    zip += content;
    const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    putLe32(zip, 0x02014b50);
    putLe16(zip, 20);
    putLe16(zip, 10);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0x21);
    putLe32(zip, crc);
    putLe32(zip, size);
    putLe32(zip, size);
    putLe16(zip, static_cast<uint16_t>(entryName.size()));
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe16(zip, 0);
    putLe32(zip, 0);
    putLe32(zip, 0);
    zip += entryName;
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

} // namespace sandbox
