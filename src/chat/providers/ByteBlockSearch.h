#pragma once

#include <QtAlgorithms>
#include <QtGlobal>

#if defined(__SSE2__)
// The first byte in [from, end) that `flagged` marks, or `end`, sixteen bytes at a time:
// `flagged(at)` gives one bit per byte of the sixteen at `at`, set for each byte sought. The
// range's last sixteen bytes must be readable (the caller's whole range is at least sixteen long):
// the few bytes left after the last whole block are tested among them, less those already searched.
template <typename Flagged>
Q_ALWAYS_INLINE const char* firstFlaggedByte(const char* from, const char* end, Flagged flagged)
{
    for (; end - from >= 16; from += 16) {
        if (const unsigned found = flagged(from))
            return from + qCountTrailingZeroBits(found);
    }
    if (from == end)
        return end;
    const unsigned found = flagged(end - 16) >> (16 - (end - from));
    return found ? from + qCountTrailingZeroBits(found) : end;
}
#endif
