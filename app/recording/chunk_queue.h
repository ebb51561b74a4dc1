#pragma once

#include "chunk_store.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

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

// What this client knows of one session's recording.
struct LocalSession {
    bool own = false; // recorded on this computer (a recorder, chunks, a kept finish, its folder)
    bool recording = false; // a recorder of this process records it now
    bool finishKept = false; // its finish request waits for its chunks
    int waiting = 0; // its chunks waiting for upload
    int lastIdx = -1; // the largest chunk index sent or on disk; -1: none
};

// The one upload queue of the process: every closed chunk of every recorder,
// and the chunks a previous run left on disk, uploaded one at a time to the
// service, the chunks of one session always in index order. It outlives
// recorders and recording screens.
//
// Chunks are data the user cannot recreate: each lives in
// <root>/<session id>/c<idx>.m4a with its index, start second and user in
// c<idx>.json beside it (written atomically before it is queued), and both
// files go only after the service confirmed the upload. A session's finish
// request that came while its chunks still waited is kept in the same folder
// and sent right after the last of them, in this run or a later one.
class ChunkQueue : public QObject {
    Q_OBJECT
public:
    // `clock` and `uploader` outlive the queue.
    ChunkQueue(Clock &clock, ChunkUploader &uploader, QString root, QObject *parent = nullptr);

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

    // Keeps the session's finish request when chunks of it still wait:
    // written beside them and sent right after the last one is confirmed.
    // Returns how many wait; 0: nothing was kept, the caller sends it now.
    int keepFinish(const QString &sessionId, int seconds, const QString &user = {});
    // The service no longer records the session: what the folder only kept
    // to remember that it was recorded here goes (chunks and a kept finish stay).
    void forget(const QString &sessionId);
    LocalSession local(const QString &sessionId) const;

    // Chunks waiting for upload (kept finish requests not counted).
    int size() const { return int(m_queue.size()); }
    int pending(const QString &sessionId) const;
    // The session's chunks not yet confirmed: queued, or on disk while
    // nobody who may send them is signed in.
    int waiting(const QString &sessionId) const;
    int finishesKept() const { return int(m_finishes.size()); }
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
    // The service no longer takes the session's chunks (it was finished
    // elsewhere or deleted): `count` chunks were given up and removed.
    void refused(const QString &sessionId, int count);
    // The kept finish request reached the service (or it had been finished
    // elsewhere already).
    void finishSent(const QString &sessionId);

private:
    QCoro::Task<void> run();
    // Sends the head; false when the loop must wait before the next try.
    QCoro::Task<bool> sendChunk(QueuedChunk head);
    QCoro::Task<bool> sendFinish(KeptFinish finish);
    void start();
    void drop(const QueuedChunk &chunk, bool removeFiles);
    // Adds a chunk before every queued chunk of its session with a larger index.
    void place(QueuedChunk chunk);
    void giveUp(const QString &sessionId);
    void restore();
    // The first kept finish whose session has no chunk left to send.
    std::optional<KeptFinish> dueFinish() const;
    void dropFinish(const QString &sessionId);
    bool recorderRuns(const QString &sessionId) const;
    QString dirOf(const QString &sessionId) const;

    Clock &m_clock;
    ChunkUploader &m_uploader;
    QString m_root;
    QString m_user;
    QList<QueuedChunk> m_queue;
    QList<KeptFinish> m_finishes;
    QList<QPointer<QObject>> m_recorders;
    bool m_running = false;
    bool m_halted = false;
    bool m_retrying = false;
    // Interrupted chunks are repaired and leftovers mended once, at the
    // first restore (before any recorder of this run).
    bool m_cleaned = false;
};

// Keeps the queue's user that of the service client's sign-in state.
void followSignIn(ChunkQueue &queue, Api &api);

} // namespace quillory::app
