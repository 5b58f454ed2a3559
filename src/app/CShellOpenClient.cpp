#include "app/CShellOpenClient.h"

#include "app/COpenRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

bool CShellOpenClient::Send(const QString& strServerPath, const QStringList& paths, int nTimeoutMs,
                            std::unique_ptr<QLocalSocket>* pHeld)
{
    if (strServerPath.isEmpty() || paths.isEmpty())
        return false;
    std::vector<std::string> absolute;
    for (const QString& path : paths)
        absolute.push_back(QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString());
    const std::string request = COpenRequest::Encode(absolute);
    if (request.empty())
        return false;

    auto pSocket = std::make_unique<QLocalSocket>();
    QLocalSocket& socket = *pSocket;
    socket.connectToServer(strServerPath);
    if (!socket.waitForConnected(nTimeoutMs))
        return false;
    socket.write(request.data(), static_cast<qint64>(request.size()));
    if (!socket.waitForBytesWritten(nTimeoutMs))
        return false;
    // The instance confirms once it has taken the request; without that the
    // files are opened here instead. Only the answer is read: whatever comes
    // after it (the end of a held connection) is left for the holder.
    QByteArray answer;
    while (answer.size() < 3 && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(nTimeoutMs)))
        answer += socket.read(3 - answer.size());
    if (answer != "OK\n")
        return false;
    if (pHeld != nullptr)
        *pHeld = std::move(pSocket);
    return true;
}
