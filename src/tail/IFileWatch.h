#pragma once

#include <string>

// Tells when a followed file, or the folder it lives in, may have changed,
// so that a view polls then instead of on a timer. The answer is only ever
// "look now": the reader's own checks (identity, fingerprint, size) decide
// what changed.
class IFileWatch {
  public:
    // What a batch of notifications concerned.
    enum EChange : unsigned {
        kNone = 0,
        // The watched file's bytes or status.
        kFile = 1,
        // The folder: the file's name created, renamed, moved in or out, or
        // deleted; for a family, any name (a new member may have come).
        kFolder = 2,
    };

    virtual ~IFileWatch() = default;

    // Watches path (a file, or a family's pattern: then its folder only)
    // and the folder it lives in, instead of whatever was watched before.
    // False when notifications cannot serve it: none on this platform, a
    // network file system (where changes made on other machines are never
    // told), the folder missing, or the system's limit on watches reached.
    // The caller then polls on its timer.
    virtual bool Watch(const std::string& path, bool bFamily) = 0;
    // Stops watching.
    virtual void Unwatch() = 0;
    // False once watching stopped, or its folder went away with it (the
    // folder deleted or renamed): then only a timer sees what comes.
    virtual bool IsWatching() const = 0;
    // A descriptor that becomes readable when notifications wait, or -1.
    virtual int Handle() const = 0;
    // Takes the waiting notifications (never blocks) and says what they
    // concerned. A notification queue that overflowed counts as every kind.
    // Keeps watching the file under its name when it was replaced.
    virtual unsigned TakeChanges() = 0;
};
