#include "web_auth.h"

#include "web_auth_socket.h"

#include <QDesktopServices>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebAuth, "quillory.webauth")

namespace quillory::app {

namespace {
constexpr auto kCanceled = "CANCELED";
// A second instance sends its line at once; a peer that stalls is dropped.
constexpr int kPeerTimeoutMs = 5000;

WebAuth *&current()
{
    static WebAuth *auth = nullptr;
    return auth;
}

// Only this user's own processes may hand in a callback.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}
} // namespace

bool WebAuthError::canceled() const
{
    return QString::fromUtf8(what()).contains(QLatin1String(kCanceled));
}

WebAuth &WebAuth::instance()
{
    if (!current())
        current() = new BrowserWebAuth; // lives as long as the process
    return *current();
}

void WebAuth::setInstance(WebAuth *auth)
{
    current() = auth;
}

void WebAuth::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

BrowserWebAuth::BrowserWebAuth(Opener opener, QObject *parent)
    : WebAuth(parent)
    , m_opener(opener ? std::move(opener) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); }))
{
}

BrowserWebAuth::~BrowserWebAuth()
{
    cancel();
}

QCoro::Task<QUrl> BrowserWebAuth::authenticate(QUrl page, QString callbackHost)
{
    cancel();
    const quint64 flow = ++m_flow;
    m_host = callbackHost.toLower();

    const QString path = webAuthSocketPath();
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed run would block listen().
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        qCWarning(lcWebAuth) << "cannot listen for the browser callback:" << server->errorString();
        throw WebAuthError("callback_socket_unavailable");
    }
    connect(server.get(), &QLocalServer::newConnection, this, &BrowserWebAuth::onConnection);
    m_server = std::move(server);
    setWaiting(true);

    if (!m_opener(page)) {
        stopListening();
        setWaiting(false);
        qCWarning(lcWebAuth) << "no browser could be opened";
        throw WebAuthError("browser_unavailable");
    }

    QPointer<BrowserWebAuth> self(this);
    while (!m_outcomes.contains(flow)) {
        co_await qCoro(this, &BrowserWebAuth::flowEnded);
        if (!self)
            throw WebAuthError(kCanceled);
    }
    const Outcome outcome = m_outcomes.take(flow);
    if (!outcome.url)
        throw WebAuthError(outcome.error.toStdString());
    co_return *outcome.url;
}

void BrowserWebAuth::cancel()
{
    if (waiting())
        finish(Outcome{std::nullopt, QString::fromLatin1(kCanceled)});
}

void BrowserWebAuth::onConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            qCWarning(lcWebAuth) << "callback from another user refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onLine(socket); });
        QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            onLine(socket);
    }
}

void BrowserWebAuth::onLine(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxCallbackBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxCallbackBytes + 1).trimmed();
    const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
    // Anything but the callback this flow waits for is dropped, so that no
    // other page can push a session of its own choosing into the client.
    const bool accepted = waiting() && url.isValid()
        && url.scheme().compare(QLatin1String(kCallbackScheme), Qt::CaseInsensitive) == 0 && url.host() == m_host;
    socket->write(accepted ? "ok\n" : "ignored\n");
    socket->flush();
    socket->disconnectFromServer();
    if (!accepted) {
        qCInfo(lcWebAuth) << "callback ignored";
        return;
    }
    finish(Outcome{url, {}});
}

void BrowserWebAuth::finish(Outcome outcome)
{
    if (!waiting())
        return;
    m_outcomes.insert(m_flow, std::move(outcome));
    stopListening();
    setWaiting(false);
    emit flowEnded(m_flow);
}

void BrowserWebAuth::stopListening()
{
    if (!m_server)
        return;
    m_server->close();
    // May run inside one of the server's own signals.
    m_server.release()->deleteLater();
}

} // namespace quillory::app
