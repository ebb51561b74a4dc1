/*
 * Keeps recorded chunks and session finishes waiting until they reach the service, sending one
 * request at a time and surviving restarts and sign-outs. add writes a JSON record next to each
 * chunk file and places it in m_queue, ordered by index within its session; keepFinish stores a
 * finish that is sent only when its session has no queued chunks and no running recorder. run
 * loops while not halted, sending a due finish first, else the queue head, and sleeps kRetryMs
 * after a failure. setUser filters the queue to the signed-in user and restore reloads that user's
 * work from disk; a 401 halts sending until the next sign-in.
 */
#include "chunk_queue.h"

#include "app_log.h"
#include "chunk_repair.h"
#include "chunk_uploader.h"
#include "core/api.h"
#include "core/clock.h"
#include "core/temp_dir.h"
#include "live_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace quillory::app {
namespace {
// Wait after a failed send before the same request is tried again; a 401 halts instead of waiting.
constexpr qint64 kRetryMs = 4000;

bool readable(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

// Every state but Idle and Done counts as running.
bool runs(const LiveRecorder *rec)
{
    return rec->state() != LiveRecorder::State::Idle && rec->state() != LiveRecorder::State::Done;
}

// The service no longer records the session: finished elsewhere, or deleted.
bool gone(const ChunkUploadOutcome &outcome)
{
    // Either the service's not_recording code or a 404 means no chunk of the session can be sent
    // any more.
    return outcome.code == QLatin1String("not_recording") || outcome.status == 404;
}
} // namespace

ChunkQueue::ChunkQueue(Clock &clock, ChunkUploader &uploader, QString root, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_uploader(uploader)
    , m_root(std::move(root))
{
}

QString ChunkQueue::defaultRoot()
{
    // A relative XDG_STATE_HOME is ignored like an empty one; e.g. unset with home /home/u gives
    // /home/u/.local/state/quillory/recordings.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillory/recordings");
}

QString ChunkQueue::dirOf(const QString &sessionId) const
{
    // Unlike sessionDir, this neither creates the folder nor checks its owner.
    return m_root + QLatin1Char('/') + pathSafeId(sessionId);
}

QString ChunkQueue::sessionDir(const QString &sessionId) const
{
    if (m_root.isEmpty() || sessionId.isEmpty())
        return {};
    // The two levels above the sessions are ours too.
    const QString app = QFileInfo(m_root).absolutePath();
    // An empty result when any of the three levels fails ownerOnlyDir, which keepFinish takes as
    // no place to write its record.
    if (!chunk_store::ownerOnlyDir(app) || !chunk_store::ownerOnlyDir(m_root))
        return {};
    const QString dir = dirOf(sessionId);
    return chunk_store::ownerOnlyDir(dir) ? dir : QString();
}

void ChunkQueue::attach(LiveRecorder *recorder)
{
    // Destroyed recorders are pruned on each attach, so the list does not grow with dead entries.
    m_recorders.removeIf([](const QPointer<QObject> &r) { return r.isNull(); });
    m_recorders.append(recorder);
}

QList<LiveRecorder *> ChunkQueue::recorders() const
{
    QList<LiveRecorder *> out;
    // Held as QObject pointers and cast back, so a destroyed recorder is skipped.
    for (const QPointer<QObject> &r : m_recorders)
        if (auto *rec = qobject_cast<LiveRecorder *>(r.data()))
            out.append(rec);
    return out;
}

bool ChunkQueue::recorderRuns(const QString &sessionId) const
{
    const QList<LiveRecorder *> all = recorders();
    return std::any_of(
        all.begin(), all.end(), [&](const LiveRecorder *r) { return r->sessionId() == sessionId && runs(r); });
}

bool ChunkQueue::contains(const QString &path) const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const QueuedChunk &c) { return c.path == path; });
}

int ChunkQueue::pending(const QString &sessionId) const
{
    return int(
        std::count_if(m_queue.begin(), m_queue.end(), [&](const QueuedChunk &c) { return c.sessionId == sessionId; }));
}

int ChunkQueue::waiting(const QString &sessionId) const
{
    int onDisk = 0;
    // Disk counts cover chunks of a signed-out user that are not queued; the larger count is
    // returned because both can hold the same chunks.
    if (!m_root.isEmpty() && QFileInfo(dirOf(sessionId)).isDir())
        onDisk = int(chunk_store::scan(dirOf(sessionId), false).chunks.size());
    return std::max(pending(sessionId), onDisk);
}

void ChunkQueue::place(QueuedChunk chunk)
{
    // The head may be on its way already: nothing goes before it.
    const qsizetype from = m_running && !m_queue.isEmpty() ? 1 : 0;
    // A chunk goes before the first later index of its own session, e.g. queued 3 and 5 of one
    // session plus a new 4 give 3, 4, 5; other sessions keep their order and a chunk without a
    // later one goes last.
    for (qsizetype i = from; i < m_queue.size(); ++i) {
        const QueuedChunk &c = m_queue.at(i);
        if (c.sessionId == chunk.sessionId && c.idx > chunk.idx) {
            m_queue.insert(i, std::move(chunk));
            return;
        }
    }
    m_queue.append(std::move(chunk));
}

bool ChunkQueue::add(QueuedChunk chunk)
{
    // A path already queued counts as added, so a repeated add changes nothing.
    if (contains(chunk.path))
        return true;
    const QJsonObject record{{QStringLiteral("session"), chunk.sessionId}, {QStringLiteral("idx"), chunk.idx},
        {QStringLiteral("start"), chunk.start}, {QStringLiteral("user"), chunk.user}};
    if (!chunk_store::writeJson(chunk_store::recordPath(chunk.path), record)) {
        // Still sent while the program runs; a restart gives it a record again.
        qCWarning(lcRecording) << "chunk" << chunk.idx << "record not written";
    }
    // The folder is marked with session and user even when the record failed; local() reads that
    // mark.
    chunk_store::mark(QFileInfo(chunk.path).absolutePath(), chunk.sessionId, chunk.user);
    place(std::move(chunk));
    emit changed();
    // Sending starts at once unless the loop already runs or is halted.
    start();
    return true;
}

int ChunkQueue::keepFinish(const QString &sessionId, int seconds, const QString &user)
{
    // Signed out, the session's chunks wait on disk, not in the queue.
    chunk_store::Folder folder;
    if (!m_root.isEmpty() && QFileInfo(dirOf(sessionId)).isDir())
        folder = chunk_store::scan(dirOf(sessionId), false);
    // The larger count is used since queued chunks are also files on disk; e.g. 2 queued and 3
    // files gives 3.
    const int waiting = std::max(pending(sessionId), int(folder.chunks.size()));
    if (waiting == 0) {
        // Sent by the caller now: an older kept one must not follow it.
        dropFinish(sessionId);
        return 0;
    }
    // The finish belongs to the given user, else to the user of a queued chunk of the session,
    // else to the folder's user, else to the current one.
    QString who = user;
    for (const QueuedChunk &c : std::as_const(m_queue))
        if (who.isEmpty() && c.sessionId == sessionId)
            who = c.user;
    if (who.isEmpty())
        who = folder.user;
    const KeptFinish finish{sessionId, seconds, who.isEmpty() ? m_user : who};
    const QString dir = sessionDir(sessionId);
    const QJsonObject record{{QStringLiteral("session"), sessionId}, {QStringLiteral("durationSec"), seconds},
        {QStringLiteral("user"), finish.user}};
    // Without an owner-only folder or a written record, the finish lives only in memory.
    if (dir.isEmpty() || !chunk_store::writeJson(chunk_store::finishPath(dir), record))
        qCWarning(lcRecording) << "the finish of session" << sessionId << "is kept only while the program runs";
    // A newer finish of the same session replaces the older one.
    m_finishes.removeIf([&](const KeptFinish &f) { return f.sessionId == sessionId; });
    m_finishes.append(finish);
    qCInfo(lcRecording) << "the finish of session" << sessionId << "waits for" << waiting << "chunks";
    emit changed();
    start();
    return waiting;
}

void ChunkQueue::dropFinish(const QString &sessionId)
{
    const auto before = m_finishes.size();
    m_finishes.removeIf([&](const KeptFinish &f) { return f.sessionId == sessionId; });
    // The record on disk goes too, so restore does not bring the finish back.
    if (!m_root.isEmpty())
        QFile::remove(chunk_store::finishPath(dirOf(sessionId)));
    if (m_finishes.size() != before)
        emit changed();
}

std::optional<KeptFinish> ChunkQueue::dueFinish() const
{
    // The first kept finish whose session has nothing queued and no running recorder; the others
    // wait for a later pass.
    for (const KeptFinish &f : m_finishes)
        if (pending(f.sessionId) == 0 && !recorderRuns(f.sessionId))
            return f;
    return std::nullopt;
}

void ChunkQueue::forget(const QString &sessionId)
{
    // Nothing is removed while the session has queued chunks, a running recorder or a kept finish.
    if (m_root.isEmpty() || sessionId.isEmpty() || pending(sessionId) > 0 || recorderRuns(sessionId))
        return;
    if (std::any_of(
            m_finishes.begin(), m_finishes.end(), [&](const KeptFinish &f) { return f.sessionId == sessionId; }))
        return;
    const QString dir = dirOf(sessionId);
    QFile::remove(chunk_store::markerPath(dir));
    QDir().rmdir(dir); // only when nothing else is left
}

LocalSession ChunkQueue::local(const QString &sessionId) const
{
    LocalSession out;
    if (sessionId.isEmpty())
        return out;
    out.recording = recorderRuns(sessionId);
    out.waiting = pending(sessionId);
    out.finishKept = std::any_of(
        m_finishes.begin(), m_finishes.end(), [&](const KeptFinish &f) { return f.sessionId == sessionId; });
    bool onDisk = false;
    if (!m_root.isEmpty() && QFileInfo(dirOf(sessionId)).isDir()) {
        const chunk_store::Folder folder = chunk_store::scan(dirOf(sessionId), false);
        out.lastIdx = folder.lastIdx;
        // A folder counts as ours when it is marked or holds any chunk index.
        onDisk = folder.marked || folder.lastIdx >= 0;
    }
    for (const QueuedChunk &c : m_queue)
        if (c.sessionId == sessionId)
            out.lastIdx = std::max(out.lastIdx, c.idx);
    // own is true when anything of the session is here, live, queued, kept or on disk.
    out.own = out.recording || out.waiting > 0 || out.finishKept || onDisk;
    return out;
}

void ChunkQueue::setUser(const QString &userId)
{
    const bool same = userId == m_user;
    m_user = userId;
    if (!same) {
        const auto before = m_queue.size() + m_finishes.size();
        // Their files stay for that user's next sign-in.
        m_queue.removeIf([&](const QueuedChunk &c) { return c.user != m_user; });
        m_finishes.removeIf([&](const KeptFinish &f) { return f.user != m_user; });
        if (m_queue.size() + m_finishes.size() != before)
            emit changed();
    }
    if (m_user.isEmpty()) {
        // A change to no user halts; staying signed out leaves the halt as it was.
        m_halted = m_halted || !same; // signed out: nothing goes without a token
        return;
    }
    // Any signed-in call, even for the same user, clears a halt left by a 401 and reloads from
    // disk.
    m_halted = false;
    restore();
    start();
}

void ChunkQueue::restore()
{
    if (m_root.isEmpty())
        return;
    // recoverInterrupted runs only on the first restore of this queue.
    const bool clean = !m_cleaned;
    m_cleaned = true;
    // Before any recorder of this run: every chunk still marked as being
    // written was left by a run that died.
    if (clean)
        recoverInterrupted(m_root);
    QStringList busyDirs; // folders a recorder of this run writes into
    for (const LiveRecorder *r : recorders())
        if (runs(r))
            busyDirs << pathSafeId(r->sessionId());
    int found = 0;
    bool more = false;
    const QDir root(m_root);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The scan's second argument is true only on that first pass and never for a folder a
        // running recorder writes into.
        const chunk_store::Folder folder = chunk_store::scan(root.filePath(name), clean && !busyDirs.contains(name));
        for (const QueuedChunk &c : folder.chunks) {
            // Other users' chunks stay on disk; paths already queued are skipped.
            if (c.user != m_user || contains(c.path))
                continue;
            place(c);
            ++found;
        }
        // A finish from disk is taken once per session and only for the current user.
        if (folder.finish && folder.finish->user == m_user
            && std::none_of(m_finishes.begin(), m_finishes.end(),
                [&](const KeptFinish &f) { return f.sessionId == folder.finish->sessionId; })) {
            m_finishes.append(*folder.finish);
            more = true;
        }
    }
    if (found > 0)
        qCInfo(lcRecording) << found << "chunks of an earlier run are sent again";
    if (found > 0 || more)
        emit changed();
}

void ChunkQueue::start()
{
    // Nothing starts while the loop runs or is halted, or when there is neither a chunk nor a due
    // finish.
    if (!m_running && !m_halted && (!m_queue.isEmpty() || dueFinish()))
        run();
}

void ChunkQueue::drop(const QueuedChunk &chunk, bool removeFiles)
{
    m_queue.removeIf([&](const QueuedChunk &c) { return c.path == chunk.path; });
    if (removeFiles) {
        QFile::remove(chunk.path); // a failed deletion is ignored
        QFile::remove(chunk_store::recordPath(chunk.path));
    }
}

void ChunkQueue::giveUp(const QString &sessionId)
{
    int count = 0;
    // Iterates a copy because drop removes from m_queue.
    const QList<QueuedChunk> all = m_queue;
    for (const QueuedChunk &c : all) {
        if (c.sessionId != sessionId)
            continue;
        drop(c, true);
        ++count;
    }
    qCWarning(lcRecording) << "the service no longer records session" << sessionId << ":" << count
                           << "chunks were given up and removed";
    dropFinish(sessionId);
    // Nothing of it is sent from here any more (a chunk still recorded
    // marks the folder again).
    const QString dir = dirOf(sessionId);
    QFile::remove(chunk_store::markerPath(dir));
    QDir().rmdir(dir);
    emit refused(sessionId, count);
    emit changed();
}

QCoro::Task<bool> ChunkQueue::sendChunk(QueuedChunk head)
{
    // The queue may be destroyed during the upload; self is checked after the await.
    QPointer<ChunkQueue> self(this);
    if (!readable(head.path)) {
        // It can never be sent; the chunks behind it can.
        qCWarning(lcRecording) << "chunk" << head.idx << "of session" << head.sessionId
                               << "cannot be read and is dropped";
        // Only the record goes; the unreadable file itself stays where it is.
        drop(head, false);
        QFile::remove(chunk_store::recordPath(head.path));
        emit changed();
        co_return true;
    }
    auto upload = m_uploader.upload(head.sessionId, head.idx, head.start, head.path);
    const ChunkUploadOutcome outcome = co_await std::move(upload);
    if (!self)
        co_return false;
    if (outcome.ok) {
        drop(head, true);
        // What "continue here" must not reuse, once the file is gone.
        chunk_store::mark(QFileInfo(head.path).absolutePath(), head.sessionId, head.user, head.idx);
        emit sent(head.sessionId, head.idx);
        emit changed();
        co_return true;
    }
    if (gone(outcome)) {
        giveUp(head.sessionId);
        co_return true;
    }
    if (outcome.status == 401) {
        // Signed out: keep everything, ask again only after a sign-in (each
        // 401 would sign out and reset the login screen once more).
        m_halted = true;
        co_return false;
    }
    // A file that became unreadable during the upload needs no wait: true makes run go on, and the
    // next sendChunk drops it at the top.
    if (!readable(head.path))
        co_return true; // dropped at the top, without a wait
    // Any other failure keeps the chunk at the head and makes run wait kRetryMs.
    emit failed(head.sessionId);
    co_return false;
}

QCoro::Task<bool> ChunkQueue::sendFinish(KeptFinish finish)
{
    QPointer<ChunkQueue> self(this);
    auto request = m_uploader.finish(finish.sessionId, finish.seconds);
    const ChunkUploadOutcome outcome = co_await std::move(request);
    if (!self)
        co_return false;
    if (outcome.status == 401) {
        m_halted = true;
        co_return false;
    }
    // Any 4xx other than 401 is final, so the finish is dropped rather than retried; e.g. 404 is
    // logged as finished elsewhere, 409 as refused.
    const bool refused = !outcome.ok && outcome.status >= 400 && outcome.status < 500;
    if (!outcome.ok && !refused) {
        emit failed(finish.sessionId);
        co_return false; // tried again after the wait
    }
    if (outcome.ok)
        qCInfo(lcRecording) << "session" << finish.sessionId << "finished after its last chunk";
    else if (gone(outcome))
        qCInfo(lcRecording) << "session" << finish.sessionId << "was finished elsewhere already";
    else
        qCWarning(lcRecording) << "the finish of session" << finish.sessionId << "was refused:" << outcome.status
                               << outcome.code;
    dropFinish(finish.sessionId);
    // dropFinish must come first, since forget leaves the folder alone while a finish is kept.
    forget(finish.sessionId);
    emit finishSent(finish.sessionId);
    emit changed();
    co_return true;
}

QCoro::Task<void> ChunkQueue::run()
{
    // m_running keeps start from launching a second loop while this one runs or waits.
    m_running = true;
    emit changed();
    QPointer<ChunkQueue> self(this);
    while (!m_halted) {
        bool next = true;
        // Finishes go before chunks; a finish is due only once its session's chunks are all gone.
        if (const std::optional<KeptFinish> finish = dueFinish()) {
            auto send = sendFinish(*finish);
            next = co_await std::move(send);
        } else if (!m_queue.isEmpty()) {
            // Passed by value: the head stays in the queue until sendChunk sends or drops it.
            auto send = sendChunk(m_queue.first());
            next = co_await std::move(send);
        } else {
            break;
        }
        if (!self)
            co_return;
        // Success or a halt loops at once; the loop condition then stops on a halt.
        if (next || m_halted)
            continue;
        // During the wait m_running stays true, so a chunk added meanwhile is only queued and sent
        // once the wait ends.
        m_retrying = true;
        auto wait = m_clock.sleep(kRetryMs);
        co_await std::move(wait);
        if (!self)
            co_return;
        m_retrying = false;
    }
    // Reached with nothing left to send or on a halt; a later start begins a new loop.
    m_running = false;
    emit changed();
}

void followSignIn(ChunkQueue &queue, Api &api)
{
    // Signed out gives an empty id, which halts the queue; signed in uses the id field of the user
    // object.
    auto follow = [&queue, &api] {
        queue.setUser(api.signedIn() ? api.user().value(QStringLiteral("id")).toString() : QString());
    };
    QObject::connect(&api, &Api::userChanged, &queue, follow);
    QObject::connect(&api, &Api::signedInChanged, &queue, follow);
    // Applied once immediately, so the queue starts with the current sign-in state.
    follow();
}

} // namespace quillory::app
