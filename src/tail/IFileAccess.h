#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The file operations the tail reader needs, one open file at a time. The
// reader never writes: an implementation opens read-only and shares the file
// with the program that writes it.
class IFileAccess {
  public:
    // What one status query of an open file tells. Device, inode and the
    // inode's generation (0 where the file system keeps none) together name
    // the file itself, so a file renamed away or deleted and recreated under
    // the same path is told apart from the one read before.
    struct SInfo {
        int64_t size = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t generation = 0;
        // Last modification, in nanoseconds since the epoch. A file rewritten
        // in place keeps its identity; a new time is what says it changed.
        int64_t mtimeNs = 0;
        // Last change of the inode: contents, size, permissions, links or
        // name. 0 where it is not known.
        int64_t ctimeNs = 0;
        // When this status was taken (wall clock, nanoseconds); 0 where it
        // is not known.
        int64_t observedNs = 0;

        bool SameFile(const SInfo& other) const
        {
            return device == other.device && inode == other.inode && generation == other.generation;
        }
    };

    virtual ~IFileAccess() = default;

    // Opens an existing regular file for reading and fills info from the
    // same handle. Fails, holding nothing open, when the path is missing,
    // unreadable or not a regular file. Never blocks.
    virtual bool Open(const std::string& path, SInfo& info) = 0;
    // Current size of the open file.
    virtual bool GetSize(int64_t& size) = 0;
    // Moves to an absolute offset.
    virtual bool Seek(int64_t offset) = 0;
    // Reads up to count bytes; got is the number read (0 at end of file).
    virtual bool Read(char* buffer, size_t count, size_t& got) = 0;
    // Closes the file if one is open.
    virtual void Close() = 0;
    // True when the file at path is for certain the file last opened, with
    // the status last (as Open gave it), and unchanged since: told by one
    // status query of the path, nothing opened. False when that cannot be
    // told without opening it, which is the answer where the status holds no
    // change time.
    virtual bool IsUnchanged(const std::string& path, const SInfo& last)
    {
        (void)path;
        (void)last;
        return false;
    }

    // The names in a folder, "." and ".." left out; false when it cannot be
    // read. Opens nothing that stays open.
    virtual bool ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    // Status of what a path names now, through symbolic links: true only for
    // a regular file, with its status in info. Leaves the open file alone.
    virtual bool StatRegular(const std::string& path, SInfo& info) = 0;
};
