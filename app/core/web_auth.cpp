#include "web_auth.h"

#include "app_log.h"
#include "web_auth_socket.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <QLoggingCategory>
#include <utility>

#include <qcoro/qcorosignal.h>

#include <sys/socket.h>
#include <unistd.h>

namespace quillory::app {

namespace {
constexpr auto kCanceled = "CANCELED";
// A second instance sends its line at once; a peer that stalls is dropped.
constexpr int kPeerTimeoutMs = 5000;
// How often a listening server is checked for having failed.
constexpr int kWatchMs = 1000;
constexpr auto kSocketUnavailable = "callback_socket_unavailable";

// Only this user's own processes may hand in a callback.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Another running instance answers on the socket.
bool servedElsewhere(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool served = probe.waitForConnected(500);
    probe.abort();
    return served;
}
} // namespace

bool WebAuthError::canceled() const
{
    return QString::fromUtf8(what()).contains(QLatin1String(kCanceled));
}

void WebAuth::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

BrowserWebAuth::BrowserWebAuth(Opener opener, Clock &clock, QObject *parent)
    : WebAuth(parent)
    , m_opener(opener ? std::move(opener) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); }))
    , m_clock(clock)
{
}

BrowserWebAuth::~BrowserWebAuth()
{
    cancel();
    stopListening();
}

void BrowserWebAuth::listen()
{
    if (!m_server)
        startListening(false);
}

bool BrowserWebAuth::startListening(bool takeOver)
{
    const QString path = webAuthSocketPath();
    if (!takeOver && servedElsewhere(path))
        return false;
    // The old server removes its socket file when it closes: first.
    stopListening();
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed run would block listen().
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        qCWarning(lcWebAuth) << "cannot listen for the browser callback:" << server->errorString();
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &BrowserWebAuth::onConnection);
    m_server = std::move(server);
    m_clock.cancel(m_watch);
    m_watch = m_clock.periodic(kWatchMs, this, [this] { checkServer(); });
    return true;
}

void BrowserWebAuth::checkServer()
{
    // A failed accept() (no file handle left) closes the server's socket and
    // removes its file without any signal; an error text or the missing
    // file shows it.
    if (!m_server || (m_server->errorString().isEmpty() && QFileInfo::exists(m_server->fullServerName())))
        return;
    qCWarning(lcWebAuth) << "the callback server stopped:" << m_server->errorString();
    if (!startListening(true)) {
        stopListening();
        finish(Outcome{std::nullopt, QString::fromLatin1(kSocketUnavailable)});
    }
}

QCoro::Task<QUrl> BrowserWebAuth::authenticate(QUrl page, QString callbackHost)
{
    cancel();
    const quint64 flow = ++m_flow;
    m_host = callbackHost.toLower();

    // This flow's callback must come here, even from a socket that another
    // instance served until now.
    if (!startListening(true))
        throw WebAuthError(kSocketUnavailable);
    setWaiting(true);

    if (!m_opener(page)) {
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
        m_clock.singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            onLine(socket);
    }
}

void BrowserWebAuth::onLine(QLocalSocket *socket)
{
    if (!socket->canReadLine() && socket->bytesAvailable() <= kMaxCallbackBytes)
        return;
    // A line over the limit is refused whole, never cut to size.
    const QByteArray raw = socket->readLine(kMaxCallbackBytes + 2);
    socket->readAll(); // nothing after the line counts
    const bool whole = raw.endsWith('\n') && raw.size() <= kMaxCallbackBytes + 1;
    const QByteArray line = raw.trimmed();
    const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
    // Anything but the callback this flow waits for is dropped, so that no
    // other page can push a session of its own choosing into the client.
    const bool accepted = whole && waiting() && url.isValid()
        && url.scheme().compare(QLatin1String(kCallbackScheme), Qt::CaseInsensitive) == 0
        && (m_host.isEmpty() || url.host() == m_host);
    socket->disconnect(this); // one line per connection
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
    setWaiting(false);
    emit flowEnded(m_flow);
}

void BrowserWebAuth::stopListening()
{
    m_clock.cancel(std::exchange(m_watch, 0));
    if (!m_server)
        return;
    m_server->close();
    // May run inside one of the server's own signals.
    m_server.release()->deleteLater();
}

} // namespace quillory::app
