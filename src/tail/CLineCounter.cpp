/*
 * Counts line feeds in memory with the widest compare available and in a file by reading it in
 * chunks. CountInBuffer passes one index from the 32-byte loop to the 16-byte loop to the single
 * bytes, so each stage starts at the first byte not yet counted. CountInFile feeds it one full
 * chunk after another and checks for a stop before each read.
 */
#include "tail/CLineCounter.h"

#include <algorithm>
#include <cstring>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Each compare gives 0xFF (-1) for a line feed; subtracting it counts up
// per byte lane, summed into 64-bit lanes before a lane can overflow.
__attribute__((target("avx2"))) size_t CountAvx2(const char* p, size_t n, size_t& i)
{
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    __m256i total = zero;
    while (i + 32 <= n) {
        // A lane grows by at most 1 a round, so 255 rounds are the most a byte can hold.
        const size_t rounds = std::min<size_t>((n - i) / 32, 255);
        __m256i lanes = zero;
        for (size_t r = 0; r < rounds; ++r, i += 32) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(block, lf));
        }
        // Sums each group of eight lanes into a 64-bit lane, at most 8 * 255 = 2040 a time.
        total = _mm256_add_epi64(total, _mm256_sad_epu8(lanes, zero));
    }
    alignas(32) unsigned long long sums[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sums), total);
    return static_cast<size_t>(sums[0] + sums[1] + sums[2] + sums[3]);
}
#endif

} // namespace

size_t CLineCounter::CountInBuffer(const char* p, size_t n)
{
    size_t count = 0;
    size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2"))
        count += CountAvx2(p, n, i);
#endif
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // After the 32-byte loop at most one block is left here. For n = 120 that loop stops at 96,
    // this one at 112, and the last 8 bytes are counted singly.
    while (i + 16 <= n) {
        const size_t rounds = std::min<size_t>((n - i) / 16, 255);
        __m128i lanes = zero;
        for (size_t r = 0; r < rounds; ++r, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, lf));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        // The two sums sit in the low and high 64-bit halves; each is at most 2040, so its low 32
        // bits hold it whole.
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i)
        count += p[i] == '\n' ? 1 : 0;
    return count;
}

EScanResult CLineCounter::CountInFile(IFileAccess& file, int64_t nFrom, int64_t nEnd, int64_t& nLineEnds,
                                      const CScanControl& control, size_t nChunk)
{
    // A chunk of 0 would give an empty buffer, and the loop would never move on.
    nChunk = std::max<size_t>(nChunk, 1);
    // No larger than the range needs. An empty or reversed range gets one byte, skips the seek and
    // the loop, and returns Done with nLineEnds unchanged.
    std::vector<char> buffer(static_cast<size_t>(
        std::min<int64_t>(std::max<int64_t>(nEnd - nFrom, 1), static_cast<int64_t>(nChunk))));
    if (nFrom < nEnd && !file.Seek(nFrom))
        return EScanResult::Failed;
    for (int64_t nAt = nFrom; nAt < nEnd;) {
        if (control.IsStopped())
            return EScanResult::Cancelled;
        const auto n =
            static_cast<size_t>(std::min<int64_t>(nEnd - nAt, static_cast<int64_t>(buffer.size())));
        size_t got = 0;
        // Sequential reads: the position moves on by itself.
        if (!file.Read(buffer.data(), n, got) || got != n)
            return EScanResult::Failed;
        nLineEnds += static_cast<int64_t>(CountInBuffer(buffer.data(), n));
        nAt += static_cast<int64_t>(n);
        control.Report(nAt - nFrom, nEnd - nFrom);
    }
    return EScanResult::Done;
}
