#include "tail/CFileEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

std::string Cp949(const std::string& utf8)
{
    return CCp949Decoder().Encode(utf8);
}

std::string Decode(CFileEncoding& encoding, const std::string& bytes)
{
    std::string out;
    encoding.Decode(bytes.data(), bytes.size(), out);
    return out;
}

TEST(FileEncoding, CharacterSplitBetweenReadsIsJoined)
{
    CFileEncoding encoding;
    const std::string bytes = Cp949("로그 한글");
    std::string shown;
    for (char ch : bytes)
        shown += Decode(encoding, std::string(1, ch));
    EXPECT_EQ(shown, "로그 한글");

    // A full load drops a half character waiting from the last read.
    EXPECT_EQ(Decode(encoding, "x\xC7"), "x");
    encoding.StartFullLoad("new ", false);
    EXPECT_EQ(Decode(encoding, "new "), "new ");
    EXPECT_EQ(Decode(encoding, Cp949("끝")), "끝");
}

TEST(FileEncoding, InvalidBytesAreVisibleAndLaterTextIntact)
{
    CFileEncoding encoding;
    EXPECT_EQ(Decode(encoding, "ok \x80 \xC7"
                               "A " +
                                   Cp949("정상") +
                                   " \xFF"
                                   "end"),
              "ok " + kFffd + " " + kFffd + "A 정상 " + kFffd + "end");
}

TEST(FileEncoding, FilterTextIsEncodedForTheFile)
{
    struct Row {
        std::string typed;
        std::string cp949;
    };
    const Row rows[] = {
        {"", ""},
        {"ERROR", "ERROR"},
        {"오류 발생", "\xBF\xC0\xB7\xF9 \xB9\xDF\xBB\xFD"},
        {"x😀y", "x\xFFy"}, // no 949 bytes for it: matches nothing
    };
    CFileEncoding encoding;
    for (const Row& r : rows)
        EXPECT_EQ(encoding.FilterBytes(r.typed), r.cp949) << r.typed;
    // A UTF-8 file is matched with the typed text itself, also when the
    // text did not change but the encoding did.
    encoding.SetChoice(ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.FilterBytes("x😀y"), "x😀y");
    EXPECT_EQ(encoding.FilterBytes("오류 발생"), "오류 발생");
    encoding.SetChoice(ESourceEncoding::Cp949);
    EXPECT_EQ(encoding.FilterBytes("오류 발생"), "\xBF\xC0\xB7\xF9 \xB9\xDF\xBB\xFD");
}

TEST(FileEncoding, AutomaticDecidesAtFullLoadsOnly)
{
    CFileEncoding encoding;
    encoding.SetChoice(ESourceEncoding::Auto);
    EXPECT_EQ(encoding.GetEffective(), ESourceEncoding::Cp949);
    EXPECT_EQ(encoding.Describe(), "자동 (CP949)");
    // Reads between full loads keep the decision...
    EXPECT_EQ(Decode(encoding, "오류\n"), CCp949Decoder().DecodeAll("오류\n"));
    // ...the next full load looks at its bytes.
    encoding.StartFullLoad("boot\n오류\n", false);
    EXPECT_EQ(encoding.GetEffective(), ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.Describe(), "자동 (UTF-8)");
    EXPECT_EQ(Decode(encoding, "오류\n"), "오류\n");
    encoding.StartFullLoad(Cp949("오류\n"), false);
    EXPECT_EQ(encoding.GetEffective(), ESourceEncoding::Cp949);

    // A fixed choice applies at once.
    encoding.SetChoice(ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.GetChoice(), ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.Describe(), "UTF-8");
    EXPECT_EQ(Decode(encoding, "끝"), "끝");
}

TEST(FileEncoding, ACharacterHeldForOneDecoderIsDroppedWhenTheEncodingChanges)
{
    CFileEncoding encoding;
    encoding.SetChoice(ESourceEncoding::Utf8);
    const std::string end = "끝";
    EXPECT_EQ(Decode(encoding, end.substr(0, 2)), "");
    encoding.SetChoice(ESourceEncoding::Cp949);
    EXPECT_EQ(Decode(encoding, "ok"), "ok");
}

} // namespace
