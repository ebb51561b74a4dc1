/*
 * FakeBackend stands in for the sound system. Each open call bumps a counter, records its
 * arguments and, unless its status field says otherwise, returns a Stream. Constructing that
 * Stream registers its callbacks in the shared Counters and counts it as live; destroying it
 * clears them and uncounts it. Tests push samples or failures through deliver and fail, which call
 * the registered callbacks under the same mutex the streams take.
 */
#pragma once

#include "audio_backend.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

// A scriptable sound system: counts the streams that exist and lets the
// test deliver samples as the sound server's thread would.
class FakeBackend : public quillory::audio::AudioBackend {
public:
    using Status = quillory::audio::BackendStatus;

    // Counters is shared so that a test can read them after the service, which owns the backend,
    // has destroyed it. The mutex guards the callbacks, lastMicIndex and lastReopened, while the
    // atomics are read across threads without it.
    struct Counters {
        std::atomic<int> liveMic{0};
        std::atomic<int> liveSys{0};
        std::atomic<int> micOpens{0};
        std::atomic<int> sysOpens{0};
        std::mutex mutex;
        quillory::audio::StreamCallbacks mic;
        quillory::audio::StreamCallbacks sys;
        std::optional<std::uint32_t> lastMicIndex;
        QByteArray lastReopened; // the source name reopenMic was asked for
        std::atomic<int> micReopens{0};
        std::atomic<int> inputsCalls{0};
        std::atomic_bool inputsOnMainThread{false};
        std::atomic_bool holdInputs{false}; // inputs() waits while set
    };

    std::atomic<Status> connectStatus{Status::Ok};
    std::atomic<Status> micStatus{Status::Ok};
    std::atomic<Status> sysStatus{Status::Ok};
    QList<quillory::audio::InputDevice> devices;
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();

    QList<quillory::audio::InputDevice> inputs() override
    {
        ++counters->inputsCalls;
        // This records whether the most recent call ran on the application's main thread.
        counters->inputsOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // Polls every 5 ms while holdInputs is set, to act as a slow sound server.
        while (counters->holdInputs)
            QThread::msleep(5);
        return devices;
    }
    Status connect() override { return connectStatus; }

    quillory::audio::OpenedStream openMic(
        std::optional<std::uint32_t> index, quillory::audio::StreamCallbacks callbacks) override
    {
        ++counters->micOpens;
        {
            std::lock_guard<std::mutex> lock(counters->mutex);
            counters->lastMicIndex = index;
        }
        // A failing open still counts as an attempt, but it returns no stream and no source name.
        if (micStatus != Status::Ok)
            return {micStatus, nullptr, {}};
        return {Status::Ok, std::make_unique<Stream>(counters, false, std::move(callbacks)),
            QByteArray("source-") + QByteArray::number(index.value_or(0))};
    }

    quillory::audio::OpenedStream reopenMic(
        const QByteArray &source, quillory::audio::StreamCallbacks callbacks) override
    {
        ++counters->micReopens;
        {
            std::lock_guard<std::mutex> lock(counters->mutex);
            counters->lastReopened = source;
        }
        if (micStatus != Status::Ok)
            return {micStatus, nullptr, {}};
        return {Status::Ok, std::make_unique<Stream>(counters, false, std::move(callbacks)), source};
    }

    quillory::audio::OpenedStream openMonitor(quillory::audio::StreamCallbacks callbacks) override
    {
        ++counters->sysOpens;
        if (sysStatus != Status::Ok)
            return {sysStatus, nullptr, {}};
        return {Status::Ok, std::make_unique<Stream>(counters, true, std::move(callbacks))};
    }

    // Delivers samples as the live stream's thread would; false when none runs.
    static bool deliver(const std::shared_ptr<Counters> &c, bool system, std::vector<float> samples, int rate = 48000)
    {
        // Holding the mutex across the callback keeps a Stream's destructor from clearing it
        // mid-call.
        std::lock_guard<std::mutex> lock(c->mutex);
        auto &cb = system ? c->sys : c->mic;
        if (!cb.data)
            return false;
        cb.data(std::move(samples), rate);
        return true;
    }
    static bool fail(const std::shared_ptr<Counters> &c, bool system)
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        auto &cb = system ? c->sys : c->mic;
        if (!cb.failed)
            return false;
        cb.failed();
        return true;
    }
    // The live stream's callbacks, kept past its end to model a buffer in flight.
    static quillory::audio::StreamCallbacks callbacks(const std::shared_ptr<Counters> &c, bool system)
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        return system ? c->sys : c->mic;
    }

private:
    class Stream : public quillory::audio::CaptureStream {
    public:
        Stream(std::shared_ptr<Counters> c, bool system, quillory::audio::StreamCallbacks cb)
            : m_c(std::move(c))
            , m_system(system)
        {
            std::lock_guard<std::mutex> lock(m_c->mutex);
            (m_system ? m_c->sys : m_c->mic) = std::move(cb);
            ++(m_system ? m_c->liveSys : m_c->liveMic);
        }
        ~Stream() override
        {
            std::lock_guard<std::mutex> lock(m_c->mutex);
            (m_system ? m_c->sys : m_c->mic) = {};
            --(m_system ? m_c->liveSys : m_c->liveMic);
        }

    private:
        std::shared_ptr<Counters> m_c;
        bool m_system;
    };
};
