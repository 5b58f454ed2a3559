#include "HistoryFixture.h"
#include "tail/CBackwardReader.h"

#include <random>

namespace {

using Reader = CBackwardReader;

class BackwardReaderTest : public HistoryFixture {};

TEST_F(BackwardReaderTest, ABlockStartsAtTheFirstLineStartOfItsBytes)
{
    const std::string ga = "\xB0\xA1"; // 가 in code page 949
    const std::string longLine = "x\n" + std::string(50, 'y') + "\n";
    const std::string hangul = "head\n" + [&] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += ga;
        return s;
    }() + "\n";
    const std::string hangul8 = "head\n" + [&] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "\xEA\xB0\x80";
        return s;
    }() + "\n";
    struct Case {
        const char* name;
        std::string content;
        int64_t nEnd;
        size_t nBlock, nMaxBlock;
        ESourceEncoding eEncoding;
        int64_t nStart;
        bool bLineStart;
    };
    const Case cases[] = {
        {"the whole file fits", "ab\ncd\n", 6, 100, 0, ESourceEncoding::Cp949, 0, true},
        {"a line start inside", "aaa\nbbb\nccc\n", 12, 6, 0, ESourceEncoding::Cp949, 8, true},
        {"the end's own line feed starts nothing", "aaa\nbbb\nccc\n", 8, 4, 0, ESourceEncoding::Cp949, 4,
         true},
        {"before a line of the middle", "aaa\nbbb\nccc\n", 8, 100, 0, ESourceEncoding::Cp949, 0, true},
        {"CR LF stays with its line", "aa\r\nbb\r\ncc\r\n", 12, 5, 0, ESourceEncoding::Cp949, 8, true},
        {"CR LF, the CR alone in the block", "aa\r\nbb\r\ncc\r\n", 8, 5, 0, ESourceEncoding::Cp949, 4, true},
        {"a long line grows the block", longLine, 53, 8, 0, ESourceEncoding::Cp949, 2, true},
        {"a long line just as long as the largest block", longLine, 53, 8, 51, ESourceEncoding::Cp949, 2,
         true},
        {"a long line longer than the largest block", longLine, 53, 8, 50, ESourceEncoding::Cp949, 3, false},
        {"the file's start ends the growth", std::string(30, 'z') + "\n", 31, 4, 0, ESourceEncoding::Cp949, 0,
         true},
        // 86 bytes: head LF, 40 pairs from offset 5, LF. The largest block of
        // 10 bytes cuts at 76, the second byte of a pair: the block starts
        // after it.
        {"a cut inside a pair moves past it", hangul, 86, 4, 10, ESourceEncoding::Cp949, 77, false},
        {"a cut between pairs stays", hangul, 86, 4, 11, ESourceEncoding::Cp949, 75, false},
        // 126 bytes: head LF, 40 characters of 3 bytes from offset 5, LF.
        {"UTF-8: a cut never inside a character", hangul8, 126, 4, 11, ESourceEncoding::Utf8, 116, false},
        {"UTF-8: a cut at a character stays", hangul8, 126, 4, 10, ESourceEncoding::Utf8, 116, false},
        {"nothing before the file's start", "ab\n", 0, 4, 0, ESourceEncoding::Cp949, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.content);
        Reader::SBlock block;
        ASSERT_TRUE(Reader::ReadBlockBefore(m_file, c.nEnd, c.nBlock, c.nMaxBlock, c.eEncoding, block));
        EXPECT_EQ(block.nStart, c.nStart);
        EXPECT_EQ(block.bLineStart, c.bLineStart);
        EXPECT_EQ(block.bytes,
                  c.content.substr(static_cast<size_t>(c.nStart), static_cast<size_t>(c.nEnd - c.nStart)));
    }
}

TEST_F(BackwardReaderTest, AFileThatCannotBeReadFails)
{
    Open("aaa\nbbb\n");
    Reader::SBlock block;
    EXPECT_FALSE(Reader::ReadBlockBefore(m_file, 100, 4, 0, ESourceEncoding::Cp949, block))
        << "shorter than the end asked for";
    m_file.m_fault = CFaultyFileAccess::EFault::Read;
    EXPECT_FALSE(Reader::ReadBlockBefore(m_file, 8, 4, 0, ESourceEncoding::Cp949, block));
}

// Random files read backwards to their start, from a random line start:
// every byte comes once and in order, each block starts at a line start (the
// first its bytes hold) or, cut from a line longer than the largest block, on
// a character; never more than the largest block.
TEST_F(BackwardReaderTest, BlocksBackToTheStartHoldEveryByteOnceOnLinesOrCharacters)
{
    std::mt19937 rng(2611);
    const char* const cp949Pieces[] = {"ab", "A", "\n", "\r\n", "\xB0\xA1", "\x81\x41", "\xB0", "z\xB0\xA1"};
    const char* const utf8Pieces[] = {"ab", "A", "\n", "\r\n", "\xEA\xB0\x80", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                      "z"};
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const bool bUtf8 = round % 2 == 1;
        const auto eEncoding = bUtf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949;
        std::string content;
        const size_t size = rng() % 3000;
        while (content.size() < size) {
            const char* piece = bUtf8 ? utf8Pieces[rng() % 8] : cp949Pieces[rng() % 8];
            // Now and then a long line.
            const bool bLong = rng() % 10 == 0 && piece[0] != '\n' && piece[0] != '\r';
            for (int i = bLong ? 200 : 1; i > 0; --i)
                content += piece;
        }
        Open(content);
        const std::vector<bool> starts = bUtf8 ? Utf8Starts(content) : Cp949Starts(content);
        // The loaded text starts at a line start.
        std::vector<int64_t> lineStarts{0};
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] == '\n')
                lineStarts.push_back(static_cast<int64_t>(i + 1));
        }
        int64_t nEnd = lineStarts[rng() % lineStarts.size()];
        const size_t nBlock = 1 + rng() % 300;
        const size_t nMaxBlock = rng() % 3 == 0 ? 0 : nBlock + rng() % 200;
        std::string read;
        while (nEnd > 0) {
            Reader::SBlock block;
            ASSERT_TRUE(Reader::ReadBlockBefore(m_file, nEnd, nBlock, nMaxBlock, eEncoding, block));
            ASSERT_LT(block.nStart, nEnd);
            ASSERT_EQ(block.bytes, content.substr(static_cast<size_t>(block.nStart),
                                                  static_cast<size_t>(nEnd - block.nStart)));
            if (nMaxBlock != 0) {
                ASSERT_LE(block.bytes.size(), std::max<size_t>(nMaxBlock, 4));
            }
            ASSERT_TRUE(starts[static_cast<size_t>(block.nStart)]) << "a character cut at " << block.nStart;
            if (block.bLineStart) {
                ASSERT_TRUE(block.nStart == 0 || content[static_cast<size_t>(block.nStart - 1)] == '\n');
                // Not smaller than it need be: no line start further back
                // among the block's nBlock bytes.
                const int64_t nWindow = std::max<int64_t>(nEnd - static_cast<int64_t>(nBlock), 0);
                if (block.nStart > nWindow) {
                    ASSERT_EQ(content.find('\n', static_cast<size_t>(nWindow)),
                              static_cast<size_t>(block.nStart - 1));
                }
            } else {
                // Cut from a line longer than the largest block, close to it.
                ASSERT_NE(nMaxBlock, 0u);
                ASSERT_GE(block.bytes.size() + Reader::kMaxCharBytes, nMaxBlock);
                ASSERT_GE(block.bytes.find('\n'), block.bytes.size() - 1);
            }
            read = block.bytes + read;
            nEnd = block.nStart;
        }
        ASSERT_EQ(read, content.substr(0, read.size()));
    }
}

} // namespace
