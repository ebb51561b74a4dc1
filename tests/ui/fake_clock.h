/*
 * Implements DelayClock with virtual time. schedule stores each callback under a rising id, due at
 * now + ms, and cancel drops it. Nothing runs until a test calls advance.
 */
#pragma once

#include "delay_clock.h"

#include <map>
#include <utility>

// A DelayClock that moves only when the test says so.
class FakeClock final : public quillory::app::DelayClock {
public:
    Id schedule(int ms, std::function<void()> fn) override
    {
        const Id id = ++m_next;
        m_pending.emplace(id, Entry{m_now + ms, std::move(fn)});
        return id;
    }
    void cancel(Id id) override { m_pending.erase(id); }

    // Runs, in time order, everything due up to now + ms.
    void advance(qint64 ms)
    {
        // Each pass takes the earliest entry due by end; since the map is ordered by id and the
        // comparison is strict, ties go to the lower id. Callbacks scheduled during a run are
        // found on the next pass if due by end.
        const qint64 end = m_now + ms;
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->second.due <= end && (next == m_pending.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == m_pending.end())
                break;
            m_now = next->second.due;
            // The callback is moved out and erased before it runs, so it can schedule or cancel
            // without touching the entry in use.
            auto fn = std::move(next->second.fn);
            m_pending.erase(next);
            fn();
        }
        // Time ends at now + ms even when nothing was due.
        m_now = end;
    }
    qint64 now() const { return m_now; }
    int pending() const { return int(m_pending.size()); }

private:
    struct Entry {
        qint64 due;
        std::function<void()> fn;
    };
    Id m_next = 0;
    qint64 m_now = 0;
    std::map<Id, Entry> m_pending;
};
