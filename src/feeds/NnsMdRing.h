#pragma once
// The single-producer, single-consumer byte ring between the socket's
// event-loop thread and the parser thread. A record is an 8-byte header
// (int32 length = payload + 8, plus a skipped gap when the header did not fit
// before the end) followed by the line's bytes. writeCount is published by
// the producer after the record's bytes (release) and readCount by the
// consumer after it has parsed the record (release), so neither side ever
// reads or overwrites bytes the other still uses. A record that would
// overwrite unread data is dropped and counted. A producer that finds the
// ring empty past its first kRewindAt bytes starts again at the start,
// behind a skip header (negative length: the bytes to the end); the ring
// then commits, and keeps in the caches, only as much as its deepest
// backlog instead of walking all its pages whatever the backlog.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "NnsMdLineCutter.h"

class NnsMdRing
{
public:
    static constexpr uint32_t kBlockHeader = 64;  // bytes before the data area
    static constexpr uint32_t kRecordHeader = 8;
    static constexpr uint32_t kMinBytes = 64;
    static constexpr uint32_t kRewindAt = 64u << 10;

    // dataBytes is rounded up to a power of two (at least 64).
    explicit NnsMdRing(uint32_t dataBytes);
    ~NnsMdRing();
    NnsMdRing(const NnsMdRing&) = delete;
    NnsMdRing& operator=(const NnsMdRing&) = delete;

    bool valid() const { return m_block != nullptr; }
    uint32_t size() const { return m_mask + 1; }

    // Producer. False when the line was dropped (no room, or longer than the
    // ring or the longest line).
    bool push(const char* line, int length);

    // Consumer. Hands the oldest record to fn(payload, length) and then frees
    // it; false when the ring is empty. Payloads that wrap are reassembled in
    // a scratch buffer that fits the longest line.
    template <typename Fn>
    bool pop(Fn&& fn)
    {
        uint64_t r = m_readCount.load(std::memory_order_relaxed);
        if (r >= writeCountAtomic().load(std::memory_order_acquire))
            return false;
        uint32_t offset = uint32_t(r) & m_mask;
        uint32_t rest = size() - offset;
        int32_t length = 0;
        if (rest >= kRecordHeader) {
            std::memcpy(&length, m_data + offset, sizeof length);
            if (length < 0) {
                // A skip: the record published with it starts the ring again.
                r += uint32_t(-length);
                offset = 0;
                rest = size();
            }
        }
        if (rest < kRecordHeader) {
            std::memcpy(&length, m_data, sizeof length);
            fn(m_data + kRecordHeader, int(length - int32_t(rest) - int32_t(kRecordHeader)));
        } else {
            std::memcpy(&length, m_data + offset, sizeof length);
            if (uint32_t(length) <= rest) {
                fn(m_data + offset + kRecordHeader, int(length) - int(kRecordHeader));
            } else {
                const uint32_t first = rest - kRecordHeader;
                const uint32_t second = uint32_t(length) - rest;
                std::memcpy(m_scratch.data(), m_data + offset + kRecordHeader, first);
                std::memcpy(m_scratch.data() + first, m_data, second);
                fn(m_scratch.data(), int(first + second));
            }
        }
        m_readCount.store(r + uint32_t(length), std::memory_order_release);
        return true;
    }

    // Consumer: nothing left to pop.
    bool empty() const
    {
        return m_readCount.load(std::memory_order_relaxed) >= writeCountAtomic().load(std::memory_order_acquire);
    }

    uint64_t writeCount() const { return writeCountAtomic().load(std::memory_order_acquire); }
    uint64_t readCount() const { return m_readCount.load(std::memory_order_acquire); }
    uint64_t droppedLines() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t>& writeCountAtomic() const
    {
        return *reinterpret_cast<std::atomic<uint64_t>*>(m_block);
    }

    char* m_block = nullptr;  // bytes 0-7 writeCount, data from byte 64
    size_t m_blockBytes = 0;
    char* m_data = nullptr;
    uint32_t m_mask = 0;
    std::atomic<uint64_t> m_readCount{0};
    std::atomic<uint64_t> m_dropped{0};
    std::vector<char> m_scratch;
};
