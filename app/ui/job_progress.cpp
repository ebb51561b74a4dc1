/*
 * Turns a session's status and percent into a translated caption and a bar value, treating early
 * transcription as preparing so that the caption and the bar agree.
 */
#include "job_progress.h"

#include "i18n.h"

#include <algorithm>
#include <cmath>

namespace quillory::app {
namespace {
bool preparing(const QString &status, double progress)
{
    // TRANSCRIBING at 9.9 is preparing and at 10 is not; no other status is ever preparing.
    return status == QLatin1String("TRANSCRIBING") && progress < 10;
}
} // namespace

QString JobProgress::label(const I18n &i18n, const QString &status, double progress)
{
    if (preparing(status, progress))
        return i18n.t(QStringLiteral("wait_PREPARING"));
    QString text = i18n.t(statusKey(QStringLiteral("wait_"), status));
    if (status != QLatin1String("QUEUED")) {
        // Printed, not cast: a progress beyond every integer stays defined
        // (+ 0.0 turns a rounded -0 into 0).
        const double rounded = std::isfinite(progress) ? std::round(progress) + 0.0 : 0.0;
        // SUMMARIZING at 42.5 reads as the wait_SUMMARIZING text plus " · 43%"; a NaN or infinite
        // progress reads 0%.
        text += QStringLiteral(" \u00B7 ") + QString::number(rounded, 'f', 0) + QLatin1Char('%');
    }
    return text;
}

bool JobProgress::indeterminate(const QString &status, double progress)
{
    return status == QLatin1String("QUEUED") || preparing(status, progress);
}

QString JobProgress::statusKey(const QString &prefix, const QString &status)
{
    static const QStringList known{QStringLiteral("NEW"), QStringLiteral("RECORDING"), QStringLiteral("QUEUED"),
        QStringLiteral("TRANSCRIBING"), QStringLiteral("SUMMARIZING"), QStringLiteral("DONE"),
        QStringLiteral("FAILED")};
    // A status outside the list, such as "ARCHIVED", maps to "wait_working" when the prefix is
    // "wait_".
    return prefix + (known.contains(status) ? status : QStringLiteral("working"));
}

double JobProgress::barValue(double progress)
{
    // NaN and infinities give an empty bar; 150 gives 1.0, and 37.5 gives 0.375.
    if (!std::isfinite(progress))
        return 0.0;
    return std::clamp(progress, 0.0, 100.0) / 100.0;
}

} // namespace quillory::app
