/*
 * Exposes the due-date helpers to QML over an injected clock and texts, and keeps `day` current
 * with a single self-rearming timer. The first read of day() arms the timer. Each firing re-reads
 * the clock, arms the next check and emits dayChanged only when the date has moved. The other
 * methods read the clock on each call and keep no state.
 */
#include "due_rules.h"

#include "core/clock.h"
#include "due.h"
#include "i18n.h"
#include "pick_due.h"

#include <algorithm>

namespace quillory::app {

DueRules::DueRules(Clock &clock, const I18n &i18n, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_i18n(i18n)
{
}

DueRules::~DueRules() = default;

QString DueRules::day() const
{
    watchDay();
    return m_day.toString(Qt::ISODate);
}

void DueRules::watchDay() const
{
    // While the pending callback still holds its token, the weak pointer is live, so repeated
    // reads of `day` arm one timer, not one per read.
    if (!m_pending.expired())
        return;
    Clock &clock = m_clock;
    const QDateTime now = clock.now();
    m_day = now.date();
    // Just past the next midnight; at most 5 minutes ahead, so a clock set
    // or a sleep of the computer is caught up soon too.
    const QDateTime midnight(m_day.addDays(1), QTime(0, 0), now.timeZone());
    // At 23:59:00 midnight is 60 s away, giving 61000 ms; at noon 12 h + 1 s is capped to 300000
    // ms; a negative gap is raised to 1000 ms.
    const qint64 ms = std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, 5 * 60 * 1000);
    // The lambda owns the only strong reference, so m_pending expires once the callback has been
    // destroyed.
    auto token = std::make_shared<int>(0);
    m_pending = token;
    // day() is a const getter yet has to arm the timer; the cast lets the callback call the
    // non-const dayCheck.
    auto *self = const_cast<DueRules *>(this);
    clock.singleShot(ms, self, [self, token] { self->dayCheck(); });
}

void DueRules::dayCheck()
{
    const QDate before = m_day;
    // During the callback its token is still alive, so without this reset watchDay would return
    // early and nothing would be armed again.
    m_pending.reset();
    watchDay();
    // A check that fires early because of the 5-minute cap sees the same date and only re-arms.
    if (m_day != before)
        emit dayChanged();
}

QString DueRules::state(const QVariant &dueAt, bool closed) const
{
    return dueState(dueAt, closed, m_clock.now().date());
}

QVariant DueRules::daysUntil(const QVariant &date) const
{
    const auto days = calendarDays(m_clock.now().date(), date);
    return days ? QVariant(*days) : QVariant::fromValue(nullptr);
}

QVariantMap DueRules::badge(const QVariant &dueAt, bool closed, const QString &lang, const QString &day) const
{
    const QDate today = QDate::fromString(day, Qt::ISODate);
    // An empty or unreadable `day` falls back to today on the clock.
    const QDate on = today.isValid() ? today : m_clock.now().date();
    const DueBadgeLook look = dueBadge(m_i18n, dueAt, closed, lang, on);
    return {{QStringLiteral("shown"), look.shown}, {QStringLiteral("text"), look.text},
        {QStringLiteral("tone"), look.tone}};
}

QCoro::QmlTask DueRules::pick(QQuickItem *context, const QVariant &current)
{
    // A capture-free coroutine lambda gets its arguments copied into its own frame. The QPointer
    // yields nullptr when the item dies while the picker is open, and the clock and help text are
    // read when pick is called.
    return [](QPointer<QQuickItem> context, QVariant current, QDateTime now, QString help) -> QCoro::Task<QVariant> {
        auto picking = pickDue(context.data(), current, now, help);
        const auto picked = co_await std::move(picking);
        // A dismissed picker resolves to JavaScript null.
        co_return picked ? QVariant(*picked) : QVariant::fromValue(nullptr);
    }(QPointer<QQuickItem>(context), current, m_clock.now(), m_i18n.t(QStringLiteral("due_pick")));
}

} // namespace quillory::app
