#include "tail/CLineFilter.h"
#include "tail/ByteSearch.h"
#include "tail/CLineCounter.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

size_t CLineFilter::NextLine(const char*& cursor, const char* end, char* line)
{
    const char* begin = cursor;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
    const char* lineEnd = lf ? lf : end;
    const auto length = static_cast<size_t>(lineEnd - begin);
    std::memcpy(line, begin, length);
    line[length] = '\0';
    cursor = lf ? lf + 1 : nullptr;
    return length;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The same first-and-last-byte test as below, 32 positions at a time.
// Returns where the 32-byte blocks stopped in i.
__attribute__((target("avx2"))) const char* FindBlocksAvx2(const char* begin, size_t n,
                                                           std::string_view needle, size_t& i)
{
    const size_t m = needle.size();
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[m - 1]);
    for (; i + m - 1 + 32 <= n; i += 32) {
        const __m256i blockFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i));
        const __m256i blockLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(begin + i + m - 1));
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(first, blockFirst), _mm256_cmpeq_epi8(last, blockLast))));
        while (mask != 0) {
            const auto bit = static_cast<size_t>(__builtin_ctz(mask));
            if (std::memcmp(begin + i + bit + 1, needle.data() + 1, m - 2) == 0)
                return begin + i + bit;
            mask &= mask - 1;
        }
    }
    return nullptr;
}
#endif

} // namespace

const char* CLineFilter::Find(const char* begin, const char* end, std::string_view needle)
{
    const size_t m = needle.size();
    if (m == 0)
        return begin;
    if (end - begin < static_cast<std::ptrdiff_t>(m))
        return nullptr;
    const auto n = static_cast<size_t>(end - begin);
    if (m == 1)
        return static_cast<const char*>(std::memchr(begin, needle[0], n));
    size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) {
        if (const char* hit = FindBlocksAvx2(begin, n, needle, i))
            return hit;
    }
#endif
#if defined(__SSE2__)
    // Compare the needle's first and last bytes at 16 positions at once and
    // check the full needle only where both agree. Log text rarely has the
    // same pair of bytes m - 1 apart, so almost every block is skipped.
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[m - 1]);
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i blockFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
        const __m128i blockLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i + m - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(first, blockFirst), _mm_cmpeq_epi8(last, blockLast))));
        while (mask != 0) {
            const auto bit = static_cast<size_t>(__builtin_ctz(mask));
            if (std::memcmp(begin + i + bit + 1, needle.data() + 1, m - 2) == 0)
                return begin + i + bit;
            mask &= mask - 1;
        }
    }
#endif
    return FindBytes(begin + i, n - i, needle);
}

size_t CLineFilter::FilterChunk(char* chunk, size_t length, std::string_view text, int contextCount)
{
    int nWindowLeft = 0;
    return FilterLines(chunk, length, text, contextCount, nWindowLeft);
}

size_t CLineFilter::FilterLines(char* chunk, size_t length, std::string_view text, int contextCount,
                                int& nWindowLeft)
{
    return FilterLines(chunk, length, text, contextCount, nWindowLeft, nullptr);
}

size_t CLineFilter::FilterLines(char* chunk, size_t length, std::string_view text, int contextCount,
                                int& nWindowLeft, std::vector<SPassed>* pPassed)
{
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    // Every line contains the empty text, and its windows only cover lines
    // that pass anyway: the chunk stays as it is.
    if (text.empty()) {
        nWindowLeft = 0;
        if (pPassed != nullptr && length > 0)
            pPassed->push_back(SPassed{0, CLineCounter::CountInBuffer(chunk, length)});
        return length;
    }

    char* const end = chunk + length;
    // The lines owed to a window opened in the previous chunk stay where
    // they are, untested.
    const char* pos = chunk; // start of the first line still to be tested
    for (; nWindowLeft > 0 && pos < end; --nWindowLeft) {
        const auto* lf = static_cast<const char*>(std::memchr(pos, '\n', static_cast<size_t>(end - pos)));
        pos = lf ? lf + 1 : end;
    }
    char* out = chunk + (pos - chunk);
    // The line the untested rest starts with, among the chunk's lines.
    size_t nLineAt = 0;
    if (pPassed != nullptr && pos > chunk) {
        nLineAt = CLineCounter::CountInBuffer(chunk, static_cast<size_t>(pos - chunk));
        pPassed->push_back(SPassed{0, nLineAt});
    }
    // A line never holds its line feed, so a text with one matches nothing.
    if (text.find('\n') == std::string_view::npos) {
        while (pos < end) {
            // Search the untested rest of the chunk as a whole rather than
            // line by line: a hit cannot span lines, and the lines in front
            // of it are dropped without being looked at again.
            const char* hit = Find(pos, end, text);
            if (hit == nullptr)
                break;
            const auto* prevLf = LastByte(pos, static_cast<size_t>(hit - pos), '\n');
            const char* lineStart = prevLf ? prevLf + 1 : pos;
            const char* copyEnd = hit + text.size();
            // The hit's line and then the window, each to its line feed.
            int line = 0;
            for (; copyEnd < end && (contextCount < 0 || line <= contextCount); ++line) {
                const auto* lf =
                    static_cast<const char*>(std::memchr(copyEnd, '\n', static_cast<size_t>(end - copyEnd)));
                copyEnd = lf ? lf + 1 : end;
            }
            // A hit at a line's very end leaves copyEnd at the chunk's end
            // without a pass through the loop: its line is copied all the same.
            if (line == 0)
                line = 1;
            // Only the last hit's window can run into the chunk's end.
            nWindowLeft = contextCount > 0 && copyEnd == end ? contextCount - (line - 1) : 0;
            const auto count = static_cast<size_t>(copyEnd - lineStart);
            if (pPassed != nullptr) {
                nLineAt += CLineCounter::CountInBuffer(pos, static_cast<size_t>(lineStart - pos));
                const size_t nEnds = CLineCounter::CountInBuffer(lineStart, count);
                pPassed->push_back(SPassed{nLineAt, nEnds, static_cast<size_t>(lineStart - chunk)});
                nLineAt += nEnds;
            }
            if (out != lineStart)
                std::memmove(out, lineStart, count);
            out += count;
            pos = copyEnd;
        }
    }
    std::memset(out, 0, static_cast<size_t>(end - out));
    return static_cast<size_t>(out - chunk);
}
