/*
 * Runs lists of arguments through CCommandLine::Parse and compares the action, the files, the
 * standard-input flag and the error text with a table. Two more tests look at wording: the error
 * has to quote the option it refuses, and the usage and version texts have to hold fixed pieces.
 * Parse gets the arguments alone, without the program's name in front, so an empty list is a plain
 * start.
 */
#include "app/CCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EAction = CCommandLine::EAction;

struct SCase {
    const char* what;
    std::vector<std::string> args;
    EAction eAction;
    std::vector<std::string> files;
    bool bStdin;
};

} // namespace

TEST(CommandLine, ArgumentsTable)
{
    // A row that ends in Help, Version or Error expects no files and no standard input, even when
    // both came first: {"a.log", "-", "--help"} gives an empty list and false.
    const std::vector<SCase> cases = {
        {"nothing", {}, EAction::Run, {}, false},
        {"plain files keep their order",
         {"b.log", "/var/log/a.log"},
         EAction::Run,
         {"b.log", "/var/log/a.log"},
         false},
        {"a bare dash is standard input", {"-"}, EAction::Run, {"-"}, true},
        {"standard input among files", {"a.log", "-", "b.log"}, EAction::Run, {"a.log", "-", "b.log"}, true},
        {"standard input named twice is followed once",
         {"-", "a.log", "-"},
         EAction::Run,
         {"-", "a.log"},
         true},
        {"-- lets a file start with a dash",
         {"--", "-x.log", "--help"},
         EAction::Run,
         {"-x.log", "--help"},
         false},
        {"a dash after -- is still standard input", {"--", "-"}, EAction::Run, {"-"}, true},
        {"a second -- is a file", {"a", "--", "--", "b"}, EAction::Run, {"a", "--", "b"}, false},
        {"--help", {"--help"}, EAction::Help, {}, false},
        {"-h", {"-h"}, EAction::Help, {}, false},
        {"help after files", {"a.log", "-", "--help"}, EAction::Help, {}, false},
        {"--version", {"--version"}, EAction::Version, {}, false},
        {"the first deciding option wins", {"--version", "--bogus"}, EAction::Version, {}, false},
        {"an unknown long option", {"--bogus"}, EAction::Error, {}, false},
        {"an unknown short option", {"-x"}, EAction::Error, {}, false},
        {"an option with a value we do not take", {"--help=all"}, EAction::Error, {}, false},
        {"an unknown option before help", {"--bogus", "--help"}, EAction::Error, {}, false},
        {"a file named like an option needs --", {"a.log", "-old.log"}, EAction::Error, {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CCommandLine cmd = CCommandLine::Parse(c.args);
        EXPECT_EQ(cmd.eAction, c.eAction);
        EXPECT_EQ(cmd.files, c.files);
        EXPECT_EQ(cmd.bStdin, c.bStdin);
        // An error text is there exactly when the action is Error, so a refusal without words
        // fails, and so does a text beside a good result.
        EXPECT_EQ(cmd.strError.empty(), c.eAction != EAction::Error);
    }
}

TEST(CommandLine, TheErrorNamesTheOption)
{
    const CCommandLine cmd = CCommandLine::Parse({"a.log", "--follw"});
    // Without an error there is no text to look into, so the test ends here.
    ASSERT_EQ(cmd.eAction, EAction::Error);
    EXPECT_NE(cmd.strError.find("'--follw'"), std::string::npos) << cmd.strError;
    EXPECT_NE(cmd.strError.find("알 수 없는 옵션"), std::string::npos) << cmd.strError;
}

TEST(CommandLine, UsageAndVersionTexts)
{
    const std::string usage = CCommandLine::Usage();
    for (const char* part : {"skarvo", "--help", "--version", "-h", "--", "표준 입력", "명령 | skarvo -"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(CCommandLine::VersionText(), "Skarvo 1.0.0.1\n");
}
