/*
 * Checks how a tab title is derived from a path: the last component is taken, then limited to
 * CTabTitle::kMaxBytes bytes. A table covers separators and odd paths, and two further tests cover
 * the length limit, including multi-byte text.
 */
#include "tabs/CTabTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
    const char* name;
    std::string text;
    std::string expected;
};

class TabTitleTable : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TabTitleTable, ShowsTheLastComponent)
{
    EXPECT_EQ(CTabTitle::FileTitle(GetParam().text), GetParam().expected);
}

// Slash and backslash both separate, even within one path. Trailing separators, also doubled ones,
// are dropped before the last component is taken, but a lone "/" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Paths, TabTitleTable,
    ::testing::Values(TitleCase{"posix", "/var/log/syslog", "syslog"},
                      TitleCase{"extension_kept", "/var/log/app.2024-01-02.log", "app.2024-01-02.log"},
                      TitleCase{"backslashes", "C:\\logs\\server\\trace.txt", "trace.txt"},
                      TitleCase{"mixed_separators", "C:\\logs/server\\sub/trace.txt", "trace.txt"},
                      TitleCase{"unc", "\\\\host\\share\\out.log", "out.log"},
                      TitleCase{"no_separator", "plain.log", "plain.log"}, TitleCase{"empty", "", ""},
                      TitleCase{"trailing_separator", "/var/log/", "log"},
                      TitleCase{"trailing_backslashes", "D:\\data\\\\", "data"},
                      TitleCase{"root_only", "/", "/"},
                      TitleCase{"hidden_file", "/home/me/.bashrc", ".bashrc"},
                      TitleCase{"spaces_kept", "/home/me/my logs/run 1.log", "run 1.log"},
                      TitleCase{"korean", "/home/사용자/로그 파일.txt", "로그 파일.txt"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(TabTitle, LongNameIsCutToTheLimit)
{
    // Must stay longer than kMaxBytes, or nothing would be cut.
    const std::string name(300, 'x');
    EXPECT_EQ(CTabTitle::FileTitle("/tmp/" + name), std::string(CTabTitle::kMaxBytes, 'x'));
    // Exactly at the limit nothing is cut.
    const std::string fits(CTabTitle::kMaxBytes, 'y');
    // The whole path is five bytes over the limit here, so this also shows that only the name is
    // measured.
    EXPECT_EQ(CTabTitle::FileTitle("/tmp/" + fits), fits);
}

TEST(TabTitle, CutNeverSplitsACharacter)
{
    // One byte, then three-byte characters: byte 255 falls inside the 85th.
    std::string name = "a";
    // Makes 1 + 90 * 3 = 271 bytes, provided the literal is compiled as UTF-8.
    for (int i = 0; i < 90; ++i)
        name += "가";
    const std::string title = CTabTitle::FileTitle("/logs/" + name);
    EXPECT_EQ(title.size(), 1u + 84u * 3u);
    // The title must be a plain prefix, with no ellipsis or replacement character added.
    EXPECT_EQ(title, name.substr(0, title.size()));
}

} // namespace
