#include "tail/CBackwardReader.h"
#include "tail/ByteSearch.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsPairByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsUtf8Continuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

bool CBackwardReader::ReadAt(IFileAccess& file, int64_t nOffset, char* buffer, size_t n)
{
    if (n == 0)
        return true;
    size_t got = 0;
    return nOffset >= 0 && file.Seek(nOffset) && file.Read(buffer, n, got) && got == n;
}

size_t CBackwardReader::PairRunBefore(const char* p, size_t n)
{
    size_t run = 0;
    while (run < n && IsPairByte(static_cast<unsigned char>(p[n - 1 - run])))
        ++run;
    return run;
}

bool CBackwardReader::IsCharStart(IFileAccess& file, int64_t nOffset, const char* pBefore, size_t nBefore,
                                  unsigned char chAt, ESourceEncoding eEncoding, bool& bStart)
{
    if (eEncoding == ESourceEncoding::Utf8) {
        bStart = !IsUtf8Continuation(chAt);
        return true;
    }
    size_t run = PairRunBefore(pBefore, nBefore);
    int64_t nRunStart = nOffset - static_cast<int64_t>(run);
    // The bytes at hand are all pair bytes: the run may go on before them.
    if (run == nBefore) {
        char back[256];
        while (nRunStart > 0) {
            const auto n = static_cast<size_t>(std::min<int64_t>(nRunStart, sizeof back));
            if (!ReadAt(file, nRunStart - static_cast<int64_t>(n), back, n))
                return false;
            const size_t more = PairRunBefore(back, n);
            run += more;
            nRunStart -= static_cast<int64_t>(more);
            if (more < n)
                break;
        }
    }
    bStart = run % 2 == 0;
    return true;
}

bool CBackwardReader::ReadBlockBefore(IFileAccess& file, int64_t nEnd, size_t nBlock, size_t nMaxBlock,
                                      ESourceEncoding eEncoding, SBlock& block)
{
    block.nStart = nEnd;
    block.bLineStart = true;
    if (nEnd <= 0) {
        block.bytes.clear();
        return nEnd == 0;
    }
    nBlock = std::max<size_t>(nBlock, 1);
    if (nMaxBlock != 0)
        nMaxBlock = std::max({nMaxBlock, nBlock, kMaxCharBytes});

    // The bytes read so far, [nFrom, nEnd), kept at the back of the buffer
    // so that growing the block towards the file's start copies little. The
    // buffer is the block's own string: a caller that reads block after block
    // into one SBlock allocates nothing after the first.
    std::string buffer = std::move(block.bytes);
    buffer.resize(buffer.capacity());
    size_t nHeld = 0;
    int64_t nFrom = nEnd;
    auto readBefore = [&](size_t n) {
        if (buffer.size() < nHeld + n) {
            std::string grown(std::max(nHeld + n, buffer.size() * 2), '\0');
            std::memcpy(grown.data() + grown.size() - nHeld, buffer.data() + buffer.size() - nHeld, nHeld);
            buffer.swap(grown);
        }
        char* at = buffer.data() + buffer.size() - nHeld - n;
        if (!ReadAt(file, nFrom - static_cast<int64_t>(n), at, n))
            return false;
        nHeld += n;
        nFrom -= static_cast<int64_t>(n);
        return true;
    };
    auto take = [&](int64_t nStart, bool bLineStart) {
        const auto nSkip = static_cast<size_t>(nStart - nFrom);
        std::memmove(buffer.data(), buffer.data() + buffer.size() - nHeld + nSkip, nHeld - nSkip);
        buffer.resize(nHeld - nSkip);
        block.nStart = nStart;
        block.bytes = std::move(buffer);
        block.bLineStart = bLineStart;
        return true;
    };

    if (!readBefore(static_cast<size_t>(std::min<int64_t>(nEnd, static_cast<int64_t>(nBlock)))))
        return false;
    if (nFrom == 0)
        return take(0, true);
    // The first line start in the block's bytes; the line feed at its very
    // end ends the line before nEnd and starts nothing in the block.
    {
        const char* held = buffer.data() + buffer.size() - nHeld;
        if (const auto* lf = static_cast<const char*>(std::memchr(held, '\n', nHeld - 1)))
            return take(nFrom + (lf - held) + 1, true);
    }
    // A line longer than a block: read on towards its start, the steps
    // doubling, as far as the largest block allows.
    size_t nStep = nBlock;
    for (;;) {
        int64_t nRoom = nFrom;
        if (nMaxBlock != 0)
            nRoom = std::min<int64_t>(nRoom, static_cast<int64_t>(nMaxBlock - nHeld));
        if (nRoom <= 0)
            break;
        const auto n = static_cast<size_t>(std::min<int64_t>(nRoom, static_cast<int64_t>(nStep)));
        if (!readBefore(n))
            return false;
        const char* held = buffer.data() + buffer.size() - nHeld;
        if (const char* lf = LastByte(held, n, '\n'))
            return take(nFrom + (lf - held) + 1, true);
        if (nFrom == 0)
            return take(0, true);
        nStep *= 2;
    }

    // The line is longer than the largest block, unless it begins right
    // there: cut it at the first character boundary at or after nFrom.
    char chBefore = 0;
    if (!ReadAt(file, nFrom - 1, &chBefore, 1))
        return false;
    if (chBefore == '\n')
        return take(nFrom, true);
    const char* held = buffer.data() + buffer.size() - nHeld;
    int64_t nCut = nFrom;
    if (eEncoding == ESourceEncoding::Utf8) {
        while (nCut < nEnd && IsUtf8Continuation(static_cast<unsigned char>(held[nCut - nFrom])) &&
               nCut - nFrom < static_cast<int64_t>(kMaxCharBytes - 1))
            ++nCut;
    } else {
        bool bStart = true;
        if (!IsCharStart(file, nCut, nullptr, 0, 0, eEncoding, bStart))
            return false;
        // Inside a pair, the pair's trail stands at nCut.
        if (!bStart)
            ++nCut;
    }
    return take(nCut, false);
}
