/*
 * Helpers for the settings tab and the team screen that turn names, byte counts, service JSON and
 * microphone lists into display text, URLs and picker options. Each result depends only on the
 * arguments, with no shared state.
 */
#include "settings_rules.h"

#include <QLocale>
#include <QTextBoundaryFinder>
#include <QVariantMap>

#include <cmath>

namespace quillory::app {

QString avatarInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // Grapheme boundaries keep a letter together with its combining marks, or both halves of a
    // surrogate pair, so the initial is never half a character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    // An end of 0 means no boundary was found, and then the whole name is used.
    return name.left(end > 0 ? end : name.size()).toUpper();
}

QString sizeText(double bytes)
{
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    constexpr double kMiB = 1024.0 * 1024.0;
    // NaN, infinities and negative counts all show as "0 MB".
    if (!std::isfinite(bytes) || bytes < 0)
        bytes = 0;
    if (bytes >= kGiB) {
        // Tenths rounded half away from zero (printf rounds 1.25 to 1.2).
        const double tenths = std::round(bytes / kGiB * 10.0);
        return QString::number(tenths / 10.0, 'f', 1) + QStringLiteral(" GB");
    }
    // For example, 1572864 bytes is 1.5 MiB, which rounds to "2 MB", and 1073741824 bytes gives 10
    // tenths, shown as "1.0 GB".
    return QString::number(qint64(std::round(bytes / kMiB))) + QStringLiteral(" MB");
}

QString numberText(const QJsonValue &value)
{
    if (!value.isDouble())
        return QStringLiteral("0");
    const double n = value.toDouble();
    // Whole values below 1e15 fit in qint64 and print without decimals (3.0 gives "3"). Larger or
    // fractional values use up to 15 significant digits.
    if (n == std::floor(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'g', 15);
}

double storageFraction(const QJsonObject &storage)
{
    const QJsonValue quota = storage.value(QLatin1String("quota"));
    if (!quota.isDouble())
        return 0.0;
    // A quota of zero or less divides by 1, so used 500 with quota 0 gives 500, which is clamped
    // to 1.0.
    const double q = quota.toDouble() > 0 ? quota.toDouble() : 1.0;
    // A missing or non-numeric used counts as 0.
    const double used = storage.value(QLatin1String("used")).toDouble(0.0);
    return std::clamp(used / q, 0.0, 1.0);
}

bool isOrgOwner(const QJsonObject &user)
{
    return user.value(QLatin1String("org")).isObject() && user.value(QLatin1String("role")).toString() == u"OWNER";
}

QUrl servicePageUrl(const QUrl &origin, const QString &lang, const QString &page)
{
    QUrl url = origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path;
    // With origin path "/api", lang "en" and page "terms", the path becomes "/en/terms". For "th"
    // it becomes "/terms".
    if (lang != QLatin1String("th"))
        path += QLatin1Char('/') + lang;
    path += QLatin1Char('/') + page;
    url.setPath(path);
    return url;
}

QVariantList micOptions(const QList<MicDevice> &inputs, const QString &autoLabel)
{
    // The empty value marks the automatic choice, which micChoice turns back into nullopt.
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("label"), autoLabel}}};
    for (const MicDevice &d : inputs)
        out << QVariantMap{{QStringLiteral("value"), d.name}, {QStringLiteral("label"), d.name}};
    return out;
}

std::optional<QString> micChoice(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace quillory::app
