#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQmlEngine>

#include <functional>

namespace quillory::app {

// State of the signed-in user's five-tab shell: the selected tab and the
// change counters through which the shell tells the first four tabs to
// reload. The view keeps all five tab views alive and binds each tab's
// `refresh` to its counter.
class MainShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged FINAL)
    Q_PROPERTY(int homeRefresh READ homeRefresh NOTIFY countersChanged FINAL)
    Q_PROPERTY(int eventsRefresh READ eventsRefresh NOTIFY countersChanged FINAL)
    Q_PROPERTY(int tasksRefresh READ tasksRefresh NOTIFY countersChanged FINAL)
    Q_PROPERTY(int filesRefresh READ filesRefresh NOTIFY countersChanged FINAL)
    // Translation keys of the five destinations, in tab order.
    Q_PROPERTY(QStringList labelKeys READ labelKeys CONSTANT FINAL)

public:
    enum Tab { Home = 0, Events = 1, Tasks = 2, Files = 3, Settings = 4, TabCount = 5 };
    Q_ENUM(Tab)

    explicit MainShellState(QObject *parent = nullptr);
    ~MainShellState() override;

    int currentIndex() const { return m_index; }
    int homeRefresh() const { return m_counters[Home]; }
    int eventsRefresh() const { return m_counters[Events]; }
    int tasksRefresh() const { return m_counters[Tasks]; }
    int filesRefresh() const { return m_counters[Files]; }
    // The counter of tab `index`, or -1 for a tab without one.
    Q_INVOKABLE int counter(int index) const;
    QStringList labelKeys() const;

    // Selects a tab and, when it has a counter, bumps it (also when it is
    // the tab already shown). Out-of-range indexes are ignored.
    Q_INVOKABLE void go(int index);

    // Called by the view once it shows; the first call asks push messaging
    // to register the device. Later calls do nothing.
    Q_INVOKABLE void shown();

    // The push registration that the shell starts when it first shows:
    // Push's registration by default (inert on the desktop); tests replace
    // it, and an empty function restores the default.
    static void setPushRegistrar(std::function<void()> registrar);

signals:
    void currentIndexChanged();
    void countersChanged();

private:
    void onFilesIntent();
    void select(int index);

    int m_index = Home;
    int m_counters[4] = {0, 0, 0, 0};
    bool m_shown = false;
    QMetaObject::Connection m_intentConnection;
};

} // namespace quillory::app
