#include "app/CShellOpenClient.h"

#include "app/COpenRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

bool CShellOpenClient::Send(const QString& strServerPath, const QStringList& paths, int nTimeoutMs)
{
    if (strServerPath.isEmpty() || paths.isEmpty())
        return false;
    std::vector<std::string> absolute;
    for (const QString& path : paths)
        absolute.push_back(QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString());
    const std::string request = COpenRequest::Encode(absolute);
    if (request.empty())
        return false;

    QLocalSocket socket;
    socket.connectToServer(strServerPath);
    if (!socket.waitForConnected(nTimeoutMs))
        return false;
    socket.write(request.data(), static_cast<qint64>(request.size()));
    if (!socket.waitForBytesWritten(nTimeoutMs))
        return false;
    // The instance confirms once it has taken the request; without that the
    // files are opened here instead.
    QByteArray answer;
    while (answer.size() < 3 && socket.waitForReadyRead(nTimeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith("OK\n");
}
