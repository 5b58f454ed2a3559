// The fast line filter against the line-by-line model, the line splitter,
// the reader's cut lines and the substring search, on random chunks, filter
// texts and context counts.
#include "CFilterReference.h"
#include "CFuzzCheck.h"
#include "CFuzzInput.h"
#include "tail/CLineFilter.h"
#include "tail/CTailReader.h"
#include "tail/IFileAccess.h"
#include "tail/ILogDisplay.h"
#include "tail/ITailHost.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The reader only needs these to exist: its line splitter touches none.
class CIdleHost : public ITailHost {
  public:
    int IsFilterEnabled() const override { return 0; }
    std::string GetFilterText() const override { return {}; }
    int GetFilterContextCount() const override { return 0; }
    void SetFileSizeText(std::string) override {}
};

class CIdleDisplay : public ILogDisplay {
  public:
    void SetText(const char*) override {}
    void AppendText(const char*) override {}
    void PrependText(const char*) override {}
    long long GetTextLength() override { return 0; }
    void GetSelectionRange(long& start, long& end) override { start = end = 0; }
    void SetSelectionRange(long, long) override {}
    void SetHighlightWords(const char*) override {}
};

class CNoFile : public IFileAccess {
  public:
    bool Open(const std::string&, SInfo&) override { return false; }
    bool GetSize(int64_t&) override { return false; }
    bool Seek(int64_t) override { return false; }
    bool Read(char*, size_t, size_t& got) override
    {
        got = 0;
        return false;
    }
    void Close() override {}
    bool ListFolder(const std::string&, std::vector<std::string>&) override { return false; }
    bool StatRegular(const std::string&, SInfo&) override { return false; }
};

// Turns one input byte into a context count. 0xFF and 0xFE give the two limits of int, and the
// other bytes give -3 to 10. A negative count stands for a window that runs to the end of the
// chunk, which is why CheckFilterLinesCarried leaves it out.
int ContextCount(std::uint8_t b)
{
    // Mostly small windows, where hits and windows overlap; now and then the
    // extremes of the type.
    if (b == 0xFF)
        return INT_MAX;
    if (b == 0xFE)
        return INT_MIN;
    // b % 14 is 0 to 13, so byte 17 gives 3 - 3 = 0 and byte 13 gives 10. Three of the fourteen
    // results are negative.
    return static_cast<int>(b % 14) - 3;
}

// The plain splitter whose result both NextLine checks compare with. Line feeds are dropped and
// the list is never empty: "a\nb\n" gives "a", "b" and "", and an empty chunk gives one empty
// line.
std::vector<std::string> SplitLines(const std::string& chunk)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    for (;;) {
        const size_t lf = chunk.find('\n', pos);
        if (lf == std::string::npos) {
            lines.push_back(chunk.substr(pos));
            return lines;
        }
        lines.push_back(chunk.substr(pos, lf - pos));
        // After a final line feed pos equals chunk.size(). The next find then fails and
        // substr(pos) is a valid empty string, which becomes the last line.
        pos = lf + 1;
    }
}

void CheckFilterChunk(const std::string& chunk, const std::string& text, int contextCount)
{
    // Exactly the chunk's bytes on the heap, so any read or write past them
    // is caught.
    const size_t length = chunk.size();
    std::unique_ptr<char[]> buf(new char[length]);
    std::memcpy(buf.get(), chunk.data(), length);
    // The filter works in place, so buf is both its input and its output. The model below is
    // therefore given the untouched chunk.
    const size_t newLength = CLineFilter::FilterChunk(buf.get(), length, text, contextCount);
    CFuzzCheck::Require(newLength <= length, "FilterChunk grew the chunk");
    CFuzzCheck::RequireEqual(std::string_view(buf.get(), newLength),
                             CFilterReference::Filter(chunk, text, contextCount),
                             "FilterChunk differs from the line-by-line model");
    // The filter must zero what it no longer uses: when 8 bytes shrink to 3, buf[3] to buf[7] have
    // to be zero.
    for (size_t i = newLength; i < length; ++i)
        CFuzzCheck::Require(buf[i] == '\0', "FilterChunk left bytes behind the result");
}

// The chunk's whole lines fed piece by piece, cut at the line end at or after
// every step bytes, with the window carried: the same as all at once.
void CheckFilterLinesCarried(const std::string& chunk, const std::string& text, int contextCount, size_t step)
{
    if (contextCount < 0)
        return; // a window to the chunk's end has nothing to carry
    // Without a line feed rfind gives npos, and npos + 1 wraps to 0, so whole is empty and the
    // loop does not run. Otherwise whole ends with a line feed, on which the search for cuts
    // relies.
    const std::string whole = chunk.substr(0, chunk.rfind('\n') + 1);
    std::string shown;
    // The only state handed from one piece to the next: how many context lines the pieces so far
    // still owe to the following one.
    int nWindowLeft = 0;
    size_t pos = 0;
    while (pos < whole.size()) {
        // The start is held to the last byte, which is a line feed, so find cannot fail. For
        // "ab\ncd\n" and step 1 the cuts are 3 and 6; with step 4 the first search starts at 4 and
        // takes all 6 bytes at once.
        const size_t lf = whole.find('\n', std::min(pos + step, whole.size() - 1));
        const size_t cut = lf + 1;
        std::unique_ptr<char[]> buf(new char[cut - pos]);
        std::memcpy(buf.get(), whole.data() + pos, cut - pos);
        const size_t n = CLineFilter::FilterLines(buf.get(), cut - pos, text, contextCount, nWindowLeft);
        CFuzzCheck::Require(nWindowLeft >= 0 && nWindowLeft <= contextCount,
                            "FilterLines owes a strange window");
        shown.append(buf.get(), n);
        pos = cut;
    }
    CFuzzCheck::RequireEqual(shown, CFilterReference::Filter(whole, text, contextCount),
                             "FilterLines in pieces differs from the whole stream");
}

void CheckNextLine(const std::string& chunk, const std::vector<std::string>& expected)
{
    // The longest possible line is the whole chunk, and the terminator needs one byte more.
    std::unique_ptr<char[]> line(new char[chunk.size() + 1]);
    std::unique_ptr<char[]> bytes(new char[chunk.size()]);
    std::memcpy(bytes.get(), chunk.data(), chunk.size());
    const char* cursor = bytes.get();
    const char* end = bytes.get() + chunk.size();
    size_t n = 0;
    // NextLine sets the cursor to null once it has given the last line. An empty chunk starts with
    // a non-null cursor, so it still gives its one empty line.
    while (cursor != nullptr) {
        // This comes before expected[n] is read, and it also ends the loop if the splitter never
        // reaches null.
        CFuzzCheck::Require(n < expected.size(), "NextLine found more lines than there are");
        const size_t len = CLineFilter::NextLine(cursor, end, line.get());
        CFuzzCheck::Require(line[len] == '\0', "NextLine left the line unterminated");
        CFuzzCheck::RequireEqual(std::string_view(line.get(), len), expected[n],
                                 "NextLine gave another line");
        // A cursor equal to end is allowed: after a final line feed one more empty line is due.
        // The test against the start comes first, so that cursor[-1] stays inside the buffer.
        CFuzzCheck::Require(cursor == nullptr ||
                                (cursor > bytes.get() && cursor <= end && cursor[-1] == '\n'),
                            "NextLine left the cursor elsewhere than after a line feed");
        ++n;
    }
    CFuzzCheck::Require(n == expected.size(), "NextLine found fewer lines than there are");
}

void CheckReaderNextLine(const std::string& chunk, const std::vector<std::string>& expected, int bufferSize)
{
    CIdleHost host;
    CIdleDisplay display;
    CNoFile file;
    CTailReader reader(host, display, file);
    // The reader's line buffer has to exist before NextLine is called, since NextLine writes into
    // it.
    CFuzzCheck::Require(reader.AllocateBuffers(bufferSize), "AllocateBuffers refused a positive size");
    std::unique_ptr<char[]> bytes(new char[chunk.size()]);
    std::memcpy(bytes.get(), chunk.data(), chunk.size());
    const char* cursor = bytes.get();
    const char* end = bytes.get() + chunk.size();
    size_t n = 0;
    while (cursor != nullptr) {
        CFuzzCheck::Require(n < expected.size(), "the reader found more lines than there are");
        const size_t len = reader.NextLine(cursor, end);
        const std::string& whole = expected[n];
        // A long line is cut and its rest skipped, not handed out as a further line: with a buffer
        // size of 3, "abcdef" gives "abc" and the next call gives the next line. The line may fill
        // all bufferSize bytes, so the terminator checked below needs a place behind them.
        const size_t cut = std::min(whole.size(), static_cast<size_t>(bufferSize));
        CFuzzCheck::Require(reader.GetLineBuffer()[len] == '\0', "the reader left its line unterminated");
        CFuzzCheck::RequireEqual(std::string_view(reader.GetLineBuffer(), len),
                                 std::string_view(whole).substr(0, cut),
                                 "the reader's line is not the line cut to its buffer");
        ++n;
    }
    CFuzzCheck::Require(n == expected.size(), "the reader found fewer lines than there are");
}

void CheckFind(const std::string& chunk, const std::string& needle)
{
    std::unique_ptr<char[]> bytes(new char[chunk.size()]);
    std::memcpy(bytes.get(), chunk.data(), chunk.size());
    const char* begin = bytes.get();
    const char* end = begin + chunk.size();
    // Every start position up to the first hit, then past it.
    size_t from = 0;
    // from may equal the chunk's size, which searches an empty range. There an empty needle is
    // still found, as std::string::find does it, and any other is not.
    for (int round = 0; round < 3 && from <= chunk.size(); ++round) {
        const char* hit = CLineFilter::Find(begin + from, end, needle);
        const size_t at = chunk.find(needle, from);
        if (at == std::string::npos) {
            CFuzzCheck::Require(hit == nullptr, "Find reported a hit that is not there");
            return;
        }
        CFuzzCheck::Require(hit == begin + at, "Find missed the first occurrence");
        // One past the hit, not past the whole needle, so overlapping hits count: "aa" in "aaa" is
        // found at 0 and at 1. An empty needle found at the end moves from beyond the size, and
        // the loop stops before it forms a pointer there.
        from = at + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    // The values are taken in a fixed order: context byte, filter text, buffer size, then the rest
    // as the chunk. Another order would give every saved input another meaning.
    CFuzzInput in(pData, nSize);
    const int contextCount = ContextCount(in.Byte());
    const std::string text = in.String(24);
    const int bufferSize = in.IntInRange(1, 80);
    std::string chunk(in.Rest());
    // The filter's chunks never hold a zero byte: the reader cuts there.
    std::replace(chunk.begin(), chunk.end(), '\0', '\n');

    CheckFilterChunk(chunk, text, contextCount);
    // The buffer size doubles as the step between cuts, so pieces aim at 1 to 80 bytes and grow to
    // the next line end.
    CheckFilterLinesCarried(chunk, text, contextCount, static_cast<size_t>(bufferSize));
    const std::vector<std::string> lines = SplitLines(chunk);
    CheckNextLine(chunk, lines);
    CheckReaderNextLine(chunk, lines, bufferSize);
    CheckFind(chunk, text);
    return 0;
}
