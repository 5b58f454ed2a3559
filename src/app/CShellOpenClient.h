#pragma once

#include <QString>
#include <QStringList>

// The second start's end of the shell's open requests.
class CShellOpenClient {
  public:
    // Hands the paths (made absolute against the current folder) to the
    // instance listening at strServerPath. True only when that instance
    // confirmed the request; false when none listens, the socket is stale,
    // or the paths cannot travel in one request.
    static bool Send(const QString& strServerPath, const QStringList& paths, int nTimeoutMs = 3000);
};
