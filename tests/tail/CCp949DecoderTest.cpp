#include "tail/CCp949Decoder.h"

#include <gtest/gtest.h>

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

} // namespace
