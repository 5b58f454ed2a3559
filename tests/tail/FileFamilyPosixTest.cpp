// The family's cases that need what only POSIX folders hold: symbolic
// links, FIFOs, and '*' in a folder's name.
#include "FamilyFolder.h"
#include "tail/CFileFamily.h"
#include "tail/CSystemFileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using EKind = SEntry::EKind;

// Each row gets a folder of its own, so entries made for one row cannot be found by the next.
TEST(FileFamilyPosix, LinksAndFifosInARealFolder)
{
    struct SRow {
        const char* szWhat;
        std::string strPattern;
        std::vector<SEntry> entries;
        std::string strNewest; // empty: nothing matches
    };
    // Times decide whether a row proves anything. The link to a file has 500 against 100, so it
    // wins only if it counts; the link to a folder and the FIFO have 900, so app-1.log at 100 wins
    // only if they are left out.
    const std::vector<SRow> rows = {
        {"a link to a file counts, by the time of the file",
         "app-*.log",
         {{"app-1.log", 100}, {"app-link.log", 500, EKind::LinkToFile}},
         "app-link.log"},
        {"links to folders and to nothing are no members",
         "app-*.log",
         {{"app-1.log", 100},
          {"app-dir.log", 900, EKind::LinkToFolder},
          {"app-gone.log", 0, EKind::DanglingLink}},
         "app-1.log"},
        {"a FIFO is no member",
         "app-*.log",
         {{"app-1.log", 100}, {"app-pipe.log", 900, EKind::Fifo}},
         "app-1.log"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.szWhat);
        TempDir dir;
        for (const SEntry& e : row.entries)
            Make(dir, e);
        CSystemFileAccess access;
        const CFileFamily family(dir.file(row.strPattern));
        EXPECT_EQ(family.FindNewest(access), row.strNewest.empty() ? "" : dir.file(row.strNewest));
    }
}

TEST_F(FamilyReaderTest, AWildcardInAFolderIsPartOfAPlainName)
{
    // The star is a literal character here: a folder of exactly this name is created, and the path
    // given to the reader must lead into it, not be matched against other names.
    const std::string folder = m_dir.file("a*");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    TempDir::write(folder + "/app.log", "literal\n");
    m_reader.SetPath(folder + "/app.log");
    EXPECT_FALSE(m_reader.IsFamily());
    m_reader.LoadTail();
    EXPECT_EQ(m_reader.GetFollowedPath(), folder + "/app.log");
    EXPECT_EQ(m_display.m_text, "literal\n");
    // A plain path is opened directly, so the folder must not have been listed even once.
    EXPECT_EQ(m_file.m_nListings, 0);
}

} // namespace
