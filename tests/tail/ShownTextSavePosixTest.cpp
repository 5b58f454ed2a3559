// The save command's cases that need POSIX: symbolic links, folder
// permissions, a child process with other limits or another user.
#include "TempDir.h"

#include "tail/CCp949Decoder.h"
#include "tail/CShownTextSave.h"
#include "tail/CUtf8Decoder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using EResult = CShownTextSave::EResult;

// The names in a folder, to see that nothing was left behind.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process and returns its exit code; 0 is a pass.
// bUnprivileged drops the powers of the super-user first (the tests may run
// as root, whom folder permissions do not stop).
int RunInChild(const std::function<int()>& body, bool bUnprivileged)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (bUnprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

const std::string kKorean = "2026-12-17 05:46:08 오류: 접속이 끊어졌습니다 (서버 3)\n정보 다시 연결함\n";

} // namespace

TEST(ShownTextSave, TheFollowedFileAndEveryPathToItAreRefused)
{
    TempDir dir;
    const std::string followed = dir.file("app.log");
    TempDir::write(followed, "followed bytes\n");
    fs::create_directory(dir.file("sub"));
    fs::create_symlink(followed, dir.file("link.log"));
    fs::create_hard_link(followed, dir.file("hard.log"));
    fs::create_directory_symlink(dir.path(), dir.file("sub/up"));

    const std::string paths[] = {
        followed,
        dir.file("link.log"),
        dir.file("hard.log"),
        dir.file("sub/../app.log"),
        dir.file("sub/up/app.log"),
        dir.file("./app.log"),
    };
    for (const std::string& path : paths) {
        const auto outcome = CShownTextSave::Save(path, "overwritten\n", {dir.file("other.log"), followed});
        EXPECT_EQ(outcome.eResult, EResult::RefusedFollowed) << path;
        EXPECT_EQ(outcome.strFollowed, followed) << path;
    }
    EXPECT_EQ(TempDir::read(followed), "followed bytes\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.log")));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"app.log", "hard.log", "link.log", "sub"}));
}

TEST(ShownTextSave, AMissingFollowedFileIsRefusedByItsPlace)
{
    // The followed file is gone for now; it will be back, and saving there
    // would make the program write what it follows.
    TempDir dir;
    const std::string followed = dir.file("app.log");
    fs::create_symlink(followed, dir.file("dangling.log"));
    EXPECT_EQ(CShownTextSave::Save(followed, "x", {followed}).eResult, EResult::RefusedFollowed);
    EXPECT_EQ(CShownTextSave::Save(dir.file("dangling.log"), "x", {followed}).eResult,
              EResult::RefusedFollowed);
    EXPECT_FALSE(fs::exists(followed));
}

TEST(ShownTextSave, NamesAFollowedPatternWouldTakeInAreRefused)
{
    // A window on logs/app-*.log would follow a file saved as
    // logs/app-new.log next: that name is refused like the followed file.
    TempDir dir;
    const std::string folder = dir.file("logs");
    fs::create_directory(folder);
    fs::create_directory_symlink(folder, dir.file("linked"));
    const std::string pattern = folder + "/app-*.log";
    TempDir::write(dir.file("elsewhere.log"), "x");
    fs::create_symlink(folder + "/app-target.log", dir.file("into-family.log"));
    struct SRow {
        std::string strPath;
        bool bRefused;
    };
    const SRow rows[] = {
        {folder + "/app-new.log", true},     {dir.file("linked/app-new.log"), true},
        {dir.file("into-family.log"), true}, {folder + "/../logs/app-2.log", true},
        {folder + "/other.log", false},      {folder + "/.app-hidden.log", false},
        {dir.file("app-new.log"), false},    {dir.file("elsewhere.log"), false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.strPath);
        EXPECT_EQ(CShownTextSave::ResolvesTo(row.strPath, pattern), row.bRefused);
        const CShownTextSave::SOutcome outcome = CShownTextSave::Save(row.strPath, "saved", {pattern});
        EXPECT_EQ(outcome.eResult, row.bRefused ? EResult::RefusedFollowed : EResult::Saved);
        if (row.bRefused) {
            EXPECT_EQ(outcome.strFollowed, pattern);
        }
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{".app-hidden.log", "other.log"}));
}

TEST(ShownTextSave, AReadOnlyFolderReportsTheErrorAndLeavesNothing)
{
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    // Root's folders let the unprivileged child look in, not write.
    ::chmod(dir.path().c_str(), 0755);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    ::chmod(folder.c_str(), 0555);
    const int code = RunInChild(
        [&] {
            const auto outcome = CShownTextSave::Save(folder + "/saved.log", "text\n", {});
            if (outcome.eResult != EResult::Failed)
                return 1;
            if (outcome.nErrno != EACCES)
                return 2;
            return Names(folder).empty() ? 0 : 3;
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Names(folder).empty());
}

TEST(ShownTextSave, AWriteCutShortLeavesNeitherAPartialFileNorAChangedOldOne)
{
    // The file-size limit stops the write half-way, for root as for anyone.
    TempDir dir;
    const std::string path = dir.file("saved.log");
    TempDir::write(path, "the old text\n");
    const int code = RunInChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const auto outcome = CShownTextSave::Save(path, std::string(100000, 'z'), {});
            if (outcome.eResult != EResult::Failed)
                return 1;
            return outcome.nErrno == EFBIG ? 0 : 2;
        },
        false);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TempDir::read(path), "the old text\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"saved.log"});
}
