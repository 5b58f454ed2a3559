#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Standard input followed as a file: "command | skarvo -" copies its input
// into a spool file in the user's cache folder, and a window follows that
// file like any other.
//
// The spool folder is $XDG_CACHE_HOME/skarvo/spool (or ~/.cache/skarvo/spool),
// made 0700 and used only while nobody else can enter it. A spool is named
//
//   stdin-YYYYMMDD-HHMMSS-<pid>-<6 letters or digits>.spool
//
// after the local time its command started, is made with O_EXCL and mode 0600,
// and its writer holds an exclusive flock on it for as long as it writes. So
// "the writer is gone" is a lock that can be had without waiting, and a window
// that saw its writer go holds a shared lock on it until it closes.
//
// Removal is careful: only a regular file of this user's, directly inside the
// spool folder, with the spool's naming form, that can be locked exclusively
// now (no writer, no window) is ever removed, whatever path was asked for.
class CStdinSpool {
  public:
    static constexpr std::string_view kPrefix = "stdin-";
    static constexpr std::string_view kSuffix = ".spool";

    // The spool folder's path, from the environment; empty when neither
    // $XDG_CACHE_HOME nor $HOME is an absolute path.
    static std::string FolderPath();
    // Makes the folder (its missing parents 0700 as well) and checks it is
    // private to this user; false when it cannot be had safely.
    static bool EnsureFolder(const std::string& dir);

    // The name of a spool started at local time tm by process pid.
    static std::string MakeName(const std::tm& tm, long pid, std::string_view tag);
    // Six random letters or digits, the part of a name no one can guess.
    static std::string RandomTag();
    static bool IsSpoolName(std::string_view name);
    // "14:05:31", the start time a spool name holds; empty for other names.
    static std::string StartTimeOf(std::string_view name);
    // Whether path names a spool directly inside dir (by its text: no
    // lookup, no links followed).
    static bool IsSpoolPath(std::string_view path, std::string_view dir);

    struct SCreated {
        int fd = -1; // open for writing, holding the exclusive lock
        std::string path;
        std::string error; // why not, when fd is -1
    };
    // A new, empty spool in dir named after now, locked for its writer.
    static SCreated Create(const std::string& dir, std::time_t now);

    // Whether the writer of the spool open at fd has let it go. On true the
    // descriptor holds a shared lock, which keeps the spool from being taken
    // for a leftover while a window shows it.
    static bool TakeIfWriterGone(int fd);

    // Removes the spool at path when that is safe (see above); false when it
    // was not removed.
    static bool RemoveIfDone(const std::string& path, const std::string& dir);
    // Removes every spool in dir that nobody writes or shows any more: what a
    // crash left behind. Other files are never touched. Returns how many.
    static int RemoveLeftovers(const std::string& dir);

    // Copies inFd to outFd in chunks of at most nChunk bytes until inFd
    // ends, a write fails, or stopFd (when not -1) becomes readable. Only
    // one chunk is ever held in memory.
    enum class ECopyEnd { InputEnded, WriteFailed, ReadFailed, Stopped };
    static ECopyEnd Copy(int inFd, int outFd, int stopFd, std::size_t nChunk = kChunk);
    static constexpr std::size_t kChunk = 64 * 1024;
};
