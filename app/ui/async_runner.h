#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>

namespace quillory::app {

// The busy rule behind AsyncButton: run() sets busy, calls the action and
// clears busy when the action's result (a Promise, a QCoro QmlTask or any
// "thenable") settles, or at once for a plain result. A second run() while
// busy does nothing. Once the runner is destroyed a late settlement is
// ignored: the callbacks hold only a guarded handle. A failure that escapes
// the action is written to the error log; the action reports its own errors.
class AsyncRunner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AsyncRunner(QObject *parent = nullptr);
    bool busy() const { return m_busy; }

    // Returns false when the press was ignored (busy, or no callable action).
    Q_INVOKABLE bool run(const QJSValue &action);
    // Called by the settlement callbacks; `failure` is the error text or empty.
    Q_INVOKABLE void settle(int generation, const QString &failure);

signals:
    void busyChanged();
    void finished(bool ok);

private:
    void setBusy(bool busy);
    bool m_busy = false;
    int m_generation = 0;
};

} // namespace quillory::app
