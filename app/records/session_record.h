#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quillory::app {

// Registered for QML as `SessionStatus` by the app.
namespace SessionStatus {
Q_NAMESPACE
enum Status {
    Unknown, // absent, not a text, or a value this client does not know
    New, // a draft without a recording yet
    Recording,
    Queued,
    Transcribing,
    Summarizing,
    Done,
    Failed,
};
Q_ENUM_NS(Status)

Status fromText(const QString &text);
// Being worked on by the service: queued, transcribing or summarizing.
bool isWorking(Status status);
// Being recorded or worked on: the pages showing it keep polling.
bool isBusy(Status status);
} // namespace SessionStatus

// A session as the service sends it (under `session`, or as an item of an
// event's sessions). Display texts take any scalar; `status` and `source`
// count only as texts. `raw` is the record itself, for the forms that take
// it as a map.
struct SessionRecord {
    QString id;
    QString title;
    SessionStatus::Status status = SessionStatus::Unknown;
    // The status as sent: the "st_" and "wait_" keys are built from it.
    QString statusText;
    QString source;
    // Empty when absent: the session form writes "" for none.
    QString speaker;
    // Absent or not a number counts as 0.
    double durationSec = 0;
    double progress = 0;
    QString error;
    QString style;
    QString language;
    QString eventId;
    QJsonObject raw;

    static SessionRecord fromJson(const QJsonObject &o);
    QVariantMap toMap() const { return raw.toVariantMap(); }

    bool live() const { return source == QLatin1String("LIVE"); }
    bool working() const { return SessionStatus::isWorking(status); }
    bool busy() const { return SessionStatus::isBusy(status); }
};

} // namespace quillory::app
