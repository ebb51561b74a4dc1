#pragma once

// An event page's state against a fresh fake service, on a fake clock,
// with scripted dialogs and a scripted file picker.

#include "app_services.h"
#include "event_detail_screen_state.h"

#include "events/events_fixture.h"
#include "scripted_event_dialogs.h"
#include "support/fake_clock.h"
#include "support/fake_file_picker.h"
#include "tasks/toast_probe.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace quillory::test {

struct EventPageFixture {
    std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<app::EventDetailScreenState> page;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::shared_ptr<ScriptedEventDialogs> dialogs = std::make_shared<ScriptedEventDialogs>();
    FakeFilePicker picker;
    ToastProbe toasts;

    EventPageFixture()
    {
        fx = std::make_unique<EventsFixture>(clock.get());
        // Before the page is made: its state keeps the picker it finds.
        app::services().setFilePicker(&picker);
        toasts.reset();
    }
    ~EventPageFixture()
    {
        tester.reset();
        page.reset();
        fx.reset();
    }
    fake::FakeService &service() { return fx->service; }

    // An event with `sessions` (each gets the event's id); returns its id.
    QString addEvent(QJsonObject event, const QJsonArray &sessions = {})
    {
        if (!event.contains(QLatin1String("name")))
            event.insert(QStringLiteral("name"), QStringLiteral("Planning"));
        const QString id = service().addEvent(event).value(QLatin1String("id")).toString();
        for (const QJsonValue &s : sessions)
            service().addSession(id, s.toObject());
        return id;
    }
    // A fresh page state for `id` (not loaded yet).
    app::EventDetailScreenState &open(const QString &id, bool single = false)
    {
        tester.reset();
        page = std::make_unique<app::EventDetailScreenState>();
        page->setEventId(id);
        page->setName(QStringLiteral("opened as"));
        page->setSingleArg(single);
        page->setDialogs(dialogs);
        tester = std::make_unique<QAbstractItemModelTester>(
            page->sessionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return *page;
    }
    void load() { awaitTask(page->load()); }
    int requests(const QByteArray &method, const QString &pattern) const
    {
        return int(fx->service.requests(method, pattern).size());
    }
    int loads() const { return requests("GET", QStringLiteral("/api/events/*/sessions")); }
    // Moves the clock by `ms`; true when a load ran and applied meanwhile.
    bool advanceAndLoad(qint64 ms)
    {
        QSignalSpy applied(page.get(), &app::EventDetailScreenState::loadApplied);
        clock->advance(ms);
        return !applied.isEmpty() || applied.wait(5000);
    }
};

inline QJsonObject session(const QString &status, const QJsonValue &duration = QJsonValue::Undefined,
    const QString &source = QStringLiteral("UPLOAD"))
{
    QJsonObject s{{"title", QStringLiteral("Session ") + status}, {"status", status}, {"source", source}};
    if (!duration.isUndefined())
        s.insert(QStringLiteral("durationSec"), duration);
    return s;
}

} // namespace quillory::test
