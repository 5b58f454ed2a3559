#include "app/CShellOpenServer.h"

#include "app/COpenRequest.h"
#include "app/CSocketLocation.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace {

constexpr const char* kBufferProperty = "skarvoRequest";

} // namespace

CShellOpenServer::CShellOpenServer(QObject* parent) : QObject(parent), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CShellOpenServer::OnNewConnection);
}

CShellOpenServer::~CShellOpenServer() = default;

bool CShellOpenServer::Listen(const QString& strPath)
{
    if (strPath.isEmpty())
        return false;
    // Somebody answers there: a live instance, which keeps the socket. (The
    // server would otherwise rename its fresh socket over the old one.)
    QLocalSocket probe;
    probe.connectToServer(strPath);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return false;
    }
    // Nobody answers: a socket file left over from an instance that ended
    // without cleaning up.
    QLocalServer::removeServer(strPath);
    return m_pServer->listen(strPath);
}

bool CShellOpenServer::IsListening() const
{
    return m_pServer->isListening();
}

QString CShellOpenServer::ServerPath() const
{
    return m_pServer->fullServerName();
}

void CShellOpenServer::OnNewConnection()
{
    while (m_nClients < kMaxClients) {
        QLocalSocket* pSocket = m_pServer->nextPendingConnection();
        if (pSocket == nullptr)
            break;
        // Every path below ends in deleteLater, at the latest when the read
        // timer fires; then the next waiting client is taken.
        ++m_nClients;
        connect(pSocket, &QObject::destroyed, this, [this, pSocket] {
            // A held connection stopped counting when it was held.
            if (m_held.erase(pSocket) == 0)
                --m_nClients;
            QMetaObject::invokeMethod(this, &CShellOpenServer::OnNewConnection, Qt::QueuedConnection);
        });
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        if (!CSocketLocation::IsSameUserPeer(static_cast<int>(pSocket->socketDescriptor()))) {
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        // A client that stops sending halfway is cut off, never waited for.
        auto* pTimer = new QTimer(pSocket);
        pTimer->setSingleShot(true);
        connect(pTimer, &QTimer::timeout, pSocket, [pSocket] {
            pSocket->abort();
            pSocket->deleteLater();
        });
        pTimer->start(kReadTimeoutMs);
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { OnReadyRead(pSocket); });
        if (pSocket->bytesAvailable() > 0)
            OnReadyRead(pSocket);
    }
}

void CShellOpenServer::OnReadyRead(QLocalSocket* pSocket)
{
    QByteArray buffer = pSocket->property(kBufferProperty).toByteArray();
    // Never take in more than a request can hold, plus one byte to see it is
    // too long.
    const qint64 nRoom = static_cast<qint64>(COpenRequest::kMaxRequestSize) + 1 - buffer.size();
    if (nRoom > 0)
        buffer += pSocket->read(nRoom);
    const COpenRequest::Result result =
        COpenRequest::Parse(std::string_view(buffer.constData(), static_cast<std::size_t>(buffer.size())));
    switch (result.eStatus) {
    case COpenRequest::Status::Incomplete:
        pSocket->setProperty(kBufferProperty, buffer);
        return;
    case COpenRequest::Status::Invalid:
        pSocket->abort();
        pSocket->deleteLater();
        return;
    case COpenRequest::Status::Complete:
        break;
    }
    pSocket->setProperty(kBufferProperty, QVariant());
    pSocket->write("OK\n");
    pSocket->flush();
    QStringList paths;
    for (const std::string& path : result.paths)
        paths.append(QString::fromStdString(path));
    emit openRequested(paths);
    QObject* pKeeper = m_fnHold ? m_fnHold(paths) : nullptr;
    if (pKeeper != nullptr)
        Hold(pSocket, pKeeper);
    else
        pSocket->disconnectFromServer();
}

void CShellOpenServer::Hold(QLocalSocket* pSocket, QObject* pKeeper)
{
    // No longer cut off for stalling: the client waits, silent, on purpose.
    for (QTimer* pTimer : pSocket->findChildren<QTimer*>())
        pTimer->stop();
    // Served: the next waiting client may come in.
    m_held.insert(pSocket);
    --m_nClients;
    QMetaObject::invokeMethod(this, &CShellOpenServer::OnNewConnection, Qt::QueuedConnection);
    connect(pKeeper, &QObject::destroyed, pSocket, [pSocket] {
        pSocket->disconnectFromServer();
        pSocket->deleteLater();
    });
}
