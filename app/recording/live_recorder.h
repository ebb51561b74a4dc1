#pragma once

#include "core/clock.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quillory::app {

class ChunkUploader;
class WakeLock;

// start() refused by the host: `code` is "mic_denied" or "mic" (or "file"
// when the private chunk folder cannot be made); what() contains it.
class RecorderError : public std::runtime_error {
public:
    explicit RecorderError(const QString &code);
    QString code;
};

// Records one session live on the desktop: the host captures into 30 s
// chunk files under <private temp>/live_<session id>/c<idx>.m4a, and every
// closed chunk over 1000 bytes is uploaded strictly in order, one at a time,
// while recording goes on. A recorder records once; after stop() it is not
// started again.
//
// Lifetime: the upload loop outlives stop() and dispose(). After dispose()
// the recorder belongs to itself (parent and QML ownership are dropped) and
// deletes itself once its loop and clean-up have ended; do not delete it.
class LiveRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A recorder comes from the recording screen's state.")
    Q_PROPERTY(QString sessionId READ sessionId CONSTANT)
    // Seconds recorded, across pauses; advances with the 500 ms tick.
    Q_PROPERTY(double elapsed READ elapsed NOTIFY changed)
    // Last polled input level, 0..1 (0 while paused).
    Q_PROPERTY(double level READ level NOTIFY changed)
    // The last (at most 120) levels, oldest first, one per 150 ms.
    Q_PROPERTY(QVariantList levels READ levelsList NOTIFY changed)
    // Clock stopped and no chunk open; also true from stop() on.
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    // From stop() or clean-up on.
    Q_PROPERTY(bool stopped READ stopped NOTIFY changed)
    // "mic" (no chunk is being written: audio is lost until pause + resume),
    // "network" (uploads are being retried), or empty.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Chunks uploaded by this recorder.
    Q_PROPERTY(int sentCount READ sentCount NOTIFY changed)
    // Chunks waiting for upload, the one being sent included.
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    // The computer's own sound is being recorded with the microphone.
    Q_PROPERTY(bool systemAudio READ systemAudio NOTIFY changed)
    // The host's non-fatal start code ("screen_denied"), or empty.
    Q_PROPERTY(QString startWarning READ startWarning NOTIFY changed)
    // Name of the chosen input, or empty when the host's default is used.
    Q_PROPERTY(QString inputName READ inputName NOTIFY changed)

public:
    // Everything the recorder talks to; null members take the process-wide
    // defaults (Clock::current(), ChunkUploader::current(),
    // WakeLock::current(), privateTempDir()). They must outlive the upload
    // loop.
    struct Deps {
        Clock *clock = nullptr;
        ChunkUploader *uploader = nullptr;
        WakeLock *wakeLock = nullptr;
        QString tempRoot;
    };

    // A new recording passes 0 and 0.0; a continued one the next free chunk
    // index and the seconds already recorded.
    LiveRecorder(QString sessionId, int startIdx, double startSec, QObject *parent = nullptr);
    LiveRecorder(QString sessionId, int startIdx, double startSec, Deps deps, QObject *parent = nullptr);
    ~LiveRecorder() override;

    // Starts capture and opens the first chunk. Throws RecorderError when
    // the host refuses ("mic_denied", "mic"), or the host's PlatformError
    // ("file") when the first chunk cannot be opened; what start set up
    // then stays until stop() or dispose(). No effect once stop or clean-up
    // has begun, or when called a second time.
    QCoro::Task<void> start();
    // Closes the open chunk and freezes the clock. Ignored while paused,
    // rotating, starting or stopped.
    QCoro::Task<void> pause();
    // Opens the next chunk and runs the clock again. Only while paused and
    // not stopped. A failure sets error "mic" (never throws).
    QCoro::Task<void> resume();
    // Closes the last chunk, lets the queue drain (at most 120 passes of
    // 500 ms), stops the host capture and the wake lock, and returns the
    // whole seconds recorded. Never throws.
    QCoro::Task<int> stop();
    // Cleans up (without waiting) unless stop or clean-up has begun, drops
    // every listener, and hands the object over to itself (see above).
    void dispose();

    QString sessionId() const { return m_sessionId; }
    double elapsed() const;
    double level() const { return m_level; }
    const QList<double> &levels() const { return m_levels; }
    QVariantList levelsList() const;
    bool paused() const { return m_paused; }
    bool stopped() const { return m_stopped; }
    QString error() const { return m_error; }
    int sentCount() const { return m_sentCount; }
    int pendingCount() const { return int(m_queue.size()); }
    bool systemAudio() const { return m_systemAudio; }
    QString startWarning() const { return m_startWarning; }
    QString inputName() const { return m_inputName; }
    // The upload loop is running.
    bool flushing() const { return m_flushing; }
    // The session's chunk folder (empty before start).
    QString chunkDir() const { return m_dir; }

signals:
    // Any state above changed, and every 500 ms while recording.
    void changed();

private:
    struct Chunk {
        int idx = 0;
        int start = 0;
        QString path;
    };

    // Marks one running operation; a disposed recorder deletes itself only
    // when none runs.
    class Activity {
    public:
        explicit Activity(LiveRecorder *recorder);
        ~Activity();
        Activity(const Activity &) = delete;
        Activity &operator=(const Activity &) = delete;

    private:
        QPointer<LiveRecorder> m_recorder;
    };

    QCoro::Task<void> startDesktop();
    QCoro::Task<void> startFile();
    QCoro::Task<void> closeFile();
    void rotateTimerFired();
    QCoro::Task<void> rotateNow();
    QCoro::Task<void> flush();
    QCoro::Task<void> pollLevel();
    QCoro::Task<void> cleanup();
    QCoro::Task<void> runCleanup();
    QCoro::Task<void> settle();
    QString chunkPath(int idx) const;
    QString acceptedPath(const std::optional<QString> &returned, const QString &opened) const;
    bool drainPending() const;
    void notify();
    void maybeDeleteSelf();

    QString m_sessionId;
    QList<Chunk> m_queue;
    int m_nextIdx = 0;
    double m_baseSec = 0;
    std::optional<qint64> m_runStart;
    int m_curIdx = 0;
    int m_curStart = 0;
    QString m_curPath;
    Clock::TimerId m_rotateTimer = 0;
    Clock::TimerId m_tickTimer = 0;
    Clock::TimerId m_levelTimer = 0;
    bool m_flushing = false;
    bool m_stopped = false;
    bool m_busy = false;
    QString m_dir;
    bool m_paused = false;
    bool m_desktop = false;
    bool m_systemAudio = false;
    QString m_inputName;
    QString m_startWarning;
    int m_sentCount = 0;
    QString m_error;
    double m_level = 0;
    QList<double> m_levels;

    Clock *m_clock;
    ChunkUploader *m_uploader;
    WakeLock *m_wakeLock;
    QString m_tempRoot;

    // The service refused with 401: the loop is not started again (a retry
    // would sign the user out once more).
    bool m_unauthorized = false;
    bool m_wakeLockOn = false;
    bool m_cleanedUp = false;
    bool m_disposed = false;
    int m_activities = 0;
    std::unique_ptr<QCoro::Task<void>> m_startTask;
    std::unique_ptr<QCoro::Task<void>> m_rotateTask;
    std::unique_ptr<QCoro::Task<void>> m_cleanupTask;
};

} // namespace quillory::app
