#include "web_auth_socket.h"

#include "web_auth.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>

namespace quillory::app {

namespace {
constexpr int kConnectMs = 2000;
constexpr int kReplyMs = 3000;
} // namespace

QString webAuthSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/quillory-auth");
}

bool forwardToRunningInstance(const QStringList &args)
{
    const QString prefix = QLatin1String(kCallbackScheme) + QLatin1Char(':');
    QString callback;
    for (const QString &arg : args) {
        if (arg.startsWith(prefix, Qt::CaseInsensitive)) {
            callback = arg;
            break;
        }
    }
    if (callback.isEmpty())
        return false;

    // Runs before any application object exists, so only blocking calls.
    QLocalSocket socket;
    socket.connectToServer(webAuthSocketPath());
    if (!socket.waitForConnected(kConnectMs))
        return false;
    // A callback is never a reason for a second instance: from here on the
    // caller exits, whatever the running one makes of the URL.
    const QByteArray line = callback.toUtf8();
    if (line.size() <= kMaxCallbackBytes) {
        socket.write(line + '\n');
        // The reply only says whether the flow took it.
        if (socket.waitForBytesWritten(kConnectMs))
            socket.waitForReadyRead(kReplyMs);
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace quillory::app
