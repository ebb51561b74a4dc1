#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <functional>

#include "events_list_model.h"

namespace quillory::app {

// State of the events tab: the loaded events, the segment and filter, the
// counts and the month-grouped rows the view shows.
class EventsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "loading" (nothing loaded, no error), "error" (the first load failed),
    // "empty" (the service has no events) or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // errText of the last failed load; shown only while status is "error".
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QVariantList events READ events NOTIFY changed)
    Q_PROPERTY(QString segment READ segment WRITE setSegment NOTIFY changed)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    // Counts over all loaded events, whatever the filter holds.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY changed)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY changed)
    // Translation key of the placeholder when nothing passes the segment and
    // filter ("search_none", "upcoming_none", "history_none"), else "".
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY changed)
    Q_PROPERTY(quillory::app::EventsListModel *model READ model CONSTANT)

public:
    using Loader = std::function<QCoro::Task<QVariantList>()>;

    explicit EventsScreenState(QObject *parent = nullptr);

    QString status() const;
    QString error() const { return m_error; }
    QVariantList events() const { return m_events.value_or(QVariantList{}); }
    QString segment() const { return m_segment; }
    void setSegment(const QString &segment);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    int totalCount() const { return int(events().size()); }
    int upcomingCount() const { return m_upcoming; }
    int historyCount() const { return totalCount() - m_upcoming; }
    QString emptyKey() const;
    EventsListModel *model() { return &m_model; }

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

signals:
    void changed();
    // Emitted after every load, successful or not.
    void loadFinished();

private:
    Loader m_loader;
    std::optional<QVariantList> m_events;
    QString m_error;
    QString m_segment = QStringLiteral("upcoming");
    QString m_filter;
    int m_upcoming = 0;
    bool m_shownEmpty = false;
    EventsListModel m_model;
};

} // namespace quillory::app
