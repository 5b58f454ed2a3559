/*
 * Exercises saving shown text to disk: text decoded from a file's bytes is encoded back, handed to
 * Save, and the written file is read again and compared byte for byte. The last argument of Save
 * lists the followed paths, which must be refused rather than overwritten. Each test that writes
 * works in its own TempDir, and some list that folder afterwards, so a stray extra file fails them
 * as well as wrong contents.
 */
#include "TempDir.h"

#include "tail/CCp949Decoder.h"
#include "tail/CShownTextSave.h"
#include "tail/CUtf8Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using EResult = CShownTextSave::EResult;

// The names in a folder, to see that nothing was left behind.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted before being compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kKorean = "2026-12-17 05:46:08 오류: 접속이 끊어졌습니다 (서버 3)\n정보 다시 연결함\n";

} // namespace

TEST(ShownTextSave, Cp949RoundTrip)
{
    TempDir dir;
    // The followed file's bytes, as the display got them, saved again.
    const std::string fileBytes = CCp949Decoder().Encode(kKorean);
    // Guards the test itself: if encoding left the UTF-8 text unchanged, the round trip below
    // would pass without converting anything.
    ASSERT_NE(fileBytes, kKorean);
    const std::string shown = CCp949Decoder().DecodeAll(fileBytes);
    const std::string path = dir.file("saved.log");
    const auto outcome =
        CShownTextSave::Save(path, CShownTextSave::Encode(shown, ESourceEncoding::Cp949), {});
    ASSERT_EQ(outcome.eResult, EResult::Saved) << outcome.nErrno;
    EXPECT_EQ(TempDir::read(path), fileBytes);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"saved.log"});
}

TEST(ShownTextSave, Utf8RoundTrip)
{
    TempDir dir;
    const std::string shown = CUtf8Decoder().DecodeAll(kKorean);
    const std::string path = dir.file("saved.log");
    const auto outcome = CShownTextSave::Save(path, CShownTextSave::Encode(shown, ESourceEncoding::Utf8), {});
    ASSERT_EQ(outcome.eResult, EResult::Saved) << outcome.nErrno;
    EXPECT_EQ(TempDir::read(path), kKorean);
}

TEST(ShownTextSave, CharactersCodePage949LacksBecomeQuestionMarks)
{
    // A smiling face, which code page 949 has no bytes for.
    EXPECT_EQ(CShownTextSave::Encode("a\xF0\x9F\x98\x80z", ESourceEncoding::Cp949), "a?z");
    EXPECT_EQ(CShownTextSave::Encode("a\xF0\x9F\x98\x80z", ESourceEncoding::Utf8), "a\xF0\x9F\x98\x80z");
}

TEST(ShownTextSave, AnExistingFileIsReplacedWhole)
{
    TempDir dir;
    const std::string path = dir.file("saved.log");
    // The old content is far longer than the new: writing 4 bytes over 10000 without cutting the
    // file would leave 9996 old ones behind.
    TempDir::write(path, std::string(10000, 'o'));
    ASSERT_EQ(CShownTextSave::Save(path, "new\n", {}).eResult, EResult::Saved);
    EXPECT_EQ(TempDir::read(path), "new\n");
}

TEST(ShownTextSave, OtherFilesBesideTheFollowedOneAreWritten)
{
    TempDir dir;
    const std::string followed = dir.file("app.log");
    TempDir::write(followed, "followed\n");
    TempDir::write(dir.file("copy.log"), "followed\n"); // same bytes, another file
    EXPECT_EQ(CShownTextSave::Save(dir.file("copy.log"), "a", {followed}).eResult, EResult::Saved);
    // The name only begins with the followed one, so a prefix match must not refuse it.
    EXPECT_EQ(CShownTextSave::Save(dir.file("app.log.saved"), "b", {followed}).eResult, EResult::Saved);
    EXPECT_EQ(TempDir::read(followed), "followed\n");
    EXPECT_EQ(TempDir::read(dir.file("copy.log")), "a");
}

TEST(ShownTextSave, TheFollowedFileIsRefusedByItsNameAndByAHardLink)
{
    // The same file under another name is told by its identity (device and
    // inode, or volume and file index), another spelling by its place.
    TempDir dir;
    const std::string followed = dir.file("app.log");
    TempDir::write(followed, "followed bytes\n");
    // The folder must exist for "sub/../app.log" to resolve on POSIX systems, which look up each
    // part of a path.
    fs::create_directory(dir.file("sub"));
    fs::create_hard_link(followed, dir.file("hard.log"));
    for (const std::string& path : {followed, dir.file("sub/../app.log"), dir.file("hard.log")}) {
        // The followed file stands second in the list, so a check that stops at the first entry
        // fails here. The outcome names the entry as it was passed in, even when the save went to
        // hard.log.
        const auto outcome = CShownTextSave::Save(path, "overwritten\n", {dir.file("other.log"), followed});
        EXPECT_EQ(outcome.eResult, EResult::RefusedFollowed) << path;
        EXPECT_EQ(outcome.strFollowed, followed) << path;
    }
    EXPECT_EQ(TempDir::read(followed), "followed bytes\n");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"app.log", "hard.log", "sub"}));
}
