/*
 * Holds the event form's fields for QML and sends them through a replaceable saver. init fills the
 * fields from an event to edit or from a prefill map, and it picks the date. The setters signal
 * changed only on a real change, and pickDay keeps the day within kFirstDay..kLastDay. submit
 * checks the name, builds the body with buildBody and awaits m_saver. It then clears busy, sets or
 * clears the error and emits saved on success. The default saver calls saveEvent on the services'
 * api, and setSaver replaces it.
 */
#include "event_form_state.h"

#include "app_services.h"
#include "core/clock.h"
#include "event_dates.h"
#include "event_kinds.h"
#include "events_api.h"
#include "i18n.h"

#include "shorthands.h"
#include <QJSValue>
#include <QJsonValue>
#include <QPointer>

namespace quillory::app {
namespace {
QString textOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    // A missing or null key becomes ""; any other value goes through toString, so a number arrives
    // as its text.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// A value as QML hands it over: a JS object arrives wrapped in a QJSValue.
QVariant plain(const QVariant &value)
{
    // Unwrapped so that the typeId checks in init see a map or a string instead of a QJSValue.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}
} // namespace

// Inclusive bounds: pickDay rejects days outside them and pickerDay clamps into them.
const QDate EventFormState::kFirstDay(2015, 1, 1);
const QDate EventFormState::kLastDay(2040, 1, 1);

EventFormState::EventFormState(QObject *parent)
    : EventFormState(services(), parent)
{
}

EventFormState::EventFormState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_clock(services.clock())
    , m_i18n(services.i18n())
    , m_saver([&api = services.api()](std::optional<QString> id, QJsonObject body) {
        return saveEvent(api, std::move(id), std::move(body));
    })
{
    // Today until init sets the day.
    m_day = m_clock.now().date();
    // A language switch changes dateText, so the form re-signals changed.
    connect(&m_i18n, &I18n::langChanged, this, &EventFormState::changed);
}

void EventFormState::init(const QVariant &eventArg, const QVariant &prefillArg, const QVariant &heardArg)
{
    const QVariant event = plain(eventArg);
    const QVariant prefill = plain(prefillArg);
    const QVariant heard = plain(heardArg);
    // Edit mode depends only on the event being a map; null or any other value means creating.
    const bool edit = event.typeId() == QMetaType::QVariantMap;
    const QVariantMap record = event.toMap();
    const QVariantMap pre = prefill.toMap();
    const QVariantMap &source = edit ? record : pre;

    m_editing = edit;
    m_eventId = edit ? textOf(record, QStringLiteral("id")) : QString();
    const QString kind = textOf(edit ? record : pre, QStringLiteral("kind"));
    // A missing or empty kind becomes EVENT.
    m_kind = kind.isEmpty() ? QStringLiteral("EVENT") : kind;
    m_name = textOf(source, QStringLiteral("name"));
    m_venue = textOf(source, QStringLiteral("venue"));
    m_tag = textOf(source, QStringLiteral("tag"));
    m_heard = heard.typeId() == QMetaType::QString ? heard.toString() : QString();
    m_error.clear();

    if (edit) {
        const auto date = parseIsoLocal(record.value(QStringLiteral("date")));
        // When editing, a missing or unreadable date leaves the form without a date instead of
        // today.
        m_day = date ? std::optional(date->date()) : std::nullopt;
    } else if (pre.contains(QStringLiteral("date")) && !pre.value(QStringLiteral("date")).isNull()) {
        const QVariant text = pre.value(QStringLiteral("date"));
        // A prefill date is read as a plain day at local noon: "2024-03-05" becomes
        // "2024-03-05T12:00:00", giving 5 Mar. A non-string gives no date.
        const auto noon = text.typeId() == QMetaType::QString
            ? parseIsoLocal(QVariant(text.toString() + QStringLiteral("T12:00:00")))
            : std::nullopt;
        m_day = noon ? std::optional(noon->date()) : std::nullopt;
    } else {
        // Also reached when the prefill's date is null or absent.
        m_day = m_clock.now().date();
    }
    emit changed();
}

void EventFormState::setKind(const QString &kind)
{
    // An empty kind is ignored, so the form always holds some kind.
    if (kind.isEmpty() || kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void EventFormState::setName(const QString &value)
{
    if (value != m_name) {
        m_name = value;
        // Editing the name removes only the blank-name message; a request error stays.
        if (m_nameError)
            m_error.clear();
        m_nameError = false;
        emit changed();
    }
}

void EventFormState::setVenue(const QString &value)
{
    if (value != m_venue) {
        m_venue = value;
        emit changed();
    }
}

void EventFormState::setTag(const QString &value)
{
    if (value != m_tag) {
        m_tag = value;
        emit changed();
    }
}

QString EventFormState::dayText() const
{
    return m_day ? m_day->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString EventFormState::dateText() const
{
    return m_day ? fmtDay(*m_day, m_i18n.lang()) : QStringLiteral("-");
}

QString EventFormState::pickerDay() const
{
    const QDate start = m_day.value_or(m_clock.now().date());
    // Example: a chosen day of 2010-06-01 opens the picker at "2015-01-01"; with no day chosen it
    // opens on today, also clamped.
    return std::clamp(start, kFirstDay, kLastDay).toString(QStringLiteral("yyyy-MM-dd"));
}

void EventFormState::pickDay(int year, int month, int day)
{
    const QDate picked(year, month, day);
    // A day such as 2023-02-30 builds an invalid QDate and is ignored.
    if (!picked.isValid() || picked < kFirstDay || picked > kLastDay)
        return;
    m_day = picked;
    emit changed();
}

QJsonObject EventFormState::buildBody(
    const QString &name, const QString &venue, const QString &tag, std::optional<QDate> day, const QString &kind)
{
    return {
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("venue"), venue.trimmed()},
        {QStringLiteral("tag"), tag.trimmed()},
        {QStringLiteral("date"), day ? QJsonValue(noonUtcIso(*day)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("kind"), kind},
    };
}

QCoro::Task<std::optional<QVariantMap>> EventFormState::submit()
{
    // A second call while a request is running returns none and leaves the error untouched.
    if (m_busy)
        co_return std::nullopt;
    // A name of only spaces counts as blank: the message is set and no request is made.
    if (m_name.trimmed().isEmpty()) {
        m_error = app::tr(QStringLiteral("err_name_required"));
        m_nameError = true;
        emit changed();
        co_return std::nullopt;
    }
    // Built from the fields as they are now; edits made while the request runs are not sent.
    const QJsonObject body = buildBody(m_name, m_venue, m_tag, m_day, m_kind);
    QPointer<EventFormState> self(this);
    m_busy = true;
    emit changed();
    std::optional<QVariantMap> result;
    QString failure;
    // Kept out of the co_await expression: GCC 12 mishandles temporaries of
    // a conditional there.
    std::optional<QString> id;
    if (m_editing)
        id = m_eventId;
    try {
        result = co_await m_saver(id, body);
    } catch (...) {
        failure = eventsErrorText(std::current_exception());
    }
    // The form may have been destroyed during the await; then no member is touched.
    if (!self)
        co_return result;
    m_busy = false;
    // Failure keeps the entered fields and shows the text from eventsErrorText; success clears the
    // error.
    m_error = result ? QString() : failure;
    m_nameError = false;
    emit changed();
    if (result)
        emit saved(*result);
    co_return result;
}

QCoro::QmlTask EventFormState::save()
{
    // The lambda is called at once; the QPointer is a parameter, so it lives in the coroutine
    // frame across the await. None from submit resolves to null in QML.
    return [](QPointer<EventFormState> self) -> QCoro::Task<QVariant> {
        const auto saved = co_await self->submit();
        co_return saved ? QVariant(*saved) : QVariant::fromValue(nullptr);
    }(this);
}

} // namespace quillory::app
