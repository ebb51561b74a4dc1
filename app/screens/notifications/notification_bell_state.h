#pragma once

#include "clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <QCoroTask>

namespace quillory::app {

class Api;
class AppLifecycle;
class AppServices;
class Navigator;

// The unread count on the bell of the dashboard's app bar, kept current by
// polling: at start, every 60 s, whenever the app resumes, whenever
// `refresh` changes and when the notification page closes. Polls may
// overlap; each reply that differs from the shown count replaces it, so the
// last reply wins. A failed poll keeps the shown count.
class NotificationBellState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY countChanged)
    // The count, or "99+" above 99.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY countChanged)
    // The home tab's change counter; each change after start polls.
    Q_PROPERTY(int refresh READ refresh WRITE setRefresh NOTIFY refreshChanged)

public:
    static constexpr qint64 kPollMs = 60000;

    // The bell's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit NotificationBellState(QObject *parent = nullptr);
    explicit NotificationBellState(AppServices &services, QObject *parent = nullptr);
    ~NotificationBellState() override;

    static QString badgeFor(int count);

    int count() const { return m_count; }
    bool badgeVisible() const { return m_count > 0; }
    QString badgeText() const { return badgeFor(m_count); }
    int refresh() const { return m_refresh; }
    void setRefresh(int refresh);

    // Polls once and starts the timer and the life-cycle watch; QML calls
    // it when the bell is complete. Later calls do nothing.
    Q_INVOKABLE void start();
    // GET /notifications/unread-count.
    QCoro::Task<> poll();
    // Pushes the notification page and polls when it closes.
    Q_INVOKABLE void open();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void countChanged();
    void refreshChanged();
    // After every poll, whatever its outcome.
    void polled();

private:
    QCoro::Task<> openTask();

    Api &m_api;
    Clock &m_clock;
    AppLifecycle &m_lifecycle;
    Navigator &m_nav;
    Clock::TimerId m_timer = 0;
    bool m_started = false;
    int m_count = 0;
    int m_refresh = 0;
};

} // namespace quillory::app
