/*
 * Builds a fresh set of collaborators for each recorder test. These are the services, fake clock,
 * messenger, a capture host answering on that messenger, uploader, wake lock, temp dir and a chunk
 * queue rooted inside it. The recorder itself is made later by make(). Members are built in
 * declaration order, so each one may use only those declared above it. Helper methods turn the
 * host's and uploader's logs into times relative to t0, opened paths, gapless flags and (idx,
 * start) pairs.
 */
#pragma once

// One fresh world per recorder test: a fresh set of services, fake clock,
// capture host, uploader, wake lock and temp root.
#include "app_services.h"
#include "core/prefs.h"
#include "fake_capture_host.h"
#include "fake_uploader.h"
#include "recording/chunk_queue.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "support/await_task.h"
#include "support/test_services.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillory::test {

using Reply = FakeCaptureHost::Reply;

struct Rig {
    // Made first and gone last: everything below lives in this set.
    TestServices services{{}, TestServices::Time::Real};
    FakeClock clock;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &clock};
    FakeUploader uploader{&clock};
    FakeWakeLock wake;
    QTemporaryDir tmp;
    // Uses clock, uploader and tmp, which must stay declared above this line to be built first.
    app::ChunkQueue queue{clock, uploader, tmp.filePath(QStringLiteral("state/recordings"))};
    std::unique_ptr<app::LiveRecorder> rec;
    // Captured when the rig is built. now() and callTimes subtract it, so every time a test checks
    // is counted from the rig's creation.
    qint64 t0 = clock.monotonicMs();

    app::DesktopAudio audio{services.root().prefs(), &messenger};
    // rec is declared before audio, so the default order would destroy audio first. Resetting here
    // removes the recorder while audio, the queue and the host still exist.
    ~Rig() { rec.reset(); }

    // Replaces any earlier recorder. startIdx and startSec are passed through unchanged, and the
    // recorder uses this rig's clock, queue, wake lock and audio.
    app::LiveRecorder *make(int startIdx = 0, double startSec = 0, const QString &sessionId = QStringLiteral("s1"))
    {
        rec = std::make_unique<app::LiveRecorder>(sessionId, startIdx, startSec,
            app::LiveRecorder::Deps{&clock, &queue, &wake, &audio, &services.root().i18n()});
        return rec.get();
    }
    qint64 now() const { return clock.monotonicMs() - t0; }
    QString sessionDir(const QString &id = QStringLiteral("s1")) const
    {
        return tmp.filePath(QStringLiteral("state/recordings/") + id);
    }
    // Always inside session s1. For example, chunk(3) gives <tmp>/state/recordings/s1/c3.m4a.
    QString chunk(int idx) const { return sessionDir() + QStringLiteral("/c%1.m4a").arg(idx); }
    QList<qint64> callTimes(const QString &method) const
    {
        QList<qint64> out;
        for (const auto &c : host.calls(method))
            out.append(c.at - t0);
        return out;
    }
    QStringList openedPaths() const
    {
        QStringList out;
        for (const auto &c : host.calls(QStringLiteral("openFile")))
            out.append(c.args.toMap().value(QStringLiteral("path")).toString());
        return out;
    }
    // Whether each openFile asked for the audio since the last close.
    QList<bool> openedGapless() const
    {
        QList<bool> out;
        for (const auto &c : host.calls(QStringLiteral("openFile")))
            out.append(c.args.toMap().value(QStringLiteral("gapless")).toBool());
        return out;
    }
    QList<QPair<int, int>> uploads() const
    {
        QList<QPair<int, int>> out;
        for (const auto &c : uploader.calls)
            out.append({c.idx, c.start});
        return out;
    }
    // Starts the recorder and waits (in fake time) until start() ends.
    void startOk()
    {
        auto t = rec->start();
        // start() must already be finished after a zero advance of the fake clock. If it is not,
        // QVERIFY fails the test and returns from startOk without awaiting the task.
        clock.advance(0);
        QVERIFY(t.isReady());
        awaitTask(std::move(t));
    }
};

// Moves the task out of t, which is left moved-from.
template <typename T> T resultOf(QCoro::Task<T> &t)
{
    return awaitTask(std::move(t));
}

// For example, refused(409, "not_recording") gives a step whose outcome is failure(409,
// "not_recording"). With hold set, the uploader parks that answer until releaseOne.
inline FakeUploader::Step refused(int status, const QString &code, bool hold = false)
{
    return {app::ChunkUploadOutcome::failure(status, code), hold};
}

} // namespace quillory::test
