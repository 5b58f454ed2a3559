/*
 * Checks that settings and the recent file list come back from an ini file as they were written.
 * Each test works on a file in its own temporary directory. Where persistence matters, the writing
 * store is destroyed in an inner block before a second store opens the same path, so the values
 * read must come from the file.
 */
#include "TempDir.h"

#include "framework/CProfileStore.h"
#include "framework/CRecentFileList.h"

#include <gtest/gtest.h>

TEST(ProfileStore, ValuesSurviveAReopen)
{
    TempDir dir;
    const QString ini = QString::fromStdString(dir.file("Skarvo.conf"));
    {
        CProfileStore store(ini);
        EXPECT_TRUE(store.WriteProfileInt("SETUP", "INTERVAL", 1005));
        EXPECT_TRUE(store.WriteProfileString("SETUP", "FONTNAME", QStringLiteral("굴림체")));
        EXPECT_TRUE(
            store.WriteProfileString(QStringLiteral("상태바"), "Filter content", QStringLiteral("오류 ERR")));
        store.WriteProfileInt(QStringLiteral("윈도우"), "LEFT", -8);
    }
    CProfileStore store(ini);
    EXPECT_EQ(store.GetProfileInt("SETUP", "INTERVAL", 1500), 1005);
    EXPECT_EQ(store.GetProfileString("SETUP", "FONTNAME"), QStringLiteral("굴림체"));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("상태바"), "Filter content"), QStringLiteral("오류 ERR"));
    // The default differs from the stored -8, so a lost value or a lost sign cannot pass
    // unnoticed.
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("윈도우"), "LEFT", -1), -8);
}

TEST(ProfileStore, MissingOrGarbageIntegersGiveTheDefault)
{
    TempDir dir;
    const std::string path = dir.file("garbage.conf");
    // Written as raw text, since WriteProfileInt could not produce these malformed entries.
    TempDir::write(path, "[SETUP]\nINTERVAL=abc\nBUFFERSIZE=\nFONTSIZE= 12 \nHUGE=99999999999999\n");
    CProfileStore store(QString::fromStdString(path));
    struct Row {
        const char* entry;
        int def;
        int expected;
    };
    const Row rows[] = {
        {"INTERVAL", 1500, 1500},     // text where a number belongs
        {"BUFFERSIZE", 50000, 50000}, // empty
        {"FONTSIZE", 9, 12},          // blanks around a number are fine
        {"HUGE", 7, 7},               // does not fit an int
        {"ABSENT", 3, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(store.GetProfileInt("SETUP", r.entry, r.def), r.expected) << r.entry;
}

TEST(RecentFileList, KeepsTheNewestEightWithoutDuplicates)
{
    TempDir dir;
    const QString ini = QString::fromStdString(dir.file("mru.conf"));
    CRecentFileList list("Recent File List", "File%d", 8);
    // Ten paths go into eight places, so 1 and 2 drop out and the list runs from 10 down to 3.
    for (int i = 1; i <= 10; ++i)
        list.Add(QStringLiteral("/logs/%1.log").arg(i));
    // Already in the list, so it moves to the front instead of pushing out 3. The order is now 5,
    // 10, 9, 8, 7, 6, 4, 3.
    list.Add(QStringLiteral("/logs/5.log"));
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list[0], "/logs/5.log");
    EXPECT_EQ(list[1], "/logs/10.log");
    EXPECT_EQ(list[6], "/logs/4.log");
    EXPECT_EQ(list[7], "/logs/3.log");
    {
        CProfileStore store(ini);
        list.WriteList(store);
    }
    CProfileStore store(ini);
    // Entry names count from one, so list[0] is stored as File1 and list[7] as File8.
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "/logs/5.log");
    EXPECT_EQ(store.GetProfileString("Recent File List", "File8"), "/logs/3.log");
    CRecentFileList again("Recent File List", "File%d", 8);
    again.ReadList(store);
    EXPECT_EQ(again.Paths(), list.Paths());
}
