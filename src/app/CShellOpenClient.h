#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLocalSocket;

// The second start's end of the shell's open requests.
class CShellOpenClient {
  public:
    // Hands the paths (made absolute against the current folder) to the
    // instance listening at strServerPath. True only when that instance
    // confirmed the request; false when none listens, the socket is stale,
    // or the paths cannot travel in one request.
    //
    // With pHeld, a confirmed connection is kept open and handed over: the
    // instance holds it while the window of a standard input's spool among
    // the paths is open, and closes it when that window closes (or the
    // instance ends), so its descriptor becomes readable then.
    static bool Send(const QString& strServerPath, const QStringList& paths, int nTimeoutMs = 3000,
                     std::unique_ptr<QLocalSocket>* pHeld = nullptr);
};
