#include "tail/CFileEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What the automatic choice shows for bytes seen and decoded in the pieces
// given, after a full load of nothing.
std::string ShownUnderAuto(CFileEncoding& encoding, const std::vector<std::string>& pieces)
{
    encoding.SetChoice(ESourceEncoding::Auto);
    encoding.StartFullLoad("", false);
    std::string shown;
    for (const std::string& piece : pieces) {
        encoding.See(piece.data(), piece.size());
        encoding.Decode(piece.data(), piece.size(), shown);
    }
    return shown;
}

TEST(FileEncoding, AutomaticDecidesWhenTheFirstNonAsciiLineIsComplete)
{
    CFileEncoding encoding;
    // ASCII tells nothing: shown as it is, undecided.
    EXPECT_EQ(ShownUnderAuto(encoding, {"boot ok\n", "ready "}), "boot ok\nready ");
    EXPECT_FALSE(encoding.IsDecided());
    EXPECT_EQ(encoding.Describe(), "자동");
    // The first Korean line waits for its end, then shows in the encoding
    // its bytes tell.
    std::string shown = ShownUnderAuto(encoding, {"boot\n", "시작 ", "정상"});
    EXPECT_EQ(shown, "boot\n");
    EXPECT_FALSE(encoding.IsDecided());
    const std::string rest = "\n오류\n";
    encoding.See(rest.data(), rest.size());
    encoding.Decode(rest.data(), rest.size(), shown);
    EXPECT_EQ(shown, "boot\n시작 정상\n오류\n");
    EXPECT_EQ(encoding.Describe(), "자동 (UTF-8)");
    // Code page 949 Korean is not UTF-8.
    EXPECT_EQ(ShownUnderAuto(encoding, {"boot\n" + Cp949("시작 정상\n")}), "boot\n시작 정상\n");
    EXPECT_EQ(encoding.Describe(), "자동 (CP949)");
    // A long line without an end decides on its first kDecideBytes.
    const std::string longLine = "가" + std::string(3 * CFileEncoding::kDecideBytes, 'a');
    EXPECT_EQ(ShownUnderAuto(encoding, {"x" + Cp949(longLine)}), "x" + longLine);
    EXPECT_TRUE(encoding.IsDecided());
    // A full load with Korean in it decides at once; one with ASCII alone
    // leaves the decision to the stream.
    encoding.StartFullLoad("boot\n오류\n", false);
    EXPECT_EQ(encoding.GetEffective(), ESourceEncoding::Utf8);
    encoding.StartFullLoad("boot\n", false);
    EXPECT_FALSE(encoding.IsDecided());

    // A fixed choice applies at once.
    encoding.SetChoice(ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.GetChoice(), ESourceEncoding::Utf8);
    EXPECT_EQ(encoding.Describe(), "UTF-8");
    EXPECT_EQ(Decode(encoding, "끝"), "끝");
}

TEST(FileEncoding, TheAutomaticChoiceIsTheSameWhereverTheStreamIsCut)
{
    const std::string mark = CFileEncoding::kZeroMark;
    const std::string utf8 = std::string("ok\0\n", 4) + "로그 시작\r\n끝\n";
    const std::string cp949 = "ok\n" + Cp949("로그 시작\n끝\n");
    for (const std::string* stream : {&utf8, &cp949}) {
        CFileEncoding whole;
        const std::string expected = ShownUnderAuto(whole, {*stream});
        EXPECT_NE(expected.find("로그 시작"), std::string::npos) << expected;
        for (size_t a = 0; a <= stream->size(); ++a) {
            for (size_t b = a; b <= stream->size(); ++b) {
                CFileEncoding cut;
                EXPECT_EQ(
                    ShownUnderAuto(cut, {stream->substr(0, a), stream->substr(a, b - a), stream->substr(b)}),
                    expected)
                    << a << " " << b;
            }
        }
    }
    CFileEncoding zero;
    EXPECT_EQ(ShownUnderAuto(zero, {utf8}).substr(0, 6), "ok" + mark + "\n");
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
