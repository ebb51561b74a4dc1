#pragma once

#include "core/clock.h"

#include <QObject>
#include <QQmlEngine>
#include <QQueue>
#include <QString>

namespace quillory::app {

// The one toast area's state. A toast enters, stays 4 s and leaves; a newer
// toast never waits for that: the showing one leaves as soon as it has
// entered, so only the newest of a quick succession stays its 4 s, and no
// message is dropped. ToastArea.qml animates the phases; timing lives here.
class ToastQueue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toast)
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(bool error READ error NOTIFY currentChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int enterMs READ enterMs CONSTANT)
    Q_PROPERTY(int exitMs READ exitMs CONSTANT)

public:
    enum Phase { Idle, Entering, Shown, Leaving };
    Q_ENUM(Phase)

    static constexpr int kEnterMs = 250;
    static constexpr int kHoldMs = 4000;
    static constexpr int kExitMs = 200;

    // No default for `clock`: QML would build a queue of its own instead of
    // calling create() (see servedSingleton).
    explicit ToastQueue(Clock &clock, QObject *parent = nullptr);
    ~ToastQueue() override;

    // The QML singleton: the services' queue (behind `toast()`); defined
    // beside the root.
    static ToastQueue *create(QQmlEngine *, QJSEngine *);
    // Drops what shows and waits on `clock`; nullptr: the one it was made with.
    void setClock(Clock *clock);

    // Shows `message` (already translated) at once, or right after the
    // showing toast has left. `error` gives the error background.
    Q_INVOKABLE void show(const QString &message, bool error = false);

    QString message() const { return m_current.message; }
    bool error() const { return m_current.error; }
    Phase phase() const { return m_phase; }
    int enterMs() const { return kEnterMs; }
    int exitMs() const { return kExitMs; }
    int pending() const { return int(m_queue.size()); }

signals:
    void currentChanged();
    void phaseChanged();

private:
    struct Item {
        QString message;
        bool error = false;
    };
    void startNext();
    void entered();
    void leave();
    void left();
    void setPhase(Phase phase);
    void arm(int ms, void (ToastQueue::*step)());

    Clock *m_ownClock;
    Clock *m_clock;
    Clock::TimerId m_timer = 0;
    QQueue<Item> m_queue;
    Item m_current;
    Phase m_phase = Idle;
};

} // namespace quillory::app
