#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quillory::app {

// A session as the event page lists it.
struct SessionRow {
    QString id;
    QString title;
    QString status;
    QString source;
    // Empty when absent: the session form writes "" for none.
    QString speaker;
    double durationSec = 0;
    double progress = 0;

    static SessionRow fromJson(const QJsonObject &o);
};

// The text form of any value from the service: a text as it is, a number
// without a needless fraction ("5"), true/false, and "" for null or absent.
QString textForm(const QJsonValue &value);

// The service is still working on (or recording) such a session, so the page
// keeps polling.
bool isBusyStatus(const QString &status);
// The tile and the notes card show the job's caption and bar.
bool showsJob(const QString &status);

// What the bottom bar holds, first matching row.
enum class EventBar { Viewer, Ended, Uploading, Nothing, RecordOrUpload, NewSession };
EventBar eventBarOf(bool viewer, bool ended, bool single, bool uploading, bool hasSessions);
// "viewer", "ended", "upload", "none", "record" or "new_session", for the view.
QString eventBarName(EventBar bar);

// Labels of the tab bar.
QStringList eventTabLabels(bool single, int sessions, int openTasks, int docCount);

// The page menu's rows, in order: {value, icon, text, danger}.
QVariantList eventMenuEntries(bool single, bool ended);

// fmtDate(date), venue and tag, the non-empty ones joined with " · ".
QString eventInfoLine(const QJsonObject &event);

struct SessionStats {
    int done = 0;
    int total = 0;
    // Sum of durationSec; an absent one counts as 0.
    double seconds = 0;
};
SessionStats sessionStats(const QList<SessionRow> &sessions);
// "2/3 " + the done caption.
QString donePill(const SessionStats &stats);
// fmtTs of the sum, or "" when there is nothing to sum.
QString durationPill(const SessionStats &stats);

// The muted line of a tile: source, speaker when present, duration when above 0.
QString sessionTileLine(const SessionRow &session);

// The meeting notes card of a single meeting: {kind ("viewer_empty",
// "empty" or "card"), status, line, job, failed, buttonIcon, buttonText}.
QVariantMap meetingCard(const QList<SessionRow> &sessions, bool viewer);

// The title of an uploaded file's session: its name without the last extension.
QString uploadTitle(const QString &fileName);
// The upload caption at `fraction` (0..1) of the file sent.
QString uploadLabel(double fraction);

} // namespace quillory::app
