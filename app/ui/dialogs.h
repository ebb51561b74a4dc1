#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QQuickItem;

namespace quillory::app {

class I18n;

// Creates the popup at `url` over the window of `context` (initial `props`
// plus parent and dark), opens it and completes with the value of its
// `answerSignal` (a SIGNAL() with one QVariant), or an invalid QVariant
// when it goes away unanswered or fails to load.
QCoro::Task<QVariant> runPopup(QQuickItem *context, QUrl url, QVariantMap props, const char *answerSignal);

// Modal alert over the window of `context`: a "keep" text button (false) and
// a filled button labelled `confirmLabel` (true), red when `danger`. Any
// other way of closing (outside tap, Escape) gives false. Completes once,
// when the dialog closes; check that your page still exists afterwards.
QCoro::Task<bool> confirmDialog(
    QQuickItem *context, QString confirmLabel, QString title, QString text = {}, bool danger = true);

// Modal bottom sheet listing `options` (each a QVariantList {value, label}
// or a QVariantMap {value, label}); rows whose value equals `current` are
// checked. The chosen value, or none when closed without a choice.
QCoro::Task<std::optional<QVariant>> showSheetPicker(
    QQuickItem *context, QVariantList options, QString title, std::optional<QVariant> current = std::nullopt);

// The interface-language picker: th, en, zh, ja, de labelled "ui_<code>",
// the current language checked; switches `i18n` when another one is picked.
// `i18n` outlives the picker.
QCoro::Task<void> pickUiLang(I18n &i18n, QQuickItem *context);

} // namespace quillory::app
