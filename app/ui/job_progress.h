#pragma once

#include <QString>

namespace quillory::app {

class I18n;

// The caption and bar of a processing job (session status + percent).
struct JobProgress {
    // "wait_PREPARING" while transcription is below 10 %; else the text of
    // "wait_" + status, followed (except for QUEUED) by " · <n>%", n rounded
    // half away from zero; in `i18n`'s language.
    static QString label(const I18n &i18n, const QString &status, double progress);
    // The bar has no value while queued or preparing, so it agrees with the caption.
    static bool indeterminate(const QString &status, double progress);
    // The bar's value: progress clamped into 0..100, as 0..1.
    static double barValue(double progress);
    // `prefix` + status for the seven session statuses; a status the client
    // does not know (the service may add one) is worded as work in progress,
    // prefix + "working", never shown as a raw key.
    static QString statusKey(const QString &prefix, const QString &status);
};

} // namespace quillory::app
