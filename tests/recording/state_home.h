#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quillory::test {

// Points XDG_STATE_HOME, under which the root's own upload queue keeps its
// chunks, at `dir` while it lives; what was there before comes back after.
class StateHomeIn {
public:
    explicit StateHomeIn(const QString &dir)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
        , m_before(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", dir.toUtf8());
    }
    ~StateHomeIn()
    {
        if (m_wasSet)
            qputenv("XDG_STATE_HOME", m_before);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    StateHomeIn(const StateHomeIn &) = delete;
    StateHomeIn &operator=(const StateHomeIn &) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};

} // namespace quillory::test
