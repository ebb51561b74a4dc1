#include "due_rules.h"

#include "app_services.h"
#include "core/clock.h"
#include "due.h"
#include "pick_due.h"

namespace quillory::app {

QString DueRules::state(const QVariant &dueAt, bool closed) const
{
    return dueState(dueAt, closed);
}

QVariant DueRules::daysUntil(const QVariant &date) const
{
    const auto days = app::daysUntil(date);
    return days ? QVariant(*days) : QVariant::fromValue(nullptr);
}

QVariantMap DueRules::badge(const QVariant &dueAt, bool closed, const QString &lang) const
{
    const DueBadgeLook look = dueBadge(dueAt, closed, lang, services().clock().now().date());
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
