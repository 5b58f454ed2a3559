#include "tail/CCp949Decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

// "한글 로그: 오류 12건" in code page 949, with an extended-Hangul syllable (똠).
const std::string kKoreanCp949 = "\xC7\xD1\xB1\xDB \xB7\xCE\xB1\xD7: \xBF\xC0\xB7\xF9 12\xB0\xC7 \x8C\x63";
const std::string kKoreanUtf8 = "한글 로그: 오류 12건 똠";

TEST(CCp949Decoder, DecodesAsciiAndKorean)
{
    CCp949Decoder decoder;
    std::string out;
    decoder.Decode(kKoreanCp949.data(), kKoreanCp949.size(), out);
    EXPECT_EQ(out, kKoreanUtf8);
    EXPECT_FALSE(decoder.HasPendingByte());
    EXPECT_EQ(decoder.DecodeAll(kKoreanCp949), kKoreanUtf8);
}

TEST(CCp949Decoder, RoundTripsThroughUtf8)
{
    const std::string cases[] = {
        "",
        "plain ascii line\r\n\ttab",
        kKoreanCp949,
        // "※ 경고" and full-width digits "１２"
        "\xA1\xD8 \xB0\xE6\xB0\xED \xA3\xB1\xA3\xB2",
    };
    CCp949Decoder decoder;
    for (const std::string& cp949 : cases) {
        const std::string utf8 = decoder.DecodeAll(cp949);
        EXPECT_EQ(utf8.find(kFffd), std::string::npos) << cp949;
        EXPECT_EQ(decoder.Encode(utf8), cp949);
    }
}

TEST(CCp949Decoder, JoinsCharactersSplitBetweenCalls)
{
    const std::string text = "a" + kKoreanCp949 + "\n" + kKoreanCp949;
    const std::string expected = "a" + kKoreanUtf8 + "\n" + kKoreanUtf8;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        CCp949Decoder decoder;
        std::string out;
        decoder.Decode(text.data(), cut, out);
        decoder.Decode(text.data() + cut, text.size() - cut, out);
        EXPECT_EQ(out, expected) << "cut at " << cut;
        EXPECT_FALSE(decoder.HasPendingByte());
    }
}

TEST(CCp949Decoder, HoldsLeadByteUntilNextChunkAndResetDropsIt)
{
    CCp949Decoder decoder;
    std::string out;
    decoder.Decode("x\xC7", 2, out);
    EXPECT_EQ(out, "x");
    EXPECT_TRUE(decoder.HasPendingByte());
    decoder.Decode("\xD1", 1, out);
    EXPECT_EQ(out, "x한");

    decoder.Decode("\xC7", 1, out);
    decoder.Reset();
    decoder.Decode("\xB1\xDB", 2, out);
    EXPECT_EQ(out, "x한글");
}

TEST(CCp949Decoder, InvalidBytesShowAndDoNotSwallowWhatFollows)
{
    struct SCase {
        const char* name;
        std::string in;
        std::string expected;
    };
    const SCase cases[] = {
        {"byte 0x80",
         "\x80"
         "abc",
         kFffd + "abc"},
        {"byte 0xFF",
         "a\xFF"
         "b",
         "a" + kFffd + "b"},
        {"lead before ASCII that is no trail",
         "\xC7"
         "A\xC7\xD1",
         kFffd + "A한"},
        {"lead before a line break", "\xBF\n\xBF\xC0", kFffd + "\n오"},
        {"lead before a byte that is never a trail",
         "\xC7\x80"
         "ok",
         kFffd + "ok"},
        {"lead at the very end of a whole text", "ok\xC7", "ok" + kFffd},
    };
    CCp949Decoder decoder;
    for (const SCase& c : cases) {
        EXPECT_EQ(decoder.DecodeAll(c.in), c.expected) << c.name;
    }
}

TEST(CCp949Decoder, EncodeMarksWhatCodePage949CannotHold)
{
    CCp949Decoder decoder;
    EXPECT_EQ(decoder.Encode("a" + kFffd + "b"), "a?b");
    EXPECT_EQ(decoder.Encode("smile \xF0\x9F\x98\x80!"), "smile ?!");
    EXPECT_EQ(decoder.Encode("bad \xC3 utf8 \xFF"), "bad ? utf8 ?");
    EXPECT_EQ(decoder.Encode("한\xE2\x82"), "\xC7\xD1??");
}

// The whole pair table, whichever converter the system has (glibc's iconv
// on Linux, code page 949 of Windows): every pair that stands for a
// character, folded into one FNV-1a digest of (lead, trail, UTF-8 bytes),
// must be the table glibc 2.36 gives. The count and digest below were
// taken from glibc's converter, outside this program; a system whose table
// differs in one pair fails here, and the pairs named below say where.
TEST(CCp949Decoder, TheTableIsTheSameOnEverySystem)
{
    const CCp949Decoder decoder;
    uint64_t nDigest = 1469598103934665603ULL;
    int nMapped = 0;
    int nRoundTrips = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = decoder.DecodeAll(pair);
            if (utf8.rfind("\xEF\xBF\xBD", 0) == 0)
                continue; // no character
            ++nMapped;
            unsigned char record[5] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail), 0,
                                       0, 0};
            for (std::size_t i = 0; i < utf8.size() && i < 3; ++i)
                record[2 + i] = static_cast<unsigned char>(utf8[i]);
            for (const unsigned char b : record) {
                nDigest ^= b;
                nDigest *= 1099511628211ULL;
            }
            // And back: each character of the table has its own pair.
            if (decoder.Encode(utf8) == pair)
                ++nRoundTrips;
        }
    }
    EXPECT_EQ(nMapped, 17048);
    EXPECT_EQ(nDigest, 0x1d547479ca8b674cULL);
    EXPECT_EQ(nRoundTrips, nMapped);

    // Pairs where systems are known to part: the user-defined rows (Windows
    // maps them into the private use area), the euro and registered signs
    // added to the code page later, the first and last Hangul syllables.
    struct SPair {
        const char* szBytes;
        const char* szUtf8; // nullptr: no character
    };
    const SPair pairs[] = {
        {"\xC9\xA1", nullptr},        {"\xFE\xFE", nullptr},        {"\xA2\xE6", "\xE2\x82\xAC"},
        {"\xA2\xE7", "\xC2\xAE"},     {"\xB0\xA1", "\xEA\xB0\x80"}, {"\xC8\xFE", "\xED\x9E\x9D"},
        {"\x81\x41", "\xEA\xB0\x82"}, {"\xA1\xA4", "\xC2\xB7"},     {"\xA1\xAD", "\xE2\x88\xBC"},
    };
    for (const SPair& p : pairs) {
        SCOPED_TRACE(p.szBytes);
        const std::string utf8 = decoder.DecodeAll(p.szBytes);
        if (p.szUtf8 == nullptr)
            EXPECT_EQ(utf8, "\xEF\xBF\xBD");
        else
            EXPECT_EQ(utf8, p.szUtf8);
    }
    // A private-use character has no bytes of the code page here either.
    EXPECT_EQ(decoder.Encode("\xEE\x80\x80"), "?");
}

} // namespace
