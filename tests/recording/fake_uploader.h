#pragma once

#include "platform/wake_lock.h"
#include "recording/chunk_uploader.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <coroutine>
#include <optional>

namespace quillory::test {

// Records every upload and answers from a script (default: success); a
// held request waits for release(). Answers always arrive queued.
class FakeUploader final : public app::ChunkUploader {
public:
    struct Call {
        QString sessionId;
        int idx;
        int start;
        QString path;
        qint64 size; // bytes of the file when the upload began
        qint64 at;
    };
    struct Step {
        app::ChunkUploadOutcome outcome;
        bool hold = false;
    };

    explicit FakeUploader(FakeClock *clock)
        : m_clock(clock)
    {
    }

    void script(Step step) { m_script.append(step); }
    void setDefault(app::ChunkUploadOutcome outcome) { m_default = outcome; }
    // Held uploads are released oldest first. Resuming is posted rather than done inline, so the
    // upload's co_return runs on a later event-loop turn. Nothing is released when none is held,
    // and the result is false.
    bool releaseOne()
    {
        if (m_held.isEmpty())
            return false;
        post(m_held.takeFirst());
        FakeClock::drain();
        return true;
    }

    QList<Call> calls;
    // durationSec of every finish request, and how many chunk uploads came before each.
    QList<QPair<int, int>> finishes;
    // Counts uploads that have begun but not resumed. For example, two uploads started before
    // either is answered give maxInFlight 2.
    int inFlight = 0;
    int maxInFlight = 0;

    QCoro::Task<app::ChunkUploadOutcome> upload(QString sessionId, int idx, int start, QString path) override
    {
        // The size is read when the upload begins, so it records the file as it was at that
        // moment, not when the answer comes.
        calls.append(Call{sessionId, idx, start, path, QFileInfo(path).size(), m_clock->monotonicMs()});
        maxInFlight = std::max(maxInFlight, ++inFlight);
        // Scripted steps are used in order and removed. Once the script is empty, every upload
        // answers with m_default.
        const Step step = m_script.isEmpty() ? Step{m_default} : m_script.takeFirst();
        Suspend suspend{this, step.hold};
        co_await suspend;
        --inFlight;
        co_return step.outcome;
    }

    QCoro::Task<app::ChunkUploadOutcome> finish(QString, int durationSec) override
    {
        // The second value is the number of uploads recorded before this finish, so a test can
        // tell whether finish came after all chunk uploads.
        finishes.append({durationSec, int(calls.size())});
        Suspend suspend{this, false};
        co_await suspend;
        co_return m_finishOutcome;
    }
    void setFinishOutcome(app::ChunkUploadOutcome outcome) { m_finishOutcome = outcome; }

private:
    struct Suspend {
        FakeUploader *self;
        bool hold;
        // Always suspends, so even an unheld answer never arrives inside the caller's own call to
        // upload or finish.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h)
        {
            if (hold)
                self->m_held.append(h);
            else
                post(h);
        }
        void await_resume() const noexcept {}
    };
    // Resumes the coroutine through a queued invocation on the application object, which needs a
    // QCoreApplication to exist and its event loop to run.
    static void post(std::coroutine_handle<> h)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }

    FakeClock *m_clock;
    QList<Step> m_script;
    app::ChunkUploadOutcome m_default;
    app::ChunkUploadOutcome m_finishOutcome;
    QList<std::coroutine_handle<>> m_held;
};

class FakeWakeLock final : public app::WakeLock {
public:
    void enable(const QString &) override { ++on; }
    void disable() override { ++off; }
    int on = 0;
    int off = 0;
};

} // namespace quillory::test
