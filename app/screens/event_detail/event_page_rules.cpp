/*
 * Stateless helpers that turn the event page's flags and records into display values: the bottom
 * bar choice and its QML name, the tab labels, the menu rows, the info line, the session counts
 * with their pills, the meeting card and the upload title and label. All text goes through app::tr
 * when a function is called, so callers recompute after a language change. The screen state calls
 * these from its property getters.
 */
#include "event_page_rules.h"

#include "api_helpers.h"
#include "event_dates.h"
#include "i18n.h"
#include "service_text.h"

#include <QLocale>

#include "shorthands.h"
#include <cmath>

namespace quillory::app {
namespace {
QVariantMap menuRow(const char *value, const char *icon, const QString &text, bool danger = false)
{
    return {{QStringLiteral("value"), QString::fromLatin1(value)}, {QStringLiteral("icon"), QString::fromLatin1(icon)},
        {QStringLiteral("text"), text}, {QStringLiteral("danger"), danger}};
}
QString sourceText(const SessionRecord &s)
{
    return app::tr(s.live() ? QStringLiteral("src_live") : QStringLiteral("src_upload"));
}
} // namespace

// The order of the checks sets precedence: viewer, then ended, then a multi-session event, then a
// running upload. For example, a viewer of an ended event gets the viewer bar.
EventBar eventBarOf(bool viewer, bool ended, bool single, bool uploading, bool hasSessions)
{
    if (viewer)
        return EventBar::Viewer;
    if (ended)
        return EventBar::Ended;
    if (!single)
        return EventBar::NewSession;
    // The progress of a running upload stays even once a load lists the
    // session that the upload created.
    if (uploading)
        return EventBar::Uploading;
    return hasSessions ? EventBar::Nothing : EventBar::RecordOrUpload;
}

QString eventBarName(EventBar bar)
{
    // NewSession breaks out of the switch to the final return, so every path returns a name.
    switch (bar) {
    case EventBar::Viewer:
        return QStringLiteral("viewer");
    case EventBar::Ended:
        return QStringLiteral("ended");
    case EventBar::Uploading:
        return QStringLiteral("upload");
    case EventBar::Nothing:
        return QStringLiteral("none");
    case EventBar::RecordOrUpload:
        return QStringLiteral("record");
    case EventBar::NewSession:
        break;
    }
    return QStringLiteral("new_session");
}

QStringList eventTabLabels(bool single, int sessions, int openTasks, int docCount)
{
    // The open task count is appended in parentheses, for example 3 gives the translated label
    // followed by " (3)".
    const QString tasks = app::tr(QStringLiteral("tab_tasks")) + QStringLiteral(" (%1)").arg(openTasks);
    const QString docs = app::tr(QStringLiteral("docs_tab"), {{QStringLiteral("n"), docCount}});
    // Three labels for a single meeting and four otherwise, matching the tab counts the screen
    // state uses.
    if (single)
        return {app::tr(QStringLiteral("meeting_notes")), tasks, docs};
    return {app::tr(QStringLiteral("sessions_n"), {{QStringLiteral("n"), sessions}}),
        app::tr(QStringLiteral("event_summary")), tasks, docs};
}

QVariantList eventMenuEntries(bool single, bool ended)
{
    QVariantList rows{menuRow("share", "person_add_alt", app::tr(QStringLiteral("share"))),
        menuRow("edit", "edit_outlined", app::tr(QStringLiteral("edit_item")))};
    // End and reopen share the value "end"; the caller tells them apart by the ended state.
    if (!single) {
        rows << (ended ? menuRow("end", "undo", app::tr(QStringLiteral("event_reopen")))
                       : menuRow("end", "flag_outlined", app::tr(QStringLiteral("event_end"))));
    }
    // Delete is always the last row and the only one marked as danger.
    rows << menuRow("delete", "delete_outline", app::tr(QStringLiteral("delete")), true);
    return rows;
}

QString eventInfoLine(const EventRecord &event)
{
    QStringList parts{fmtDate(event.date ? QVariant(*event.date) : QVariant()), isolated(event.venue),
        isolated(event.tag.value_or(QString()))};
    // Dropping empty parts avoids stray separators: a date and a tag with no venue give "date ·
    // tag".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

SessionStats sessionStats(const QList<SessionRecord> &sessions)
{
    SessionStats stats;
    stats.total = int(sessions.size());
    for (const SessionRecord &s : sessions) {
        // Only finished sessions count as done, while the durations of all sessions are summed.
        stats.done += s.status == SessionStatus::Done ? 1 : 0;
        stats.seconds += s.durationSec;
    }
    return stats;
}

QString donePill(const SessionStats &stats)
{
    // For example, 2 finished out of 5 gives "2/5 " followed by the translated word.
    return QStringLiteral("%1/%2 ").arg(stats.done).arg(stats.total) + app::tr(QStringLiteral("stat_done"));
}

QString durationPill(const SessionStats &stats)
{
    // With no recorded duration the pill text is empty.
    return stats.seconds > 0 ? fmtTs(stats.seconds) : QString();
}

QString sessionTileLine(const SessionRecord &session)
{
    QStringList parts{sourceText(session)};
    if (!session.speaker.isEmpty())
        parts << isolated(session.speaker);
    if (session.durationSec > 0)
        parts << fmtTs(session.durationSec);
    return parts.join(QStringLiteral(" · "));
}

QVariantMap meetingCard(const QList<SessionRecord> &sessions, bool viewer)
{
    // With no sessions, the card carries only its kind.
    if (sessions.isEmpty())
        return {{QStringLiteral("kind"), viewer ? QStringLiteral("viewer_empty") : QStringLiteral("empty")}};
    // The card describes only the first session.
    const SessionRecord &s = sessions.first();
    QString line = sourceText(s);
    if (s.durationSec > 0)
        line += QStringLiteral(" · ") + fmtTs(s.durationSec);
    const bool recording = s.status == SessionStatus::Recording;
    return {{QStringLiteral("kind"), QStringLiteral("card")}, {QStringLiteral("status"), s.statusText},
        {QStringLiteral("progress"), s.progress}, {QStringLiteral("line"), line}, {QStringLiteral("job"), s.working()},
        {QStringLiteral("failed"), s.status == SessionStatus::Failed},
        {QStringLiteral("buttonIcon"), recording ? QStringLiteral("mic") : QStringLiteral("article_outlined")},
        {QStringLiteral("buttonText"),
            app::tr(recording ? QStringLiteral("meeting_back_to_recording") : QStringLiteral("meeting_open_full"))}};
}

QString uploadTitle(const QString &fileName)
{
    // Only the last extension goes: "talk.v2.mp3" gives "talk.v2", a name without a dot stays
    // whole, and ".mp3" gives an empty title.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString uploadLabel(double fraction)
{
    // Half away from zero: 0.125 -> 13, 0.665 -> 67.
    const long p = std::lround(fraction * 100.0);
    // p is the fraction as a whole percentage, so 0.5 gives 50.
    return app::tr(QStringLiteral("uploading"),
        {{QStringLiteral("i"), 1}, {QStringLiteral("n"), 1}, {QStringLiteral("p"), qlonglong(p)}});
}

} // namespace quillory::app
