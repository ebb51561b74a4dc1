#include "due_rules.h"

#include "app_services.h"
#include "core/clock.h"
#include "due.h"
#include "pick_due.h"

#include <algorithm>

namespace quillory::app {

DueRules::~DueRules() = default;

QString DueRules::day() const
{
    watchDay();
    return m_day.toString(Qt::ISODate);
}

void DueRules::watchDay() const
{
    if (!m_pending.expired())
        return;
    Clock &clock = services().clock();
    const QDateTime now = clock.now();
    m_day = now.date();
    // Just past the next midnight; at most 5 minutes ahead, so a clock set
    // or a sleep of the computer is caught up soon too.
    const QDateTime midnight(m_day.addDays(1), QTime(0, 0), now.timeZone());
    const qint64 ms = std::clamp<qint64>(now.msecsTo(midnight) + 1000, 1000, 5 * 60 * 1000);
    auto token = std::make_shared<int>(0);
    m_pending = token;
    auto *self = const_cast<DueRules *>(this);
    clock.singleShot(ms, self, [self, token] { self->dayCheck(); });
}

void DueRules::dayCheck()
{
    const QDate before = m_day;
    m_pending.reset();
    watchDay();
    if (m_day != before)
        emit dayChanged();
}

QString DueRules::state(const QVariant &dueAt, bool closed) const
{
    return dueState(dueAt, closed);
}

QVariant DueRules::daysUntil(const QVariant &date) const
{
    const auto days = app::daysUntil(date);
    return days ? QVariant(*days) : QVariant::fromValue(nullptr);
}

QVariantMap DueRules::badge(const QVariant &dueAt, bool closed, const QString &lang, const QString &day) const
{
    const QDate today = QDate::fromString(day, Qt::ISODate);
    const DueBadgeLook look = dueBadge(dueAt, closed, lang, today.isValid() ? today : services().clock().now().date());
    return {{QStringLiteral("shown"), look.shown}, {QStringLiteral("text"), look.text},
        {QStringLiteral("tone"), look.tone}};
}

QCoro::QmlTask DueRules::pick(QQuickItem *context, const QVariant &current)
{
    return [](QPointer<QQuickItem> context, QVariant current) -> QCoro::Task<QVariant> {
        const auto picked = co_await pickDue(context.data(), current);
        co_return picked ? QVariant(*picked) : QVariant::fromValue(nullptr);
    }(QPointer<QQuickItem>(context), current);
}

} // namespace quillory::app
