#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quillory::app {

// State of a share sheet: the people who have access through one service
// path (an event's members or a file's shares), adding people by typed
// addresses and removing them.
class ShareSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
    // "/events/<id>/members" or "/docs/<id>/shares"; the first set loads.
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // Each {id, email, title, subtitle}.
    Q_PROPERTY(QVariantList members READ members NOTIFY membersChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY membersChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY membersChanged)

public:
    using Confirm = std::function<QCoro::Task<bool>(QString confirmLabel, QString title, QString text)>;

    explicit ShareSheetState(QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    QString path() const { return m_path; }
    void setPath(const QString &path);
    QVariantList members() const { return m_members; }
    bool loaded() const { return m_loaded; }
    QString heading() const;
    // Replaces the kit's confirmation dialog (tests).
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    QCoro::Task<> load();
    // True when the people were added (the view then empties its field).
    QCoro::Task<bool> add(QString text);
    QCoro::Task<> remove(QVariantMap member);

    // For QML: settles with true once added.
    Q_INVOKABLE QCoro::QmlTask addPeople(const QString &text);
    Q_INVOKABLE QCoro::QmlTask removeMember(const QVariantMap &member);

signals:
    void contextChanged();
    void pathChanged();
    void membersChanged();

private:
    QPointer<QQuickItem> m_context;
    Confirm m_confirm;
    QString m_path;
    QVariantList m_members;
    bool m_loaded = false;
    // An add runs: a second start (a double Enter) is ignored.
    bool m_adding = false;
};

} // namespace quillory::app
