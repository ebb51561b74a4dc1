// The event page's actions: recording or uploading a single meeting, new
// sessions, end and reopen, edit, share, delete and opening sessions.
#include "event_detail_screen_state.h"

#include "api.h"
#include "api_error.h"
#include "i18n.h"
#include "navigation.h"
#include "qml_flow.h"
#include "recording_file_chooser.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QFileInfo>

namespace quillory::app {
namespace {
const QString kScreens = QStringLiteral("qrc:/qt/qml/Quillory/screens/");
const QString kSessionPage = kScreens + QStringLiteral("session_detail/SessionDetailScreen.qml");
const QString kRecordingPage = kScreens + QStringLiteral("recording/RecordingScreen.qml");

// Arguments of the session page; a null startSec opens it without a start position.
QVariantMap sessionPageArgs(const QString &id, const QString &title)
{
    return {{QStringLiteral("sessionId"), id}, {QStringLiteral("title"), title},
        {QStringLiteral("startSec"), QVariant::fromValue(nullptr)}};
}
} // namespace

// The message is built even when the page is gone, and shown only while it still exists.
void EventDetailScreenState::toastFailure(const QPointer<EventDetailScreenState> &page, std::exception_ptr failure)
{
    const QString message = errText(failure);
    if (page)
        page->toast(message, true);
}

// Opens a page and, once the push task settles and this state still exists, reloads the event with
// Cause::Refresh.
QCoro::Task<> EventDetailScreenState::pushThenLoad(QString page, QVariantMap props)
{
    QPointer<EventDetailScreenState> self(this);
    auto pushing = m_nav.push(QUrl(page), props);
    co_await std::move(pushing);
    if (!self)
        co_return;
    // What happened on that page (a summary redone, a recording finished)
    // shows in the notes too.
    auto again = load(Cause::Refresh);
    co_await std::move(again);
}

// Starts a live session with language "th" and style "exec", then opens the recording page at
// index 0 and second 0; a failed start only toasts and opens nothing.
QCoro::Task<> EventDetailScreenState::record()
{
    QPointer<EventDetailScreenState> self(this);
    QJsonObject session;
    try {
        const QJsonObject fields{
            {QStringLiteral("language"), QStringLiteral("th")}, {QStringLiteral("style"), QStringLiteral("exec")}};
        auto request = m_api.startLive(m_eventId, fields);
        session = co_await std::move(request);
    } catch (...) {
        toastFailure(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    const QVariantMap props{{QStringLiteral("session"), session.toVariantMap()}, {QStringLiteral("startIdx"), 0},
        {QStringLiteral("startSec"), 0}};
    auto flow = pushThenLoad(kRecordingPage, props);
    co_await std::move(flow);
}

// Picks a recording file and uploads it in chunks with progress on this page; every outcome other
// than File ends before the upload, and NotLocal still reloads.
QCoro::Task<> EventDetailScreenState::upload()
{
    QPointer<EventDetailScreenState> self(this);
    auto choosing = chooseRecordingFile(m_context.data(), m_picker);
    const RecordingFileChoice choice = co_await std::move(choosing);
    // The picker can outlive the page; a closed page ignores the choice.
    if (!self)
        co_return;
    using Outcome = RecordingFileChoice::Outcome;
    switch (choice.outcome) {
    case Outcome::Cancelled:
        co_return;
    case Outcome::PickerFailed:
        toast(app::tr(QStringLiteral("err_generic")), true);
        co_return;
    case Outcome::NoneKept:
        toast(app::tr(QStringLiteral("err_file_type")), true);
        co_return;
    case Outcome::NotLocal: {
        // Skipped without a message; the page still loads again.
        auto again = load();
        co_await std::move(again);
        co_return;
    }
    case Outcome::File:
        break;
    }
    // Shows the 0% label before the first progress report arrives.
    setUpload(app::uploadLabel(0), 0);
    const QJsonObject fields{{QStringLiteral("title"), uploadTitle(choice.name)},
        {QStringLiteral("language"), QStringLiteral("th")}, {QStringLiteral("style"), QStringLiteral("exec")}};
    // The upload outlives the page; once the page is gone its reports are dropped.
    Api::Progress progress = [self](double fraction) {
        if (self)
            self->setUpload(app::uploadLabel(fraction), fraction);
    };
    // Stays false when the upload throws, so no done toast follows the error.
    bool done = false;
    try {
        auto sending = m_api.uploadChunked(m_eventId, choice.path, choice.name, fields, progress);
        co_await std::move(sending);
        done = true;
    } catch (...) {
        const QString message = errText(std::current_exception());
        if (self)
            toast(app::tr(QStringLiteral("err_upload_failed")) + QStringLiteral(" · ") + message, true);
    }
    if (!self)
        co_return;
    // Clears the progress label after success and failure alike; the reload below runs in both
    // cases.
    setUpload(std::nullopt, 0);
    // Only a finished upload is reported as done: after a failure the error stays.
    if (done)
        toast(app::tr(QStringLiteral("upload_done")));
    auto again = load();
    co_await std::move(again);
}

// A nullopt label means no upload runs; each change is announced through changed.
void EventDetailScreenState::setUpload(std::optional<QString> label, double progress)
{
    m_uploadLabel = std::move(label);
    m_uploadProgress = progress;
    emit changed();
}

// Asks for the new session's fields, creates it as a draft and opens its page; a cancelled form or
// failed request opens nothing.
QCoro::Task<> EventDetailScreenState::newSession()
{
    QPointer<EventDetailScreenState> self(this);
    auto asking = dialogs().newSessionForm();
    const std::optional<QJsonObject> form = co_await std::move(asking);
    if (!self || !form)
        co_return;
    QJsonObject body;
    // A key missing from the form yields an undefined value, and QJsonObject::insert removes the
    // key for undefined, so it is left out of the body.
    for (const char *key : {"title", "speaker", "language", "style"})
        body.insert(QLatin1String(key), form->value(QLatin1String(key)));
    body.insert(QStringLiteral("draft"), true);
    QJsonObject draft;
    try {
        auto request = m_api.createSession(m_eventId, body);
        draft = co_await std::move(request);
    } catch (...) {
        toastFailure(self, std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // The list is refreshed without waiting, so the draft shows behind the session page;
    // pushThenLoad reloads again once that push settles.
    loadDetached();
    const SessionRecord row = SessionRecord::fromJson(draft);
    auto flow = pushThenLoad(kSessionPage, sessionPageArgs(row.id, row.title));
    co_await std::move(flow);
}

// Reopens an ended event at once, or ends an open one after a confirmation; the event reloads only
// after the request succeeded.
QCoro::Task<> EventDetailScreenState::endOrReopen()
{
    QPointer<EventDetailScreenState> self(this);
    // Everything is caught here: nobody awaits this flow but the button.
    try {
        // Read once before any await, so the confirmation, the request and the toast all follow
        // the same choice.
        const bool reopening = ended();
        if (!reopening) {
            auto asking = dialogs().confirm(app::tr(QStringLiteral("event_end_confirm")),
                app::tr(QStringLiteral("event_end")), app::tr(QStringLiteral("event_end_hint")), false);
            const bool yes = co_await std::move(asking);
            if (!self || !yes)
                co_return;
        }
        Api &api = m_api;
        auto request = reopening ? api.reopenEvent(m_eventId) : api.endEvent(m_eventId);
        co_await std::move(request);
        if (!self)
            co_return;
        toast(app::tr(reopening ? QStringLiteral("event_reopened_toast") : QStringLiteral("event_ended_toast")));
    } catch (const ApiError &error) {
        // The service's event_recording code gets its own message; other API errors use the
        // general error text.
        const QString message = error.code() == QLatin1String("event_recording")
            ? app::tr(QStringLiteral("err_event_recording"))
            : errText(error);
        if (self)
            toast(message, true);
        co_return;
    } catch (...) {
        toastFailure(self, std::current_exception());
        co_return;
    }
    auto again = load();
    co_await std::move(again);
}

// Deletes the event after a confirmation showing its title; a failure only toasts and leaves the
// page open.
QCoro::Task<> EventDetailScreenState::deleteEvent()
{
    QPointer<EventDetailScreenState> self(this);
    auto asking = dialogs().confirm(
        app::tr(QStringLiteral("delete")), app::tr(QStringLiteral("confirm_delete_item")), title(), true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    try {
        auto request = m_api.deleteEvent(m_eventId);
        co_await std::move(request);
    } catch (...) {
        toastFailure(self, std::current_exception());
        co_return;
    }
    // Closes the page when it is still the one shown; its opener reloads.
    if (self && m_context && m_nav.current() == m_context.data())
        m_nav.pop();
}

// Reloads only when the edit dialog returns a saved result; cancelling changes nothing.
QCoro::Task<> EventDetailScreenState::editEvent()
{
    QPointer<EventDetailScreenState> self(this);
    auto editing = dialogs().editEvent(event());
    const std::optional<QJsonObject> saved = co_await std::move(editing);
    if (!self || !saved)
        co_return;
    auto again = load();
    co_await std::move(again);
}

// Awaits the share dialog; nothing on the page is reloaded afterwards.
QCoro::Task<> EventDetailScreenState::share()
{
    auto sharing = dialogs().share(m_eventId, title());
    co_await std::move(sharing);
}

// Opens the session at list row `row`; an index outside the list does nothing.
QCoro::Task<> EventDetailScreenState::openSession(int row)
{
    const QList<SessionRecord> &rows = m_sessions.sessions();
    if (row < 0 || row >= rows.size())
        co_return;
    auto flow = pushThenLoad(kSessionPage, sessionPageArgs(rows.at(row).id, rows.at(row).title));
    co_await std::move(flow);
}

// Opens the first session with the event's name as title; an event without sessions opens nothing,
// and no event loaded yet gives an empty title.
QCoro::Task<> EventDetailScreenState::openNotes()
{
    const QList<SessionRecord> &rows = m_sessions.sessions();
    if (rows.isEmpty())
        co_return;
    const QString name = m_event ? m_event->name : QString();
    auto flow = pushThenLoad(kSessionPage, sessionPageArgs(rows.first().id, name));
    co_await std::move(flow);
}

QCoro::QmlTask EventDetailScreenState::recordLive()
{
    return qmlFlow(this, &EventDetailScreenState::record);
}

QCoro::QmlTask EventDetailScreenState::uploadAudio()
{
    return qmlFlow(this, &EventDetailScreenState::upload);
}

QCoro::QmlTask EventDetailScreenState::addSession()
{
    return qmlFlow(this, &EventDetailScreenState::newSession);
}

QCoro::QmlTask EventDetailScreenState::reopen()
{
    return qmlFlow(this, &EventDetailScreenState::endOrReopen);
}

// Menu values map to flows; any other value returns a task that settles at once with an empty
// QVariant.
QCoro::QmlTask EventDetailScreenState::choose(const QString &value)
{
    if (value == QLatin1String("share"))
        return qmlFlow(this, &EventDetailScreenState::share);
    if (value == QLatin1String("edit"))
        return qmlFlow(this, &EventDetailScreenState::editEvent);
    if (value == QLatin1String("end"))
        return qmlFlow(this, &EventDetailScreenState::endOrReopen);
    if (value == QLatin1String("delete"))
        return qmlFlow(this, &EventDetailScreenState::deleteEvent);
    return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
}

QCoro::QmlTask EventDetailScreenState::showSession(int row)
{
    return qmlFlow(this, &EventDetailScreenState::openSession, row);
}

QCoro::QmlTask EventDetailScreenState::showNotes()
{
    return qmlFlow(this, &EventDetailScreenState::openNotes);
}

} // namespace quillory::app
