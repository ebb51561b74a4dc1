#pragma once

#include "core/clock.h"

#include <QElapsedTimer>

#include <memory>

namespace quillory::test {

// Real timers, shortened `scale` times; time reads stretched as much, so a
// recording's 30 s chunks take 30 / scale s of real audio.
class ScaledClock final : public app::Clock {
public:
    explicit ScaledClock(int scale)
        : m_scale(scale)
    {
        m_elapsed.start();
    }
    qint64 monotonicMs() const override { return m_elapsed.elapsed() * m_scale; }
    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_system->singleShot(ms / m_scale, context, std::move(fn));
    }
    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return m_system->periodic(std::max<qint64>(ms / m_scale, 1), context, std::move(fn));
    }
    void cancel(TimerId id) override { m_system->cancel(id); }

private:
    int m_scale;
    std::unique_ptr<app::Clock> m_system = app::Clock::createSystem();
    QElapsedTimer m_elapsed;
};

} // namespace quillory::test
