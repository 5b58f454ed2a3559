#pragma once

#include "tail/CSourceEncoding.h"
#include "tail/IFileAccess.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a file backwards from where the text already loaded begins, one
// block at a time, so that earlier text can be put above what is shown.
// Every block ends where the last one began and starts at a line start, so
// the blocks and the text loaded first together hold every byte of the file
// once, whole lines in order.
//
// A line longer than a block makes the block grow back to the line's start.
// Only a line longer than the largest block the caller allows is cut: the
// block then starts at a character boundary inside it, and the next block
// ends there. A character of code page 949 or UTF-8 is never cut.
//
// Works on a file the caller has opened (IFileAccess::Open) and closes
// afterwards; seeks and reads only.
class CBackwardReader {
  public:
    struct SBlock {
        int64_t nStart = 0;     // the file offset of bytes[0]
        std::string bytes;      // the file's bytes from nStart up to the end asked for
        bool bLineStart = true; // false: a line too long for the largest block was cut
    };

    // The block before nEnd: about nBlock bytes, starting at a line start
    // (the first one in the nBlock bytes before nEnd, or the file's start).
    // nEnd is a line start or where an earlier block cut a long line. A line
    // longer than nBlock grows the block to the line's start, up to nMaxBlock
    // bytes (0: no limit); beyond that the block is cut at the first
    // character boundary at or after nEnd - nMaxBlock. An nEnd of 0 gives an
    // empty block. False when the file cannot be read or is shorter than
    // nEnd.
    static bool ReadBlockBefore(IFileAccess& file, int64_t nEnd, size_t nBlock, size_t nMaxBlock,
                                ESourceEncoding eEncoding, SBlock& block);

    // Reads exactly n bytes at offset into buffer; false when the file
    // cannot be read there or ends before.
    static bool ReadAt(IFileAccess& file, int64_t nOffset, char* buffer, size_t n);

    // Whether a character of the encoding starts at nOffset, told from the
    // bytes before it: in code page 949 a byte 0x81..0xFE is the lead or the
    // trail of a pair and every other byte stands alone, so a run of such
    // bytes before the offset ends at a character boundary exactly when its
    // length is even. In UTF-8 no character starts with a byte 0x80..0xBF.
    // pBefore holds the nBefore bytes before the offset, read already; the
    // file is read further back only when they are all pair bytes. False in
    // bStart with a false result: the file could not be read.
    static bool IsCharStart(IFileAccess& file, int64_t nOffset, const char* pBefore, size_t nBefore,
                            unsigned char chAt, ESourceEncoding eEncoding, bool& bStart);

    // The number of code page 949 pair bytes (0x81..0xFE) that end at
    // p + n, looking no further back than p.
    static size_t PairRunBefore(const char* p, size_t n);

    // The most bytes of one character, in either encoding.
    static constexpr size_t kMaxCharBytes = 4;
};
