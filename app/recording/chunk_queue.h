#pragma once

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quillory::app {

class Api;
class ChunkUploader;
class Clock;
class LiveRecorder;

// One closed chunk file waiting for upload.
struct QueuedChunk {
    QString sessionId;
    int idx = 0;
    int start = 0; // whole seconds within the session
    QString path;
    QString user; // id of the user who recorded it
    bool restored = false; // found on disk at start, not recorded by this run
};

// The one upload queue of the process: every closed chunk of every recorder,
// and the chunks a previous run left on disk, uploaded one at a time, oldest
// first, to the service. It outlives recorders and recording screens.
//
// Chunks are data the user cannot recreate: each lives in
// <root>/<session id>/c<idx>.m4a with its index, start second and user in
// c<idx>.json beside it (written atomically before it is queued), and both
// files go only after the service confirmed the upload.
class ChunkQueue : public QObject {
    Q_OBJECT
public:
    ChunkQueue(Clock &clock, ChunkUploader &uploader, QString root, QObject *parent = nullptr);
    // Waits on services().clock() as it is at each wait, so a queue made before
    // a test replaces the clock never keeps a clock that is gone.
    ChunkQueue(ChunkUploader &uploader, QString root, QObject *parent = nullptr);

    // $XDG_STATE_HOME/quillory/recordings (~/.local/state when unset).
    static QString defaultRoot();

    // The session's chunk folder, created owner-only; empty when it cannot be.
    QString sessionDir(const QString &sessionId) const;
    QString root() const { return m_root; }

    // Writes the chunk's record beside its file, queues it and starts the
    // loop. A record that cannot be written is logged; the chunk is queued
    // all the same (it then only does not outlive the program).
    bool add(QueuedChunk chunk);
    bool contains(const QString &path) const;

    // The signed-in user (empty: signed out). Chunks of other users leave the
    // queue (their files stay for their own next sign-in); this user's
    // chunks on disk join it in order, and an upload loop ended by a 401
    // starts again.
    void setUser(const QString &userId);
    QString user() const { return m_user; }

    // The recorders that feed the queue (a recorder attaches itself), for
    // whoever must stop them all before the program ends.
    void attach(LiveRecorder *recorder);
    QList<LiveRecorder *> recorders() const;

    int size() const { return int(m_queue.size()); }
    int pending(const QString &sessionId) const;
    // The upload loop is running.
    bool running() const { return m_running; }
    // The loop waits to try its head again.
    bool retrying() const { return m_retrying; }
    // The service answered 401, or the user signed out: nothing is sent
    // until the next sign-in.
    bool halted() const { return m_halted; }

signals:
    void changed();
    void sent(const QString &sessionId, int idx);
    // An upload of the session's head failed and will be retried.
    void failed(const QString &sessionId);
    // The service no longer takes the session's chunks.
    void refused(const QString &sessionId);

private:
    QCoro::Task<void> run();
    void start();
    void drop(const QueuedChunk &chunk, bool removeFiles);
    void restore();
    static QString recordPath(const QString &chunkPath);

    Clock &clock() const;

    Clock *m_clock; // null: the services' clock
    ChunkUploader &m_uploader;
    QString m_root;
    QString m_user;
    QList<QueuedChunk> m_queue;
    QList<QPointer<QObject>> m_recorders;
    bool m_running = false;
    bool m_halted = false;
    bool m_retrying = false;
    bool m_recovered = false; // interrupted chunks of earlier runs looked for
};

// Keeps the queue's user that of the service client's sign-in state.
void followSignIn(ChunkQueue &queue, Api &api);

} // namespace quillory::app
