#pragma once

#include "clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QLocalServer;
class QLocalSocket;

namespace quillory::app {

// The client's own URL scheme: the service's sign-in pages redirect to it.
inline constexpr auto kCallbackScheme = "lumevro";

// A browser flow that did not end in a callback. The text of a flow the
// user cancelled contains "CANCELED".
class WebAuthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    bool canceled() const;
};

// The platform's web-authentication session: opens a page of the service
// and completes with the callback URL the browser is sent to at the end.
// One flow at a time; starting another cancels the one still waiting.
class WebAuth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The services hold the one in use")
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)

public:
    using QObject::QObject;

    // Opens `page` and returns the first callback "lumevro://<callbackHost>..."
    // that arrives while this flow waits; an empty `callbackHost` takes any
    // host (flows whose return address the service chooses). Throws WebAuthError.
    virtual QCoro::Task<QUrl> authenticate(QUrl page, QString callbackHost) = 0;
    // Ends the waiting flow with a "CANCELED" error; nothing when none waits.
    Q_INVOKABLE virtual void cancel() = 0;
    // Takes callbacks from now on, also while no flow waits (they are then
    // ignored), so that a callback never starts a second instance.
    virtual void listen() {}

    bool waiting() const { return m_waiting; }

signals:
    void waitingChanged();

protected:
    void setWaiting(bool waiting);

private:
    bool m_waiting = false;
};

// Linux: the system browser plus the `lumevro:` scheme handler. The desktop
// starts a second `quillory` with the callback URL, which hands it over a
// per-user local socket (see forwardToRunningInstance). The socket listens
// from listen() on and while a flow waits, accepts connections of this user
// alone, and the first matching callback of a waiting flow ends it.
class BrowserWebAuth : public WebAuth {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QUrl &)>;
    // `opener` shows a page in the browser (default: QDesktopServices);
    // `clock` runs the server watch and the peer time-out.
    BrowserWebAuth(Opener opener, Clock &clock, QObject *parent = nullptr);
    ~BrowserWebAuth() override;

    QCoro::Task<QUrl> authenticate(QUrl page, QString callbackHost) override;
    void cancel() override;
    void listen() override;

signals:
    // Internal: the flow with this number has its outcome.
    void flowEnded(quint64 flow);

private:
    struct Outcome {
        std::optional<QUrl> url;
        QString error;
    };
    // Listens on the socket; unless `takeOver`, leaves it to another live
    // instance that serves it.
    bool startListening(bool takeOver);
    // A server that failed (accept() out of file handles closes it) listens
    // again; a waiting flow ends when that fails too.
    void checkServer();
    void onConnection();
    void onLine(QLocalSocket *socket);
    void finish(Outcome outcome);
    void stopListening();

    Opener m_opener;
    std::unique_ptr<QLocalServer> m_server;
    Clock &m_clock;
    Clock::TimerId m_watch = 0;
    quint64 m_flow = 0;
    QString m_host;
    // Outcomes not yet taken by their flow's coroutine (resumed queued).
    QHash<quint64, Outcome> m_outcomes;
};

} // namespace quillory::app
