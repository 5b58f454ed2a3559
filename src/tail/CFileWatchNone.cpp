#include "tail/CFileWatch.h"

// No notifications on this platform yet: every view polls on its timer.

CFileWatch::~CFileWatch() = default;

bool CFileWatch::Watch(const std::string& path, bool bFamily)
{
    (void)path;
    (void)bFamily;
    return false;
}

void CFileWatch::Unwatch() {}

unsigned CFileWatch::TakeChanges()
{
    return kNone;
}

void CFileWatch::WatchFile() {}
