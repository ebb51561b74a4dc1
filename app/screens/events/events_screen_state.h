#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <QPointer>
#include <QQuickItem>

#include <functional>
#include <memory>

#include "events_list_model.h"
#include "new_event_steps.h"

namespace quillory::app {

class AppServices;

// State of the events tab: the loaded events, the segment and filter, the
// counts and the month-grouped rows the view shows.
class EventsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    // errText of the last failed load; shown only while status is "error".
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString segment READ segment WRITE setSegment NOTIFY changed FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed FINAL)
    // Counts over all loaded events, whatever the filter holds.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed FINAL)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY changed FINAL)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY changed FINAL)
    // Translation key of the placeholder when nothing passes the segment and
    // filter ("search_none", "upcoming_none", "history_none"), else "".
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY changed FINAL)
    Q_PROPERTY(quillory::app::EventsListModel *model READ model CONSTANT FINAL)
    // An item of the tab's view: the new event's sheets open over its window.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)

public:
    using Loader = std::function<QCoro::Task<QList<EventRecord>>()>;

    enum Status {
        Loading, // nothing loaded, no error
        Error, // the first load failed
        Empty, // the service has no events
        List,
    };
    Q_ENUM(Status)

    // The screen's state (QML makes it) takes the current services; a test
    // can hand in its own.
    explicit EventsScreenState(QObject *parent = nullptr);
    explicit EventsScreenState(AppServices &services, QObject *parent = nullptr);

    Status status() const;
    QString error() const { return m_error; }
    QList<EventRecord> events() const { return m_events.value_or(QList<EventRecord>{}); }
    QString segment() const { return m_segment; }
    void setSegment(const QString &segment);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    int totalCount() const { return int(events().size()); }
    int upcomingCount() const { return m_upcoming; }
    int historyCount() const { return totalCount() - m_upcoming; }
    QString emptyKey() const;
    EventsListModel *model() { return &m_model; }
    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    // GET /events. Success replaces the list and clears the error; failure
    // only stores the error, so a list loaded earlier stays. Loads may
    // overlap; each applies its reply when it arrives.
    QCoro::Task<> load();
    // load() for QML; the task completes (never fails) when the load ends.
    Q_INVOKABLE QCoro::QmlTask reload();

    // Replaces the request (tests); the default asks Api for the events.
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    // Rebuilds the rows and counts, e.g. when "today" moved on.
    Q_INVOKABLE void rebuild();

    // A new event: the voice sheet, then the form with what it heard, then
    // (after a reload, so the list holds it) the saved event's page, and a
    // reload when that closes. Each step runs only while this tab is still
    // shown; closing a sheet ends the chain.
    QCoro::Task<> newEventTask();
    Q_INVOKABLE QCoro::QmlTask newEvent();
    // Replaces the sheets and page (tests); the default is the app's own.
    void setNewEventSteps(std::shared_ptr<NewEventSteps> steps) { m_steps = std::move(steps); }

signals:
    void changed();
    void statusChanged();
    // Emitted after every load, successful or not.
    void loadFinished();
    void contextChanged();

private:
    std::shared_ptr<NewEventSteps> newEventSteps();

    Loader m_loader;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<NewEventSteps> m_steps;
    std::optional<QList<EventRecord>> m_events;
    QString m_error;
    QString m_segment = QStringLiteral("upcoming");
    QString m_filter;
    int m_upcoming = 0;
    bool m_shownEmpty = false;
    Status m_status = Loading;
    EventsListModel m_model;
};

} // namespace quillory::app
