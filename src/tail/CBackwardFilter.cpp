#include "tail/CBackwardFilter.h"
#include "tail/ByteSearch.h"
#include "tail/CLineCounter.h"
#include "tail/CLineFilter.h"

#include <algorithm>
#include <cstring>

namespace {

// How far back the first look for the filter's state reaches; each further
// look reaches twice as far, up to a block.
constexpr size_t kFirstLook = 4096;
constexpr size_t kLongestLook = size_t{1} << 20;

bool IsConstant(const std::vector<int>& map)
{
    return std::all_of(map.begin(), map.end(), [&](int w) { return w == map.front(); });
}

} // namespace

std::string_view CBackwardFilter::Needle(std::string_view text)
{
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

void CBackwardFilter::Advance(std::vector<int>& map, const char* begin, const char* end,
                              std::string_view text, int contextCount)
{
    text = Needle(text);
    // Lines without the text: every window shrinks by one a line.
    auto passLines = [&](size_t nLines) {
        const int n = static_cast<int>(std::min<size_t>(nLines, static_cast<size_t>(contextCount)));
        for (int& w : map)
            w = std::max(w - n, 0);
    };
    const bool bCanMatch = !text.empty() && text.find('\n') == std::string_view::npos;
    const char* pos = begin;
    while (pos < end) {
        const char* hit = bCanMatch ? CLineFilter::Find(pos, end, text) : nullptr;
        if (hit == nullptr) {
            passLines(CLineCounter::CountInBuffer(pos, static_cast<size_t>(end - pos)));
            return;
        }
        const char* prevLf = LastByte(pos, static_cast<size_t>(hit - pos), '\n');
        if (prevLf != nullptr)
            passLines(CLineCounter::CountInBuffer(pos, static_cast<size_t>(prevLf + 1 - pos)));
        // The hit's line: tested where no window is open (and opens one),
        // copied as context inside one.
        for (int& w : map)
            w = w == 0 ? contextCount : w - 1;
        const char* after = hit + text.size();
        const auto* lf = static_cast<const char*>(std::memchr(after, '\n', static_cast<size_t>(end - after)));
        pos = lf ? lf + 1 : end;
    }
}

bool CBackwardFilter::WindowAt(IFileAccess& file, int64_t nOffset, std::string_view text, int contextCount,
                               int& nWindowLeft)
{
    nWindowLeft = 0;
    text = Needle(text);
    if (contextCount <= 0 || text.empty() || nOffset <= 0)
        return nOffset >= 0;

    // What a window owed at nFrom becomes at nOffset, for each value it may
    // have had; once all give the same, the bytes before nFrom cannot change
    // it. The file's start owes nothing.
    std::vector<int> toOffset(static_cast<size_t>(contextCount) + 1);
    for (int i = 0; i <= contextCount; ++i)
        toOffset[static_cast<size_t>(i)] = i;
    int64_t nFrom = nOffset;
    size_t nLook = kFirstLook;
    std::vector<char> buffer;
    std::vector<int> region(toOffset.size());
    while (nFrom > 0) {
        const auto n = static_cast<size_t>(std::min<int64_t>(nFrom, static_cast<int64_t>(nLook)));
        buffer.resize(n);
        if (!CBackwardReader::ReadAt(file, nFrom - static_cast<int64_t>(n), buffer.data(), n))
            return false;
        const char* begin = buffer.data();
        const char* end = begin + n;
        const int64_t nBegin = nFrom - static_cast<int64_t>(n);
        // Whole lines only: from the first line start the bytes hold. The
        // byte before nFrom is the line feed that ends the last of them.
        if (nBegin > 0) {
            const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', n - 1));
            if (lf == nullptr) {
                // One line fills the look: look further back for its start.
                nLook = n * 2;
                continue;
            }
            begin = lf + 1;
        }
        for (int i = 0; i <= contextCount; ++i)
            region[static_cast<size_t>(i)] = i;
        Advance(region, begin, end, text, contextCount);
        for (int& w : region)
            w = toOffset[static_cast<size_t>(w)];
        toOffset.swap(region);
        nFrom = nBegin + (begin - buffer.data());
        if (IsConstant(toOffset))
            break;
        nLook = std::min(nLook * 2, kLongestLook);
    }
    nWindowLeft = toOffset.front();
    return true;
}

EScanResult CBackwardFilter::ReadBefore(IFileAccess& file, int64_t nEnd, size_t nBlock, std::string_view text,
                                        int contextCount, size_t nMinLines, SResult& result,
                                        const CScanControl& control)
{
    // Each block's shown lines, where they are among its lines, and its
    // line feeds, last block first.
    struct SPiece {
        std::string shown;
        std::vector<CLineFilter::SPassed> passed;
        size_t nLineEnds = 0;
    };
    std::vector<SPiece> pieces;
    size_t nLines = 0;
    int64_t nStart = nEnd;
    CBackwardReader::SBlock block;
    while (nStart > 0 && (nLines < nMinLines || pieces.empty())) {
        if (control.IsStopped())
            return EScanResult::Cancelled;
        // No largest block: the filter judges whole lines only.
        if (!CBackwardReader::ReadBlockBefore(file, nStart, nBlock, 0, ESourceEncoding::Cp949, block))
            return EScanResult::Failed;
        int nWindowLeft = 0;
        if (!WindowAt(file, block.nStart, text, contextCount, nWindowLeft))
            return EScanResult::Failed;
        SPiece piece;
        piece.nLineEnds = CLineCounter::CountInBuffer(block.bytes.data(), block.bytes.size());
        const size_t n = CLineFilter::FilterLines(block.bytes.data(), block.bytes.size(), Needle(text),
                                                  contextCount, nWindowLeft, &piece.passed);
        nLines += CLineCounter::CountInBuffer(block.bytes.data(), n);
        // A copy of what passed: the block's buffer serves the next block.
        piece.shown.assign(block.bytes.data(), n);
        pieces.push_back(std::move(piece));
        nStart = block.nStart;
        control.Report(nEnd - nStart, nEnd);
    }
    result.nStart = nStart;
    result.nLines = nLines;
    result.shown.clear();
    result.passed.clear();
    size_t nLinesBefore = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        result.shown += it->shown;
        for (const CLineFilter::SPassed& passed : it->passed)
            result.passed.push_back({nLinesBefore + passed.nFirstLine, passed.nLineEnds});
        nLinesBefore += it->nLineEnds;
    }
    result.nLineEnds = static_cast<int64_t>(nLinesBefore);
    return EScanResult::Done;
}
