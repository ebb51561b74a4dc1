#include "chunk_queue.h"

#include "app_log.h"
#include "app_services.h"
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
#include <QSaveFile>

#include <algorithm>

namespace quillory::app {
namespace {
constexpr qint64 kRetryMs = 4000;
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A folder of ours: made when missing, a real directory, closed to others.
bool ownerOnlyDir(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (!info.exists() && !QDir().mkpath(path))
        return false;
    if (!QFileInfo(path).isDir())
        return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

bool readable(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}
} // namespace

ChunkQueue::ChunkQueue(Clock &clock, ChunkUploader &uploader, QString root, QObject *parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_uploader(uploader)
    , m_root(std::move(root))
{
}

ChunkQueue::ChunkQueue(ChunkUploader &uploader, QString root, QObject *parent)
    : QObject(parent)
    , m_clock(nullptr)
    , m_uploader(uploader)
    , m_root(std::move(root))
{
}

Clock &ChunkQueue::clock() const
{
    return m_clock ? *m_clock : services().clock();
}

QString ChunkQueue::defaultRoot()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillory/recordings");
}

QString ChunkQueue::sessionDir(const QString &sessionId) const
{
    if (m_root.isEmpty() || sessionId.isEmpty())
        return {};
    // The two levels above the sessions are ours too.
    const QString app = QFileInfo(m_root).absolutePath();
    if (!ownerOnlyDir(app) || !ownerOnlyDir(m_root))
        return {};
    const QString dir = m_root + QLatin1Char('/') + pathSafeId(sessionId);
    return ownerOnlyDir(dir) ? dir : QString();
}

QString ChunkQueue::recordPath(const QString &chunkPath)
{
    QString p = chunkPath;
    if (p.endsWith(QLatin1String(".m4a")))
        p.chop(4);
    return p + QStringLiteral(".json");
}

void ChunkQueue::attach(LiveRecorder *recorder)
{
    m_recorders.removeIf([](const QPointer<QObject> &r) { return r.isNull(); });
    m_recorders.append(recorder);
}

QList<LiveRecorder *> ChunkQueue::recorders() const
{
    QList<LiveRecorder *> out;
    for (const QPointer<QObject> &r : m_recorders)
        if (auto *rec = qobject_cast<LiveRecorder *>(r.data()))
            out.append(rec);
    return out;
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

bool ChunkQueue::add(QueuedChunk chunk)
{
    if (contains(chunk.path))
        return true;
    const QJsonObject record{{QStringLiteral("session"), chunk.sessionId}, {QStringLiteral("idx"), chunk.idx},
        {QStringLiteral("start"), chunk.start}, {QStringLiteral("user"), chunk.user}};
    QSaveFile file(recordPath(chunk.path));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        // Still sent while the program runs; only a restart cannot find it.
        qCWarning(lcRecording) << "chunk" << chunk.idx << "record not written:" << file.errorString();
    }
    m_queue.append(std::move(chunk));
    emit changed();
    start();
    return true;
}

void ChunkQueue::setUser(const QString &userId)
{
    const bool same = userId == m_user;
    m_user = userId;
    if (!same) {
        const auto before = m_queue.size();
        m_queue.removeIf([&](const QueuedChunk &c) { return c.user != m_user; });
        if (m_queue.size() != before)
            emit changed();
    }
    if (m_user.isEmpty()) {
        m_halted = m_halted || !same; // signed out: nothing goes without a token
        return;
    }
    m_halted = false;
    restore();
    start();
}

void ChunkQueue::restore()
{
    if (m_root.isEmpty())
        return;
    // Before any recorder of this run: every chunk still marked as being
    // written was left by a run that died.
    if (!m_recovered) {
        m_recovered = true;
        recoverInterrupted(m_root);
    }
    QList<QueuedChunk> found;
    const QDir root(m_root);
    for (const QString &session : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(root.filePath(session));
        for (const QString &name : dir.entryList({QStringLiteral("c*.json")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            QueuedChunk c;
            c.sessionId = o.value(QStringLiteral("session")).toString();
            c.idx = o.value(QStringLiteral("idx")).toInt(-1);
            c.start = o.value(QStringLiteral("start")).toInt();
            c.user = o.value(QStringLiteral("user")).toString();
            c.path = dir.filePath(QStringLiteral("c%1.m4a").arg(c.idx));
            c.restored = true;
            if (c.sessionId.isEmpty() || c.idx < 0 || c.user != m_user || contains(c.path) || !QFile::exists(c.path))
                continue;
            found.append(c);
        }
    }
    std::sort(found.begin(), found.end(), [](const QueuedChunk &a, const QueuedChunk &b) {
        return a.sessionId != b.sessionId ? a.sessionId < b.sessionId : a.idx < b.idx;
    });
    if (found.isEmpty())
        return;
    qCInfo(lcRecording) << found.size() << "chunks of an earlier run are sent again";
    m_queue.append(found);
    emit changed();
}

void ChunkQueue::start()
{
    if (!m_running && !m_halted && !m_queue.isEmpty())
        run();
}

void ChunkQueue::drop(const QueuedChunk &chunk, bool removeFiles)
{
    m_queue.removeIf([&](const QueuedChunk &c) { return c.path == chunk.path; });
    if (removeFiles) {
        QFile::remove(chunk.path); // a failed deletion is ignored
        QFile::remove(recordPath(chunk.path));
    }
}

QCoro::Task<void> ChunkQueue::run()
{
    m_running = true;
    emit changed();
    QPointer<ChunkQueue> self(this);
    while (!m_queue.isEmpty() && !m_halted) {
        const QueuedChunk head = m_queue.first();
        if (!readable(head.path)) {
            // It can never be sent; the chunks behind it can.
            qCWarning(lcRecording) << "chunk" << head.idx << "of session" << head.sessionId
                                   << "cannot be read and is dropped";
            drop(head, false);
            QFile::remove(recordPath(head.path));
            emit changed();
            continue;
        }
        auto upload = m_uploader.upload(head.sessionId, head.idx, head.start, head.path);
        const ChunkUploadOutcome outcome = co_await std::move(upload);
        if (!self)
            co_return;
        if (outcome.ok) {
            drop(head, true);
            emit sent(head.sessionId, head.idx);
            emit changed();
            continue;
        }
        if (outcome.code == QLatin1String("not_recording") || outcome.status == 404) {
            // The service no longer takes this session's audio. Chunks of
            // this run stay on disk; those of an earlier run were tried again
            // and are removed now.
            const QList<QueuedChunk> all = m_queue;
            for (const QueuedChunk &c : all)
                if (c.sessionId == head.sessionId)
                    drop(c, c.restored);
            emit refused(head.sessionId);
            emit changed();
            continue;
        }
        if (outcome.status == 401) {
            // Signed out: keep everything, ask again only after a sign-in (each
            // 401 would sign out and reset the login screen once more).
            m_halted = true;
            break;
        }
        if (!readable(head.path))
            continue; // dropped at the top, without a wait
        emit failed(head.sessionId);
        m_retrying = true;
        auto wait = clock().sleep(kRetryMs);
        co_await std::move(wait);
        if (!self)
            co_return;
        m_retrying = false;
    }
    m_running = false;
    emit changed();
}

void followSignIn(ChunkQueue &queue, Api &api)
{
    auto follow = [&queue, &api] {
        queue.setUser(api.signedIn() ? api.user().value(QStringLiteral("id")).toString() : QString());
    };
    QObject::connect(&api, &Api::userChanged, &queue, follow);
    QObject::connect(&api, &Api::signedInChanged, &queue, follow);
    follow();
}

} // namespace quillory::app
