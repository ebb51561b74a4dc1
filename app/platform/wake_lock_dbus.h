#pragma once

#include "wake_lock.h"

#include <QObject>
#include <QString>

namespace quillory::app {

// Idle inhibition over the session bus: the desktop portal's Inhibit (flag
// 8, idle) and, where the portal is missing or refuses, the older
// org.freedesktop.ScreenSaver Inhibit/UnInhibit. Calls are asynchronous; a
// missing bus or service only logs.
class DbusWakeLock final : public QObject, public WakeLock {
    Q_OBJECT
public:
    explicit DbusWakeLock(QObject *parent = nullptr);
    ~DbusWakeLock() override;

    void enable(const QString &reason) override;
    void disable() override;

private:
    void acquire();
    void acquireScreenSaver();
    void release();

    int m_count = 0;
    QString m_reason;
    // Bumped on every acquire/release so that a late reply of an outdated
    // request releases what it got instead of keeping it.
    quint64 m_generation = 0;
    QString m_portalHandle;
    quint32 m_cookie = 0;
    bool m_haveCookie = false;
};

} // namespace quillory::app
