#pragma once
// Cuts a received byte stream into lines at LF, in place in a fixed buffer.
// A CR before the LF is left out of the line; lines are handed over
// NUL-terminated, without their terminator, valid only during the call. A
// line that does not fit the buffer (81920 bytes with its LF) is dropped with
// a log line and cutting resumes after its LF. Chunks of any size are taken.
#include <cstdint>
#include <functional>
#include <vector>

class NnsMdLineCutter
{
public:
    static constexpr int kCapacity = 81920;
    // A partial line is moved to the front once the buffer has filled past this.
    static constexpr int kCompactAt = 0x13000;

    using LineFn = void (*)(void* context, const char* line, int length);

    NnsMdLineCutter();

    void feed(const char* data, int length, LineFn onLine, void* context);
    // Drops a partial line (a new connection starts clean).
    void reset();

    int used() const { return m_used; }
    int consumed() const { return m_consumed; }
    uint64_t droppedLines() const { return m_dropped; }

private:
    void cut(LineFn onLine, void* context);
    void compact();

    std::vector<char> m_buffer;
    int m_used = 0;      // bytes held
    int m_consumed = 0;  // bytes at the front already delivered
    int m_scanned = 0;   // bytes already searched for a LF
    bool m_discarding = false;  // inside an over-long line, up to its LF
    uint64_t m_dropped = 0;
};
