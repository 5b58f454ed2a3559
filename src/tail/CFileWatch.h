#pragma once

#include "tail/IFileWatch.h"

#include <string>

// The platform's file-change notifications behind IFileWatch: inotify on
// Linux (CFileWatchLinux.cpp); elsewhere (CFileWatchNone.cpp) none yet, and
// every Watch says so, so that the view polls on its timer.
class CFileWatch : public IFileWatch {
  public:
    CFileWatch() = default;
    ~CFileWatch() override;
    CFileWatch(const CFileWatch&) = delete;
    CFileWatch& operator=(const CFileWatch&) = delete;

    bool Watch(const std::string& path, bool bFamily) override;
    void Unwatch() override;
    bool IsWatching() const override { return m_wdFolder >= 0; }
    int Handle() const override { return m_fd; }
    unsigned TakeChanges() override;

  private:
    // (Re)adds the watch of the file itself under its name; a missing file
    // is watched through its folder until it comes.
    void WatchFile();

    int m_fd = -1;
    int m_wdFile = -1;
    int m_wdFolder = -1;
    bool m_bFamily = false;
    std::string m_strPath;
    std::string m_strName;
};
