#pragma once

#include "tail/CScanControl.h"
#include "tail/IFileAccess.h"

#include <cstddef>
#include <cstdint>

// Counts the line feeds in a part of a file: how many lines lie before an
// offset, so that a line can be shown with its number in the file. Works in
// chunks, says how far it got after each and stops when told, so it can run
// off the interface thread over a file of gigabytes. The count itself goes
// at the speed of the memory: 32 bytes compared at a time where the
// processor can.
class CLineCounter {
  public:
    // The line feeds among the n bytes at p.
    static size_t CountInBuffer(const char* p, size_t n);

    // Adds the line feeds in [nFrom, nEnd) of the open file to nLineEnds,
    // chunk by chunk. On Cancelled or Failed nLineEnds holds the line feeds
    // of the chunks counted so far, from nFrom on.
    static EScanResult CountInFile(IFileAccess& file, int64_t nFrom, int64_t nEnd, int64_t& nLineEnds,
                                   const CScanControl& control, size_t nChunk = kChunk);

    // Small enough to stay in the processor's cache between the read and the
    // count.
    static constexpr size_t kChunk = size_t{256} << 10;
};
