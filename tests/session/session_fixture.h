/*
 * Gives the session tests a fake service, a fake clock and a scripted version of the app's session
 * dialogs. SessionFixture makes one event when it is built, so addSession has an event to put
 * sessions in. Each dialog method adds an entry to `asked` and answers from its own queue, or
 * refuses or gives nothing when that queue is empty. With holdConfirm set, a confirm stays
 * suspended until answerHeld resumes it from the event loop.
 */
#pragma once

// A signed-in Api against a fresh fake service, a fake clock and scripted
// dialogs, for the session page and the recording screen.

#include "app_services.h"
#include "clock.h"
#include "events/events_fixture.h"
#include "session_dialogs.h"
#include "support/fake_clock.h"
#include "tasks/toast_probe.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QQueue>

#include <coroutine>
#include <utility>

namespace quillory::test {

struct ScriptedSessionDialogs : app::SessionDialogs {
    QQueue<bool> confirms;
    QQueue<std::optional<QVariant>> picks;
    QQueue<std::optional<QVariantMap>> forms;
    QQueue<app::ChosenRecording> files;
    QStringList asked; // "confirm:<title>", "pick:<current>", "edit", "file"
    // A confirm held open until the test answers it with answerHeld().
    bool holdConfirm = false;
    // Handle of the confirm coroutine suspended by Hold; empty while no confirm waits.
    std::coroutine_handle<> held;
    bool heldAnswer = false;
    // Returns false when nothing is held. Otherwise it stores the answer and resumes the coroutine
    // through a queued call on the application object, so the confirm continues from the event
    // loop, not inside the caller. std::exchange empties `held` first, so a second call returns
    // false.
    bool answerHeld(bool yes)
    {
        if (!held)
            return false;
        heldAnswer = yes;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h = std::exchange(held, {})] { h.resume(); }, Qt::QueuedConnection);
        return true;
    }
    // An awaitable that always suspends and only stores the handle; confirm reads heldAnswer after
    // it resumes.
    struct Hold {
        ScriptedSessionDialogs *self;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { self->held = h; }
        void await_resume() const noexcept {}
    };

    // Without a hold, an empty `confirms` queue answers false, as if the user declined.
    QCoro::Task<bool> confirm(QString, QString title, QString) override
    {
        asked << QStringLiteral("confirm:") + title;
        if (holdConfirm) {
            Hold hold{this};
            co_await hold;
            co_return heldAnswer;
        }
        co_return confirms.isEmpty() ? false : confirms.dequeue();
    }
    // An empty queue answers nullopt, meaning nothing was picked; the same holds for editSession
    // below.
    QCoro::Task<std::optional<QVariant>> pick(QVariantList, QString, QVariant current) override
    {
        asked << QStringLiteral("pick:") + current.toString();
        co_return picks.isEmpty() ? std::nullopt : picks.dequeue();
    }
    QCoro::Task<std::optional<QVariantMap>> editSession(QVariantMap) override
    {
        asked << QStringLiteral("edit");
        co_return forms.isEmpty() ? std::nullopt : forms.dequeue();
    }
    QCoro::Task<app::ChosenRecording> chooseRecording() override
    {
        asked << QStringLiteral("file");
        co_return files.isEmpty() ? app::ChosenRecording{} : files.dequeue();
    }
};

// `api` takes the address of `clock`, so `clock` must stay declared before it.
struct SessionFixture {
    FakeClock clock;
    EventsFixture api{&clock};
    ToastProbe toasts;
    QString eventId;

    SessionFixture()
    {
        eventId = api.service.addEvent({{"name", "Team"}, {"kind", "EVENT"}}).value("id").toString();
        // Cleared after setup, so a test's checks see only the toasts of its own steps.
        toasts.reset();
    }

    fake::FakeService &svc() { return api.service; }

    // A session of the event (or of a viewer's event) with these fields.
    QString addSession(const QJsonObject &fields, bool viewer = false)
    {
        QString event = eventId;
        // Each viewer call creates a fresh shared event, so viewer sessions never share one.
        if (viewer)
            event
                = svc().addEvent({{"name", "Shared"}, {"kind", "EVENT"}, {"access", "viewer"}}).value("id").toString();
        return svc().addSession(event, fields).value("id").toString();
    }
    // Counts the GET requests for this session's detail, so a test can tell how often a page read
    // it.
    int detailReads(const QString &id) { return int(svc().requests("GET", "/api/sessions/" + id).size()); }
};

// Each tuple becomes one segment: {1, 30, 60, "again"} gives idx 1, startSec 30, endSec 60 and
// text "again", read as UTF-8.
inline QJsonArray segs(std::initializer_list<std::tuple<int, int, int, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[idx, start, end, text] : rows)
        out.append(QJsonObject{{"idx", idx}, {"startSec", start}, {"endSec", end}, {"text", QString::fromUtf8(text)}});
    return out;
}

} // namespace quillory::test
