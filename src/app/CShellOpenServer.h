#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the shell's open requests: a local socket
// that only the same user can reach. Each connection may deliver one request
// (see COpenRequest); it is answered with "OK\n" and then opened, and closed
// unless the holder keeps it (see SetHolder). Anything else, or a client
// that stalls, is dropped.
class CShellOpenServer : public QObject {
    Q_OBJECT
  public:
    explicit CShellOpenServer(QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // Starts listening at strPath. A socket file that nobody answers on is
    // left over from an instance that ended without cleaning up: it is
    // replaced. False when another instance is listening or the path cannot
    // be used.
    bool Listen(const QString& strPath);
    bool IsListening() const;
    QString ServerPath() const;

    // How long a client may take to send its whole request.
    static constexpr int kReadTimeoutMs = 3000;
    // How many clients are served at once. Each holds a descriptor; the rest
    // wait in the listen queue, so a flood of clients that never finish
    // cannot use up the process's descriptors (and with them the reads of
    // the followed files, and this server's own accept).
    static constexpr int kMaxClients = 32;

    // Asked after each request was opened: an object whose life the
    // client's connection is to last, or null to close it at once. A second
    // start that spools its standard input waits on that connection and
    // stops reading once it closes: when the window of its input has gone.
    using Holder = std::function<QObject*(const QStringList& paths)>;
    void SetHolder(Holder fn) { m_fnHold = std::move(fn); }
    // Connections held open now.
    int HeldCount() const { return static_cast<int>(m_held.size()); }

  signals:
    void openRequested(const QStringList& paths);

  private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);
    // Keeps the connection until pKeeper goes; it no longer counts as a
    // client being served.
    void Hold(QLocalSocket* pSocket, QObject* pKeeper);

    QLocalServer* m_pServer;
    int m_nClients = 0;
    Holder m_fnHold;
    std::set<QObject*> m_held;
};
