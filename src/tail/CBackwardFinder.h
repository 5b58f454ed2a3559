#pragma once

#include "tail/CFindPattern.h"
#include "tail/CScanControl.h"
#include "tail/CSourceEncoding.h"
#include "tail/IFileAccess.h"

#include <cstddef>
#include <cstdint>

// Find on disk, towards the file's start: the match nearest before an
// offset (where the text loaded already begins), read in chunks from there
// backwards. A match across two chunks is found; a match must start on a
// character of the file's encoding, as it would in the decoded text the
// display searches.
class CBackwardFinder {
  public:
    struct SMatch {
        int64_t nOffset = -1; // -1: none
        size_t nLength = 0;
    };

    // The last match lying wholly in [0, nEnd) of the open file. Done with
    // nOffset -1 when there is none; Cancelled and Failed leave match at -1.
    static EScanResult FindBefore(IFileAccess& file, const CFindPattern& pattern, ESourceEncoding eEncoding,
                                  int64_t nEnd, SMatch& match, const CScanControl& control = {},
                                  size_t nChunk = kChunk);

    static constexpr size_t kChunk = size_t{256} << 10;
};
