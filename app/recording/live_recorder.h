#pragma once

#include "chunk_queue.h"
#include "core/clock.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quillory::app {

class DesktopAudio;
class I18n;
class WakeLock;
struct ClosedChunk;

// start() refused by the host: `code` is "mic_denied" or "mic" (or "file"
// when the private chunk folder cannot be made); what() contains it.
class RecorderError : public std::runtime_error {
public:
    explicit RecorderError(const QString &code);
    QString code;
};

// Records one session live on the desktop: the host captures into 30 s
// chunk files c<idx>.m4a in the session's folder of the upload queue, and
// every closed chunk over 1000 bytes goes to that queue, which uploads them
// strictly in order while recording goes on. A recorder records once; after
// stop() it is not started again.
//
// Lifetime: the upload queue belongs to the app, not to the recorder. The
// recording screen holds a QPointer and hands the recorder back with
// dispose(): it then closes its open chunk, stops the capture and deletes
// itself once that clean-up has ended.
class LiveRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A recorder comes from the recording screen's state.")
    Q_PROPERTY(QString sessionId READ sessionId CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY changed)
    // Seconds recorded, across pauses; advances with the 500 ms tick.
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    // Last polled input level, 0..1 (0 while paused or without microphone).
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    // The last (at most 120) levels, oldest first, one per 150 ms.
    Q_PROPERTY(QVariantList levels READ levelsList NOTIFY levelChanged)
    // Clock stopped and no chunk open; also true from stop() on.
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    // From stop() or clean-up on.
    Q_PROPERTY(bool stopped READ stopped NOTIFY changed)
    // What keeps audio from being written, until it is over: "no_space"
    // (the disk is full), "write" (the chunk file cannot be written), "mic"
    // (the microphone is lost), or empty. A chunk that cannot be opened is
    // tried again every few seconds; the clock stands meanwhile.
    Q_PROPERTY(QString captureError READ captureError NOTIFY changed)
    // The text key that says it ("rec_no_space", ...), or empty.
    Q_PROPERTY(QString captureErrorKey READ captureErrorKey NOTIFY changed)
    // "network" while uploads are being retried, else empty. Uploads never
    // touch the capture error.
    Q_PROPERTY(QString uploadError READ uploadError NOTIFY changed)
    // The capture error if there is one, else the upload error.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The chunk folder's disk has room for less than a few minutes more.
    Q_PROPERTY(bool diskLow READ diskLow NOTIFY changed)
    Q_PROPERTY(int lowDiskMinutes READ lowDiskMinutes CONSTANT)
    // Chunks uploaded by this recorder.
    Q_PROPERTY(int sentCount READ sentCount NOTIFY changed)
    // This session's chunks waiting for upload, the one being sent included.
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    // The computer's own sound is being recorded with the microphone.
    Q_PROPERTY(bool systemAudio READ systemAudio NOTIFY changed)
    // The host's non-fatal start code ("screen_denied"), or empty.
    Q_PROPERTY(QString startWarning READ startWarning NOTIFY changed)
    // Name of the chosen input, or empty when the host's default is used.
    Q_PROPERTY(QString inputName READ inputName NOTIFY changed)

public:
    enum class State {
        Idle, // made, or a start that failed
        Starting,
        Recording, // a run is active; normally a chunk is open
        Rotating, // closing one chunk and opening the next
        Paused,
        Stopping, // stop() waits for what is in flight and closes the last chunk
        Draining, // stop() lets the queue send this session's chunks
        Done, // capture, timers and wake lock released
    };
    Q_ENUM(State)

    // Everything the recorder talks to: none may be null, and all must
    // outlive the recorder (the root deletes the recorders of its queue
    // before its services go).
    struct Deps {
        Clock *clock = nullptr;
        ChunkQueue *queue = nullptr;
        WakeLock *wakeLock = nullptr;
        DesktopAudio *audio = nullptr;
        // Words the wake lock's reason.
        I18n *i18n = nullptr;
        // Bytes free for the folder; empty: what the file system says.
        std::function<qint64(const QString &dir)> freeBytes = {};
    };

    // A chunk that cannot be opened is tried again this often.
    static constexpr qint64 reopenMs = 5000;
    // Below this much free space (five minutes of chunks) the disk counts as
    // nearly full.
    static constexpr qint64 lowDiskBytes = 5 * 60 * 8000 * 21 / 20;
    // A chunk open this long without a write failure is being written: a
    // file error shown is over. The host writes a fragment every second.
    static constexpr qint64 writeProvenMs = 2500;

    // A new recording passes 0 and 0.0; a continued one the next free chunk
    // index and the seconds already recorded.
    LiveRecorder(QString sessionId, int startIdx, double startSec, Deps deps, QObject *parent = nullptr);
    // Closes and queues an open chunk (the host's reply reaches the queue
    // after the recorder is gone) and stops the capture.
    ~LiveRecorder() override;

    // Starts capture and opens the first chunk. Throws RecorderError when
    // the host refuses ("mic_denied", "mic"), or the host's PlatformError
    // ("file") when the first chunk cannot be opened; what start set up
    // then stays until stop() or dispose(). Only from Idle, once.
    QCoro::Task<void> start();
    // Closes the open chunk and freezes the clock. Only while recording.
    QCoro::Task<void> pause();
    // Opens the next chunk and runs the clock again. Only while paused.
    // A failure sets error "mic" (never throws).
    QCoro::Task<void> resume();
    // Takes the elapsed time, waits for every open or close in flight,
    // closes the last chunk, lets the queue send this session's chunks (at
    // most `drainPasses` passes of 500 ms), stops the host capture and the
    // wake lock, and returns the whole seconds recorded. Never throws. A
    // second call waits for the first and returns the same seconds.
    QCoro::Task<int> stop(int drainPasses = 120);
    // Cleans up (closing and queueing the open chunk) unless stop has begun,
    // drops every listener, and deletes the recorder once that has ended.
    void dispose();

    QString sessionId() const { return m_sessionId; }
    State state() const { return m_state; }
    double elapsed() const;
    double level() const { return m_level; }
    const QList<double> &levels() const { return m_levels; }
    QVariantList levelsList() const;
    bool paused() const;
    bool stopped() const { return m_state >= State::Stopping || m_cleaning; }
    QString captureError() const;
    QString captureErrorKey() const;
    QString uploadError() const { return m_uploadError; }
    QString error() const;
    bool diskLow() const { return m_diskLow; }
    static int lowDiskMinutes() { return int(lowDiskBytes / (60 * 8000)); }
    int sentCount() const { return m_sentCount; }
    int pendingCount() const;
    bool systemAudio() const { return m_systemAudio; }
    QString startWarning() const { return m_startWarning; }
    QString inputName() const { return m_inputName; }
    // The upload queue's loop is running.
    bool flushing() const;
    // The session's chunk folder (empty before start).
    QString chunkDir() const { return m_dir; }

signals:
    // Any property but the clock and the levels changed. Also emits
    // elapsedChanged, as the clock follows the state.
    void changed();
    // The 500 ms tick while recording, and with every changed().
    void elapsedChanged();
    // A level was polled (every 150 ms while recording).
    void levelChanged();

private:
    QCoro::Task<void> startDesktop();
    QCoro::Task<void> startFile(bool gapless);
    QCoro::Task<ClosedChunk> closeHostFile();
    QCoro::Task<void> closeFile();
    void rotateTimerFired();
    QCoro::Task<void> rotateNow();
    // Opening a chunk failed with `reason`: the clock stands at the second
    // the open was asked for, and the open is tried again in reopenMs.
    void openFailed(const QString &reason);
    void reopenTimerFired();
    QCoro::Task<void> reopenNow();
    // The open chunk's writes fail: close it (what reached the disk is kept)
    // and wait for a chunk that opens.
    QCoro::Task<void> writeFailedNow(QString reason);
    void noteClosed(const ClosedChunk &closed);
    void checkDisk();
    QCoro::Task<void> pauseNow();
    QCoro::Task<void> resumeNow();
    QCoro::Task<void> runStop(int drainPasses);
    QCoro::Task<void> pollLevel();
    QCoro::Task<void> cleanup();
    QCoro::Task<void> settle();
    QString chunkPath(int idx) const;
    bool drainPending() const;
    void setState(State state);
    void notify();
    void onSent(const QString &sessionId, int idx);
    void onFailed(const QString &sessionId);

    QString m_sessionId;
    State m_state = State::Idle;
    int m_nextIdx = 0;
    double m_baseSec = 0;
    std::optional<qint64> m_runStart;
    int m_curIdx = 0;
    int m_curStart = 0;
    QString m_curPath; // the open chunk, or empty
    Clock::TimerId m_rotateTimer = 0;
    Clock::TimerId m_reopenTimer = 0;
    double m_openAtSec = 0; // elapsed when the last open was asked for
    qint64 m_openedAtMs = 0; // when the open chunk opened
    Clock::TimerId m_tickTimer = 0;
    Clock::TimerId m_levelTimer = 0;
    QString m_dir;
    QString m_user; // signed in when the recording started
    bool m_desktop = false;
    bool m_systemAudio = false;
    QString m_inputName;
    QString m_startWarning;
    int m_sentCount = 0;
    QList<int> m_mine; // indices this recorder queued
    QString m_uploadError;
    QString m_fileError; // "no_space" or "write" until a chunk opens again
    bool m_micLost = false;
    bool m_diskLow = false;
    double m_level = 0;
    QList<double> m_levels;
    int m_stopSeconds = 0;

    Clock *m_clock;
    QPointer<ChunkQueue> m_queue;
    WakeLock *m_wakeLock;
    DesktopAudio *m_audio;
    I18n *m_i18n;
    std::function<qint64(const QString &)> m_freeBytes;

    bool m_wakeLockOn = false;
    bool m_cleaning = false; // clean-up has begun
    bool m_cleanedUp = false;
    bool m_disposed = false;
    std::unique_ptr<QCoro::Task<void>> m_startTask;
    std::unique_ptr<QCoro::Task<void>> m_rotateTask;
    std::unique_ptr<QCoro::Task<void>> m_pauseTask;
    std::unique_ptr<QCoro::Task<void>> m_resumeTask;
    std::unique_ptr<QCoro::Task<void>> m_stopTask;
    std::unique_ptr<QCoro::Task<void>> m_cleanupTask;
};

// A chunk the host is writing, as the queue will know it.
struct OpenChunk {
    QString sessionId;
    int idx = 0;
    int start = 0;
    QString path;
    QString user; // who recorded it; empty: the queue's user now
};
// A chunk the host closed.
struct ClosedChunk {
    std::optional<QueuedChunk> chunk; // to queue: over 1000 bytes, and whole or repaired
    QString path; // the file, queued or not
    QString fault; // the host did not finish it: "no_space" or "write"
};
// Closes the host's open file. A file the host reports as not finished is
// cut after its last whole fragment and queued only if that leaves audio.
// Throws what the host's close throws otherwise.
QCoro::Task<ClosedChunk> closeChunk(DesktopAudio &audio, OpenChunk chunk);
// The capture error of a host "file" failure's details: "no_space" or "write".
QString fileFailureReason(const QVariantMap &details);
// The same for any failure of an open or a close (logged with `what`):
// the host's reason, else "write".
QString openFailure(std::exception_ptr error, const char *what);
// Queues a closed chunk (with the queue's user when it has none); false
// when there is none or no queue. The chunk's open mark goes either way.
bool queueChunk(ChunkQueue *queue, ClosedChunk closed);
// Both: the reply reaches the queue whether or not the recorder still
// exists. True when the chunk was queued.
QCoro::Task<bool> closeChunkInto(QPointer<ChunkQueue> queue, DesktopAudio &audio, OpenChunk chunk);
// The same without waiting; failures are logged.
void closeChunkLater(QPointer<ChunkQueue> queue, DesktopAudio &audio, OpenChunk chunk);

} // namespace quillory::app
