/*
 * Checks that a list of paths survives the trip into request bytes and back, and that broken bytes
 * are told apart from bytes that are merely late. U32, Magic and Request build the bytes by hand,
 * without Encode, so Parse is held to a layout written down here and can also be fed requests that
 * Encode refuses. A table of ParseCase rows drives Parse to Complete, Incomplete or Invalid. The
 * last two tests then pair Encode with Parse and list what Encode turns away.
 */
#include "app/COpenRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Status = COpenRequest::Status;

// Four bytes, highest first: 258 gives 00 00 01 02. The casts keep the low eight bits of each
// shifted value, and the braces make a string of exactly four chars, so zero bytes stay in it.
std::string U32(std::uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string Magic()
{
    return std::string(COpenRequest::kMagic);
}

// Magic, the number of paths, then for each path its length in bytes and its bytes. {"/a"} gives,
// after the magic, 00 00 00 01, 00 00 00 02 and "/a". Nothing is checked here, which lets the
// table build relative or malformed paths.
std::string Request(const std::vector<std::string>& paths)
{
    std::string s = Magic() + U32(static_cast<std::uint32_t>(paths.size()));
    for (const std::string& p : paths)
        s += U32(static_cast<std::uint32_t>(p.size())) + p;
    return s;
}

// One row of the table. The name becomes part of the test's name, so it must stay unique once its
// spaces are underscores; paths is empty in the rows that do not expect Complete.
struct ParseCase {
    const char* name;
    std::string bytes;
    Status expected;
    std::vector<std::string> paths;
};

class OpenRequestParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OpenRequestParse, GivesStatusAndPaths)
{
    const ParseCase& c = GetParam();
    const COpenRequest::Result r = COpenRequest::Parse(c.bytes);
    EXPECT_EQ(r.eStatus, c.expected);
    EXPECT_EQ(r.paths, c.paths);
}

const std::string kKorean = "/home/사용자/로그/서버.log";
// As long as a path may be, but without a leading slash. "/" + kLong.substr(1) is therefore an
// absolute path of exactly the limit, and "/" + kLong is one byte over it.
const std::string kLong(COpenRequest::kMaxPathLength, 'a');

// The cuts are counted from the layout. "half path" keeps the magic, 8 bytes of count and length,
// and 4 bytes of path, "/var"; "second missing" ends right after "/a", before the second length.
// "relative prefix" announces 10 bytes and brings 2, yet is Invalid already, since no later byte
// can make "va" absolute. In the same way a length over the limit is refused before its path
// arrives.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenRequestParse,
    ::testing::Values(
        // valid
        ParseCase{"one", Request({"/var/log/syslog"}), Status::Complete, {"/var/log/syslog"}},
        ParseCase{"korean", Request({kKorean, "/tmp/a b"}), Status::Complete, {kKorean, "/tmp/a b"}},
        ParseCase{"longest", Request({"/" + kLong.substr(1)}), Status::Complete, {"/" + kLong.substr(1)}},
        // truncated: valid so far, waits for more
        ParseCase{"empty", "", Status::Incomplete, {}},
        ParseCase{"half magic", Magic().substr(0, 5), Status::Incomplete, {}},
        ParseCase{"no count", Magic() + U32(1).substr(0, 2), Status::Incomplete, {}},
        ParseCase{"no length", Magic() + U32(1), Status::Incomplete, {}},
        ParseCase{"half path",
                  Request({"/var/log/syslog"}).substr(0, Magic().size() + 8 + 4),
                  Status::Incomplete,
                  {}},
        ParseCase{"second missing",
                  Request({"/a", "/b"}).substr(0, Magic().size() + 4 + 4 + 2),
                  Status::Incomplete,
                  {}},
        // oversized
        ParseCase{"too many paths", Magic() + U32(COpenRequest::kMaxPaths + 1), Status::Invalid, {}},
        ParseCase{
            "path too long", Magic() + U32(1) + U32(COpenRequest::kMaxPathLength + 1), Status::Invalid, {}},
        ParseCase{"huge length", Magic() + U32(1) + U32(0xFFFFFFFF), Status::Invalid, {}},
        ParseCase{"request too big",
                  Request(std::vector<std::string>(80, "/" + kLong.substr(1))),
                  Status::Invalid,
                  {}},
        // garbage
        ParseCase{"wrong magic", "GET / HTTP/1.1\r\n\r\n", Status::Invalid, {}},
        ParseCase{"wrong version", "SKARVO-OPEN 2\n" + U32(1) + U32(2) + "/a", Status::Invalid, {}},
        ParseCase{"zero count", Magic() + U32(0), Status::Invalid, {}},
        ParseCase{"zero length", Magic() + U32(1) + U32(0), Status::Invalid, {}},
        ParseCase{"relative", Request({"var/log/syslog"}), Status::Invalid, {}},
        ParseCase{"relative prefix", (Magic() + U32(1) + U32(10) + "va"), Status::Invalid, {}},
        ParseCase{"nul byte", Request({std::string("/tmp/a\0b", 8)}), Status::Invalid, {}},
        ParseCase{"bad utf8", Request({"/tmp/\xC3\x28"}), Status::Invalid, {}},
        ParseCase{"overlong utf8", Request({"/tmp/\xC0\xAF"}), Status::Invalid, {}},
        ParseCase{"cp949 bytes", Request({"/tmp/\xBF\xC0\xB7\xF9"}), Status::Invalid, {}},
        ParseCase{"truncated utf8", Request({"/tmp/\xE1\x84"}), Status::Invalid, {}},
        ParseCase{"trailing bytes", Request({"/a"}) + "x", Status::Invalid, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "half magic"
        // becomes "half_magic". Spaces are the one thing replaced; a new row's name must not hold
        // other punctuation.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(OpenRequest, EncodeThenParseGivesThePaths)
{
    const std::vector<std::string> paths = {"/var/log/a.log", kKorean, "/tmp/with space & more"};
    const std::string wire = COpenRequest::Encode(paths);
    // An empty string is how Encode refuses, and Parse would call it Incomplete, so stop here
    // rather than go on with it.
    ASSERT_FALSE(wire.empty());
    const COpenRequest::Result r = COpenRequest::Parse(wire);
    EXPECT_EQ(r.eStatus, Status::Complete);
    EXPECT_EQ(r.paths, paths);
    // Every proper prefix is a request still arriving, never a wrong one.
    for (std::size_t n = 0; n < wire.size(); ++n)
        EXPECT_EQ(COpenRequest::Parse(std::string_view(wire).substr(0, n)).eStatus, Status::Incomplete) << n;
}

TEST(OpenRequest, EncodeRefusesWhatCannotTravel)
{
    EXPECT_EQ(COpenRequest::Encode({}), "");
    EXPECT_EQ(COpenRequest::Encode({"relative/path"}), "");
    // The explicit length 5 keeps the zero byte after "/nul". The good path before it does not
    // help: one bad path refuses the whole list.
    EXPECT_EQ(COpenRequest::Encode({"/ok", std::string("/nul\0", 5)}), "");
    EXPECT_EQ(COpenRequest::Encode({"/" + kLong}), "");
    EXPECT_EQ(COpenRequest::Encode(std::vector<std::string>(COpenRequest::kMaxPaths + 1, "/a")), "");
    // Each of these paths is exactly at the length limit, so none of them is too long by itself.
    EXPECT_EQ(COpenRequest::Encode(std::vector<std::string>(100, "/" + kLong.substr(1))), "");
}

} // namespace
