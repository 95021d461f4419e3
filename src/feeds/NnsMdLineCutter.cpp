/*
 * Turns chunks of a byte stream into lines inside one fixed buffer. Each turn of feed() copies as
 * much as fits, lets cut() deliver the complete lines, then empties the buffer or moves a partial
 * line to its front. The offsets keep the order m_consumed <= m_scanned <= m_used, so bytes
 * already searched are not searched again when more arrive.
 */
#include "NnsMdLineCutter.h"

#include <cstring>

#include "LogModule.h"
#include "LogThread.h"

NnsMdLineCutter::NnsMdLineCutter() : m_buffer(kCapacity, '\0') {}

void NnsMdLineCutter::reset()
{
    m_used = m_consumed = m_scanned = 0;
    m_discarding = false;
}

void NnsMdLineCutter::feed(const char* data, int length, LineFn onLine, void* context)
{
    while (length > 0) {
        if (m_discarding) {
            const void* lf = std::memchr(data, '\n', size_t(length));
            if (!lf)
                return;
            const int skip = int(static_cast<const char*>(lf) - data) + 1;
            data += skip;
            length -= skip;
            m_discarding = false;
            continue;
        }
        int space = kCapacity - m_used;
        if (space == 0) {
            if (m_consumed > 0) {
                compact();
                continue;
            }
            // The whole buffer is one line without its end: drop it.
            ++m_dropped;
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[NnsMdSockClient] ProcessReadEvent error, line longer than %1 bytes dropped.")
                          .arg(kCapacity - 1));
            reset();
            // Set after reset(), which clears this flag.
            m_discarding = true;
            continue;
        }
        const int n = length < space ? length : space;
        std::memcpy(m_buffer.data() + m_used, data, size_t(n));
        m_used += n;
        data += n;
        length -= n;
        cut(onLine, context);
        if (m_consumed == m_used) {
            m_used = m_consumed = m_scanned = 0;
        } else if (m_used > kCompactAt) {
            compact();
        }
    }
}

void NnsMdLineCutter::cut(LineFn onLine, void* context)
{
    char* base = m_buffer.data();
    while (m_scanned < m_used) {
        char* lf = static_cast<char*>(std::memchr(base + m_scanned, '\n', size_t(m_used - m_scanned)));
        if (!lf) {
            m_scanned = m_used;
            return;
        }
        char* line = base + m_consumed;
        int lineLength = int(lf - line);
        *lf = '\0';
        if (lineLength > 0 && line[lineLength - 1] == '\r') {
            line[lineLength - 1] = '\0';
            --lineLength;
        }
        // Both offsets move past the LF before the callback. With "ab\r\ncd" the line is "ab" with
        // length 2, both become 4, and "cd" waits for its LF.
        m_consumed = m_scanned = int(lf - base) + 1;
        onLine(context, line, lineLength);
    }
}

void NnsMdLineCutter::compact()
{
    const int rest = m_used - m_consumed;
    std::memmove(m_buffer.data(), m_buffer.data() + m_consumed, size_t(rest));
    // The scan offset moves with the bytes, so the search resumes at the same byte as before.
    m_scanned -= m_consumed;
    m_used = rest;
    m_consumed = 0;
}
