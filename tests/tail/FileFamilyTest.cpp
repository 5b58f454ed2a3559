/*
 * Checks how a path with a wildcard in its last component is resolved to its newest member, and
 * how the reader moves from one member to another. The first tests use CFileFamily alone, on real
 * temporary folders or on plain lists. The later ones write files with set times, move m_nNowMs by
 * hand, call Tick() and then compare the followed path, the shown text, the number of folder
 * listings and the reported changes. Since the clock stands still between those moves, a test
 * decides exactly when the next look at the folder is due.
 */
#include "FamilyFolder.h"
#include "ShownTail.h"
#include "tail/CFileFamily.h"
#include "tail/CSystemFileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using EKind = SEntry::EKind;

TEST(FileFamily, NewestMemberOfARealFolder)
{
    struct SRow {
        const char* szWhat;
        std::string strPattern;
        std::vector<SEntry> entries;
        std::string strNewest; // empty: nothing matches
    };
    // In the rows about entries that are left out, the ones that must not count mostly have time
    // 900, so taking one by mistake would make it the newest. With "server.log.?", server.log.10
    // at 900 would beat the expected server.log.2 at 200.
    const std::vector<SRow> rows = {
        {"newest by time, not by name",
         "app-*.log",
         {{"app-20261215.log", 100}, {"app-20261216.log", 300}, {"app-20261217.log", 200}},
         "app-20261216.log"},
        {"equal times: the greatest name",
         "app-*.log",
         {{"app-a.log", 100}, {"app-c.log", 100}, {"app-b.log", 100}},
         "app-c.log"},
        {"folders are no members",
         "app-*.log",
         {{"app-1.log", 100}, {"app-9.log", 900, EKind::Folder}},
         "app-1.log"},
        {"names that do not match are left out",
         "app-*.log",
         {{"app-1.log", 100}, {"other.log", 900}, {"app-1.log.gz", 900}, {"xapp-2.log", 900}},
         "app-1.log"},
        {"'?' stands for one character",
         "server.log.?",
         {{"server.log.1", 100}, {"server.log.2", 200}, {"server.log.10", 900}, {"server.log", 900}},
         "server.log.2"},
        {"a bracket stands for one of the characters in it",
         "app-[12].log",
         {{"app-1.log", 100}, {"app-2.log", 200}, {"app-3.log", 900}, {"app-12.log", 900}},
         "app-2.log"},
        {"hidden files only for a pattern that starts with a dot",
         "*.log",
         {{"app.log", 100}, {".hidden.log", 900}},
         "app.log"},
        {"a pattern with the dot takes hidden files",
         ".*.log",
         {{"app.log", 900}, {".hidden.log", 100}},
         ".hidden.log"},
        {"nothing matches", "app-*.log", {{"other.log", 100}, {"app-dir.log", 900, EKind::Folder}}, ""},
        {"an empty folder", "app-*.log", {}, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.szWhat);
        TempDir dir;
        for (const SEntry& e : row.entries)
            Make(dir, e);
        CSystemFileAccess access;
        const CFileFamily family(dir.file(row.strPattern));
        // FindNewest() gives a full path, or an empty string when nothing matches. The folder is
        // put before the expected name only when there is one, or the empty case would be compared
        // with the folder's path.
        EXPECT_EQ(family.FindNewest(access), row.strNewest.empty() ? "" : dir.file(row.strNewest));
    }
}

TEST(FileFamily, AFolderThatCannotBeReadHasNoMembers)
{
    TempDir dir;
    CSystemFileAccess access;
    // The folder does not exist here, and below a regular file stands where the folder should be.
    // Both end like a folder without matches, with an empty string, so a caller needs no separate
    // error case.
    EXPECT_EQ(CFileFamily(dir.file("missing/app-*.log")).FindNewest(access), "");
    TempDir::write(dir.file("plain"), "x");
    EXPECT_EQ(CFileFamily(dir.file("plain/app-*.log")).FindNewest(access), "");
}

TEST(FileFamily, OnlyTheLastComponentMakesAPattern)
{
    struct SRow {
        const char* szPath;
        bool bPattern;
        const char* szFolder;
        const char* szName;
    };
    // A bracket alone does not make a pattern: "app[1].log" stays a plain file name, although the
    // matching itself reads "[12]" as a set of characters. A wildcard in a folder's name does not
    // count either.
    const SRow rows[] = {
        {"/var/log/app-*.log", true, "/var/log", "app-*.log"},
        {"/var/log/server.log.?", true, "/var/log", "server.log.?"},
        {"/app-*", true, "/", "app-*"},
        {"app-*.log", true, ".", "app-*.log"},
        {"/var/log/app.log", false, nullptr, nullptr},
        {"/var/*/app.log", false, nullptr, nullptr},
        {"/var/lo?/app.log", false, nullptr, nullptr},
        {"/var/log/app[1].log", false, nullptr, nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.szPath);
        EXPECT_EQ(CFileFamily::IsPattern(row.szPath), row.bPattern);
        // The plain rows have null for folder and name, so they must stop here: the lines below
        // build strings from those pointers.
        if (!row.bPattern)
            continue;
        const CFileFamily family(row.szPath);
        EXPECT_EQ(family.GetFolder(), row.szFolder);
        EXPECT_EQ(family.GetNamePattern(), row.szName);
        // The root folder already ends in a slash. For "/app-*" the path of "x" is therefore "/x",
        // while "/var/log" needs the slash put in between.
        EXPECT_EQ(family.PathOf("x"),
                  std::string(row.szFolder) == "/" ? "/x" : std::string(row.szFolder) + "/x");
    }
}

TEST(FileFamily, NewestOfAListByTimeThenName)
{
    using M = CFileFamily::SMember;
    // The result is an index into the list, with -1 for an empty one.
    EXPECT_EQ(CFileFamily::Newest({}), -1);
    EXPECT_EQ(CFileFamily::Newest({M{"a", 5}}), 0);
    // Time is compared before the name: "a" at 6 beats "b" at 5.
    EXPECT_EQ(CFileFamily::Newest({M{"b", 5}, M{"a", 6}}), 1);
    // "a" and "b" share the latest time 5, so the greater name wins at index 1. "c" has the
    // greatest name but time 4, and is out before names are compared.
    EXPECT_EQ(CFileFamily::Newest({M{"a", 5}, M{"b", 5}, M{"c", 4}}), 1);
    // Byte order: "app-9" sorts after "app-10".
    EXPECT_EQ(CFileFamily::Newest({M{"app-9", 5}, M{"app-10", 5}}), 0);
    // Times in nanoseconds tell apart what seconds would not.
    EXPECT_EQ(CFileFamily::Newest({M{"z", 1000000000}, M{"a", 1000000001}}), 1);
}

// A switch happens in two steps of the clock: one millisecond before the look is due the old file
// must still be read, and at the due moment the new one replaces it.
TEST_F(FamilyReaderTest, ANewerFileThatAppearsIsLoadedWholeAtTheNextLook)
{
    Write("app-20261216.log", "yesterday 1\nyesterday 2\n", 100);
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.GetFollowedPath(), m_dir.file("app-20261216.log"));
    EXPECT_EQ(m_display.m_text, "yesterday 1\nyesterday 2\n");

    Write("app-20261217.log", "today 1\n", 200);
    TempDir::append(m_dir.file("app-20261216.log"), "yesterday 3\n");
    // Appending sets the file's time to the present. Putting it back to 150, below the 200 of the
    // new file, keeps the new file the newest.
    SetTime(m_dir.file("app-20261216.log"), 150);
    // Before the next look the old file is still followed and appended.
    m_nNowMs += CFileFamily::kRescanMs - 1;
    m_display.m_calls.clear();
    Tick();
    EXPECT_EQ(m_display.m_text, "yesterday 1\nyesterday 2\nyesterday 3\n");
    EXPECT_EQ(m_reader.GetFollowedPath(), m_dir.file("app-20261216.log"));

    // This completes exactly kRescanMs since the load, the first moment at which the folder is
    // looked at again.
    m_nNowMs += 1;
    m_display.m_calls.clear();
    Tick();
    EXPECT_EQ(m_reader.GetFollowedPath(), m_dir.file("app-20261217.log"));
    EXPECT_EQ(m_display.m_text, "today 1\n");
    EXPECT_NE(std::find(m_display.m_calls.begin(), m_display.m_calls.end(), "SetText"),
              m_display.m_calls.end())
        << "a full load, not an append";
    // "today 1" and its newline make 8 bytes, so the size shown is that of the new file alone.
    EXPECT_EQ(m_host.m_sizeTexts.back(), "8 bytes");
    // One entry for the load and one for the switch; the append in between reports no change of
    // file.
    EXPECT_EQ(m_changes,
              (std::vector<std::string>{m_dir.file("app-20261216.log"), m_dir.file("app-20261217.log")}));

    // And the new file is followed on from there.
    TempDir::append(m_dir.file("app-20261217.log"), "today 2\n");
    Tick();
    EXPECT_EQ(m_display.m_text, "today 1\ntoday 2\n");
}

TEST_F(FamilyReaderTest, WhatIsShownAfterASwitchIsTheTailOfTheNewFile)
{
    // Random contents of random sizes around the read length: after each
    // switch the display holds exactly the last 1000 bytes (or all) of the
    // newest file, whatever the old one showed or held back.
    std::mt19937 rng(16);
    // The fixed seed repeats the same contents in every run, so a failing round can be found again
    // by its number.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        m_host.m_bFilter = round % 3 == 0;
        m_host.m_strFilter = "";
        std::string content(std::uniform_int_distribution<size_t>(0, 3000)(rng), ' ');
        for (char& c : content)
            c = "abc\n"[std::uniform_int_distribution<int>(0, 3)(rng)];
        // Starting at 1000 keeps the numbers four digits wide, so names rise in byte order just as
        // the times 100 + round do, and the file just written is the newest.
        const std::string name = "app-" + std::to_string(1000 + round) + ".log";
        Write(name, content, 100 + round);
        // A whole period passes in each round, so this one tick must look at the folder and load
        // the new file.
        m_nNowMs += CFileFamily::kRescanMs;
        Tick();
        ASSERT_EQ(m_reader.GetFollowedPath(), m_dir.file(name));
        std::string expected = ShownTail(content, 1000);
        // With "ab\ncb" the last newline is at 2, so erasing starts at 3 and leaves "ab\n".
        // Without a newline it starts at 0 and nothing is left.
        if (m_host.m_bFilter) {
            // An empty filter text keeps every whole line; the unfinished
            // last one waits for its end.
            expected.erase(expected.rfind('\n') == std::string::npos ? 0 : expected.rfind('\n') + 1);
        }
        EXPECT_EQ(m_display.m_text, expected);
    }
}

TEST_F(FamilyReaderTest, TheFamilyIsLookedAtOnlyEveryFewSeconds)
{
    Write("app-1.log", "one\n", 100);
    m_reader.LoadTail();
    const int nAfterLoad = m_file.m_nListings;
    // The load itself looks at the folder once, and the period until the next look counts from
    // there.
    EXPECT_EQ(nAfterLoad, 1);
    // A still clock: ticks never look at the folder.
    for (int i = 0; i < 100; ++i)
        Tick();
    EXPECT_EQ(m_file.m_nListings, nAfterLoad);
    // A tick a second for 20 seconds: four looks.
    for (int i = 0; i < 20; ++i) {
        // Four looks in twenty ticks of a second mean one look in five ticks: at 5, 10, 15 and 20.
        // A look at each fourth tick would already give five.
        m_nNowMs += 1000;
        Tick();
    }
    EXPECT_EQ(m_file.m_nListings, nAfterLoad + 4);
    EXPECT_EQ(m_display.m_text, "one\n");
    // The one change is from the load. Looks that find the same member again report nothing.
    EXPECT_EQ(m_changes.size(), 1u);
}

TEST_F(FamilyReaderTest, NoMatchWaitsAndLooksOnEveryRetry)
{
    Write("other.log", "not mine\n", 100);
    m_reader.LoadTail();
    EXPECT_TRUE(m_reader.IsFileMissing());
    EXPECT_EQ(m_reader.GetFollowedPath(), "");
    EXPECT_EQ(m_display.m_text, "");
    EXPECT_TRUE(m_changes.empty());
    // Each retry looks, the clock standing still.
    const int nBefore = m_file.m_nListings;
    // While no file is followed the period does not apply: three ticks at the same time give three
    // listings.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(m_file.m_nListings, nBefore + 3);
    EXPECT_TRUE(m_reader.IsFileMissing());

    // Time 50 is older than other.log at 100, which shows that a file outside the pattern has no
    // say in what is newest.
    Write("app-1.log", "first\n", 50);
    Tick();
    EXPECT_FALSE(m_reader.IsFileMissing());
    EXPECT_EQ(m_reader.GetFollowedPath(), m_dir.file("app-1.log"));
    EXPECT_EQ(m_display.m_text, "first\n");
    EXPECT_EQ(m_changes, std::vector<std::string>{m_dir.file("app-1.log")});
}

TEST_F(FamilyReaderTest, AFollowedFileThatGoesAwayGivesWayToTheNewestLeft)
{
    Write("app-1.log", "old\n", 100);
    Write("app-2.log", "new\n", 200);
    m_reader.LoadTail();
    EXPECT_EQ(m_display.m_text, "new\n");
    // Removed by the rotation: the next tick, early as it is, takes the
    // newest member left.
    ASSERT_TRUE(std::filesystem::remove(m_dir.file("app-2.log")));
    // m_nNowMs has not moved since the load, so it is the loss of the file that causes this look,
    // not the period.
    Tick();
    EXPECT_FALSE(m_reader.IsFileMissing());
    EXPECT_EQ(m_reader.GetFollowedPath(), m_dir.file("app-1.log"));
    EXPECT_EQ(m_display.m_text, "old\n");
    // The last one gone too: the missing state, empty, waiting.
    ASSERT_TRUE(std::filesystem::remove(m_dir.file("app-1.log")));
    Tick();
    EXPECT_TRUE(m_reader.IsFileMissing());
    EXPECT_EQ(m_reader.GetFollowedPath(), "");
    EXPECT_EQ(m_display.m_text, "");
    // The clock is still where it was; in the missing state the next tick finds the new member
    // anyway.
    Write("app-3.log", "again\n", 300);
    Tick();
    EXPECT_EQ(m_display.m_text, "again\n");
}

} // namespace
