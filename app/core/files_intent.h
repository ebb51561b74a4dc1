#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// The process-wide pending request with which a notification asks the files
// tab to show a scope and a search. Set by notification routing, watched by
// the main shell (which switches to the files tab) and by the files tab,
// which alone consumes it with clear().
class FilesIntent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QString q READ q NOTIFY changed)
    Q_PROPERTY(QString scope READ scope NOTIFY changed)

public:
    // No default argument: QML would build a singleton of its own instead of
    // calling create().
    explicit FilesIntent(QObject *parent);
    // The QML singleton: the services' intent (defined by the root).
    static FilesIntent *create(QQmlEngine *, QJSEngine *);

    bool pending() const { return m_pending; }
    QString q() const { return m_q; }
    QString scope() const { return m_scope; }

    // Every call notifies, also when the same request is set again.
    Q_INVOKABLE void set(const QString &q, const QString &scope);
    Q_INVOKABLE void clear();

signals:
    // Fires after every set() and clear(); listeners read the new value.
    void changed();

private:
    bool m_pending = false;
    QString m_q;
    QString m_scope;
};

} // namespace quillory::app
