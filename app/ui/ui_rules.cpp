/*
 * Exposes the UI helpers to QML as plain values: job labels and progress from JobProgress, status
 * pill styles from StatusStyle with roles resolved to colours, and segmented-strip geometry from
 * SegLayout. Layouts cross to QML as maps with scrolling, widths, starts and total. Each seg call
 * rebuilds a SegLayout from such a map, so QML must pass back what segLayout returned. Translated
 * labels need the engine's I18nBackend singleton and come back empty without one.
 */
#include "ui_rules.h"

#include "color_roles.h"
#include "engine_singleton.h"
#include "i18n.h"
#include "job_progress.h"
#include "seg_layout.h"
#include "status_style.h"

#include <algorithm>

namespace quillory::app {
namespace {
QList<double> toReals(const QVariant &v)
{
    QList<double> out;
    // A missing or non-list value gives an empty list, and non-numeric entries become 0.
    for (const QVariant &x : v.toList())
        out << x.toDouble();
    return out;
}

SegLayout fromMap(const QVariantMap &map)
{
    SegLayout l;
    // Missing keys read as false or 0 and missing lists as empty, so a malformed map gives an
    // empty layout whose calls return their empty results.
    l.scrolling = map.value(QStringLiteral("scrolling")).toBool();
    l.widths = toReals(map.value(QStringLiteral("widths")));
    l.starts = toReals(map.value(QStringLiteral("starts")));
    l.total = map.value(QStringLiteral("total")).toDouble();
    return l;
}

QVariantList toList(const QList<double> &values)
{
    QVariantList out;
    for (double v : values)
        out << v;
    return out;
}
} // namespace

QString UiRules::jobLabel(const QString &status, double progress) const
{
    // Looked up on each call through this object's engine; without one the label is empty rather
    // than untranslated.
    const I18n *i18n = engineSingleton<I18n>(this, "I18nBackend");
    return i18n ? JobProgress::label(*i18n, status, progress) : QString();
}

QString UiRules::statusLabel(const QString &status) const
{
    const I18n *i18n = engineSingleton<I18n>(this, "I18nBackend");
    // The status becomes a translation key with the st_ prefix.
    return i18n ? i18n->t(JobProgress::statusKey(QStringLiteral("st_"), status)) : QString();
}

bool UiRules::jobIndeterminate(const QString &status, double progress) const
{
    return JobProgress::indeterminate(status, progress);
}

double UiRules::jobValue(double progress) const
{
    return JobProgress::barValue(progress);
}

QVariantMap UiRules::statusStyle(const QString &status, bool dark) const
{
    const StatusStyle s = StatusStyle::of(status);
    return {{QStringLiteral("foreground"), roleColor(s.foreground, dark)},
        {QStringLiteral("background"), roleColor(s.background, dark)}, {QStringLiteral("icon"), s.icon},
        {QStringLiteral("outlined"), s.outlinedIcon}};
}

QVariantMap UiRules::segLayout(const QVariantList &labelWidths, const QVariantList &hasIcon, double available) const
{
    QList<bool> icons;
    // Entries are converted one by one; a shorter list means the remaining segments have no icon.
    for (const QVariant &v : hasIcon)
        icons << v.toBool();
    const SegLayout l = SegLayout::compute(toReals(labelWidths), icons, available);
    return {{QStringLiteral("scrolling"), l.scrolling}, {QStringLiteral("widths"), toList(l.widths)},
        {QStringLiteral("starts"), toList(l.starts)}, {QStringLiteral("total"), l.total}};
}

QVariantMap UiRules::segThumb(const QVariantMap &layout, double position) const
{
    const SegLayout::Thumb t = fromMap(layout).thumb(position);
    return {{QStringLiteral("x"), t.x}, {QStringLiteral("width"), t.width}};
}

int UiRules::segIndex(const QVariantMap &layout, double position) const
{
    return fromMap(layout).currentIndex(position);
}

double UiRules::segScrollTarget(const QVariantMap &layout, int index, double available, double maxScroll) const
{
    return fromMap(layout).scrollTarget(index, available, maxScroll);
}

double UiRules::segEmphasis(double position, int index) const
{
    return SegLayout::emphasis(position, index);
}

bool UiRules::isDark(QObject *context) const
{
    return C::darkInQml(context);
}

QColor UiRules::blend(const QColor &a, const QColor &b, double t) const
{
    // t is clamped so 0 gives a and 1 gives b, and every channel including alpha is interpolated
    // linearly; e.g. t 0.25 from black to white gives a grey a quarter of the way up.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace quillory::app
