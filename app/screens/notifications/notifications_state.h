#pragma once

#include "notifications_model.h"

#include <QObject>
#include <QQmlEngine>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <exception>

namespace quillory::app {

class Api;
class FilesIntent;
class Navigator;

// State of the notification page: the loaded list, the unread count and
// the last load failure. Read marks and removals are made locally first and
// never rolled back; their requests are not awaited and their failures are
// ignored, so the next load shows the service's state.
class NotificationsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // errText of the failed first load; "" otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(int unread READ unread NOTIFY unreadChanged)
    // The read-all button shows while something is unread.
    Q_PROPERTY(bool canReadAll READ canReadAll NOTIFY unreadChanged)
    Q_PROPERTY(quillory::app::NotificationsModel *model READ model CONSTANT)

public:
    // Loading: no list and no failure yet; Failed: no list, the load
    // failed; Empty: the list holds nothing; List: rows to show.
    enum Status { Loading, Failed, Empty, List };
    Q_ENUM(Status)

    static constexpr int kMaxUnread = 1 << 30;

    explicit NotificationsState(QObject *parent = nullptr);

    Status status() const;
    QString errorText() const;
    int unread() const { return m_unread; }
    bool canReadAll() const { return m_unread > 0; }
    NotificationsModel *model() { return &m_model; }

    // GET /notifications?limit=40. Success replaces the list and the count
    // and clears the failure; a failure is kept, and a list loaded earlier
    // stays as it is.
    QCoro::Task<> load();
    Q_INVOKABLE QCoro::QmlTask reload();

    // The tap step: an unread row becomes read at once (the count drops, one
    // read request with its id goes out), then its target opens.
    Q_INVOKABLE void tap(const QString &id);
    Q_INVOKABLE void markAll();
    // A completed swipe.
    Q_INVOKABLE void remove(const QString &id);

signals:
    void statusChanged();
    void unreadChanged();
    // After every load, successful or not.
    void loadFinished();

private:
    void setUnread(qint64 unread);

    Api &m_api;
    Navigator &m_nav;
    FilesIntent &m_intent;
    NotificationsModel m_model;
    bool m_loaded = false;
    std::exception_ptr m_failure;
    int m_unread = 0;
};

} // namespace quillory::app
