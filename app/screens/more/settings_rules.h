#pragma once

#include "mic_device.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>

namespace quillory::app {

// The first user-perceived character of `name`, upper-cased; "?" when empty.
// Shared by the profile row and the team cards.
QString avatarInitial(const QString &name);

// A byte count as "N MB" (whole MB, halves away from zero) below 2^30, else
// "N.N GB" (one decimal, halves away from zero).
QString sizeText(double bytes);

// A number as the service sent it: whole numbers without decimals,
// fractions as they are; absent or not a number gives "0".
QString numberText(const QJsonValue &value);

// The storage bar's fraction: used / quota clamped to 0..1 (a quota of 0 or
// less counts as 1); 0 without a quota.
double storageFraction(const QJsonObject &storage);

// The user record holds an `org` map and the user's own `role` is "OWNER".
bool isOrgOwner(const QJsonObject &user);

// One of the service's web pages: the origin (no "/api"), "/" + language
// unless it is "th", "/" + page.
QUrl servicePageUrl(const QUrl &origin, const QString &lang, const QString &page);

// The microphone sheet's options ({value, label} maps): the automatic
// choice ("" labelled `autoLabel`) first, then each input by its name.
QVariantList micOptions(const QList<MicDevice> &inputs, const QString &autoLabel);

// A sheet choice as the saved microphone: "" is the automatic choice.
std::optional<QString> micChoice(const QString &value);

} // namespace quillory::app
