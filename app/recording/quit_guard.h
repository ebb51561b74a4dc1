#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace quillory::app {

class Api;
class ChunkQueue;
class Clock;
class I18n;

// Keeps the program from ending in the middle of a recording. A close
// request of the window while a recorder runs first asks: keep recording, or
// stop and quit. Stopping closes the last chunk, lets the queue send what it
// can for the recorder's bounded time, then sends the finish request, or
// keeps it behind the chunks still waiting, and only then closes the window
// (which ends the program). With no recording but chunks of an earlier one
// waiting, a close says what waits and quits at once when confirmed. The end
// of the desktop session (SIGTERM, logout) takes the stop path without
// asking and with a drain of a few seconds: what is not sent by then stays
// on disk for the next start.
class QuitGuard : public QObject {
    Q_OBJECT
    // Stopping for the end of the program has begun.
    Q_PROPERTY(bool quitting READ quitting NOTIFY changed)
    // Chunks still waiting for upload.
    Q_PROPERTY(int pending READ pending NOTIFY changed)

public:
    QuitGuard(ChunkQueue &queue, Api &api, Clock &clock, I18n &i18n, QQuickWindow *window);
    ~QuitGuard() override;

    // A recorder runs, or chunks wait that the queue may still send.
    bool busy() const;
    // A recorder runs (or drains after its stop).
    bool recording() const;
    bool quitting() const { return m_quitting; }
    int pending() const;

    // The end of the desktop session: stop without asking, then quit.
    void terminate();

    static constexpr int quitDrainPasses = 120; // 60 s, as a stop's drain
    static constexpr int terminateDrainPasses = 6; // 3 s
    // However long the finish requests take, a terminated program ends then.
    static constexpr qint64 terminateLimitMs = 8000;

signals:
    void changed();
    // Everything is stopped; the window is about to close.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> ask();
    QCoro::Task<void> askLeftovers();
    QCoro::Task<void> stopAndQuit(int drainPasses);
    QCoro::Task<void> showProgress();
    void quitNow();

    ChunkQueue &m_queue;
    Api &m_api;
    Clock &m_clock;
    I18n &m_i18n;
    QPointer<QQuickWindow> m_window;
    bool m_asking = false;
    bool m_quitting = false;
    bool m_closing = false;
};

} // namespace quillory::app
