#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "event_record.h"
#include "record_fields.h"
#include "session_record.h"

namespace quillory::app {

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
QString eventInfoLine(const EventRecord &event);

struct SessionStats {
    int done = 0;
    int total = 0;
    // Sum of durationSec; an absent one counts as 0.
    double seconds = 0;
};
SessionStats sessionStats(const QList<SessionRecord> &sessions);
// "2/3 " + the done caption.
QString donePill(const SessionStats &stats);
// fmtTs of the sum, or "" when there is nothing to sum.
QString durationPill(const SessionStats &stats);

// The muted line of a tile: source, speaker when present, duration when above 0.
QString sessionTileLine(const SessionRecord &session);

// The meeting notes card of a single meeting: {kind ("viewer_empty",
// "empty" or "card"), status, line, job, failed, buttonIcon, buttonText}.
QVariantMap meetingCard(const QList<SessionRecord> &sessions, bool viewer);

// The title of an uploaded file's session: its name without the last extension.
QString uploadTitle(const QString &fileName);
// The upload caption at `fraction` (0..1) of the file sent.
QString uploadLabel(double fraction);

} // namespace quillory::app
