/*
 * Finds the last occurrence of a pattern before an offset by walking the file in chunks from the
 * back. Within one chunk hits are visited front to back and the latest one that starts on a
 * character is kept, so the first chunk to yield one holds the nearest match and ends the search.
 */
#include "tail/CBackwardFinder.h"
#include "tail/CBackwardReader.h"

#include <algorithm>
#include <vector>

EScanResult CBackwardFinder::FindBefore(IFileAccess& file, const CFindPattern& pattern,
                                        ESourceEncoding eEncoding, int64_t nEnd, SMatch& match,
                                        const CScanControl& control, size_t nChunk)
{
    match = SMatch();
    if (pattern.IsEmpty())
        return EScanResult::Done;
    // A chunk of zero bytes would leave nChunkEnd where it is and the loop would not end.
    nChunk = std::max<size_t>(nChunk, 1);
    // Each chunk is read with the bytes after it that a match starting in
    // it may reach into.
    const size_t nOverlap = pattern.GetLength() - 1;
    std::vector<char> buffer(nChunk + nOverlap);
    for (int64_t nChunkEnd = nEnd; nChunkEnd > 0;) {
        if (control.IsStopped())
            return EScanResult::Cancelled;
        const int64_t nChunkStart = std::max<int64_t>(nChunkEnd - static_cast<int64_t>(nChunk), 0);
        const auto nStarts = static_cast<size_t>(nChunkEnd - nChunkStart);
        // The extra bytes stop at nEnd, so no match reaches past it. With nEnd 25, chunks of 10
        // and a 3-byte pattern, the reads are [15, 25), then [5, 17): a match at 14 is found
        // whole.
        const auto nRead = nStarts + static_cast<size_t>(
                                         std::min<int64_t>(nEnd - nChunkEnd, static_cast<int64_t>(nOverlap)));
        if (!CBackwardReader::ReadAt(file, nChunkStart, buffer.data(), nRead))
            return EScanResult::Failed;
        const char* begin = buffer.data();
        const char* limit = begin + nStarts;
        const char* end = begin + nRead;
        // The last match of the chunk that starts on a character.
        SMatch last;
        for (const char* p = begin; p < limit;) {
            size_t nLength = 0;
            const char* hit = pattern.Find(p, limit, end, nLength);
            if (hit == nullptr)
                break;
            bool bStart = true;
            const int64_t nAt = nChunkStart + (hit - begin);
            if (!CBackwardReader::IsCharStart(file, nAt, begin, static_cast<size_t>(hit - begin),
                                              static_cast<unsigned char>(*hit), eEncoding, bStart))
                return EScanResult::Failed;
            if (bStart)
                last = SMatch{nAt, nLength};
            // One byte on rather than past the hit, since a hit inside a character may overlap a
            // genuine one.
            p = hit + 1;
        }
        nChunkEnd = nChunkStart;
        control.Report(nEnd - nChunkEnd, nEnd);
        if (last.nOffset >= 0) {
            match = last;
            return EScanResult::Done;
        }
    }
    return EScanResult::Done;
}
