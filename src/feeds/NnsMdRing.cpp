#include "NnsMdRing.h"

#include <new>

#include <sys/mman.h>

namespace {

uint32_t roundUpPow2(uint32_t v)
{
    uint32_t p = NnsMdRing::kMinBytes;
    while (p < v && p < (1u << 31))
        p <<= 1;
    return p;
}

} // namespace

NnsMdRing::NnsMdRing(uint32_t dataBytes)
{
    const uint32_t size = roundUpPow2(dataBytes);
    // Anonymous pages come zeroed on first touch, and no byte of the data
    // area is read before it is written: the ring commits only what the feed
    // fills. Clearing the whole ring up front wrote tens of megabytes before
    // a new feed could connect, seconds on a loaded machine, long enough for
    // a quote-source change to take the new server for dead.
    const size_t bytes = size_t(size) + kBlockHeader;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return;
    // Large pages where the system gives them on request: a burst into a
    // fresh ring then takes one fault per 2 MiB instead of one per 4 KiB
    // (tens of thousands over the ring, each slow on a virtual machine).
    // Still committed only as the feed fills it. Without them, small pages.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    m_block = static_cast<char*>(block);
    m_blockBytes = bytes;
    new (m_block) std::atomic<uint64_t>(0);
    m_data = m_block + kBlockHeader;
    m_mask = size - 1;
    m_scratch.assign(size_t(NnsMdLineCutter::kCapacity), '\0');
}

NnsMdRing::~NnsMdRing()
{
    if (m_block)
        ::munmap(m_block, m_blockBytes);
}

bool NnsMdRing::push(const char* line, int length)
{
    if (!m_block || length < 0)
        return false;
    const uint32_t n = uint32_t(length);
    const uint64_t start = writeCountAtomic().load(std::memory_order_relaxed);
    const uint64_t unread = start - m_readCount.load(std::memory_order_acquire);
    uint64_t w = start;
    uint32_t offset = uint32_t(w) & m_mask;
    uint32_t rest = size() - offset;
    // Nothing unread and far in: back to the start, behind a skip header
    // published with this record (the consumer never sees one alone).
    const bool rewind = unread == 0 && offset >= kRewindAt && rest >= kRecordHeader
                        && uint64_t(kRecordHeader) + n <= offset;
    if (rewind) {
        const int32_t skip = -int32_t(rest);
        std::memcpy(m_data + offset, &skip, sizeof skip);
        w += rest;
        offset = 0;
        rest = size();
    }
    const uint32_t gap = rest < kRecordHeader ? rest : 0;
    const uint64_t total = uint64_t(kRecordHeader) + n + gap;
    if (n >= uint32_t(NnsMdLineCutter::kCapacity) || unread + (w - start) + total > size()) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const int32_t stored = int32_t(total);
    if (gap) {
        std::memcpy(m_data, &stored, sizeof stored);
        std::memcpy(m_data + kRecordHeader, line, n);
    } else {
        char* slot = m_data + offset;
        std::memcpy(slot, &stored, sizeof stored);
        const uint32_t first = rest - kRecordHeader < n ? rest - kRecordHeader : n;
        std::memcpy(slot + kRecordHeader, line, first);
        std::memcpy(m_data, line + first, n - first);
    }
    writeCountAtomic().store(w + total, std::memory_order_release);
    return true;
}
