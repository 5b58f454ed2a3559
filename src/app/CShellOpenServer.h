#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the shell's open requests: a local socket
// that only the same user can reach. Each connection may deliver one request
// (see COpenRequest); it is answered with "OK\n" and then opened. Anything
// else, or a client that stalls, is dropped.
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

  signals:
    void openRequested(const QStringList& paths);

  private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    QLocalServer* m_pServer;
    int m_nClients = 0;
};
