/*
 * Checks the UTF-8 decoder and the encoding choice on fixed byte strings, without a file or a
 * view. The decoder tests feed text whole, cut in two or byte by byte and expect the same
 * characters, which works only if Decode holds an unfinished character back until the next call. A
 * table fixes how many replacement characters malformed bytes give. The CSourceEncoding tests
 * cover the stored names, the text shown for a choice and the detection from a loaded tail.
 */
#include "tail/CUtf8Decoder.h"
#include "tail/CSourceEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";
// Hangul, a two-byte letter, a four-byte emoji and ASCII.
const std::string kText = "로그 오류: é 😀 12건\r\n";

TEST(CUtf8Decoder, PassesWellFormedTextThrough)
{
    CUtf8Decoder decoder;
    std::string out;
    decoder.Decode(kText.data(), kText.size(), out);
    EXPECT_EQ(out, kText);
    EXPECT_FALSE(decoder.HasPendingBytes());
    EXPECT_EQ(decoder.DecodeAll(kText), kText);
    EXPECT_EQ(decoder.Encode(kText), kText);
}

TEST(CUtf8Decoder, JoinsCharactersSplitBetweenCallsAtEveryCut)
{
    const std::string text = "a" + kText + kText;
    // Both ends count as cuts, so one of the two calls may get zero bytes and must change nothing.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        CUtf8Decoder decoder;
        std::string out;
        decoder.Decode(text.data(), cut, out);
        decoder.Decode(text.data() + cut, text.size() - cut, out);
        EXPECT_EQ(out, text) << "cut at " << cut;
        EXPECT_FALSE(decoder.HasPendingBytes());
    }
}

TEST(CUtf8Decoder, JoinsAFourByteCharacterFedOneByteAtATime)
{
    const std::string emoji = "😀";
    CUtf8Decoder decoder;
    std::string out;
    for (std::size_t i = 0; i < emoji.size(); ++i) {
        decoder.Decode(emoji.data() + i, 1, out);
        // Nothing may come out for the first three bytes; the fourth releases the whole character.
        EXPECT_EQ(out.empty(), i + 1 < emoji.size()) << i;
    }
    EXPECT_EQ(out, emoji);
}

TEST(CUtf8Decoder, ResetDropsAHeldBackStart)
{
    CUtf8Decoder decoder;
    std::string out;
    decoder.Decode("x\xEB\xA1", 3, out); // the first two bytes of 로
    EXPECT_EQ(out, "x");
    EXPECT_TRUE(decoder.HasPendingBytes());
    // Without the reset, the two held bytes would come out as a replacement character before 그.
    decoder.Reset();
    decoder.Decode("\xEA\xB7\xB8", 3, out); // 그
    EXPECT_EQ(out, "x그");
}

TEST(CUtf8Decoder, MalformedBytesShowAndDoNotSwallowWhatFollows)
{
    struct SCase {
        const char* name;
        std::string in;
        std::string expected;
    };
    // A well-formed start that breaks off gives one replacement for all its bytes: EB A1 before EA
    // gives one, as does F0 9F 98 at the end. Where the second byte can't follow the first, each
    // byte gives its own: A0 can't follow ED, so ED A0 80 gives three.
    const SCase cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         "a" + kFffd + "b"},
        {"two stray continuations",
         "\x80\xBF"
         "a",
         kFffd + kFffd + "a"},
        {"lead byte before ASCII",
         "\xEB"
         "ab",
         kFffd + "ab"},
        {"sequence broken by a lead", "\xEB\xA1\xEA\xB7\xB8", kFffd + "그"},
        // 한글: its middle bytes happen to form U+0471.
        {"code page 949 Hangul", "\xC7\xD1\xB1\xDB", kFffd + "\xD1\xB1" + kFffd},
        {"overlong slash", "\xC0\xAF/", kFffd + kFffd + "/"},
        {"surrogate",
         "\xED\xA0\x80"
         "a",
         kFffd + kFffd + kFffd + "a"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"bytes never used",
         "\xFE\xFF"
         "z",
         kFffd + kFffd + "z"},
        {"cut at the very end", "ok\xF0\x9F\x98", "ok" + kFffd},
    };
    // Shared by all rows, so bytes that DecodeAll kept from one row would show up in the next.
    CUtf8Decoder decoder;
    for (const SCase& c : cases) {
        EXPECT_EQ(decoder.DecodeAll(c.in), c.expected) << c.name;
        // Streaming gives the same once the end is known to be the end.
        CUtf8Decoder streaming;
        std::string out;
        streaming.Decode(c.in.data(), c.in.size(), out);
        // A line feed can't continue a character, so it forces out a held start: F0 9F 98 gives
        // nothing until this call, then one replacement and the line feed.
        streaming.Decode("\n", 1, out);
        EXPECT_EQ(out, c.expected + "\n") << c.name;
    }
}

TEST(CUtf8Decoder, HeldBackStartBrokenByTheNextChunkShowsOnceAndKeepsTheByte)
{
    CUtf8Decoder decoder;
    std::string out;
    decoder.Decode("\xEB\xA1", 2, out);
    decoder.Decode("A\xEA\xB7\xB8", 4, out);
    EXPECT_EQ(out, kFffd + "A그");
}

TEST(CUtf8Decoder, EncodeGivesReplacementsAndMalformedBytesAsQuestionMarks)
{
    CUtf8Decoder decoder;
    // The three bytes of the replacement character become one question mark, not three.
    EXPECT_EQ(decoder.Encode("오류 " + kFffd + " x"), "오류 ? x");
    EXPECT_EQ(decoder.Encode("a\x80\xEB"
                             "b"),
              "a??b");
    EXPECT_EQ(decoder.Encode(""), "");
}

TEST(CSourceEncoding, StoredFormReadsBackAndAnythingElseIsCodePage949)
{
    for (ESourceEncoding e : {ESourceEncoding::Cp949, ESourceEncoding::Utf8, ESourceEncoding::Auto})
        EXPECT_EQ(CSourceEncoding::FromStored(CSourceEncoding::ToStored(e)), e);
    EXPECT_STREQ(CSourceEncoding::ToStored(ESourceEncoding::Auto), "AUTO");
    struct SCase {
        const char* stored;
        ESourceEncoding expected;
    };
    // Case, outer blanks and the hyphen don't matter, but the whole word must match: AUTOMATIC is
    // not AUTO. The empty value gives Cp949 here, while EncodingTableTest expects a view to open
    // as Auto for it, so that default can't come from FromStored.
    const SCase cases[] = {
        {"", ESourceEncoding::Cp949},       {"CP949", ESourceEncoding::Cp949},
        {"utf-8", ESourceEncoding::Utf8},   {" UTF8 ", ESourceEncoding::Utf8},
        {"auto", ESourceEncoding::Auto},    {"자동", ESourceEncoding::Auto},
        {"1", ESourceEncoding::Cp949},      {"latin1", ESourceEncoding::Cp949},
        {"UTF-16", ESourceEncoding::Cp949}, {"AUTOMATIC", ESourceEncoding::Cp949},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSourceEncoding::FromStored(c.stored), c.expected) << c.stored;
}

TEST(CSourceEncoding, DescribesTheChoiceAndWhatAutomaticFound)
{
    EXPECT_EQ(CSourceEncoding::Describe(ESourceEncoding::Utf8, ESourceEncoding::Utf8), "UTF-8");
    EXPECT_EQ(CSourceEncoding::Describe(ESourceEncoding::Cp949, ESourceEncoding::Cp949), "CP949");
    EXPECT_EQ(CSourceEncoding::Describe(ESourceEncoding::Auto, ESourceEncoding::Utf8), "자동 (UTF-8)");
    EXPECT_EQ(CSourceEncoding::Describe(ESourceEncoding::Auto, ESourceEncoding::Cp949), "자동 (CP949)");
}

TEST(CSourceEncoding, AutomaticChoiceOfALoadedTail)
{
    const std::string utf8Korean = "시작 정상\n오류 디스크\n";
    const std::string cp949Korean = "\xBD\xC3\xC0\xDB \xC1\xA4\xBB\xF3\n"; // 시작 정상
    struct SCase {
        const char* name;
        std::string tail;
        // Tells whether the tail began inside the file, where up to three leading continuation
        // bytes may be the rest of an earlier character.
        bool cutAtStart;
        ESourceEncoding expected;
    };
    // Utf8 needs at least one whole non-ASCII character and no malformed byte; ASCII alone or the
    // rest of a cut character proves nothing. An unfinished character at the end, such as EC 8B,
    // is accepted.
    const SCase cases[] = {
        {"empty", "", false, ESourceEncoding::Cp949},
        {"ASCII only", "boot ok\nERROR\n", false, ESourceEncoding::Cp949},
        {"UTF-8 Korean", utf8Korean, false, ESourceEncoding::Utf8},
        {"code page 949 Korean", cp949Korean, false, ESourceEncoding::Cp949},
        {"UTF-8 then a 949 line", utf8Korean + cp949Korean, false, ESourceEncoding::Cp949},
        {"UTF-8 with a bad byte", "오류 \xFF\n", false, ESourceEncoding::Cp949},
        // The tail began in the middle of 시 (EC 8B 9C).
        {"cut at the start inside the file", utf8Korean.substr(1), true, ESourceEncoding::Utf8},
        {"cut at the start of the file itself", utf8Korean.substr(1), false, ESourceEncoding::Cp949},
        {"cut at the end", utf8Korean + "\xEC\x8B", false, ESourceEncoding::Utf8},
        {"only the rest of a cut character", "\x8B\x9C abc", true, ESourceEncoding::Cp949},
        {"four continuation bytes are not one cut character", "\x80\x80\x80\x80" + utf8Korean, true,
         ESourceEncoding::Cp949},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CSourceEncoding::Detect(c.tail, c.cutAtStart), c.expected) << c.name;
}

} // namespace
